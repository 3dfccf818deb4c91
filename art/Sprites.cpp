#include "art/Sprites.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <chrono>
#include <unordered_map>
#include <utility>

#include "platform/util/MemoryBudget.h"
#include "platform/util/Threads.h"
#include "art/DiskCache.h"
#include "art/SpriteKit.h"
#include "art/Sounds.h"

namespace art {

namespace kit {

const char* const kElementNames[kElements] = {"none", "fire", "ice", "light", "dark"};
const char* const kRankNames[kRanks] = {"S", "A", "B", "C", "D"};

Color ElementColor(int element) {
    switch (element) {
        case 1: return Hex(0xff7b3a);
        case 2: return Hex(0x7fd3ff);
        case 3: return Hex(0xffe066);
        case 4: return Hex(0x9a6ad8);
        default: return Hex(0x7ed957);
    }
}

Color ElementGlow(int element) {
    switch (element) {
        case 1: return Hex(0xffd04a);
        case 2: return Hex(0xe0f7ff);
        case 3: return Hex(0xfffbe0);
        case 4: return Hex(0xe0a0ff);
        default: return Hex(0xd8ffb0);
    }
}

Color RankColor(int rank) {
    switch (rank) {
        case 0: return Hex(0xffc531);
        case 1: return Hex(0xf0524d);
        case 2: return Hex(0xa86ae6);
        case 3: return Hex(0x4ea6f2);
        default: return Hex(0x9ea4ad);
    }
}

Color InkFor(Color fill) { return gg::art::Mix(gg::art::Darken(fill, 0.78f), kInk, 0.45f); }

Style Look(Color fill, float outline) {
    Style s;
    s.fill = fill;
    s.outline = InkFor(fill);
    s.outlineWidth = outline;
    return s;
}

gg::Sprite Make(std::string name, gg::Image img, float ppu, float pivotX, float pivotY) {
    if (const gg::art::ScaledDrawing* scaled = gg::art::ScaledDrawing::Current()) {
        ppu *= scaled->scale();
        // A part of the design: the pivot moves to where the design's pivot lies in the part.
        const float W = float(scaled->designWidth()), H = float(scaled->designHeight());
        if (W > 0 && H > 0) {
            const auto r = scaled->RegionOf(int(W), int(H));
            if (r.w > 0 && r.h > 0 && (r.w < W || r.h < H)) {
                pivotX = (pivotX * W - r.x) / r.w;
                pivotY = (pivotY * H - (H - r.y - r.h)) / r.h;  // measured from the bottom
            }
        }
    }
    auto s = std::make_shared<gg::SpriteAsset>();
    s->name = std::move(name);
    s->image = std::make_shared<gg::Image>(std::move(img));  // not const itself: see HandOverPixels
    s->pixelsPerUnit = ppu;
    s->pivotX = pivotX;
    s->pivotY = pivotY;
    return s;
}

void GroundShadow(Canvas& c, Vec centre, float rx, float ry, float alpha) {
    c.Fill(c.Cover(Shape::Ellipse(centre, rx, ry)).Blurred(std::max(1, int(ry * 0.35f))), WithAlpha(kShadow, alpha));
}

void Sparkle(Canvas& c, Vec p, float r, Color col, float alpha) {
    const float t = r * 0.22f;
    std::vector<Vec> pts = {{p.x, p.y - r}, {p.x + t, p.y - t}, {p.x + r, p.y}, {p.x + t, p.y + t},
                            {p.x, p.y + r}, {p.x - t, p.y + t}, {p.x - r, p.y}, {p.x - t, p.y - t}};
    c.Fill(Shape::Polygon(pts), col, alpha);
}

std::vector<Vec> SmoothClosed(const std::vector<Vec>& pts, int steps) {
    std::vector<Vec> out;
    const std::size_t n = pts.size();
    if (n < 3) return pts;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec a = pts[i], b = pts[(i + 1) % n], c2 = pts[(i + 2) % n];
        const Vec m0 = (a + b) * 0.5f, m1 = (b + c2) * 0.5f;
        std::vector<Vec> seg;
        gg::art::AppendQuad(seg, m0, b, m1, steps);
        out.insert(out.end(), seg.begin(), seg.end() - 1);
    }
    return out;
}

gg::Image Resampled(const gg::Image& src, float sx, float sy) {
    gg::Image out(src.width, src.height);
    const float cx = float(src.width) * 0.5f, by = float(src.height);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const float fx = (float(x) + 0.5f - cx) / sx + cx - 0.5f;
            const float fy = (float(y) + 0.5f - by) / sy + by - 0.5f;
            const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
            const float tx = fx - float(ix), ty = fy - float(iy);
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const int px = ix + (k & 1), py = iy + (k >> 1);
                if (px < 0 || py < 0 || px >= src.width || py >= src.height) continue;
                const float w = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
                const gg::Rgba& p = src.at(px, py);
                const float a = float(p.a) * w;  // premultiplied, so edges do not darken
                acc[0] += float(p.r) * a;
                acc[1] += float(p.g) * a;
                acc[2] += float(p.b) * a;
                acc[3] += a;
            }
            if (acc[3] <= 0.01f) continue;
            const float inv = 1.0f / acc[3];
            out.at(x, y) = {std::uint8_t(acc[0] * inv + 0.5f), std::uint8_t(acc[1] * inv + 0.5f), std::uint8_t(acc[2] * inv + 0.5f),
                            std::uint8_t(std::min(255.0f, acc[3]) + 0.5f)};
        }
    }
    return out;
}

