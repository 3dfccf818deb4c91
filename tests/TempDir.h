#pragma once
// A fresh directory of one test's own under the system's temporary directory, removed afterwards:
// tests run side by side, and so may the suites of two checkouts.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace testdir {

struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& prefix = "gg-test") {
        std::string tpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(tpl.data())) throw std::runtime_error("mkdtemp failed for " + tpl);
        path = tpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path operator/(const std::filesystem::path& p) const { return path / p; }
    std::string str() const { return path.string(); }
};

}  // namespace testdir
