#include "presentation/Prefs.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <iostream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
nlohmann::json& values() {
    static nlohmann::json v = nlohmann::json::object();
    return v;
}
}  // namespace

void Prefs::UseMemory() {
    file_.clear();
    values() = nlohmann::json::object();
}

void Prefs::UseFile(fs::path file) {
    file_ = std::move(file);
    values() = nlohmann::json::object();
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_discarded() && j.is_object()) {
        values() = std::move(j);
        return;
    }
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    fs::path aside = file_;
    aside += ".bad-" + std::to_string(stamp);
    fs::rename(file_, aside, ec);
    std::cerr << "goo-garrison: " << file_.string() << " is not a settings file; kept as " << aside.string() << ", defaults used\n";
}

bool Prefs::GetBool(std::string_view key, bool fallback) {
    auto it = values().find(std::string(key));
    return it != values().end() && it->is_boolean() ? it->get<bool>() : fallback;
}

void Prefs::SetBool(std::string_view key, bool value) {
    auto& slot = values()[std::string(key)];
    if (slot.is_boolean() && slot.get<bool>() == value) return;
    slot = value;
    write();
}

void Prefs::write() {
    if (file_.empty()) return;
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    fs::path tmp = file_;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << values().dump(2) << "\n";
        out.flush();
        if (!out) {
            std::cerr << "goo-garrison: cannot write " << tmp.string() << "\n";
            fs::remove(tmp, ec);
            return;
        }
    }
    fs::rename(tmp, file_, ec);
    if (ec) std::cerr << "goo-garrison: cannot write " << file_.string() << ": " << ec.message() << "\n";
}
