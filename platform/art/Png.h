#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/util/Image.h"

// PNG writing without dependencies: RGBA 8-bit, filter 0, zlib stream of stored deflate blocks.
// Files are larger than compressed ones, which is fine for contact sheets and screenshots.
namespace gg::art {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler = 1);

// An empty image (0 × 0) has no valid PNG form: the result is empty then.
std::vector<std::uint8_t> EncodePng(const Image& img);
// False (and nothing half-written left behind) when the image is empty or the file cannot be written.
bool WritePng(const Image& img, const std::filesystem::path& file);

}  // namespace gg::art
