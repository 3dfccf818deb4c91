/*
 * Supplies the NRBF tests with input of two kinds: payload files read whole from the test data
 * directory, and streams put together field by field. The builder's methods append to one byte
 * vector and return the stream, so calls chain in wire order. Nothing checks that order, which is
 * what lets a test write broken input.
 */
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/nrbf/Nrbf.h"

namespace gg::nrbf::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes loadPayload(const std::string& name) {
    const std::string path = std::string(GG_TEST_DATA_DIR "/nrbf/") + name + ".bin";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing payload " + path);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline const char* const kPayloads[] = {
    "entity__class_string_int_ulong",
    "game_data__GameData_Map_ListOfEntity",
    "list_int__5_7_9",
    "list_int__empty",
    "list_point__empty",
    "list_point__two_points",
    "point_array__two_points",
    "primitive_arrays__class_with_primitive_array_fields",
    "primitives__class_all_primitive_fields",
    "string_array__with_nulls_and_repeats",
};

// Hand-assembles streams, for shapes the real payloads do not show and for broken input.
struct Stream {
    Bytes b;
    Stream& u8(std::uint8_t v) { b.push_back(v); return *this; }
    Stream& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Stream& str(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // The length goes out seven bits at a time, lowest first, with the high bit set while more
        // follow: 200 becomes 0xC8 0x01. Testing at the bottom gives an empty string its single 0
        // byte.
        do {
            std::uint8_t c = n & 0x7F;
            n >>= 7;
            u8(n ? c | 0x80 : c);
        } while (n);
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Takes 17 bytes: the record type, the root id at offset 1, the header id, then the major
    // version at offset 9 and the minor.
    Stream& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Stream& end() { return u8(11); }
    std::size_t at() const { return b.size(); }
};

// The element `index` of a read list, as an object.
inline const Object& listObject(const ValuePtr& list, std::size_t index) { return *listItems(*list).at(index)->object(); }

}  // namespace gg::nrbf::test