void TintTowards(gg::Image& img, Color target, float t, float alphaScale) {
    for (gg::Rgba& p : img.pixels) {
        p.r = std::uint8_t(float(p.r) + (target.r * 255 - float(p.r)) * t + 0.5f);
        p.g = std::uint8_t(float(p.g) + (target.g * 255 - float(p.g)) * t + 0.5f);
        p.b = std::uint8_t(float(p.b) + (target.b * 255 - float(p.b)) * t + 0.5f);
        p.a = std::uint8_t(float(p.a) * alphaScale + 0.5f);
    }
}

std::vector<std::string> SplitName(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (true) {
        const std::size_t slash = name.find('/', at);
        parts.push_back(name.substr(at, slash - at));
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    return parts;
}

}  // namespace kit

namespace {

enum class Made : std::uint8_t { No, Making, Yes };
// The pixels of a picture first made by its size alone (see Later).
enum class Pixels : std::uint8_t { None, Queued, Drawing, Drawn };

struct Library {
    std::vector<kit::Entry> entries;
    std::vector<std::string> names;
    std::unordered_map<std::string, std::size_t> index;
    std::vector<gg::Sprite> cache;
    std::vector<Made> made;
    std::mutex mutex;
    std::condition_variable madeOne;
    std::vector<std::thread> workers;
    std::atomic<std::size_t> nextForWorkers{0};
    std::vector<std::size_t> forWorkers;  // what the workers make, in order
    std::vector<bool> asked;              // asked for by the game (not by a worker)
    std::atomic<std::size_t> nextSoundForWorkers{0};
    std::atomic<bool> stopping{false};

    // Pictures made by their size alone wait here for their pixels, the ones to be shown first
    // at the front; the workers draw them and keep them on disk.
    std::deque<std::size_t> toDraw;
    std::condition_variable drawWork;
    std::vector<Pixels> pixels;
    std::vector<std::vector<gg::Rgba>> held;  // drawn, for the first fetch (or for good, see heldForGood)
    std::vector<bool> heldForGood;            // could not be kept on disk
    std::vector<bool> shownSoon;              // to be shown in the first frame: drawn pixels wait in `held`
    std::vector<std::pair<int, int>> sizeSaid;  // width and height of the picture made by its size

    // Enlarged pictures (or parts) for what the camera shows zoomed in: made one at a time on
    // their own thread, kept while they are asked for.
    struct Piece {
        std::uint64_t id = 0;
        std::size_t entry = 0;
        int factor = 0;
        gg::art::ScaledDrawing::Region region;  // in the picture's own pixels; w 0: the whole
        gg::Sprite sprite;                      // null until made
        std::uint64_t askedInFrame = 0;
        int designH = 0;
        bool small = false;  // kept a little while off screen
    };
    std::mutex detailMutex;
    std::condition_variable detailWork;
    std::vector<Piece> pieces;
    std::vector<std::uint64_t> detailJobs;  // piece ids, oldest first
    std::uint64_t nextPiece = 1, frame = 0;
    std::thread detailThread;

    Library() {
        kit::AddUiEntries(entries);
        kit::AddWorldEntries(entries);
        kit::AddCreatureEntries(entries);
        kit::AddItemEntries(entries);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            names.push_back(entries[i].name);
            index.emplace(entries[i].name, i);
        }
        cache.resize(entries.size());
        made.resize(entries.size(), Made::No);
        asked.resize(entries.size(), false);
        pixels.resize(entries.size(), Pixels::None);
        held.resize(entries.size());
        heldForGood.resize(entries.size(), false);
        shownSoon.resize(entries.size(), false);
        sizeSaid.resize(entries.size());
    }
    ~Library() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // What the workers are drawing now is thrown away: they need not finish it.
        gg::art::Canvas::StopEverywhere();
        drawWork.notify_all();
        for (auto& t : workers) t.join();
        {
            std::lock_guard lock(detailMutex);
            detailJobs.clear();
        }
        detailWork.notify_all();
        if (detailThread.joinable()) detailThread.join();
    }
};

Library& Lib() {
    static Library lib;
    return lib;
}

// Pixels held for picture i (under lib.mutex), counted against the memory budget; returns what was held.
std::vector<gg::Rgba> Hold(Library& lib, std::size_t i, std::vector<gg::Rgba> px) {
    gg::MemoryBudget::Add(gg::MemoryBudget::Pictures, (std::int64_t(px.size()) - std::int64_t(lib.held[i].size())) * std::int64_t(sizeof(gg::Rgba)));
    return std::exchange(lib.held[i], std::move(px));
}

std::string Join(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (std::string_view p : parts) {
        if (!s.empty()) s += '/';
        s += p;
    }
    return s;
}

int Wrap(int v, int n) { return ((v % n) + n) % n; }

}  // namespace

int RankIndex(std::string_view rank) {
    for (int i = 0; i < kRanks; ++i)
        if (rank == kit::kRankNames[i]) return i;
    return 4;
}

std::span<const std::string> SpriteNames() { return Lib().names; }

