/*
 * Turns an image into a complete PNG byte stream in memory and, if asked, puts it on disk.
 * EncodePng lays the pixels out as scanlines, wraps them in a zlib stream of uncompressed blocks
 * closed by an Adler-32, and hands the result to PutChunk, which frames each part with its length
 * and CRC. WritePng saves those bytes through a temporary file, and an empty byte vector is how it
 * learns that the image could not be encoded.
 */
#include "platform/art/Png.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>
#include <system_error>

namespace gg::art {

namespace {

// Entry n is the CRC remainder of the single byte n, so Crc32 can take a byte per step instead of
// a bit. The table is built on the first call and only read afterwards.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
    PutBe32(out, std::uint32_t(data.size()));
    // An offset rather than a pointer, since the inserts below may reallocate the vector.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data, not the length.
    PutBe32(out, Crc32(std::span(out).subspan(typeAt)));
}

}  // namespace

// The inversions on entry and exit cancel between calls, so passing an earlier result as `crc`
// continues it: Crc32(b, Crc32(a)) equals the CRC of a followed by b.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    const auto& t = CrcTable();
    crc = ~crc;
    for (std::uint8_t b : bytes) crc = t[(crc ^ b) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// Both running sums are unpacked from `adler`, so a long input can be fed in pieces. From the
// start value 1, the single byte 1 gives a = 2 and b = 2, packed as 0x00020002.
std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler) {
    std::uint32_t a = adler & 0xffff, b = adler >> 16;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // 5552 is the longest run whose sums cannot overflow 32 bits before the modulo.
        const std::size_t end = std::min(bytes.size(), i + 5552);
        for (; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> EncodePng(const Image& img) {
    // The pixel count must match the size, because the loop below reads every x, y.
    if (img.empty() || img.pixels.size() != std::size_t(img.width) * std::size_t(img.height)) return {};
    // Raw scanlines: a filter byte (0 = none) then RGBA.
    const std::size_t stride = std::size_t(img.width) * 4 + 1;
    std::vector<std::uint8_t> raw(stride * std::size_t(img.height));
    for (int y = 0; y < img.height; ++y) {
        std::uint8_t* row = &raw[std::size_t(y) * stride];
        row[0] = 0;
        for (int x = 0; x < img.width; ++x) {
            const Rgba& p = img.at(x, y);
            row[1 + x * 4] = p.r;
            row[2 + x * 4] = p.g;
            row[3 + x * 4] = p.b;
            row[4 + x * 4] = p.a;
        }
    }
    std::vector<std::uint8_t> z;
    // Five header bytes per stored block, plus room for the zlib header, the last block's header
    // and the checksum.
    z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    z.push_back(0x78);  // deflate, 32K window
    z.push_back(0x01);  // no preset dictionary, fastest; 0x7801 is divisible by 31
    std::size_t pos = 0;
    // A stored block holds at most 65535 bytes, its length written low byte first and then again
    // inverted. 70000 raw bytes become blocks of 65535 and 4465, with only the second flagged as
    // last.
    do {
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + len == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(std::uint8_t(len));
        z.push_back(std::uint8_t(len >> 8));
        z.push_back(std::uint8_t(~len));
        z.push_back(std::uint8_t(~len >> 8));
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(pos), raw.begin() + std::ptrdiff_t(pos + len));
        pos += len;
    } while (pos < raw.size());
    // Taken over the raw scanlines, not the block headers, and high byte first, unlike the block
    // lengths.
    PutBe32(z, Adler32(raw));

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> ihdr;
    PutBe32(ihdr, std::uint32_t(img.width));
    PutBe32(ihdr, std::uint32_t(img.height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "IDAT", z);
    PutChunk(out, "IEND", {});
    return out;
}

bool WritePng(const Image& img, const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = EncodePng(img);
    if (bytes.empty()) return false;
    // Write beside the target and rename, so a failed write never leaves a truncated picture.
    std::filesystem::path tmp = file;
    tmp += ".part";
    {
        // The inner scope closes the stream before the rename, as Windows may refuse to rename an
        // open file.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f) {
            f.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace gg::art
