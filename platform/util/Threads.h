#pragma once
#include <thread>

namespace gg {

// Whether this build can start threads: a browser build without shared memory cannot, and its
// work runs on the main thread instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

// Threads worth starting for work split between them: 1 (the caller alone) without threads.
inline unsigned HardwareThreads() {
    if constexpr (!kThreads) return 1;
    const unsigned n = std::thread::hardware_concurrency();
    return n ? n : 1;
}

}  // namespace gg