namespace {

constexpr std::uint32_t kMaxSide = 8192;

bool PictureSizes(const disk::Header& h) {
    return h.a != 0 && h.b != 0 && h.a <= kMaxSide && h.b <= kMaxSide && h.payloadBytes == std::uint64_t(h.a) * h.b * sizeof(gg::Rgba);
}

std::shared_ptr<gg::SpriteAsset> FromHeader(const disk::Header& h, const std::string& name, gg::Image img) {
    auto s = std::make_shared<gg::SpriteAsset>();
    s->name = name;
    s->image = std::make_shared<const gg::Image>(std::move(img));
    s->pixelsPerUnit = h.f[0];
    s->pivotX = h.f[1];
    s->pivotY = h.f[2];
    s->sliceLeft = h.slices[0];
    s->sliceRight = h.slices[1];
    s->sliceTop = h.slices[2];
    s->sliceBottom = h.slices[3];
    return s;
}

gg::Sprite ReadCached(const std::filesystem::path& file, const std::string& name) {
    gg::Image img;
    disk::Header h;
    bool ok = disk::Read(file, h, [&](const disk::Header& got) -> void* {
        if (!PictureSizes(got)) return nullptr;
        img.width = int(got.a);
        img.height = int(got.b);
        img.pixels.resize(std::size_t(got.a) * got.b);
        return img.pixels.data();
    });
    if (!ok) return nullptr;
    return FromHeader(h, name, std::move(img));
}

bool WriteCached(const std::filesystem::path& file, const gg::SpriteAsset& s) {
    if (gg::art::Canvas::Stopped()) return false;  // it may be drawn with nothing painted
    if (!s.image || s.image->empty() || s.image->pixels.size() != std::size_t(s.image->width) * std::size_t(s.image->height)) return false;
    disk::Header h;
    h.a = std::uint32_t(s.image->width);
    h.b = std::uint32_t(s.image->height);
    h.f[0] = s.pixelsPerUnit;
    h.f[1] = s.pivotX;
    h.f[2] = s.pivotY;
    h.slices[0] = s.sliceLeft;
    h.slices[1] = s.sliceRight;
    h.slices[2] = s.sliceTop;
    h.slices[3] = s.sliceBottom;
    h.payloadBytes = s.image->pixels.size() * sizeof(gg::Rgba);
    return disk::Write(file, h, s.image->pixels.data());
}

gg::Sprite ReadOrDraw(Library& lib, std::size_t i, const std::filesystem::path& dir) {
    const std::string& name = lib.entries[i].name;
    const auto plain = gg::art::ScaledDrawing::Plain();  // the cache holds pictures at their own size
    if (dir.empty()) return lib.entries[i].make(name);
    const std::filesystem::path file = disk::FileFor(dir, "picture", name);
    if (gg::Sprite s = ReadCached(file, name)) return s;
    gg::Sprite s = lib.entries[i].make(name);
    if (s) WriteCached(file, *s);
    return s;
}

// The pixels of picture i as kept in `file`, checked; drawn afresh (and the file replaced) when
// the file is gone, damaged or no longer matches, so a picture is never shown broken.
std::vector<gg::Rgba> KeptPixels(Library& lib, std::size_t i, const std::filesystem::path& file, int w, int h) {
    const std::string& name = lib.entries[i].name;
    const std::size_t n = std::size_t(w) * std::size_t(h);
    std::vector<gg::Rgba> px;
    disk::Header got;
    if (disk::Read(file, got, [&](const disk::Header& hd) -> void* {
            if (!PictureSizes(hd) || hd.a != std::uint32_t(w) || hd.b != std::uint32_t(h)) return nullptr;
            px.resize(n);
            return px.data();
        }))
        return px;
    const gg::art::SizeOnly whole(false);
    gg::Sprite s = lib.entries[i].make(name);
    if (!s || !s->image || s->image->pixels.size() != n || s->image->width != w) return {};
    WriteCached(file, *s);
    return s->image->pixels;
}

// Picture i drawn for the pixels of the picture made by its size (see Later), and kept on disk
// for later fetches and runs. The pixels are held in memory for the first fetch when the
// picture is to be shown soon, and for good when they cannot be kept on disk; `forCaller` gives
// them to the caller instead. None when the drawing is not of the size said.
std::vector<gg::Rgba> DrawLater(Library& lib, std::size_t i, const std::filesystem::path& file, int w, int h, bool forCaller) {
    gg::Sprite s;
    {
        const auto plain = gg::art::ScaledDrawing::Plain();
        const gg::art::SizeOnly drawing(false);
        s = lib.entries[i].make(lib.entries[i].name);
    }
    const std::size_t n = std::size_t(w) * std::size_t(h);
    // Ending, the picture may be drawn with nothing painted: it is not kept.
    const bool ending = lib.stopping || gg::art::Canvas::Stopped();
    const bool fits = !ending && s && s->image && s->image->width == w && s->image->height == h && s->image->pixels.size() == n;
    if (!fits && !ending) std::fprintf(stderr, "goo-garrison: the picture \"%s\" is not drawn at the size it gave\n", lib.entries[i].name.c_str());
    const bool kept = fits && !file.empty() && WriteCached(file, *s);
    std::vector<gg::Rgba> px;
    if (fits && s.use_count() == 1 && s->image.use_count() == 1) px = std::move(const_cast<gg::Image&>(*s->image).pixels);  // fresh from kit::Make
    else if (fits) px = s->image->pixels;
    std::vector<gg::Rgba> out;
    {
        std::lock_guard lock(lib.mutex);
        lib.heldForGood[i] = fits && !kept;
        if (forCaller) {
            if (lib.heldForGood[i]) Hold(lib, i, px);
            out = std::move(px);
        } else if (fits && (!kept || lib.shownSoon[i])) {
            Hold(lib, i, std::move(px));
        }
        lib.pixels[i] = Pixels::Drawn;
    }
    lib.madeOne.notify_all();
    return out;
}

// The fetch of a picture made by its size: draws it here when no worker has started it (it is
// wanted now), waits for a worker drawing it, else takes the pixels held for it or reads its file.
std::vector<gg::Rgba> LaterPixels(Library& lib, std::size_t i, const std::filesystem::path& file, int w, int h) {
    {
        std::unique_lock lock(lib.mutex);
        lib.madeOne.wait(lock, [&] { return lib.pixels[i] != Pixels::Drawing; });
        if (lib.pixels[i] == Pixels::Queued) {
            lib.pixels[i] = Pixels::Drawing;
            lock.unlock();
            return DrawLater(lib, i, file, w, h, true);
        }
        if (!lib.held[i].empty()) return lib.heldForGood[i] ? lib.held[i] : Hold(lib, i, {});
    }
    return KeptPixels(lib, i, file, w, h);
}

// Picture i before its pixels: its code run size-only gives its sizes, pivot and borders at a
// small part of the cost of drawing it; the pixels are drawn by a worker in turn (or by the
// first fetch, if that comes first).
gg::Sprite Later(Library& lib, std::size_t i, const std::filesystem::path& file) {
    gg::Sprite sized;
    {
        const auto plain = gg::art::ScaledDrawing::Plain();
        const gg::art::SizeOnly sizing;
        sized = lib.entries[i].make(lib.entries[i].name);
    }
    if (!sized || !sized->image || sized->image->empty()) return sized;
    const int w = sized->image->width, h = sized->image->height;
    auto s = std::make_shared<gg::SpriteAsset>(*sized);
    gg::Image img;
    img.width = w;
    img.height = h;
    img.fetch = [&lib, i, file, w, h] { return LaterPixels(lib, i, file, w, h); };
    s->image = std::make_shared<const gg::Image>(std::move(img));
    {
        std::lock_guard lock(lib.mutex);
        lib.sizeSaid[i] = {w, h};
        if (lib.pixels[i] == Pixels::None || lib.pixels[i] == Pixels::Drawn) {
            lib.pixels[i] = Pixels::Queued;
            Hold(lib, i, {});
            lib.toDraw.push_back(i);
        }
    }
    lib.drawWork.notify_one();
    return s;
}

// Picture i as kept on disk: its sizes and pivot from the file's header, its pixels read from
// the file only when someone needs them (the renderer, once, for its texture). When there is
// no good file it is drawn and kept first, or with `later` made by its size and drawn later;
// kept in memory when it cannot be kept on disk.
gg::Sprite KeptOrDrawn(Library& lib, std::size_t i, const std::filesystem::path& dir, bool later = false) {
    const std::string& name = lib.entries[i].name;
    const auto plain = gg::art::ScaledDrawing::Plain();  // the cache holds pictures at their own size
    if (dir.empty()) return lib.entries[i].make(name);
    const std::filesystem::path file = disk::FileFor(dir, "picture", name);
    disk::Header h;
    gg::Sprite drawn;
    if (!disk::ReadHeader(file, h) || !PictureSizes(h)) {
        if (later) return Later(lib, i, file);
        drawn = lib.entries[i].make(name);
        if (!drawn || !WriteCached(file, *drawn) || !disk::ReadHeader(file, h)) return drawn;
    }
    gg::Image img;
    img.width = int(h.a);
    img.height = int(h.b);
    img.fetch = [&lib, i, file, w = img.width, ht = img.height] { return KeptPixels(lib, i, file, w, ht); };
    return FromHeader(h, name, std::move(img));
}

// Pictures that tell an element by their colour carry its shape as a cue: magic orbs
// ("shot/orb/fire"), auras and cores ("item/core/1/S", the variant is the element).
gg::Sprite withCue(gg::Sprite s, const std::string& name) {
    if (!s) return s;
    const std::vector<std::string> parts = kit::SplitName(name);
    int element = 0;
    if (parts.size() == 3 && parts[0] == "shot" && parts[1] == "orb")
        for (int e = 0; e < kElements; ++e)
            if (parts[2] == kit::kElementNames[e]) element = e;
    if (parts.size() >= 4 && parts[0] == "item" && (parts[1] == "aura" || parts[1] == "core")) element = std::atoi(parts[2].c_str());
    if (element <= 0 || element >= kElements) return s;
    auto copy = std::make_shared<gg::SpriteAsset>(*s);
    copy->cue = GetSprite(ElementMarkName(element));
    return copy;
}

thread_local bool t_worker = false;
gg::Sprite Get(Library& lib, std::size_t i) {
    {
        std::unique_lock lock(lib.mutex);
        lib.madeOne.wait(lock, [&] { return lib.made[i] != Made::Making; });
        if (lib.made[i] == Made::Yes) return lib.cache[i];
        lib.made[i] = Made::Making;
    }
    // Made outside the lock: some pictures are made from others (death frames from a walk frame).
    // Whole, also when asked for by a picture being made by its size.
    const gg::art::SizeOnly whole(false);
    gg::Sprite s = withCue(KeptOrDrawn(lib, i, disk::Directory(), true), lib.names[i]);
    {
        std::lock_guard lock(lib.mutex);
        lib.cache[i] = s;
        lib.made[i] = Made::Yes;
        if (s && s->image) gg::MemoryBudget::Add(gg::MemoryBudget::Library, std::int64_t(s->image->pixels.size() * sizeof(gg::Rgba)));
    }
    lib.madeOne.notify_all();
    return s;
}

}  // namespace

