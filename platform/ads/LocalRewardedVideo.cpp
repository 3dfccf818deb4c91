/*
 * Plays a rewarded video that is drawn entirely by code, and reports how it ended. Show starts the
 * playing state or queues a failure, Advance moves the clock and delivers queued results, and
 * Pointer can end the video early through the skip control. Both endings go through Finish, which
 * queues the callback instead of calling it. Draw works the whole picture out from the elapsed
 * time, so the animation has no state of its own to keep in step. AdvanceGameAndAdverts ties this
 * to the game by advancing the service first and holding the scene's frame while a video plays.
 */
#include "platform/ads/LocalRewardedVideo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/art/Canvas.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"

namespace gg {

const char* AdResultName(AdResult r) {
    switch (r) {
        case AdResult::Finished: return "finished";
        case AdResult::Skipped: return "skipped";
        case AdResult::Failed: return "failed";
    }
    // Reached only by a value outside the enumeration.
    return "failed";
}

bool AdvanceGameAndAdverts(Scene& scene, float frameTime) {
    AdvertisingService* ads = Advertising::Current();
    // A long stall counts as at most one maximum step, so it cannot swallow a large part of the
    // video, and a negative frame time counts as zero.
    if (ads) ads->Advance(std::clamp(double(frameTime), 0.0, double(Time::maximumDeltaTime)));
    // Asked after Advance on purpose: in the step where the video ends, its callback has already
    // run and the scene gets its frame at once, unless that callback started another video.
    if (ads && ads->Playing()) return false;
    scene.Frame(frameTime);
    return true;
}

// ---------------------------------------------------------------- the service

LocalRewardedVideo::LocalRewardedVideo() : LocalRewardedVideo(Settings{}) {}
namespace {
// A headline as long as the player's language makes it, drawn smaller where it would pass the
// video's edges.
void DrawWithin(Renderer& r, const std::string& text, TextStyle style, Vec2 at, float width) {
    while (style.sizePx > 12 && r.MeasureText(text, style).x > width) style.sizePx -= 2;
    // The style is a copy, so the caller's size is untouched. Shrinking stops at 12 pixels, and a
    // text still too wide then is drawn at that size.
    r.DrawText(text, style, at);
}
}  // namespace

LocalRewardedVideo::LocalRewardedVideo(Settings settings) : settings_(settings) {}
LocalRewardedVideo::~LocalRewardedVideo() = default;

void LocalRewardedVideo::Initialize(std::string_view gameId, bool testMode) {
    // A game that loads its scene again initialises again: the video being readied stays.
    if (gameId.empty() || gameId == gameId_) return;
    const bool first = gameId_.empty();
    gameId_ = std::string(gameId);
    testMode_ = testMode;
    // Only the first identifier starts the waiting time. A later, different one replaces the name
    // and the test flag but leaves readyAt_ alone.
    if (first) readyAt_ = now_ + settings_.readyDelay;
}

bool LocalRewardedVideo::IsReady(std::string_view placement) const {
    // The playing test makes a second Show during a video fail instead of replacing the running
    // one and losing its callback.
    return settings_.enabled && Initialised() && placement == kPlacement && !playing_ && now_ >= readyAt_;
}

void LocalRewardedVideo::Show(std::string_view placement, ResultCallback onResult) {
    // Without a callback nobody could learn the result, so nothing is played.
    if (!onResult) return;
    if (!IsReady(placement)) {
        // Queued and not called here, because the caller is promised that its callback never runs
        // inside Show. The next Advance delivers it.
        due_.emplace_back(std::move(onResult), AdResult::Failed);
        return;
    }
    playing_ = true;
    elapsed_ = 0;
    // A press left over from an earlier video must not count towards skipping this one.
    skipPressed_ = false;
    current_ = std::move(onResult);
}

void LocalRewardedVideo::Finish(AdResult result) {
    playing_ = false;
    elapsed_ = 0;
    // The next video is readied from the moment this one ends: ending at 40 on the clock with a
    // delay of 3 makes it ready at 43.
    readyAt_ = now_ + settings_.readyDelay;
    // The exchange empties current_, so one video can hand back only one result. Called from
    // Advance, the result goes out in that same call; called from Pointer, it waits for the next
    // Advance.
    due_.emplace_back(std::exchange(current_, nullptr), result);
}

void LocalRewardedVideo::Advance(double seconds) {
    // The clock also runs while nothing plays, because readiness is measured on it.
    if (seconds > 0) now_ += seconds;
    if (playing_) {
        elapsed_ += std::max(0.0, seconds);
        // Must come before the queue is taken below, so that a finished video reports in this
        // call.
        if (elapsed_ >= settings_.length) Finish(AdResult::Finished);
    }
    // Taken out first: a callback may ask for the next video.
    auto due = std::exchange(due_, {});
    // A Show that fails inside a callback adds to the fresh due_ and is answered at the next
    // Advance. Adding to the list being walked would invalidate the loop's iterators.
    for (auto& [callback, result] : due)
        if (callback) callback(result);
}

bool LocalRewardedVideo::InSkip(Vec2 p) const {
    // kSkipX and kSkipY are the centre of the control, and its edges count as inside.
    return std::abs(p.x - kSkipX) <= kSkipW / 2 && std::abs(p.y - kSkipY) <= kSkipH / 2;
}

void LocalRewardedVideo::Pointer(const PointerInput& in) {
    if (!playing_) return;
    // A press and its release both on the skip control skip; sliding off cancels.
    if (in.kind == PointerInput::Kind::Down) skipPressed_ = SkipShown() && InSkip(in.position);
    else if (in.kind == PointerInput::Kind::Move) skipPressed_ = skipPressed_ && InSkip(in.position);
    else if (in.kind == PointerInput::Kind::Up) {
        // Read before the flag is cleared. A press made before the control was shown never set the
        // flag, so holding a finger there until it appears does not skip.
        const bool skip = skipPressed_ && SkipShown() && InSkip(in.position);
        skipPressed_ = false;
        if (skip) Finish(AdResult::Skipped);
    }
}

// ---------------------------------------------------------------- the video's pictures

namespace {

using namespace gg::art;

std::shared_ptr<const SpriteAsset> MakeSprite(std::string name, Image img) {
    auto s = std::make_shared<SpriteAsset>();
    s->name = std::move(name);
    s->pixelsPerUnit = 1;  // the video is drawn in view pixels
    s->image = std::make_shared<const Image>(std::move(img));
    return s;
}

Image Sky() {
    // The colours change only from top to bottom, so a strip 16 pixels wide is enough;
    // DrawBackdrop stretches it over the view.
    Image img(16, 256);
    Canvas c(img);
    c.Clear(Paint::Linear({0, 0}, {0, 256}, {{0, Hex(0x3a2a7a)}, {0.55f, Hex(0xe8739a)}, {1, Hex(0xffc98a)}}));
    return img;
}

Image Hills() {
    Image img(640, 160);
    Canvas c(img);
    std::vector<Vec> back{{0, 160}, {0, 70}};
    // The slopes at the two ends match as well, both rising 60 over 160, so the repeated tiles
    // join without a corner. The polygon starts and ends at y 160, the bottom edge, as image y
    // runs downwards.
    AppendCubic(back, {0, 70}, {160, 10}, {480, 130}, {640, 70});  // the ends match: it tiles
    back.push_back({640, 160});
    c.Fill(Shape::Polygon(back), Hex(0x6bbf6a));
    std::vector<Vec> front{{0, 160}, {0, 120}};
    AppendCubic(front, {0, 120}, {220, 60}, {420, 180}, {640, 120});
    front.push_back({640, 160});
    c.Fill(Shape::Polygon(front), Paint::Linear({0, 60}, {0, 160}, Hex(0x4fa35a), Hex(0x2f7040)));
    return img;
}

// The video's hero: a round berry-coloured jelly with big eyes.
Image Hero(bool blink) {
    // The open and the blinking picture share size and body, so swapping them in a frame does not
    // shift the figure.
    Image img(220, 200);
    Canvas c(img);
    Style st;
    st.fill = Hex(0xff7ab8);
    c.Styled(Shape::Ellipse({110, 112}, 96, 80), st);
    for (float x : {80.0f, 140.0f}) {
        if (blink) {
            c.Fill(Shape::Arc({x, 100}, 14, 0.3f, 2.8f, 6), Hex(0x2b1d2e));
        } else {
            c.Fill(Shape::Ellipse({x, 98}, 15, 20), Hex(0xffffff));
            c.Fill(Shape::Circle({x + 3, 102}, 10), Hex(0x2b1d2e));
            c.Fill(Shape::Circle({x + 6, 96}, 4), Hex(0xffffff));
        }
    }
    c.Fill(Shape::Arc({110, 128}, 18, 0.4f, 2.7f, 5), Hex(0x2b1d2e));
    c.Fill(Shape::Ellipse({60, 132}, 14, 8), WithAlpha(Hex(0xff3f7f), 0.5f));
    c.Fill(Shape::Ellipse({160, 132}, 14, 8), WithAlpha(Hex(0xff3f7f), 0.5f));
    return img;
}

Image Bubble() {
    Image img(120, 120);
    Canvas c(img);
    c.Fill(Shape::Circle({60, 60}, 54), Paint::Radial({44, 40}, 70, WithAlpha(Hex(0xbdf4ff), 0.35f), WithAlpha(Hex(0x6fc8ff), 0.55f)));
    c.Stroke(Shape::Circle({60, 60}, 54), 4, WithAlpha(Hex(0xffffff), 0.8f));
    c.Fill(Shape::Ellipse({40, 36}, 14, 9, -0.6f), WithAlpha(Hex(0xffffff), 0.85f));
    return img;
}

Image Fruit() {
    Image img(96, 96);
    Canvas c(img);
    Style st;
    st.fill = Hex(0xff5a4a);
    c.Styled(Shape::Circle({48, 54}, 34), st);
    c.Fill(Shape::Ellipse({60, 18}, 16, 8, -0.5f), Hex(0x5ccf5a));
    c.Fill(Shape::Line({48, 22}, {50, 10}, 5), Hex(0x6b4a2b));
    return img;
}

Image Star() {
    Image img(72, 72);
    Canvas c(img);
    Style st;
    st.fill = Hex(0xffd23f);
    st.outlineWidth = 3;
    c.Styled(Shape::Polygon(StarPoints({36, 38}, 32, 14, 5)), st);
    return img;
}

Image Tile(art::Color top, art::Color bottom) {
    Image img(240, 80);
    Canvas c(img);
    // The dark shape lies 4 pixels outside the coloured one on each side and shows as its rim.
    c.Fill(Shape::RoundRect(2, 2, 236, 76, 30), Hex(0x2b1d2e));
    c.Fill(Shape::RoundRect(6, 6, 228, 68, 26), Paint::Linear({0, 6}, {0, 74}, top, bottom));
    c.Fill(Shape::RoundRect(14, 10, 212, 26, 13), WithAlpha(Hex(0xffffff), 0.3f));
    return img;
}

Image Ring() {
    Image img(96, 96);
    Canvas c(img);
    c.Fill(Shape::Circle({48, 48}, 44), WithAlpha(Hex(0x1a1030), 0.75f));
    c.Stroke(Shape::Circle({48, 48}, 40), 6, WithAlpha(Hex(0xffffff), 0.35f));
    return img;
}

// The alpha is clamped before the conversion, since a float outside a byte's range has no defined
// result there. An alpha of 0.5 becomes 127.
Rgba Shade(std::uint8_t r, std::uint8_t g, std::uint8_t b, float a) { return {r, g, b, std::uint8_t(std::clamp(a, 0.0f, 1.0f) * 255)}; }

}  // namespace

struct LocalRewardedVideo::Art {
    std::shared_ptr<const SpriteAsset> sky, hills, hero, heroBlink, bubble, fruit, star, tileOn, tileOff, ring;
};

void LocalRewardedVideo::MakeArt() {
    art_ = std::make_unique<Art>();
    art_->sky = MakeSprite("advert/sky", Sky());
    art_->hills = MakeSprite("advert/hills", Hills());
    art_->hero = MakeSprite("advert/hero", Hero(false));
    art_->heroBlink = MakeSprite("advert/hero-blink", Hero(true));
    art_->bubble = MakeSprite("advert/bubble", Bubble());
    art_->fruit = MakeSprite("advert/fruit", Fruit());
    art_->star = MakeSprite("advert/star", Star());
    art_->tileOn = MakeSprite("advert/skip", Tile(Hex(0xffffff), Hex(0xd9d2e9)));
    art_->tileOff = MakeSprite("advert/wait", Tile(Hex(0x8b84a0), Hex(0x625b78)));
    art_->ring = MakeSprite("advert/ring", Ring());
}

// ---------------------------------------------------------------- the video itself

namespace {

// The big line of each shot; the other styles start from it or from SubStyle.
TextStyle HeadStyle() {
    TextStyle head;
    head.face = FontFace::Bold;
    head.sizePx = 58;
    head.halign = HAlign::Centre;
    head.valign = VAlign::Middle;
    head.outlinePx = 4;
    head.outlineColour = {43, 29, 46, 255};
    return head;
}

TextStyle SubStyle() {
    TextStyle sub = HeadStyle();
    sub.sizePx = 30;
    sub.face = FontFace::Regular;
    sub.outlinePx = 3;
    return sub;
}

}  // namespace

void LocalRewardedVideo::Draw(Renderer& r) {
    if (!playing_) return;
    // The pictures are made at the first drawing and kept for later videos, so a service that
    // never plays does not pay for them.
    if (!art_) MakeArt();
    RenderCamera cam;
    // Half the view's height, with the camera at the view's centre, makes one unit one view pixel
    // and puts the origin at the bottom left. The positions below rely on this: H - 150 is near
    // the top.
    cam.orthoSize = kViewHeight / 2;
    cam.x = kViewWidth / 2;
    cam.y = kViewHeight / 2;
    r.SetCamera(cam);
    const float t = float(elapsed_);
    // Painted from back to front. The controls come last so that the dark veil of the final shot
    // does not cover them.
    DrawBackdrop(r, t);  // an evening sky over rolling hills that drift slowly
    DrawShots(r, t);     // three shots of five seconds: the hero arrives, pops bubbles, the title
    DrawProgress(r, t);  // progress along the bottom edge
    DrawCountdown(r);    // the countdown to the reward, top right
    DrawSkip(r);         // the skip control: a count first, then a button
}

void LocalRewardedVideo::DrawBackdrop(Renderer& r, float t) const {
    const Art& a = *art_;
    const float W = kViewWidth, H = kViewHeight;
    r.DrawImage(*a.sky, {0, 0, W, H});
    for (int i = 0; i < 18; ++i) {
        // The remainders scatter the lights without random numbers, so each keeps its place from
        // frame to frame. For i = 3, 291 leaves 21 over 270, giving a y of 451.
        const float x = std::fmod(float(i) * 173.0f + 11.0f, W), y = 430 + std::fmod(float(i) * 97.0f, 270.0f);
        // Runs between 0 and 1, shifted by i so that the lights do not twinkle together.
        const float tw = 0.5f + 0.5f * std::sin(t * 3 + float(i));
        r.DrawParticleGlow({x, y}, 4 + 3 * tw, Shade(255, 250, 220, 0.5f + 0.4f * tw));
    }
    const float drift = std::fmod(t * 25.0f, 640.0f);
    for (int k = -1; k < 2; ++k) r.DrawImage(*a.hills, {float(k) * 640 - drift + 320, 0, 640, 200});
    for (int k = -1; k < 2; ++k) r.DrawImage(*a.hills, {float(k) * 640 - drift, 0, 640, 160});

}

void LocalRewardedVideo::DrawShots(Renderer& r, float t) const {
    const Art& a = *art_;
    const float W = kViewWidth, H = kViewHeight;
    TextStyle head = HeadStyle();
    TextStyle sub = SubStyle();
    // The absolute value turns the sine into hops: 0 is the ground, touched about every 0.75
    // seconds, and 1 the top.
    const float heroBeat = std::abs(std::sin(t * 4.2f));
    // The eyes are shut for the last 0.15 seconds of each 2.7.
    const bool blink = std::fmod(t, 2.7f) > 2.55f;
    // The shots change at fixed seconds, whatever the length in the settings: a video of 8 seconds
    // would end before the title, and a longer one stays on it.
    if (t < 5) {
        const float in = std::min(1.0f, t / 1.6f);
        // Slows down towards the centre: at t = 0.8, in is 0.5 and three quarters of the way is
        // done, so x is 442.5.
        const float x = -150 + (640 + 150) * (1 - (1 - in) * (1 - in));
        const float y = 190 + 150 * heroBeat;
        // On the ground the hero is 1.12 wide and 0.88 high, at the top of a hop 1 by 1. The two
        // scales add up to 2.
        const float squash = 1 + 0.12f * (1 - heroBeat);
        r.DrawSprite(blink ? *a.heroBlink : *a.hero, {x, y}, 0, {squash, 2 - squash});
        // The texts start to appear at 0.8 seconds and are solid at 1.3.
        const float alpha = std::clamp((t - 0.8f) * 2, 0.0f, 1.0f);
        head.colour = Shade(255, 255, 255, alpha);
        sub.colour = Shade(255, 240, 250, alpha);
        DrawWithin(r, Words("Meet Pip the Jelly!"), head, {W / 2, H - 150}, W - 80);
        DrawWithin(r, Words("The bounciest friend in the orchard"), sub, {W / 2, H - 215}, W - 80);
    } else if (t < 10) {
        const float u = t - 5;
        const float x = 640 + 330 * std::sin(u * 1.3f);
        const float y = 170 + 230 * heroBeat;
        r.DrawSprite(blink ? *a.heroBlink : *a.hero, {x, y}, 12 * std::sin(u * 2.6f), {0.85f, 0.85f});
        for (int i = 0; i < 7; ++i) {
            const float period = 3.2f + 0.3f * float(i % 3);
            // The share of a bubble's rise that is done, from 0 to 1. Start and period differ with
            // i to keep the bubbles apart: at u = 0 bubble 4 has 2.8 of 3.5, so it starts at 0.8
            // and a height of 592.
            const float phase = std::fmod(u + float(i) * 0.7f, period) / period;
            const float bx = 120 + float(i) * 170 + 30 * std::sin(u * 2 + float(i));
            const float by = 80 + phase * 640;
            if (phase > 0.85f) {  // popped: the fruit falls out in a burst of sparks
                // Stretches the last 15 percent of the rise to 0..1. At phase 0.925 it is 0.5: the
                // sparks are 35 out at half strength and the fruit has dropped 30.
                const float p = (phase - 0.85f) / 0.15f;
                for (int k = 0; k < 6; ++k) {
                    // Six steps of 1.047 radians make a full turn, and adding i turns each
                    // bubble's burst differently.
                    const float ang = float(k) * 1.047f + float(i);
                    r.DrawParticleGlow({bx + std::cos(ang) * 70 * p, by + std::sin(ang) * 70 * p}, 10 * (1 - p) + 2, Shade(255, 235, 160, 1 - p));
                }
                r.DrawSprite(*a.fruit, {bx, by - 120 * p * p}, 40 * p, {0.9f, 0.9f});
            } else {
                r.DrawSprite(*a.bubble, {bx, by}, 0, {0.9f + 0.05f * std::sin(u * 5 + float(i)), 0.9f});
                r.DrawSprite(*a.fruit, {bx, by}, 10 * std::sin(u * 3 + float(i)), {0.55f, 0.55f});
            }
        }
        const float alpha = std::clamp(u * 2, 0.0f, 1.0f);
        head.colour = Shade(255, 255, 255, alpha);
        sub.colour = Shade(255, 240, 250, alpha);
        DrawWithin(r, Words("Pop bubbles, grow your orchard"), head, {W / 2, H - 150}, W - 80);
        DrawWithin(r, Words("Hundreds of juicy levels"), sub, {W / 2, H - 215}, W - 80);
    } else {
        const float u = t - 10;
        // The veil darkens over about 0.7 seconds and then stays at 0.55, leaving the hills
        // visible behind the title.
        r.DrawRect({0, 0, W, H}, Shade(30, 16, 60, std::min(0.55f, u * 0.8f)));
        for (int i = 0; i < 10; ++i) {
            // Ten steps of 0.628 radians spread the stars evenly over a full turn, and the ellipse
            // below is wider than it is high.
            const float ang = u * 0.7f + float(i) * 0.628f;
            r.DrawSprite(*a.star, {W / 2 + std::cos(ang) * 430, 420 + std::sin(ang) * 190}, u * 60 + float(i) * 36,
                         {0.7f + 0.2f * std::sin(u * 4 + float(i)), 0.7f + 0.2f * std::sin(u * 4 + float(i))});
        }
        const float pop = std::min(1.0f, u / 0.5f);
        // Grows from 0.4 to nearly 1.2 in half a second, then rests at 1 with a pulse of 0.04
        // either way.
        const float scale = pop < 1 ? 0.4f + 0.8f * pop : 1.0f + 0.04f * std::sin(u * 6);
        r.DrawSprite(blink ? *a.heroBlink : *a.hero, {W / 2, 240 + 40 * heroBeat}, 0, {scale, scale});
        // head is this call's own copy, so the larger title style does not reach the next frame.
        head.sizePx = 84;
        head.colour = {255, 214, 90, 255};
        head.outlinePx = 6;
        DrawWithin(r, Words("BUBBLE ORCHARD"), head, {W / 2, H - 160}, W - 80);
        sub.colour = {255, 255, 255, 255};
        DrawWithin(r, Words("Free to play · coming to your pocket"), sub, {W / 2, H - 240}, W - 80);
    }

}

void LocalRewardedVideo::DrawProgress(Renderer& r, float t) const {
    const float W = kViewWidth;
    // Clamped so that the bar stays within the view: 6 seconds of 15 fill 0.4 of the width.
    const float frac = std::clamp(t / float(settings_.length), 0.0f, 1.0f);
    r.DrawRect({0, 0, W, 10}, Shade(0, 0, 0, 0.5f));
    r.DrawRect({0, 0, W * frac, 10}, {255, 214, 90, 255});

}

void LocalRewardedVideo::DrawCountdown(Renderer& r) const {
    const Art& a = *art_;
    const float W = kViewWidth, H = kViewHeight;
    // Rounded up, so 4.2 seconds left reads 5 and 1 stays until the end. The tiny subtraction
    // keeps a rounding error just above 5 from reading as 6.
    const int left = std::max(0, int(std::ceil(settings_.length - elapsed_ - 1e-9)));
    r.DrawSprite(*a.ring, {W - 70, H - 70});
    TextStyle count = HeadStyle();
    count.sizePx = 40;
    count.outlinePx = 0;
    count.colour = {255, 255, 255, 255};
    r.DrawText(std::to_string(left), count, {W - 70, H - 70});
    TextStyle note = SubStyle();
    note.sizePx = 22;
    note.outlinePx = 2;
    // Aligned to the right, so a longer number or translation grows away from the ring.
    note.halign = HAlign::Right;
    note.colour = {255, 255, 255, 255};
    r.DrawText(Words("Reward in " + std::to_string(left) + " s"), note, {W - 130, H - 70});
    if (testMode_) {
        note.halign = HAlign::Left;
        note.colour = {255, 230, 120, 255};
        r.DrawText(Words("TEST ADVERT"), note, {24, H - 34});
    }

}

void LocalRewardedVideo::DrawSkip(Renderer& r) const {
    const Art& a = *art_;
    // Asked once, so the tile, the text colour and the label agree within a frame.
    const bool shown = SkipShown();
    // The position is a corner here, so half the size is taken off the centre. This gives the same
    // rectangle that InSkip tests.
    r.DrawImage(shown ? *a.tileOn : *a.tileOff, {kSkipX - kSkipW / 2, kSkipY - kSkipH / 2, kSkipW, kSkipH});
    TextStyle skip = SubStyle();
    skip.face = FontFace::Bold;
    skip.sizePx = 26;
    skip.outlinePx = 0;
    skip.colour = shown ? Rgba{43, 29, 46, 255} : Rgba{235, 230, 245, 255};
    // Rounded up and held at 1 or more, so the waiting label never reads 0; with 2.3 seconds to
    // wait it reads 3.
    const int wait = std::max(1, int(std::ceil(settings_.skipAfter - elapsed_ - 1e-9)));
    const std::string label = Words(shown ? std::string("Skip  >>") : "Skip in " + std::to_string(wait));
    // A longer word for it is drawn smaller, within the control.
    while (skip.sizePx > 14 && r.MeasureText(label, skip).x > kSkipW - 20) skip.sizePx -= 2;
    r.DrawText(label, skip, {kSkipX, kSkipY + 2});}

}  // namespace gg
