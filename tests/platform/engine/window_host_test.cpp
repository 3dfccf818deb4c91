#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/SceneManager.h"
#include "platform/engine/WindowHost.h"

namespace gg {
namespace {

constexpr int kScene = 7;

// The scene is built on a second thread while the window opens; the first frame is the built
// scene's, and a build that fails ends the run, with its message, before any frame.
TEST(WindowHostStart, TheFirstFrameWaitsForTheSceneBuiltBesideTheWindow) {
    int built = 0;
    SceneManager::Register(kScene, [&](Scene& s) {
        ++built;
        s.CreateObject("built beside the window");
    });
    struct Case {
        const char* what;
        bool fails;
        int code;
        long frames;
    } cases[] = {{"built", false, 0, 2}, {"failing", true, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneManager::Unload();
        WindowHost host;
        long frames = 0;
        bool sawScene = true;
        host.beforeFrame = [&](Scene& s, long) {
            ++frames;
            sawScene = sawScene && s.Find("built beside the window") != nullptr;
        };
        WindowHost::Options opt;
        opt.frames = 2;
        opt.prepare = [&] {
            if (c.fails) throw std::runtime_error("assets/castle.json: castle: hp: missing");
            SceneManager::LoadNow(kScene);
        };
        ::testing::internal::CaptureStderr();
        const int code = host.Run(opt);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(frames, c.frames);
        EXPECT_TRUE(sawScene);
        if (c.fails) {
            EXPECT_NE(err.find("assets/castle.json: castle: hp: missing"), std::string::npos) << err;
        }
    }
    EXPECT_EQ(built, 1);
    SceneManager::Unload();
}

}  // namespace
}  // namespace gg