gg::Sprite GetSprite(std::string_view name) {
    Library& lib = Lib();
    std::size_t i;
    {
        std::lock_guard lock(lib.mutex);
        const auto it = lib.index.find(std::string(name));
        if (it == lib.index.end()) {
            std::fprintf(stderr, "goo-garrison: no picture named \"%.*s\"\n", int(name.size()), name.data());
            return nullptr;
        }
        i = it->second;
        if (!t_worker) lib.asked[i] = true;
        if (lib.made[i] == Made::Yes) return lib.cache[i];
    }
    return Get(lib, i);
}

std::string_view GeneratorVersion() { return disk::Version(); }

std::string ElementMarkName(int element) {
    return element > 0 && element < kElements ? std::string("ui/element/") + kit::kElementNames[element] : std::string();
}

gg::Sprite GetElementMark(int element) {
    const std::string name = ElementMarkName(element);
    return name.empty() ? nullptr : GetSprite(name);
}

void SetCacheDirectory(std::filesystem::path dir) {
    if (dir == disk::Directory()) return;
    disk::SetDirectory(std::move(dir));
    // Pictures made before are made again the new way: read from or kept in the new folder, or
    // held in memory without one. Whoever holds one keeps it as it is.
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    for (std::size_t i = 0; i < lib.made.size(); ++i)
        if (lib.made[i] == Made::Yes) {
            lib.made[i] = Made::No;
            lib.cache[i] = nullptr;
        }
}

