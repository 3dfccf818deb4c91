#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Scene.h"

namespace gg {

// Scenes by number, as the game loads them ("load scene 1"). A load asked for during a frame
// happens between frames: the old scene is torn down, shared statics are reset, the new one
// is built and finished (every create before any start).
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(int number, Builder build);
    static void LoadScene(int number);  // deferred to the end of the frame
    static int activeSceneNumber() { return active_; }

    // Used by hosts.
    static Scene* current() { return scene_.get(); }
    static bool LoadPending() { return pending_.has_value(); }
    static void ApplyPendingLoad();
    static void LoadNow(int number);
    static void Unload();
    // Called after every scene is built, before it is finished (tools add their own objects).
    static inline std::function<void(Scene&, int)> onBuilt;

private:
    static inline std::vector<std::pair<int, Builder>> builders_;
    static inline std::unique_ptr<Scene> scene_;
    static inline std::optional<int> pending_;
    static inline int active_ = -1;
};

}  // namespace gg
