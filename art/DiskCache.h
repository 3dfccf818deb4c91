#pragma once
// Files that keep what the art generator made, so that a later run reads them instead of making
// them again. A file is a header, then the payload; the header names the generator's version
// and the payload's size, and a checksum covers both. A file failing any check reads as absent.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace art::disk {

struct Header {
    char magic[8] = {};
    char version[24] = {};
    std::uint32_t a = 0, b = 0;  // picture: width, height; sound: sample rate
    float f[3] = {0, 0, 0};      // picture: pixels per unit, pivot x, pivot y
    std::int32_t slices[4] = {};
    std::uint64_t payloadBytes = 0;
    std::uint64_t checksum = 0;
};

std::string_view Version();
std::filesystem::path Directory();  // empty: nothing is kept
void SetDirectory(std::filesystem::path dir);
// The file for an item of a kind ("picture", "sound", "music") named by the generator ("ui/panel").
std::filesystem::path FileFor(const std::filesystem::path& dir, std::string_view kind, std::string_view name);

// Reads `file`: `place` is told the header (its sizes not yet checked against anything but the
// file) and gives where the payload goes, or null to refuse it. False when absent or failing a check.
bool Read(const std::filesystem::path& file, Header& h, const std::function<void*(const Header&)>& place);
// Only the header, with every check but the checksum (the payload is not read): for items whose
// payload is read later, through Read, when it is needed.
bool ReadHeader(const std::filesystem::path& file, Header& h);
// Written beside its place and renamed over it, so that a reader never sees half a file; a
// failure to write only means nothing is kept (false).
bool Write(const std::filesystem::path& file, Header h, const void* payload);

}  // namespace art::disk