gg::Sprite KeptSprite(std::string_view name) {
    Library& lib = Lib();
    const auto it = lib.index.find(std::string(name));
    return it == lib.index.end() ? nullptr : KeptOrDrawn(lib, it->second, disk::Directory());
}

gg::Sprite LaterSprite(std::string_view name) {
    Library& lib = Lib();
    const auto it = lib.index.find(std::string(name));
    return it == lib.index.end() ? nullptr : KeptOrDrawn(lib, it->second, disk::Directory(), true);
}

gg::Sprite SizeOfSprite(std::string_view name) {
    Library& lib = Lib();
    const auto it = lib.index.find(std::string(name));
    if (it == lib.index.end()) return nullptr;
    const auto plain = gg::art::ScaledDrawing::Plain();
    const gg::art::SizeOnly sizing;
    return lib.entries[it->second].make(lib.entries[it->second].name);
}

void DrawFirst(std::span<const gg::Sprite> shown) {
    Library& lib = Lib();
    {
        std::lock_guard lock(lib.mutex);
        // Backwards, so that the first shown ends up first in line.
        for (auto s = shown.rbegin(); s != shown.rend(); ++s) {
            if (!*s) continue;
            const auto it = lib.index.find((*s)->name);
            if (it == lib.index.end()) continue;
            const std::size_t i = it->second;
            if (lib.pixels[i] == Pixels::Queued) {
                std::erase(lib.toDraw, i);
                lib.toDraw.push_front(i);
            }
            if (lib.pixels[i] == Pixels::Queued || lib.pixels[i] == Pixels::Drawing) lib.shownSoon[i] = true;
        }
    }
    lib.drawWork.notify_all();
}

gg::Sprite ReadOrDrawSprite(std::string_view name) {
    Library& lib = Lib();
    std::size_t i;
    {
        std::lock_guard lock(lib.mutex);
        const auto it = lib.index.find(std::string(name));
        if (it == lib.index.end()) return nullptr;
        i = it->second;
    }
    return ReadOrDraw(lib, i, disk::Directory());
}

namespace {
// The pictures the last run asked for, one name a line, beside the kept pictures.
std::filesystem::path AskedList(const std::filesystem::path& dir) { return dir / "asked.txt"; }
}  // namespace

void KeepListOfAskedPictures() {
    const std::filesystem::path dir = disk::Directory();
    if (dir.empty()) return;
    Library& lib = Lib();
    std::string text;
    {
        std::lock_guard lock(lib.mutex);
        for (std::size_t i = 0; i < lib.entries.size(); ++i)
            if (lib.asked[i]) text += lib.entries[i].name + '\n';
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = AskedList(dir), tmp = std::filesystem::path(file) += ".tmp";
    if (std::FILE* out = std::fopen(tmp.c_str(), "wb")) {
        bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
        ok = std::fclose(out) == 0 && ok;
        if (ok) std::filesystem::rename(tmp, file, ec);
        if (!ok || ec) std::filesystem::remove(tmp, ec);
    }
}

void MakeAllInBackground(int threads) {
    Library& lib = Lib();
    // What the last run asked for, when it said (else nothing: a picture asked for is made by its
    // size at once and drawn in turn).
    std::vector<std::size_t> order;
    if (const std::filesystem::path dir = disk::Directory(); !dir.empty())
        if (std::FILE* in = std::fopen(AskedList(dir).c_str(), "rb")) {
            char line[256];
            while (std::fgets(line, sizeof line, in)) {
                std::string n(line);
                while (!n.empty() && (n.back() == '\n' || n.back() == '\r')) n.pop_back();
                if (auto it = lib.index.find(n); it != lib.index.end()) order.push_back(it->second);
            }
            std::fclose(in);
        }
    std::lock_guard lock(lib.mutex);
    if (!lib.workers.empty()) return;
    lib.forWorkers = std::move(order);
    for (int t = 0; t < threads; ++t)
        lib.workers.emplace_back([&lib] {
            // The workers draw the pictures the scene is built on; sounds are made when no picture
            // waits, or by the scene itself when it asks first. Music is made on a thread of its
            // own when a scene asks for it, and the scene does not wait for it.
            const auto sounds = SoundNames();
            t_worker = true;
            // Pixels wanted first; then sounds; then what the last run asked for; then wait for more.
            std::unique_lock lock(lib.mutex);
            while (!lib.stopping) {
                if (const std::size_t k = lib.nextSoundForWorkers; lib.toDraw.empty() && k < sounds.size()) {
                    lib.nextSoundForWorkers = k + 1;
                    lock.unlock();
                    GetSound(sounds[k]);
                    lock.lock();
                } else if (!lib.toDraw.empty()) {
                    const std::size_t i = lib.toDraw.front();
                    lib.toDraw.pop_front();
                    if (lib.pixels[i] != Pixels::Queued) continue;
                    // Not at a lower priority: a fetch may wait for it, and so does the exit.
                    lib.pixels[i] = Pixels::Drawing;
                    const auto [w, h] = lib.sizeSaid[i];
                    lock.unlock();
                    const std::filesystem::path dir = disk::Directory();  // none: kept in memory
                    DrawLater(lib, i, dir.empty() ? dir : disk::FileFor(dir, "picture", lib.names[i]), w, h, false);
                    lock.lock();
                } else if (const std::size_t k = lib.nextForWorkers; k < lib.forWorkers.size()) {
                    lib.nextForWorkers = k + 1;
                    lock.unlock();
                    Get(lib, lib.forWorkers[k]);
                    lock.lock();
                } else {
                    lib.drawWork.wait(lock);
                }
            }
        });
}

bool DrawWaiting(double seconds) {
    Library& lib = Lib();
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(lib.mutex);
    while (!lib.stopping && !lib.toDraw.empty()) {
        const std::size_t i = lib.toDraw.front();
        lib.toDraw.pop_front();
        if (lib.pixels[i] != Pixels::Queued) continue;
        lib.pixels[i] = Pixels::Drawing;
        const auto [w, h] = lib.sizeSaid[i];
        lock.unlock();
        const std::filesystem::path dir = disk::Directory();
        DrawLater(lib, i, dir.empty() ? dir : disk::FileFor(dir, "picture", lib.names[i]), w, h, false);
        lock.lock();
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds) break;
    }
    return !lib.toDraw.empty();
}

