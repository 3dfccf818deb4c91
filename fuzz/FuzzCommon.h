#pragma once
// What the fuzz targets share: the save code logs through the engine, which they do not link.
#include <string_view>

namespace gg {
void Log(std::string_view) {}
void DebugLog(std::string_view) {}
}  // namespace gg
