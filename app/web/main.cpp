// goo-garrison in a browser: the window host driven by the page's frames, the save, settings and
// statistics in the page's storage (IndexedDB under /save, mounted and read before main starts).
// Every session is an input record from the page's opening, so that what a player saw can be
// played again headless on the desktop ("Export replay").
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "aids/LifetimeStats.h"
#include "aids/Prefs.h"
#include "aids/Settings.h"
#include "art/Sprites.h"
#include "autoplay/Autoplay.h"
#include "platform/ads/LocalRewardedVideo.h"
#include "platform/engine/InputLog.h"
#include "platform/engine/Lang.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneRenderer.h"
#include "platform/engine/WindowHost.h"
#include "platform/util/Files.h"
#include "platform/util/Random.h"
#include "records/GamePaths.h"
#include "records/SaveButtonForExample.h"
#include "records/SaveSystem.h"
#include "slimes/SlimeState.h"
#include "platform/core/Graphics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "scenes/ItemsBuilder.h"
#include "scenes/Scenes.h"

extern "C" void gg_web_storage_failed();
extern "C" void gg_web_sound_needs();  // app/web/library.js

namespace {

gg::WindowHost* g_host = nullptr;
bool g_changed = false;  // a file under /save was replaced since the last copy to storage
bool g_syncing = false;

// The session's record, and the save it started from (none for a new game), in memory only: a
// reload starts another session.
constexpr const char* kRecord = "/tmp/session.jsonl";
constexpr const char* kRecordStart = "/tmp/session-start.dat";
constexpr const char* kReplayOut = "/tmp/replay.jsonl";

// Drawing pictures waiting for their pixels takes what is left of a frame, up to this.
constexpr double kDrawingPerFrame = 0.006;

void tell(const std::string& text) {
    gg::Scene* scene = gg::SceneManager::current();
    if (!scene) return;
    for (SaveButtonForExample* s : scene->FindAll<SaveButtonForExample>(true)) {
        s->showMessage(text);
        return;
    }
}

// Copies /save to IndexedDB; one copy at a time, the next one after it when files changed meanwhile.
void syncOut() {
    if (g_syncing || !g_changed) return;
    g_changed = false;
    g_syncing = true;
    EM_ASM({
        FS.syncfs(false, function(err) {
            Module.ccall('gg_web_synced', null, ['number'], [err ? 1 : 0]);
        });
    });
}

void frame() {
    static double last = emscripten_get_now();
    static long frames = 0;
    const double start = emscripten_get_now();
    // Told once the scene has faded in, as the save's own notices are.
    if (++frames == 90 && EM_ASM_INT({ return Module.storageRefused ? 1 : 0; })) gg_web_storage_failed();
    if (!g_host->Frame()) {
        g_host->Finish();
        syncOut();
        emscripten_cancel_main_loop();
        return;
    }
    art::DrawWaiting(kDrawingPerFrame);
    syncOut();
    const double end = emscripten_get_now();
    EM_ASM(Module.ggFrame($0, $1), start - last, end - start);
    last = start;
}

// Starts the session's record, as --record does on the desktop: the seed, the start save's checksum
// and the settings first. Returns the base seed the run must use.
std::uint64_t startRecording() {
    std::random_device rd;
    const std::uint64_t seed = ((std::uint64_t(rd()) << 32) ^ rd()) & ((std::uint64_t(1) << 53) - 1);  // exact in any JSON reader
    gg::ReplayStart start;
    start.version = GG_VERSION;
    start.seed = seed;
    start.save = SaveSystem::Checksum(GamePaths::SaveFile());
    start.scene = "title";
    start.ads = true;
    start.settings = nlohmann::json::parse(Prefs::Snapshot());
    if (start.save) {
        std::ifstream in(GamePaths::SaveFile(), std::ios::binary);
        std::ofstream(kRecordStart, std::ios::binary) << in.rdbuf();
    }
    std::string error;
    if (!gg::InputLog::Record(kRecord, start, &error)) std::cerr << "goo-garrison: " << error << std::endl;
    return seed;
}

// Writes the save as it stands now; false when there is none to write.
bool saveNow() {
    gg::Scene* scene = gg::SceneManager::current();
    if (!scene) return false;
    for (SaveButtonForExample* s : scene->FindAll<SaveButtonForExample>(true)) return s->OnClickSaveButton();
    return bool(std::ifstream(GamePaths::SaveFile()));
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void gg_web_synced(int failed) {
    g_syncing = false;
    if (failed) tell("Progress could not be kept in this browser: its storage is full or refused.");
}

EMSCRIPTEN_KEEPALIVE void gg_web_storage_failed() {
    tell("This browser refuses the game storage: progress lasts only until the page is closed.");
}

// The page wrote a picked file to `path`: checked as --import-save checks it, then it becomes the
// save (the one it replaces is kept as a backup). 0 when imported; the page reloads then.
EMSCRIPTEN_KEEPALIVE int gg_web_import_save(const char* path) {
    std::ostringstream out, err;
    int rc = 1;
    try {
        rc = ImportSave(path, GamePaths::SaveFile(), out, err, CatalogueBounds());
    } catch (const std::exception& e) {
        err << e.what();
    }
    std::remove(path);
    if (rc != 0) {
        // The command line's message names the file and every layer of the reason; the player
        // picked the file, and the first clause of the reason is what they can act on.
        std::string why = err.str();
        const std::string kept = "the save is unchanged: ";
        if (const auto at = why.find(kept); at != std::string::npos) why = why.substr(at + kept.size());
        if (const auto colon = why.find(':'); colon != std::string::npos) why.resize(colon);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ' || why.back() == '.')) why.pop_back();
        tell("That file was not imported (" + (why.empty() ? std::string("it cannot be read") : why) + "); your progress is unchanged.");
        return rc;
    }
    // The game must not write its old progress over the imported file as the page reloads.
    g_changed = true;
    syncOut();
    return 0;
}

// The save as it stands now, written first so that the download has the latest progress.
EMSCRIPTEN_KEEPALIVE int gg_web_export_save() { return saveNow() ? 0 : 1; }

// The session's record so far at /tmp/replay.jsonl, ended as a desktop record of a run that quit
// now ends: the frame count and the checksum of the save written now. 0 when written, 2 when the
// session started from a save, which a replay needs beside it (/tmp/session-start.dat), 1 on
// failure.
EMSCRIPTEN_KEEPALIVE int gg_web_export_replay() {
    if (!gg::InputLog::Recording()) return 1;
    saveNow();
    std::ifstream in(kRecord, std::ios::binary);
    std::ofstream out(kReplayOut, std::ios::binary | std::ios::trunc);
    if (!in || !(out << in.rdbuf())) return 1;
    nlohmann::ordered_json end{{"frame", gg::InputLog::Frame()}, {"event", "end"}};
    if (const auto save = SaveSystem::Checksum(GamePaths::SaveFile())) end["save"] = *save;
    out << end.dump() << "\n";
    if (!out.flush()) return 1;
    return gg::InputLog::Start().save ? 2 : 0;
}

// The page's own controls speak the game's language: its code, and a text through the catalogue.
EMSCRIPTEN_KEEPALIVE const char* gg_web_language() { return gg::Lang::Code().c_str(); }
EMSCRIPTEN_KEEPALIVE const char* gg_web_tr(const char* english) {
    static std::string out;
    out = gg::Lang::Tr(english ? english : "");
    return out.c_str();
}

// For tests and tools driving the page: where the game shows an object, as JSON. `name` is an
// active object's name, "A/B" for B anywhere below A, "A/#k" for A's k-th child; "?placed"
// counts the slimes on the castle.
EMSCRIPTEN_KEEPALIVE const char* gg_web_probe(const char* name) {
    static std::string out;
    out = "{\"found\":false}";
    gg::Scene* scene = gg::SceneManager::current();
    if (!scene || !name) return out.c_str();
    const std::string n = name;
    if (n == "?placed") {
        int count = 0;
        if (gg::GameObject* parent = scene->Find("SlimeParent"))
            for (int k = 0; k < parent->childCount(); ++k)
                if (auto* s = parent->child(k)->GetComponent<SlimeState>(); s && s->slimeState && s->slimeState->SlimePlaceIndex != -1) ++count;
        out = "{\"found\":true,\"count\":" + std::to_string(count) + "}";
        return out.c_str();
    }
    gg::GameObject* o = nullptr;
    if (const auto slash = n.find('/'); slash == std::string::npos) {
        o = scene->Find(n);
    } else if (gg::GameObject* root = scene->Find(n.substr(0, slash))) {
        const std::string rest = n.substr(slash + 1);
        if (rest.size() > 1 && rest[0] == '#') {
            const int k = std::atoi(rest.c_str() + 1);
            if (k >= 0 && k < root->childCount()) o = root->child(k);
        } else {
            o = gg::GameObject::FindBelow(root, rest);
        }
    }
    if (!o || !o->activeInHierarchy()) return out.c_str();
    const gg::Vec2 p = gg::ScreenPointOf(*o);
    gg::Letterbox box;
    if (gg::Renderer* r = g_host ? g_host->CurrentRenderer() : nullptr) box = r->ViewLetterbox();
    char buf[200];
    std::snprintf(buf, sizeof buf, "{\"found\":true,\"x\":%.1f,\"y\":%.1f,\"reach\":%s,\"box\":[%d,%d,%d,%d]}", p.x, gg::kViewHeight - p.y,
                  gg::Reaches(*scene, *o) ? "true" : "false", box.x, box.y, box.width, box.height);
    out = buf;
    return out.c_str();
}

}  // extern "C"

int main() {
    gg::SetLogSink([](std::string_view line) { std::cerr << "goo-garrison: " << line << std::endl; });
    GamePaths::assets = "/assets";
    GamePaths::dataDir = "/save";
    Prefs::UseFile("/save/settings.json");
    LifetimeStats::UseFile("/save/stats.json");
    const std::uint64_t seed = startRecording();
    Settings::Apply();
    gg::Random::SetBaseSeed(seed);
    gg::LocalRewardedVideo::Settings adSettings;
    adSettings.words = [](std::string_view english) { return gg::Lang::Tr(english); };
    gg::Advertising::Install(std::make_unique<gg::LocalRewardedVideo>(adSettings));
    // Pictures are made by their size when asked and drawn a few a frame (in memory only).
    art::SetCacheDirectory("/cache/pictures");
    gg::SetFilesChangedHook([] { g_changed = true; });
    RegisterScenes();
    // "?autoplay=N" on the page's address lets the autoplayer play N battles, a line each on the
    // console, as --autoplay does on the desktop.
    if (const int battles = EM_ASM_INT({
            var n = parseInt(new URLSearchParams(location.search).get('autoplay') || '0', 10);
            return n > 0 ? Math.min(n, 1000000) : 0;
        }))
        Autoplayer::Install(battles, [](const std::string& line) { std::cout << line << std::endl; }, auto_moves::PlayerKind::Expert);
    gg_web_sound_needs();

    static gg::WindowHost host;
    g_host = &host;
    gg::WindowHost::Options opt;
    opt.browserPaced = true;
    // Whole 1/60 s steps, as the headless host runs them, so that the record plays back alike.
    opt.paced = true;
    opt.prepare = [] {
        gg::SceneManager::LoadNow(kTitleScene);
        art::DrawFirst(gg::PicturesInView(*gg::SceneManager::current()));
    };
    if (!host.Start(opt)) return 1;
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