gg::Sprite DrawSprite(std::string_view name) {
    Library& lib = Lib();
    const auto it = lib.index.find(std::string(name));
    if (it == lib.index.end()) return nullptr;
    return lib.entries[it->second].make(lib.entries[it->second].name);
}

gg::Sprite DrawScaledSprite(std::string_view name, float scale, gg::PictureRect region) {
    Library& lib = Lib();
    const auto it = lib.index.find(std::string(name));
    if (it == lib.index.end()) return nullptr;
    gg::art::ScaledDrawing scaled(scale, region);
    return lib.entries[it->second].make(lib.entries[it->second].name);
}

namespace {

// What is kept of an enlarged picture: the whole of it up to this many pixels, else the part
// on show with a margin, so that a full-screen background zoomed in costs about a screen.
constexpr double kWholeUpTo = 512.0 * 1024;
constexpr double kMostPixels = 6e6;
constexpr float kMargin = 0.125f;  // of the part on show, each side, so a small pan needs no new part
// A part is drawn a band of rows at a time: drawing needs a coverage mask per shape meanwhile,
// about ten times the pixels drawn, so a screenful drawn at once would cost a hundred MB.
constexpr double kBandPixels = 256.0 * 1024;
constexpr float kBandOverlap = 16;  // design rows drawn beyond a band, for shadows and blurs reaching across
constexpr float kSnap = 32;       // part edges on a grid of design pixels
// A large piece not asked for in the frame just drawn is off screen (or superseded): it goes at
// once. Small ones (glows, slimes) come and go on screen: they are kept a little.
constexpr std::uint64_t kKeepFrames = 1;
constexpr std::uint64_t kKeepSmallFrames = 30;
constexpr double kSmallPixels = 256.0 * 1024;

bool covers(const gg::art::ScaledDrawing::Region& outer, const gg::PictureRect& in) {
    return outer.w <= 0 || (in.x >= outer.x && in.y >= outer.y && in.x + in.w <= outer.x + outer.w && in.y + in.h <= outer.y + outer.h);
}

// A sharp picture is large (a part of up to 6 million pixels: 24 MB): its pixels go to the first
// who fetches them (the renderer, for its texture) and are not kept; a later fetch draws them
// again. `drawn` must be fresh from kit::Make and held nowhere else.
gg::Sprite HandOverPixels(gg::Sprite drawn, std::function<gg::Sprite()> redraw) {
    if (!drawn || !drawn->image || drawn.use_count() != 1 || drawn->image.use_count() != 1) return drawn;
    // Counted against the memory budget until the renderer takes them (or the piece goes).
    struct Held {
        std::mutex mutex;
        std::vector<gg::Rgba> pixels;
        std::vector<gg::Rgba> take() {
            gg::MemoryBudget::Remove(gg::MemoryBudget::Detail, std::int64_t(pixels.size() * sizeof(gg::Rgba)));
            return std::exchange(pixels, {});
        }
        ~Held() { take(); }
    };
    auto held = std::make_shared<Held>();
    // kit::Make's images are not const objects, and this one is reachable only from here.
    auto& img = const_cast<gg::Image&>(*drawn->image);
    held->pixels = std::move(img.pixels);
    gg::MemoryBudget::Add(gg::MemoryBudget::Detail, std::int64_t(held->pixels.size() * sizeof(gg::Rgba)));
    img.pixels.clear();
    img.fetch = [held, redraw = std::move(redraw)] {
        {
            std::lock_guard lock(held->mutex);
            if (!held->pixels.empty()) return held->take();
        }
        const gg::Sprite again = redraw();
        return again && again->image ? again->image->Pixels() : std::vector<gg::Rgba>{};
    };
    return drawn;
}

// Picture `entry` drawn `factor` times larger, only its part `region` (w 0: the whole); a part
// too large to draw at once is drawn in bands and put together.
gg::Sprite DrawDetail(Library& lib, std::size_t entry, int factor, gg::art::ScaledDrawing::Region region, int designH) {
    auto draw = [&lib, entry, factor](gg::art::ScaledDrawing::Region r) {
        gg::art::ScaledDrawing scaled(float(factor), r);
        return lib.entries[entry].make(lib.entries[entry].name);
    };
    const float f = float(factor);
    const double rowPixels = double(region.w) * double(f) * double(f);
    // At least as many rows as the overlap, so that a wide part is not drawn three times over.
    const float band = std::max(kBandOverlap, std::floor(float(kBandPixels / rowPixels) - 2 * kBandOverlap));
    if (region.w <= 0 || region.h <= band) return draw(region);
    gg::Image whole;
    gg::Sprite first;
    const float bottom = region.y + region.h;
    for (float y = region.y; y < bottom; y += band) {
        const float y1 = std::min(bottom, y + band);
        const float top = std::max(0.0f, y - kBandOverlap), end = std::min(float(designH), y1 + kBandOverlap);
        const gg::Sprite part = draw({region.x, top, region.w, end - top});
        const int skip = int(std::lround((y - top) * f)), rows = int(std::lround((y1 - y) * f));
        if (!part || !part->image || part->image->pixels.size() != std::size_t(part->image->width) * std::size_t(part->image->height) ||
            part->image->height < skip + rows || (first && part->image->width != whole.width))
            return draw(region);  // not drawn by parts: drawn at once
        if (!first) {
            first = part;
            whole = gg::Image(part->image->width, int(std::lround(region.h * f)));
        }
        const int at = int(std::lround((y - region.y) * f));
        if (at + rows > whole.height) return draw(region);
        std::copy_n(part->image->pixels.begin() + std::ptrdiff_t(skip) * part->image->width, std::size_t(rows) * std::size_t(whole.width),
                    whole.pixels.begin() + std::ptrdiff_t(at) * whole.width);
        if (y == region.y) {
            // The first band's pivot, measured from its bottom, moved to the whole part's bottom.
            auto s = std::make_shared<gg::SpriteAsset>(*part);
            const float bandH = end - top;
            s->pivotY = (part->pivotY * bandH + (bottom - end)) / region.h;
            first = s;
        }
    }
    auto s = std::make_shared<gg::SpriteAsset>(*first);
    s->image = std::make_shared<gg::Image>(std::move(whole));  // not const itself: see HandOverPixels
    return s;
}

void detailWorker(Library& lib) {
    std::unique_lock lock(lib.detailMutex);
    for (;;) {
        lib.detailWork.wait(lock, [&] { return lib.stopping || !lib.detailJobs.empty(); });
        if (lib.stopping) return;
        // The newest job first: while the camera moves, older parts are no longer on show.
        const std::uint64_t id = lib.detailJobs.back();
        lib.detailJobs.pop_back();
        auto piece = std::find_if(lib.pieces.begin(), lib.pieces.end(), [&](const Library::Piece& p) { return p.id == id; });
        if (piece == lib.pieces.end()) continue;  // no longer on show
        const std::size_t entry = piece->entry;
        const int factor = piece->factor;
        const auto region = piece->region;
        const int designH = piece->designH;
        lock.unlock();
        auto draw = [&lib, entry, factor, region, designH] { return DrawDetail(lib, entry, factor, region, designH); };
        gg::Sprite made = HandOverPixels(draw(), draw);
        lock.lock();
        piece = std::find_if(lib.pieces.begin(), lib.pieces.end(), [&](const Library::Piece& p) { return p.id == id; });
        if (piece != lib.pieces.end()) piece->sprite = std::move(made);
    }
}

}  // namespace

