/*
 * Keeps scene builders by number and at most one live scene, and replaces that scene at once or at
 * the next ApplyPendingLoad.
 */
#include "platform/engine/SceneManager.h"

#include <stdexcept>
#include <string>

namespace gg {

void SceneManager::Register(int number, Builder build) {
    for (auto& [n, b] : builders_)
        if (n == number) {
            b = std::move(build);
            return;
        }
    builders_.emplace_back(number, std::move(build));
}

void SceneManager::LoadScene(int number) { pending_ = number; }

void SceneManager::ApplyPendingLoad() {
    if (!pending_) return;
    int n = *pending_;
    // Cleared before the load, so a LoadScene made while the new scene is built stays pending for
    // the next call.
    pending_.reset();
    LoadNow(n);
}

void SceneManager::Unload() {
    scene_.reset();
    active_ = -1;
}

void SceneManager::LoadNow(int number) {
    Builder* build = nullptr;
    for (auto& [n, b] : builders_)
        if (n == number) build = &b;
    // Thrown before the teardown, so an unknown number leaves the current scene standing.
    if (!build) throw std::runtime_error("no scene number " + std::to_string(number));
    scene_.reset();
    StaticReset::ResetAll();
    scene_ = std::make_unique<Scene>();
    active_ = number;
    (*build)(*scene_);
    if (onBuilt) onBuilt(*scene_, number);
    scene_->Finish();
}

}  // namespace gg
