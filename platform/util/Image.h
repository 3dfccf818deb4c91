#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gg {

// Straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// An RGBA picture, held in memory or fetched from its file when needed.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // width * height, or none when `fetch` gives them
    // A picture kept in a file holds no pixels in memory: whoever needs them (the renderer, to
    // make its texture) reads them through this, and lets them go.
    std::function<std::vector<Rgba>()> fetch;

    Image() = default;
    Image(int w, int h, Rgba fill = {0, 0, 0, 0}) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), fill) {}
    Rgba& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    const Rgba& at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    bool empty() const { return width <= 0 || height <= 0; }
    // The pixels, held or fetched; fewer than width * height when they cannot be had.
    std::vector<Rgba> Pixels() const { return pixels.empty() && fetch ? fetch() : pixels; }
};

// A picture as the game uses it: an image plus how big it is in world units and where its pivot lies.
struct SpriteAsset {
    std::string name;
    std::shared_ptr<const Image> image;
    float pixelsPerUnit = 100.0f;   // image pixels per world unit
    float pivotX = 0.5f, pivotY = 0.5f;  // 0..1 from the left / bottom
    // Nine-slice borders in image pixels (0 = plain stretch), for panels and buttons.
    int sliceLeft = 0, sliceRight = 0, sliceTop = 0, sliceBottom = 0;
    // A small shape drawn over the picture while cues are shown (gg::Cues), for what its colour
    // alone tells (an element): null for most pictures.
    std::shared_ptr<const SpriteAsset> cue;
    float worldWidth() const { return image ? float(image->width) / pixelsPerUnit : 0.0f; }
    float worldHeight() const { return image ? float(image->height) / pixelsPerUnit : 0.0f; }
};

// A part of a picture in its own pixels, from its top-left corner.
struct PictureRect {
    float x = 0, y = 0, w = 0, h = 0;
};

// Records and behaviours hold pictures by shared reference; an absent picture is a null pointer.
using Sprite = std::shared_ptr<const SpriteAsset>;

}  // namespace gg