gg::Sprite DetailSprite(const gg::SpriteAsset& sprite, int factor, const gg::PictureRect& shown) {
    if (factor < 2 || !sprite.image || sprite.image->empty()) return nullptr;
    // Without threads the picture is shown at its own size rather than hold up a frame.
    if constexpr (!gg::kThreads) return nullptr;
    Library& lib = Lib();
    const auto it = lib.index.find(sprite.name);
    if (it == lib.index.end()) return nullptr;
    const std::size_t entry = it->second;
    const float W = float(sprite.image->width), H = float(sprite.image->height);
    const double f2 = double(factor) * double(factor);
    gg::art::ScaledDrawing::Region region;  // the whole picture
    if (double(W) * double(H) * f2 > kWholeUpTo) {
        const float mx = shown.w * kMargin, my = shown.h * kMargin;
        const float x0 = std::max(0.0f, std::floor((shown.x - mx) / kSnap) * kSnap), y0 = std::max(0.0f, std::floor((shown.y - my) / kSnap) * kSnap);
        const float x1 = std::min(W, std::ceil((shown.x + shown.w + mx) / kSnap) * kSnap), y1 = std::min(H, std::ceil((shown.y + shown.h + my) / kSnap) * kSnap);
        if (!(x1 > x0 && y1 > y0)) return nullptr;
        region = {x0, y0, x1 - x0, y1 - y0};
        if (double(region.w) * double(region.h) * f2 > kMostPixels) return nullptr;
    }
    std::lock_guard lock(lib.detailMutex);
    if (lib.stopping) return nullptr;
    for (Library::Piece& p : lib.pieces)
        if (p.entry == entry && p.factor == factor && covers(p.region, shown)) {
            p.askedInFrame = lib.frame;
            return p.sprite;
        }
    // A new piece is made only while it fits in the memory budget beside what the caches hold;
    // until then the plain picture is drawn, enlarged.
    const double bytes = (region.w > 0 ? double(region.w) * double(region.h) : double(W) * double(H)) * f2 * double(sizeof(gg::Rgba));
    if (!gg::MemoryBudget::Room(std::int64_t(bytes))) return nullptr;
    Library::Piece p;
    p.id = lib.nextPiece++;
    p.entry = entry;
    p.factor = factor;
    p.region = region;
    p.askedInFrame = lib.frame;
    p.designH = int(H);
    p.small = bytes <= kSmallPixels * double(sizeof(gg::Rgba));
    lib.pieces.push_back(p);
    lib.detailJobs.push_back(p.id);
    if (!lib.detailThread.joinable()) lib.detailThread = std::thread(detailWorker, std::ref(lib));
    lib.detailWork.notify_one();
    return nullptr;
}

