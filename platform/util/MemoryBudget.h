#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace gg {

// One budget for everything the game keeps only to draw or play faster: textures, prepared
// copies, rendered texts, sharp zoom redraws, picture pixels held for their first use, sounds. Each cache
// counts what it holds here; the ones that can make their pieces again (the renderer's copies
// and textures, the zoom redraws) give them up, or make none, while the whole is over the limit.
// Library is shown but not counted in the whole: the pictures themselves, held in memory when
// there is no folder to keep them in, are not a cache of anything. Safe from any thread.
class MemoryBudget {
public:
    enum Account { Textures, Prepared, Texts, Detail, Pictures, Sounds, Library, kAccounts };
    static const char* Name(Account a);

    static void Add(Account a, std::int64_t bytes);
    static void Remove(Account a, std::int64_t bytes) { Add(a, -bytes); }
    static std::int64_t Held(Account a);
    static std::int64_t Peak(Account a);
    static std::int64_t Total();
    static std::int64_t PeakTotal();  // of the whole, not the sum of the accounts' peaks

    // What the caches may hold together. Sounds are counted but never given up, so they take
    // their share off what the others may hold.
    static constexpr std::int64_t kDefaultLimit = std::int64_t(40) << 20;
    static std::int64_t Limit();
    static void SetLimit(std::int64_t bytes);
    // Whether `more` bytes still fit.
    static bool Room(std::int64_t more = 0) { return Total() + more <= Limit(); }
    static bool Over() { return !Room(); }

    // The accounts, held and peak, and the whole, as one JSON object (MB to one decimal).
    static std::string Json();
    // The peaks start again from what is held now (for tests and tools measuring one stretch).
    static void ResetPeaks();

    // Sets up the C allocator for a game whose large pixel buffers come and go: each is mapped on
    // its own and given back to the system when freed, and the picture-drawing threads share two
    // heaps rather than keeping one each. Call at the start of main, before any thread starts.
    static void TuneAllocator();
};

}  // namespace gg
