/*
 * Keeps byte counts per account, a running total and the peak of each, in relaxed atomics without
 * a lock. Changes to the held amounts go through Add, which updates the account before the total,
 * so another thread may briefly see one without the other. Nothing is freed here: the limit is
 * just a number for callers to compare with.
 */
#include "platform/util/MemoryBudget.h"

#include <malloc.h>

#include <atomic>
#include <cstdio>

namespace gg {

namespace {

std::atomic<std::int64_t> g_held[MemoryBudget::kAccounts];
std::atomic<std::int64_t> g_peak[MemoryBudget::kAccounts];
std::atomic<std::int64_t> g_total{0}, g_peakTotal{0};
std::atomic<std::int64_t> g_limit{MemoryBudget::kDefaultLimit};

// A failed exchange reloads p, so the loop ends as soon as another thread has stored something at
// least as high. With peak 10 and v 15, if another thread stores 20 first, p becomes 20 and 20
// stays.
void raise(std::atomic<std::int64_t>& peak, std::int64_t v) {
    std::int64_t p = peak.load(std::memory_order_relaxed);
    while (v > p && !peak.compare_exchange_weak(p, v, std::memory_order_relaxed)) {
    }
}

}  // namespace

const char* MemoryBudget::Name(Account a) {
    // Must follow the order of the Account enum; an account added there without a name here would
    // leave a null pointer for Json to print.
    static const char* const names[kAccounts] = {"textures", "prepared", "texts", "detail", "pictures", "sounds", "library"};
    return a >= 0 && a < kAccounts ? names[a] : "?";
}

void MemoryBudget::Add(Account a, std::int64_t bytes) {
    if (a < 0 || a >= kAccounts || bytes == 0) return;
    // fetch_add returns the value from before, so adding bytes again gives the sum this very call
    // produced, untouched by later calls from other threads.
    const std::int64_t held = g_held[a].fetch_add(bytes, std::memory_order_relaxed) + bytes;
    if (bytes > 0) raise(g_peak[a], held);
    if (a == Library) return;
    const std::int64_t total = g_total.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    if (bytes > 0) raise(g_peakTotal, total);
}

std::int64_t MemoryBudget::Held(Account a) { return a >= 0 && a < kAccounts ? g_held[a].load(std::memory_order_relaxed) : 0; }
std::int64_t MemoryBudget::Peak(Account a) { return a >= 0 && a < kAccounts ? g_peak[a].load(std::memory_order_relaxed) : 0; }
std::int64_t MemoryBudget::Total() { return g_total.load(std::memory_order_relaxed); }
std::int64_t MemoryBudget::PeakTotal() { return g_peakTotal.load(std::memory_order_relaxed); }
std::int64_t MemoryBudget::Limit() { return g_limit.load(std::memory_order_relaxed); }
void MemoryBudget::SetLimit(std::int64_t bytes) { g_limit.store(bytes, std::memory_order_relaxed); }

void MemoryBudget::ResetPeaks() {
    for (int a = 0; a < kAccounts; ++a) g_peak[a].store(g_held[a].load(std::memory_order_relaxed), std::memory_order_relaxed);
    g_peakTotal.store(Total(), std::memory_order_relaxed);
}

void MemoryBudget::TuneAllocator() {
#ifndef __EMSCRIPTEN__  // the browser build's allocator has none of these
    // Setting the threshold by hand also stops glibc from raising it by itself as large mapped
    // blocks are freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
}

std::string MemoryBudget::Json() {
    // A megabyte here is 2^20 bytes, so the default limit prints as 40.0.
    auto mb = [](std::int64_t b) { return double(b) / double(1 << 20); };
    std::string out = "{";
    char buf[160];
    for (int a = 0; a < kAccounts; ++a) {
        // The trailing comma is valid JSON because the total always follows.
        std::snprintf(buf, sizeof buf, "\"%s\": {\"held_MB\": %.1f, \"peak_MB\": %.1f}, ", Name(Account(a)), mb(Held(Account(a))),
                      mb(Peak(Account(a))));
        out += buf;
    }
    std::snprintf(buf, sizeof buf, "\"total\": {\"held_MB\": %.1f, \"peak_MB\": %.1f, \"limit_MB\": %.1f}}", mb(Total()), mb(PeakTotal()),
                  mb(Limit()));
    return out + buf;
}

}  // namespace gg
