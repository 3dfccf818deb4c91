// libFuzzer target: the NRBF reader, the save file's load path and the --dump-save printer.
// Build and run with fuzz/run (clang++ -fsanitize=fuzzer,address,undefined).
#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/nrbf/Nrbf.h"
#include "records/SaveSystem.h"

// The save code logs through the engine; the target links the codec without the engine.
namespace gg {
void Log(std::string_view) {}
}  // namespace gg

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    // Whatever the reader accepts must be writable again and read back to the same JSON.
    try {
        const gg::nrbf::ValuePtr root = gg::nrbf::read(bytes);
        // Compared as text: NaN members make equal trees compare unequal.
        const std::string first = gg::nrbf::toJson(root).dump();
        std::vector<std::uint8_t> again;
        try {
            again = gg::nrbf::write(root);
        } catch (const gg::nrbf::Error&) {
            // Graphs the writer refuses (e.g. shapes it cannot reproduce) are fine to refuse.
        }
        if (!again.empty() && gg::nrbf::toJson(gg::nrbf::read(again)).dump() != first) __builtin_trap();
    } catch (const gg::nrbf::Error&) {
    }

    // The load path: a PlayerData, or one of the two errors; a decoded tree encodes again.
    try {
        const PlayerData d = SaveSystem::Decode(bytes);
        if (SaveSystem::Decode(SaveSystem::Encode(d)).NumberOfSlime != d.NumberOfSlime) __builtin_trap();
    } catch (const gg::nrbf::Error&) {
    } catch (const SaveFormatError&) {
    }

    std::ostringstream out, err;
    (void)DumpSaveBytes(bytes, "fuzz-input", out, err);
    return 0;
}
