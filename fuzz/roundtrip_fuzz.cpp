// libFuzzer target: the reader and the writer agree. Whatever the reader accepts and the
// writer writes reads back to a tree that writes the same bytes again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/FuzzCommon.h"
#include "platform/nrbf/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> once;
    try {
        once = gg::nrbf::write(gg::nrbf::read(std::span<const std::uint8_t>(data, size)));
    } catch (const gg::nrbf::Error&) {
        return 0;  // refused by the reader, or a shape the writer cannot reproduce
    }
    if (gg::nrbf::write(gg::nrbf::read(once)) != once) __builtin_trap();
    return 0;
}
