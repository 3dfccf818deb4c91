#pragma once
// Reading the small files the game keeps or is given (save, settings, statistics, records).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace gg {

// The most a settings or statistics file, or a replay's start line, may hold: far more than the
// game writes, small enough that reading and writing it back costs nothing.
inline constexpr std::size_t kMaxSmallJsonBytes = 1u << 20;

// The whole of `file` into `out`. Opened without blocking and checked first, so a FIFO, a device
// or a directory in its place is refused instead of waited on; so is a file of more than
// `maxBytes`. False with the reason in plain words in `why` ("it is not a regular file").
bool ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out, std::string& why);

// Called after the game has replaced one of its own files (save, settings, statistics): a host
// whose files live elsewhere, as a browser's storage, copies them out then.
void SetFilesChangedHook(std::function<void()> hook);
void FilesChanged();

}  // namespace gg
