// libFuzzer target: the NRBF reader alone, as fast as it goes. It must refuse what it cannot
// read with an Error, never crash, hang or allocate beyond what the input justifies.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzCommon.h"
#include "platform/nrbf/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)gg::nrbf::read(std::span<const std::uint8_t>(data, size));
    } catch (const gg::nrbf::Error&) {
    }
    return 0;
}
