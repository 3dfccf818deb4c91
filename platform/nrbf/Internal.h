#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/nrbf/Nrbf.h"

// Helpers shared by the reader, the writer and the value code; not part of the public interface.
namespace gg::nrbf::detail {

enum Rec : std::uint8_t {
    kHeader = 0, kClassWithId = 1, kSystemClassWithMembers = 2, kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4, kClassWithMembersAndTypes = 5, kObjectString = 6, kBinaryArray = 7,
    kMemberPrimitiveTyped = 8, kMemberReference = 9, kObjectNull = 10, kMessageEnd = 11, kBinaryLibrary = 12,
    kNullMultiple256 = 13, kNullMultiple = 14, kArraySinglePrimitive = 15, kArraySingleObject = 16,
    kArraySingleString = 17, kMethodCall = 21, kMethodReturn = 22,
};

bool validUtf8(const unsigned char* s, std::size_t n);
inline bool validUtf8(const std::string& s) { return validUtf8(reinterpret_cast<const unsigned char*>(s.data()), s.size()); }

// False for surrogates and values past U+10FFFF, which have no UTF-8 form.
bool appendUtf8(std::string& out, char32_t c);

// The text .NET writes for a decimal: an optional minus, digits, optionally a point and digits.
bool validDecimal(const std::string& s);

// "System.Int32" and so on; nullptr for Null and String.
const char* systemName(PrimitiveType t);

}  // namespace gg::nrbf::detail
