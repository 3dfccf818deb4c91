// The game's icon for desktops and package managers: a happy slime before the castle, on a
// rounded tile of the home view's sky and grass.
#include "art/SpriteKit.h"

namespace art {

using namespace kit;

namespace {

gg::Image drawTile(int size) {
    const float S = float(size);
    const float ow = std::max(1.5f, S / 64);
    const Shape tile = Shape::RoundRect(S * 0.04f, S * 0.04f, S * 0.92f, S * 0.92f, S * 0.2f);

    // The picture inside the tile, drawn whole and then cut to the tile's shape.
    gg::Image inside(size, size);
    Canvas in(inside);
    in.Clear(Paint::Linear({0, S * 0.04f}, {0, S * 0.7f}, Hex(0x6fc0ff), Hex(0xffe9c4)));
    in.Fill(Shape::Circle({S * 0.8f, S * 0.22f}, S * 0.09f), Hex(0xfff3b8));
    in.Fill(Shape::Ellipse({S * 0.5f, S * 1.02f}, S * 0.75f, S * 0.3f), Paint::Linear({0, S * 0.72f}, {0, S}, Hex(0x8fd46b), Hex(0x58a83e)));
    DrawCastle(in, {S * 0.33f, S * 0.8f}, S / 1250);
    SlimeLook look;
    look.eyes = 2;
    look.sx = 1.06f;
    look.sy = 0.96f;
    DrawSlime(in, {S * 0.62f, S * 0.9f}, S / 215, look);

    gg::Image img(size, size);
    Canvas c(img);
    c.Fill(c.Cover(tile, ow), kInk);
    const Mask cut = c.Cover(tile);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const gg::Rgba s = inside.at(x, y);
            const float a = float(s.a) / 255.0f * cut.At(x, y);
            if (a <= 0) continue;
            gg::Rgba& d = img.at(x, y);
            const float da = float(d.a) / 255.0f, oa = a + da * (1 - a);
            auto mix = [&](std::uint8_t sc, std::uint8_t dc) {
                return std::uint8_t((float(sc) * a + float(dc) * da * (1 - a)) / oa + 0.5f);
            };
            d = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), std::uint8_t(oa * 255 + 0.5f)};
        }
    // A soft shine along the tile's top edge.
    Mask shine = c.Cover(Shape::RoundRect(S * 0.08f, S * 0.06f, S * 0.84f, S * 0.2f, S * 0.1f));
    shine.Intersect(cut);
    c.Fill(shine, Paint::Linear({0, S * 0.06f}, {0, S * 0.26f}, Hex(0xffffff, 0.35f), Hex(0xffffff, 0)));
    return img;
}

// A box filter over f × f pixels, with the colours weighted by their coverage.
gg::Image shrink(const gg::Image& big, int f) {
    gg::Image out(big.width / f, big.height / f);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < f; ++j)
                for (int i = 0; i < f; ++i) {
                    const gg::Rgba p = big.at(x * f + i, y * f + j);
                    const float pa = float(p.a);
                    r += float(p.r) * pa, g += float(p.g) * pa, b += float(p.b) * pa, a += pa;
                }
            if (a <= 0) continue;
            out.at(x, y) = {std::uint8_t(r / a + 0.5f), std::uint8_t(g / a + 0.5f), std::uint8_t(b / a + 0.5f),
                            std::uint8_t(a / float(f * f) + 0.5f)};
        }
    return out;
}

}  // namespace

gg::Image DrawAppIcon(int size) {
    // Small icons are drawn large and shrunk, so the castle's outlines stay as thin as its art.
    const int f = std::max(1, (256 + size - 1) / size);
    return f == 1 ? drawTile(size) : shrink(drawTile(size * f), f);
}

}  // namespace art