void DetailFrameDrawn() {
    Library& lib = Lib();
    std::lock_guard lock(lib.detailMutex);
    ++lib.frame;
    std::erase_if(lib.pieces, [&](const Library::Piece& p) { return p.askedInFrame + (p.small ? kKeepSmallFrames : kKeepFrames) < lib.frame; });
    std::erase_if(lib.detailJobs, [&](std::uint64_t id) {
        return std::none_of(lib.pieces.begin(), lib.pieces.end(), [&](const Library::Piece& p) { return p.id == id; });
    });
}

std::vector<DetailHeld> DetailPiecesHeld() {
    Library& lib = Lib();
    std::lock_guard lock(lib.detailMutex);
    std::vector<DetailHeld> out;
    for (const Library::Piece& p : lib.pieces) {
        const bool made = p.sprite && p.sprite->image;
        out.push_back({lib.entries[p.entry].name, p.factor, made ? p.sprite->image->width : 0, made ? p.sprite->image->height : 0});
    }
    return out;
}

gg::Sprite GetViewBackground(int view) { return GetSprite("view/" + std::to_string(std::clamp(view, 0, kViews - 1))); }

gg::Sprite GetSlotFrame(int rank) { return GetSprite(Join({"ui", "slot", kit::kRankNames[std::clamp(rank, 0, 4)]})); }

gg::Sprite GetSkillIcon(int skill) { return GetSprite("skill/" + std::to_string(Wrap(skill, kSkills))); }

gg::Sprite GetCastleLevelIcon(int level) { return GetSprite("castle/level" + std::to_string(Wrap(level, kCastleLevels))); }

gg::Sprite GetSlimeSprite(int element, int rank, SlimePose pose) {
    static const char* const poses[kSlimePoses] = {"idle", "squash", "stretch", "sleep", "work"};
    return GetSprite(Join({"slime", kit::kElementNames[std::clamp(element, 0, kElements - 1)],
                           kit::kRankNames[std::clamp(rank, 0, kRanks - 1)], poses[std::clamp(int(pose), 0, kSlimePoses - 1)]}));
}

namespace kit {
const char* const kEnemyNames[kEnemyKinds] = {"walker", "archer", "mage", "dragon", "tree",
                                              "golem", "boss_ogre", "boss_dragon", "boss_treant",
                                              "boss_frost_dragon", "boss_colossus", "frost_dragon", "shadow_dragon"};
}

const EnemyFrames& GetEnemyFrames(EnemyKind kind) {
    static std::mutex m;
    static std::array<std::unique_ptr<EnemyFrames>, kEnemyKinds> frames;
    const int k = std::clamp(int(kind), 0, kEnemyKinds - 1);
    std::lock_guard lock(m);
    if (!frames[std::size_t(k)]) {
        auto f = std::make_unique<EnemyFrames>();
        const std::string base = std::string("enemy/") + kit::kEnemyNames[k] + "/";
        for (int i = 0; i < 4; ++i) f->walk.push_back(GetSprite(base + "walk" + std::to_string(i)));
        for (int i = 0; i < 3; ++i) f->attack.push_back(GetSprite(base + "attack" + std::to_string(i)));
        for (int i = 0; i < 4; ++i) f->death.push_back(GetSprite(base + "death" + std::to_string(i)));
        frames[std::size_t(k)] = std::move(f);
    }
    return *frames[std::size_t(k)];
}

gg::Sprite GetMagicOrb(int element) {
    return GetSprite(Join({"shot", "orb", kit::kElementNames[std::clamp(element, 0, kElements - 1)]}));
}

gg::Sprite GetExplosionFrame(int element, int frame) {
    return GetSprite(Join({"fx", "explosion", kit::kElementNames[std::clamp(element, 0, kElements - 1)],
                           std::to_string(std::clamp(frame, 0, kExplosionFrames - 1))}));
}

gg::Sprite GetDropSprite(Drop drop) {
    static const char* const names[kDrops] = {"silver", "red", "gold", "gem_red", "gem_blue", "gem_yellow", "gem_black"};
    return GetSprite(Join({"drop", names[std::clamp(int(drop), 0, kDrops - 1)]}));
}

namespace kit {
const char* const kItemKindNames[kItemKinds] = {"material", "sword", "bow", "staff", "ring", "amulet", "aura", "core"};
const int kItemVariants[kItemKinds] = {kMaterialVariants, kEquipmentVariants, kEquipmentVariants, kEquipmentVariants,
                                       kEquipmentVariants, kEquipmentVariants, kElements, kElements};
}  // namespace kit

std::span<const std::string_view> ItemTintNames() {
    static constexpr std::string_view names[kItemTints - 1] = {"red", "blue", "gold", "purple", "green", "orange",
                                                               "teal", "pink", "brown", "white", "black"};
    return names;
}

gg::Sprite GetItemIcon(ItemKind kind, int variant, int rank, int tint) {
    const int k = std::clamp(int(kind), 0, kItemKinds - 1);
    const std::string v = std::to_string(Wrap(variant, kit::kItemVariants[k]));
    const char* r = kit::kRankNames[std::clamp(rank, 0, kRanks - 1)];
    const bool tintable = kind != ItemKind::Aura && kind != ItemKind::Core;
    if (!tintable || tint <= 0) return GetSprite(Join({"item", kit::kItemKindNames[k], v, r}));
    return GetSprite(Join({"item", kit::kItemKindNames[k], v, r, std::to_string(std::min(tint, kItemTints - 1))}));
}

}  // namespace art
