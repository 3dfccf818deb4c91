// Writes every game sound and music loop as a 16-bit mono WAV, for listening and for checking
// levels with audio tools: soundsheet [folder] (default build/sounds).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "art/Sounds.h"

namespace {

// Writes the low byte first, the order RIFF files need, whatever the host's own byte order: 0x1234
// goes out as 34 12.
void Put16(std::ostream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

// The low half goes first, so the four bytes stay little-endian too: 0x12345678 becomes 78 56 34
// 12.
void Put32(std::ostream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// The sizes come from the frame count up front, so the header is written once, with no seeking
// back. Returns false if the file can't be opened or the stream has failed by the end.
bool WriteWav(const std::filesystem::path& path, const gg::AudioClip& clip) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const auto dataBytes = static_cast<std::uint32_t>(clip.frames() * 2);
    out.write("RIFF", 4);
    // This size leaves out the first 8 of the 44 header bytes: 1000 frames give 2000 data bytes
    // and 2036 here.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);  // PCM header size
    Put16(out, 1);   // PCM
    Put16(out, 1);   // mono
    Put32(out, static_cast<std::uint32_t>(clip.sampleRate));
    Put32(out, static_cast<std::uint32_t>(clip.sampleRate) * 2);
    Put16(out, 2);   // bytes per frame
    Put16(out, 16);  // bits per sample
    out.write("data", 4);
    Put32(out, dataBytes);
    for (std::size_t i = 0; i < clip.frames(); ++i) {
        // Float samples are used when there are any, otherwise the 16-bit ones as they are. The
        // clamp keeps 1.5 at 32767 instead of letting it wrap in the cast below.
        const long v = clip.samples.empty() ? clip.samples16[i] : std::lround(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::cerr << "usage: soundsheet [folder]   (default build/sounds)\n";
        return argc > 2 ? 2 : 0;
    }
    const std::filesystem::path dir = argc == 2 ? argv[1] : "build/sounds";
    std::error_code ec;
    // With an error code this doesn't throw, and a folder that already exists is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "soundsheet: cannot create " << dir << ": " << ec.message() << "\n";
        return 1;
    }

    int failures = 0;
    // A null clip or failed write is reported and counted, and the remaining clips are still
    // written.
    auto write = [&](std::string_view name, const gg::ClipPtr& clip, const char* prefix) {
        const auto path = dir / (std::string(prefix) + std::string(name) + ".wav");
        if (!clip || !WriteWav(path, *clip)) {
            std::cerr << "soundsheet: cannot write " << path << "\n";
            ++failures;
            return;
        }
        float peak = 0.0f;
        for (std::size_t i = 0; i < clip->frames(); ++i) peak = std::max(peak, std::abs(clip->at(i)));
        std::printf("%-28s %6.3f s  peak %.3f\n", path.filename().string().c_str(), clip->length(), peak);
    };
    for (std::string_view name : art::SoundNames()) write(name, art::GetSound(name), "");
    // The prefix keeps a loop from overwriting a sound of the same name.
    for (std::string_view name : art::MusicNames()) write(name, art::GetMusic(name), "music_");
    return failures == 0 ? 0 : 1;
}
