// libFuzzer target: the save file's load path. A file gives a PlayerData or one of the two
// errors; a PlayerData it gives encodes and decodes to the same record tree, and once mended it
// holds nothing more to mend.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzCommon.h"
#include "records/SaveMending.h"
#include "records/SaveSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerData d;
    try {
        d = SaveSystem::Decode(std::span<const std::uint8_t>(data, size));
    } catch (const gg::nrbf::Error&) {
        return 0;
    } catch (const SaveFormatError&) {
        return 0;
    }
    const std::vector<std::uint8_t> once = SaveSystem::Encode(d);
    if (SaveSystem::Encode(SaveSystem::Decode(once)) != once) __builtin_trap();
    (void)MendSave(d, SaveBounds{});
    if (!MendSave(d, SaveBounds{}).empty()) __builtin_trap();
    return 0;
}
