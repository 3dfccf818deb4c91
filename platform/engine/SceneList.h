#pragma once

// Scene numbers of the scene list, as SceneManager::LoadScene takes them.
constexpr int kTitleScene = 0;
constexpr int kGameScene = 1;
