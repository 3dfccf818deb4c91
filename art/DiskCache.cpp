/*
 * Keeps each generated item in its own file, a fixed header followed by the raw payload. Write
 * stamps and checksums the header, then puts the finished file in place by a rename. Read and
 * ReadHeader both go through OpenChecked, which turns a file away before its payload is touched;
 * Read then loads the payload where the caller chooses and compares checksums. The directory is
 * shared between threads under a mutex, and callers pass it to FileFor themselves.
 */
#include "art/DiskCache.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#ifndef GG_ART_VERSION
#define GG_ART_VERSION "dev"
#endif

namespace art::disk {

namespace {

constexpr char kMagic[8] = {'G', 'G', 'A', 'R', 'T', '0', '0', '1'};
constexpr std::uint64_t kMaxPayload = std::uint64_t(1) << 28;

// Never destroyed: a background worker may still be keeping a file while the program exits.
struct Where {
    std::mutex mutex;
    std::filesystem::path dir;
};
Where& Place() {
    static Where& w = *new Where;
    return w;
}

// FNV-1a over 8-byte words (the tail byte by byte): damage is caught, and reading stays far
// quicker than making.
std::uint64_t Fnv(const void* data, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
    auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Both sides hash the header with its checksum field zeroed, since that field cannot cover itself;
// `h` is a copy, so the caller's value survives for the comparison in Read.
std::uint64_t Checksum(Header h, const void* payload) {
    h.checksum = 0;
    return Fnv(payload, std::size_t(h.payloadBytes), Fnv(&h, sizeof h));
}

// Zeroing first and copying at most 23 characters leaves a fixed tail, so OpenChecked can compare
// all 24 bytes with memcmp.
Header Stamp(Header h) {
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    std::memset(h.version, 0, sizeof h.version);
    std::strncpy(h.version, GG_ART_VERSION, sizeof h.version - 1);
    return h;
}

}  // namespace

std::string_view Version() { return GG_ART_VERSION; }

std::filesystem::path Directory() {
    std::lock_guard lock(Place().mutex);
    return Place().dir;
}

void SetDirectory(std::filesystem::path dir) {
    std::lock_guard lock(Place().mutex);
    Place().dir = std::move(dir);
}

// Kind "picture" and name "ui/panel" give "picture.ui.panel.bin", directly in `dir`.
std::filesystem::path FileFor(const std::filesystem::path& dir, std::string_view kind, std::string_view name) {
    // The generator's own names ("ui/panel"): '/' is read as '.'.
    std::string file(kind);
    file += '.';
    for (char c : name) file += c == '/' ? '.' : c;
    return dir / (file + ".bin");
}

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Opens `file` and reads its header, checked against everything but the payload.
File OpenChecked(const std::filesystem::path& file, Header& h) {
    File none(nullptr, &std::fclose);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size < sizeof(Header)) return none;
    File in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in || std::fread(&h, sizeof h, 1, in.get()) != 1) return none;
    const Header want = Stamp({});
    // The payload limit is tested before the sum, so a huge stored size cannot wrap around and
    // match.
    if (std::memcmp(h.magic, want.magic, sizeof h.magic) != 0 || std::memcmp(h.version, want.version, sizeof h.version) != 0 ||
        h.payloadBytes > kMaxPayload || size != sizeof h + h.payloadBytes)  // cut short, or longer than it says
        return none;
    return in;
}

}  // namespace

bool ReadHeader(const std::filesystem::path& file, Header& h) { return OpenChecked(file, h) != nullptr; }

bool Read(const std::filesystem::path& file, Header& h, const std::function<void*(const Header&)>& place) {
    File in = OpenChecked(file, h);
    if (!in) return false;
    // The checksum comes after the payload is in place, so on false the caller must discard
    // whatever the buffer holds.
    void* into = place(h);
    if (!into || std::fread(into, 1, std::size_t(h.payloadBytes), in.get()) != h.payloadBytes) return false;
    return Checksum(h, into) == h.checksum;
}

bool Write(const std::filesystem::path& file, Header h, const void* payload) {
    h = Stamp(h);
    h.checksum = Checksum(h, payload);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path tmp = file;
    // The thread's id keeps two threads writing the same item out of each other's temporary file.
    tmp += ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    bool ok = false;
    if (std::FILE* out = std::fopen(tmp.c_str(), "wb")) {
        ok = std::fwrite(&h, sizeof h, 1, out) == 1 && std::fwrite(payload, 1, std::size_t(h.payloadBytes), out) == h.payloadBytes;
        // Closing flushes buffered bytes and can itself fail; it comes first in the condition so
        // that it runs even after a failed write.
        ok = std::fclose(out) == 0 && ok;
    }
    if (ok) std::filesystem::rename(tmp, file, ec);
    if (ok && !ec) return true;
    std::filesystem::remove(tmp, ec);
    return false;
}

}  // namespace art::disk
