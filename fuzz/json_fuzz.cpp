// libFuzzer target: the JSON printers, the codec's view and `--dump-save`. Blow-ups (a shape
// that costs little to read but much to print) show as timeouts and memory-limit findings.
#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>

#include "fuzz/FuzzCommon.h"
#include "platform/nrbf/Nrbf.h"
#include "records/SaveSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        (void)gg::nrbf::toJson(gg::nrbf::read(bytes)).dump();
    } catch (const gg::nrbf::Error&) {
    }
    std::ostringstream out, err;
    (void)DumpSaveBytes(bytes, "fuzz-input", out, err);
    return 0;
}
