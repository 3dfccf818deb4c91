// Writes contact sheets of every generated picture, one PNG per group of names, for review.
//   artsheet [OUTPUT_DIR]               (default build/artsheet)
//   artsheet OUTPUT_DIR NAME...         only the named pictures, in that order, as chosen.png
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/art/Png.h"
#include "art/Sprites.h"

namespace {

// Margin around the sheet and gap between cells. Frame draws one pixel outside each picture
// without a bounds check, so this must stay at least 1.
constexpr int kPad = 12;
// Limits where a row wraps, not the sheet itself: a picture wider than this still gets a row of
// its own and widens the sheet.
constexpr int kMaxRowWidth = 2600;

// Mid-grey checkerboard so that both light and dark edges and the transparency show.
gg::Image Checkerboard(int w, int h) {
    gg::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Squares are 16 pixels wide: x = 16, y = 0 gives 1 + 0, which is odd, so the darker
            // grey.
            const bool odd = ((x / 16) + (y / 16)) % 2 != 0;
            img.at(x, y) = odd ? gg::Rgba{128, 128, 136, 255} : gg::Rgba{148, 148, 156, 255};
        }
    return img;
}

// Blends src over dst by the source alpha, with its top left corner at (ox, oy). Nothing is
// clipped, so the caller must make dst large enough. The alpha of dst is left alone, which suits
// the opaque checkerboard.
void Blit(gg::Image& dst, const gg::Image& src, int ox, int oy) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const gg::Rgba s = src.at(x, y);
            if (s.a == 0) continue;
            gg::Rgba& d = dst.at(ox + x, oy + y);
            const float a = float(s.a) / 255.0f;
            // The cast truncates, so 0.5 is added to round: 255 at alpha 128 over 148 comes to
            // about 201.7 and is stored as 202.
            d.r = std::uint8_t(float(s.r) * a + float(d.r) * (1 - a) + 0.5f);
            d.g = std::uint8_t(float(s.g) * a + float(d.g) * (1 - a) + 0.5f);
            d.b = std::uint8_t(float(s.b) * a + float(d.b) * (1 - a) + 0.5f);
        }
}

// A thin frame around each cell and a small mark at the pivot.
void Frame(gg::Image& img, int x0, int y0, const gg::SpriteAsset& s) {
    const int w = s.image->width, h = s.image->height;
    for (int x = x0 - 1; x <= x0 + w; ++x) {
        img.at(x, y0 - 1) = {90, 90, 100, 255};
        img.at(x, y0 + h) = {90, 90, 100, 255};
    }
    for (int y = y0 - 1; y <= y0 + h; ++y) {
        img.at(x0 - 1, y) = {90, 90, 100, 255};
        img.at(x0 + w, y) = {90, 90, 100, 255};
    }
    // The pivot is a fraction of the size with y counted from the bottom, while rows run
    // downwards: a height of 100 and pivotY of 0.25 put the mark 75 rows below y0.
    const int px = x0 + int(s.pivotX * float(w)), py = y0 + h - int(s.pivotY * float(h));
    for (int d = -4; d <= 4; ++d) {
        // A pivot may lie at or beyond the picture's edge, so each pixel of the cross is checked
        // against the sheet.
        if (px + d >= 0 && px + d < img.width && py >= 0 && py < img.height) img.at(px + d, py) = {255, 0, 255, 255};
        if (py + d >= 0 && py + d < img.height && px >= 0 && px < img.width) img.at(px, py + d) = {255, 0, 255, 255};
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "build/artsheet";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "artsheet: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::map<std::string, std::vector<gg::Sprite>> groups;
    std::map<std::string, double> groupMs;
    std::vector<std::pair<double, std::string>> slowest;
    std::vector<std::string> names(art::SpriteNames().begin(), art::SpriteNames().end());
    const bool chosen = argc > 2;
    if (chosen) names.assign(argv + 2, argv + argc);
    const auto t0 = std::chrono::steady_clock::now();
    for (const std::string& name : names) {
        const auto s0 = std::chrono::steady_clock::now();
        gg::Sprite s = art::GetSprite(name);
        const double one = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s0).count();
        // A name without a slash makes find return npos, so the whole name becomes its group.
        groupMs[name.substr(0, name.find('/'))] += one;
        slowest.emplace_back(one, name);
        // One failed picture ends the run here, before any sheet is written.
        if (!s || !s->image || s->image->empty()) {
            std::fprintf(stderr, "artsheet: %s did not draw\n", name.c_str());
            return 1;
        }
        groups[chosen ? "chosen" : name.substr(0, name.find('/'))].push_back(std::move(s));
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("drew %zu pictures in %.1f ms\n", names.size(), ms);
    for (const auto& [g, t] : groupMs) std::printf("  %-8s %7.1f ms\n", g.c_str(), t);
    // Sorting through reverse iterators puts the largest times first.
    std::sort(slowest.rbegin(), slowest.rend());
    for (std::size_t i = 0; i < std::min<std::size_t>(30, slowest.size()); ++i)
        std::printf("  slow: %-28s %6.1f ms\n", slowest[i].second.c_str(), slowest[i].first);

    for (const auto& [group, sprites] : groups) {
        // Shelf packing in name order (a chosen list: in its order).
        struct Cell { int x, y; };
        std::vector<Cell> cells;
        int x = kPad, y = kPad, rowH = 0, width = 0;
        for (const gg::Sprite& s : sprites) {
            const int w = s->image->width, h = s->image->height;
            // The first test keeps an overwide picture from wrapping when its row is still empty.
            if (x > kPad && x + w + kPad > kMaxRowWidth) {
                x = kPad;
                y += rowH + kPad;
                rowH = 0;
            }
            cells.push_back({x, y});
            x += w + kPad;
            rowH = std::max(rowH, h);
            // x already includes the gap after the picture, so width ends with the right margin:
            // two pictures 100 wide give 12 + 112 + 112 = 236.
            width = std::max(width, x);
        }
        gg::Image sheet = Checkerboard(width, y + rowH + kPad);
        // cells and sprites share their indexes, one cell pushed per sprite.
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            Blit(sheet, *sprites[i]->image, cells[i].x, cells[i].y);
            Frame(sheet, cells[i].x, cells[i].y, *sprites[i]);
        }
        const std::filesystem::path file = out / (group + ".png");
        if (!gg::art::WritePng(sheet, file)) {
            std::fprintf(stderr, "artsheet: cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s: %zu pictures\n", file.string().c_str(), sprites.size());
    }
    return 0;
}
