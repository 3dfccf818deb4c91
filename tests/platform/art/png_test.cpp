/*
 * Checks the PNG encoder with a small independent reader, so an error in the encoder is not hidden
 * by decoding with its own code. ReadChunks splits the file and verifies each CRC, Inflate unpacks
 * the IDAT data and verifies the zlib framing, and the test then compares the rows with the source
 * image. The reader understands only stored blocks and unfiltered rows, so an encoder that starts
 * to compress or filter needs a fuller reader here. The checksums are also tested alone, against
 * known values and on a long input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/art/Png.h"
#include "tests/TempDir.h"

using namespace gg;
using namespace gg::art;

namespace {

// PNG numbers, and the Adler-32 that closes a zlib stream, are big-endian: 00 00 01 02 is 258. The
// caller must make sure that four bytes are there.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Splits a PNG into chunks, checking each CRC on the way.
std::vector<Chunk> ReadChunks(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> out;
    // Skips the eight-byte signature, which the caller checks.
    std::size_t at = 8;
    // Twelve bytes is the smallest chunk: length, type and CRC of four bytes each around empty
    // data.
    while (at + 12 <= png.size()) {
        const std::uint32_t len = Be32(png, at);
        EXPECT_LE(at + 12 + len, png.size());
        // EXPECT only records the failure and carries on, so this break is what keeps a wrong
        // length from reading past the end.
        if (at + 12 + len > png.size()) break;
        Chunk c;
        c.type.assign(png.begin() + std::ptrdiff_t(at + 4), png.begin() + std::ptrdiff_t(at + 8));
        c.data.assign(png.begin() + std::ptrdiff_t(at + 8), png.begin() + std::ptrdiff_t(at + 8 + len));
        // The CRC covers type and data but not the length field, hence len + 4 bytes starting at
        // the type.
        EXPECT_EQ(Be32(png, at + 8 + len), Crc32(std::span(png).subspan(at + 4, len + 4))) << c.type;
        out.push_back(std::move(c));
        at += 12 + len;
    }
    EXPECT_EQ(at, png.size());
    return out;
}

// Undoes the stored-block zlib stream and checks its header and Adler-32.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& z) {
    // The two header bytes, read as one big-endian number, must be a multiple of 31: 0x78 0x01 is
    // 30721 = 31 * 991. The low four bits of the first name the method, 8 for deflate.
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0);
    EXPECT_EQ(z[0] & 0x0f, 8);
    std::vector<std::uint8_t> out;
    std::size_t at = 2;
    bool last = false;
    // A stored block opens with five bytes: one for the last-block flag and type, two for the
    // length and two for its complement.
    while (!last && at + 5 <= z.size()) {
        last = z[at] & 1;
        EXPECT_EQ((z[at] >> 1) & 3, 0) << "only stored blocks expected";
        // Deflate stores these lengths low byte first, unlike the numbers Be32 reads.
        const unsigned len = z[at + 1] | unsigned(z[at + 2]) << 8;
        const unsigned nlen = z[at + 3] | unsigned(z[at + 4]) << 8;
        EXPECT_EQ(len ^ 0xffffu, nlen);
        out.insert(out.end(), z.begin() + std::ptrdiff_t(at + 5), z.begin() + std::ptrdiff_t(at + 5 + len));
        at += 5 + len;
    }
    EXPECT_TRUE(last);
    EXPECT_EQ(Be32(z, at), Adler32(out));
    EXPECT_EQ(at + 4, z.size());
    return out;
}

}  // namespace

TEST(Png, ChecksumsMatchKnownValues) {
    const std::string s = "123456789";
    const std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    EXPECT_EQ(Crc32(b), 0xcbf43926u);
    EXPECT_EQ(Adler32(b), 0x091e01deu);
    // Adler's sums must be reduced before they overflow on long inputs.
    const std::vector<std::uint8_t> ff(100000, 0xff);
    std::uint32_t a = 1, b2 = 0;
    // Reduces at every step as a plain reference. Without reduction the second sum would reach
    // about 1.3e12 here, far beyond 32 bits.
    for (std::uint8_t v : ff) { a = (a + v) % 65521; b2 = (b2 + a) % 65521; }
    EXPECT_EQ(Adler32(ff), (b2 << 16) | a);
}

// Sizes around the 65535-byte stored-block limit, plus a tiny one.
TEST(Png, EncodesAValidFileThatDecodesToTheSamePixels) {
    // A row takes 4w + 1 bytes. 128x128 gives 65664, just too many for one stored block, and
    // 200x81 gives 64881, which still fits.
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{128, 128}, std::pair{200, 81}}) {
        Image img(w, h);
        // Each channel follows its own formula, so swapped channels or mixed-up rows and columns
        // change the result.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.at(x, y) = {std::uint8_t(x * 7), std::uint8_t(y * 13), std::uint8_t(x ^ y), std::uint8_t(255 - x)};
        const std::vector<std::uint8_t> png = EncodePng(img);
        ASSERT_GE(png.size(), 8u);
        EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
                  (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
        const std::vector<Chunk> chunks = ReadChunks(png);
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(Be32(chunks[0].data, 0), std::uint32_t(w));
        EXPECT_EQ(Be32(chunks[0].data, 4), std::uint32_t(h));
        // Eight bits per channel, and colour type 6, which is RGB with alpha.
        EXPECT_EQ(chunks[0].data[8], 8);
        EXPECT_EQ(chunks[0].data[9], 6);
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        const std::vector<std::uint8_t> raw = Inflate(chunks[1].data);
        ASSERT_EQ(raw.size(), std::size_t(h) * (std::size_t(w) * 4 + 1));
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* row = &raw[std::size_t(y) * (std::size_t(w) * 4 + 1)];
            // Filter type 0 means the row's bytes are the pixels themselves and can be compared
            // directly.
            ASSERT_EQ(row[0], 0);
            for (int x = 0; x < w; ++x) {
                const Rgba& p = img.at(x, y);
                ASSERT_EQ((Rgba{row[1 + x * 4], row[2 + x * 4], row[3 + x * 4], row[4 + x * 4]}), p) << x << "," << y;
            }
        }
    }
}

TEST(Png, EmptyImageAndUnwritablePathFail) {
    EXPECT_TRUE(EncodePng(Image()).empty());
    const testdir::TempDir tmp{"gg-png"};
    const std::filesystem::path& dir = tmp.path;
    EXPECT_FALSE(WritePng(Image(), dir / "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
    // Missing parent directories are not created; the write just reports failure.
    EXPECT_FALSE(WritePng(Image(2, 2), dir / "no" / "such" / "dir.png"));
    ASSERT_TRUE(WritePng(Image(2, 2, Rgba{1, 2, 3, 4}), dir / "ok.png"));
    std::ifstream f(dir / "ok.png", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
    EXPECT_EQ(bytes, EncodePng(Image(2, 2, Rgba{1, 2, 3, 4})));
}
