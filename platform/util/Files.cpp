/*
 * Reads a whole file under a size limit, and keeps one process-wide hook that FilesChanged runs.
 * The reader opens first and then checks the open descriptor, so the file it checked is the one it
 * reads. `out` holds the file's content only when it returns true.
 */
#include "platform/util/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace gg {

bool ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out, std::string& why) {
    out.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = errno == ENOENT ? "there is no such file" : std::strerror(errno);
        return false;
    }
    // Closes the descriptor on every return below.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        why = "it is a directory";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
        return false;
    }
    if (std::uintmax_t(st.st_size) > maxBytes) {
        why = "it is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " it may have";
        return false;
    }
    // One byte more than the size tells a file that grew past the limit while it was read.
    out.resize(std::size_t(st.st_size) + 1);
    std::size_t done = 0;
    // The size may change during reading, so only end of file or the limit ends the loop. With
    // maxBytes 10 and a size of 4, the buffer grows 5, 10, 11; an eleventh byte means refusal.
    while (done <= maxBytes) {
        if (done == out.size()) out.resize(std::min(maxBytes + 1, done * 2));
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        done += std::size_t(n);
    }
    out.resize(done);
    if (done > maxBytes) {
        why = "it is more than the " + std::to_string(maxBytes) + " bytes it may have";
        return false;
    }
    return true;
}

namespace {
// Built on first use, so a hook can be set during static initialisation.
std::function<void()>& filesChangedHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void SetFilesChangedHook(std::function<void()> hook) { filesChangedHook() = std::move(hook); }

void FilesChanged() {
    // Calling an empty std::function would throw.
    if (filesChangedHook()) filesChangedHook()();
}

}  // namespace gg
