/*
 * Feeds damaged streams to read() and checks how it refuses them. A table pairs each hand-built
 * stream with the message and offset expected, and one test runs the whole table. The other tests
 * derive their input in bulk, by cutting or altering real payloads and by nesting arrays very
 * deep. Where damaged or extreme input may still be accepted, the value goes on through toJson and
 * write, so those are held to the same standard as the reader.
 */
#include <functional>

#include <gtest/gtest.h>

#include "tests/platform/nrbf/NrbfTestUtil.h"

// Broken, truncated and hostile input: every case must end in an Error that names the fault and
// where it is, never in a crash, a hang or an allocation the input cannot justify.
namespace gg::nrbf {
namespace {

using test::Bytes;
using test::Stream;

const std::string kLib = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

struct Case {
    const char* name;
    // Builds the stream and returns the offset the error must report.
    std::function<std::size_t(Stream&)> build;
    const char* message;
};

// A one-member class record (id 1, member "v" of the given binary type), value still to come.
Stream& classHeader(Stream& s, std::uint8_t binaryType, std::uint8_t extra = 0xFF) {
    // Library record 2 comes first because the class refers to it. In the class record the type
    // information stands between the member names and the library id, so the extra byte has to be
    // written before the closing 2.
    s.header().u8(12).i32(2).str(kLib).u8(5).i32(1).str("C").i32(1).str("v").u8(binaryType);
    // 0xFF means no extra byte. With binary type 0 the extra byte is the primitive type, as in (0,
    // 9) for an Int64 member. It ends up five bytes before the end of the header, ahead of the
    // four-byte library id, which is why one case expects at() - 5.
    if (extra != 0xFF) s.u8(extra);
    return s.i32(2);
}

// Offsets point at the faulty field, not at the place where reading stopped. A wrong version is
// reported at 9, after the type byte and two ids (1 + 4 + 4); a root that is never defined is
// reported at 1, where the header names it. Cases that take at() before a record's type byte and
// return at + 1 mean the id behind it. Of the two long string lengths, FF FF FF FF 07 decodes to
// 0x7FFFFFFF, in range but longer than the stream, while a last byte of 0F goes past 31 bits.
const Case kCases[] = {
    {"empty stream", [](Stream&) { return 0u; }, "empty stream"},
    {"wrong first record", [](Stream& s) { s.u8(6).i32(1).str("x").end(); return 0u; }, "does not start with a serialization header"},
    {"wrong version", [](Stream& s) { s.u8(0).i32(1).i32(-1).i32(2).i32(0).end(); return 9u; }, "unsupported format version 2.0"},
    {"no root id", [](Stream& s) { s.header(0).end(); return 1u; }, "names no root"},
    {"unknown record type",
     [](Stream& s) { s.header(); const auto at = s.at(); s.u8(0x30).end(); return at; }, "unknown record type 48"},
    {"unused record type 19", [](Stream& s) { s.header(); const auto at = s.at(); s.u8(19); return at; }, "unknown record type 19"},
    {"second header", [](Stream& s) { s.header(); const auto at = s.at(); s.header(); return at; }, "unexpected header record"},
    {"method call", [](Stream& s) { s.header(); const auto at = s.at(); s.u8(21).i32(0); return at; }, "not supported"},
    {"no message end", [](Stream& s) { s.header().u8(6).i32(1).str("x"); return s.at(); }, "without a message-end"},
    {"reference to a missing id",
     [](Stream& s) {
         // References may point forward, so a missing target is known only once the rest has been
         // read. The error must still carry the offset of the reference record.
         s.header().u8(16).i32(1).i32(1);
         const auto at = s.at();
         s.u8(9).i32(99).end();
         return at;
     },
     "object id 99, which the stream never defines"},
    {"root never defined", [](Stream& s) { s.header(5).u8(6).i32(1).str("x").end(); return 1u; }, "root object id 5"},
    {"duplicate object id",
     [](Stream& s) {
         // The second string repeats id 1. The offset is taken after its type byte, so it names
         // the id itself.
         s.header().u8(6).i32(1).str("a").u8(6);
         const auto at = s.at();
         s.i32(1).str("b").end();
         return at;
     },
     "duplicate object id 1"},
    {"object id 0", [](Stream& s) { s.header().u8(6); const auto at = s.at(); s.i32(0).str("a").end(); return at; }, "id 0"},
    {"duplicate library id",
     [](Stream& s) { s.header().u8(12).i32(2).str("A"); const auto at = s.at(); s.u8(12).i32(2).str("B"); return at + 1; },
     "duplicate library id 2"},
    {"library used before its record",
     [](Stream& s) {
         s.header().u8(5).i32(1).str("C").i32(0);
         const auto at = s.at();
         s.i32(7).end();
         return at;
     },
     "library id 7 is used before"},
    {"class-with-id of unknown metadata",
     [](Stream& s) { s.header().u8(1).i32(1); const auto at = s.at(); s.i32(-5).end(); return at; }, "unknown class metadata id -5"},
    {"negative array length",
     [](Stream& s) { s.header().u8(16).i32(1); const auto at = s.at(); s.i32(-1).end(); return at; }, "negative array length -1"},
    {"negative member count",
     [](Stream& s) { s.header().u8(2).i32(1).str("C"); const auto at = s.at(); s.i32(-3).end(); return at; }, "negative member count"},
    {"huge primitive array",
     [](Stream& s) { s.header(); const auto at = s.at(); s.u8(15).i32(1).i32(0x7FFFFFFF).u8(8).end(); return at; },
     "needs at least"},
    {"huge member count",
     [](Stream& s) { s.header().u8(2).i32(1).str("C"); const auto at = s.at(); s.i32(0x7FFFFFFF).end(); return at; },
     "exceeds what the stream can hold"},
    {"huge null-filled array",
     [](Stream& s) { s.header(); const auto at = s.at(); s.u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end(); return at; },
     "more memory than its size justifies"},
    {"rectangular array overflowing",
     [](Stream& s) {
         // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would pass for an empty array.
         // The second length is the one blamed, as the first alone is fine.
         s.header().u8(7).i32(1).u8(2).i32(2).i32(65536);
         const auto at = s.at();
         s.i32(65536).u8(2).end();
         return at;
     },
     "more elements than an array can hold"},
    {"rank 2 for a single array",
     [](Stream& s) { s.header().u8(7).i32(1).u8(0); const auto at = s.at(); s.i32(2).i32(1).i32(1).u8(2).end(); return at; },
     "invalid rank 2"},
    {"huge string length",
     [](Stream& s) { s.header().u8(6).i32(1); const auto at = s.at(); s.u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x07).end(); return at; },
     "truncated string value"},
    {"string length past 31 bits",
     [](Stream& s) { s.header().u8(6).i32(1); const auto at = s.at(); s.u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x0F).end(); return at; },
     "out of range"},
    {"invalid UTF-8",
     [](Stream& s) { s.header().u8(6).i32(1); const auto at = s.at(); s.u8(2).u8(0xC0).u8(0x80).end(); return at; }, "not valid UTF-8"},
    {"null run longer than the array",
     [](Stream& s) {
         // The single null fills one of the three slots, leaving two, so a run of 3 is one too
         // long.
         s.header().u8(16).i32(1).i32(3).u8(10);
         const auto at = s.at();
         s.u8(13).u8(3).end();
         return at;
     },
     "null run of 3 does not fit the 2"},
    {"empty null run", [](Stream& s) { s.header().u8(16).i32(1).i32(3); const auto at = s.at(); s.u8(13).u8(0).end(); return at; }, "null run of 0"},
    {"null run among class members",
     [](Stream& s) { classHeader(s, 2); const auto at = s.at(); s.u8(13).u8(2).end(); return at; }, "null run among class members"},
    {"message end inside an object",
     [](Stream& s) { classHeader(s, 2); const auto at = s.at(); s.end(); return at; }, "unexpected message-end record as a member value"},
    {"invalid binary type",
     [](Stream& s) { s.header().u8(4).i32(1).str("C").i32(1).str("v"); const auto at = s.at(); s.u8(9).end(); return at; },
     "invalid binary type 9"},
    {"invalid primitive type",
     [](Stream& s) { classHeader(s, 0, 4); return s.at() - 5; }, "invalid primitive type 4"},
    {"String as a primitive type",
     [](Stream& s) { s.header().u8(16).i32(1).i32(1).u8(8); const auto at = s.at(); s.u8(18).end(); return at; }, "invalid primitive type 18"},
    {"Boolean neither 0 nor 1",
     [](Stream& s) { classHeader(s, 0, 1); const auto at = s.at(); s.u8(2).end(); return at; }, "Boolean value 2"},
    {"Decimal that is no number",
     [](Stream& s) { classHeader(s, 0, 5); const auto at = s.at(); s.str("12a").end(); return at; }, "is not a number"},
    {"truncated Int64 member",
     [](Stream& s) { classHeader(s, 0, 9); const auto at = s.at(); s.i32(1); return at; }, "truncated Int64"},
};

TEST(NrbfMalformed, EachCaseIsRefusedWithItsReasonAndOffset) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Stream s;
        const std::size_t at = c.build(s);
        // Only Error is caught: any other exception, such as a failed allocation, escapes and
        // fails the test.
        try {
            read(s.b);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(e.offset(), at) << e.what();
            // The text is matched as a substring, so "offset 1" would also be found in "offset
            // 12"; the comparison of e.offset() is the exact one.
            EXPECT_NE(std::string(e.what()).find("offset " + std::to_string(at)), std::string::npos) << e.what();
        }
    }
}

TEST(NrbfMalformed, BytesAfterTheMessageEndAreIgnoredUnlessRefused) {
    Bytes b = test::loadPayload("list_int__5_7_9");
    // 0x0B is the message-end record's own type byte, so even a second end marker counts as
    // trailing data.
    for (std::uint8_t extra : {0x00, 0x0B, 0x11, 0xFF}) b.push_back(extra);
    EXPECT_EQ(listItems(*read(b)).size(), 3u);
    try {
        read(b, {.allowTrailingBytes = false});
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("4 bytes follow the message-end record"), std::string::npos) << e.what();
        // The offset is that of the first extra byte, not of the end of the input.
        EXPECT_EQ(e.offset(), b.size() - 4);
    }
}

// Every proper prefix of every real payload is refused, whatever record it cuts through.
TEST(NrbfMalformed, EveryTruncationOfEveryPayload) {
    for (const char* name : test::kPayloads) {
        const Bytes full = test::loadPayload(name);
        for (std::size_t n = 0; n < full.size(); ++n) {
            const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
            try {
                read(prefix);
                ADD_FAILURE() << name << " cut to " << n << " bytes was accepted";
            } catch (const Error& e) {
                // The exact place depends on which record the cut goes through, so the test asks
                // only that the offset not lie past the bytes given.
                EXPECT_LE(e.offset(), n) << name << ": " << e.what();
            }
        }
    }
}

// Every byte of a few payloads replaced by a handful of values: the reader either accepts the
// result or throws Error; the sanitizer build catches anything worse.
TEST(NrbfMalformed, CorruptedBytesNeverCrash) {
    for (const char* name : {"string_array__with_nulls_and_repeats", "list_point__two_points", "primitives__class_all_primitive_fields",
                             "primitive_arrays__class_with_primitive_array_fields"}) {
        const Bytes full = test::loadPayload(name);
        for (std::size_t i = 0; i < full.size(); ++i) {
            // A fixed value may equal the byte already there and change nothing; the flipped bit
            // always differs, so each position is damaged at least once.
            for (std::uint8_t v : {std::uint8_t{0x00}, std::uint8_t{0x01}, std::uint8_t{0x09}, std::uint8_t{0x7F},
                                   std::uint8_t{0x80}, std::uint8_t{0xFF}, static_cast<std::uint8_t>(full[i] ^ 0x04)}) {
                Bytes b = full;
                b[i] = v;
                try {
                    // A changed byte can still make a readable stream, so an accepted value is
                    // converted and written too. The results are not compared; what matters is
                    // that nothing but Error is thrown.
                    const ValuePtr root = read(b);
                    (void)toJson(root).dump();
                    (void)write(root);
                } catch (const Error&) {
                }
            }
        }
    }
}

// Nesting deeper than the limit, inline (each array holds the next record) or through references
// to records that follow: refused without recursion, and freed without recursion either.
TEST(NrbfMalformed, DeepNesting) {
    constexpr int kDepth = 100000;
    Stream inlined;
    inlined.header();
    // Each one-element array is followed directly by the record that fills its slot, so the arrays
    // stay open until the null after the loop.
    for (int i = 1; i <= kDepth; ++i) inlined.u8(16).i32(i).i32(1);
    inlined.u8(10).end();

    Stream referenced;
    referenced.header();
    // Here each array is complete in itself, holding a reference to the id the next record
    // defines. The depth appears only when references are resolved, so a limit on open records
    // alone would miss it.
    for (int i = 1; i <= kDepth; ++i) referenced.u8(16).i32(i).i32(1).u8(9).i32(i + 1);
    referenced.u8(6).i32(kDepth + 1).str("bottom").end();

    for (const Bytes* b : {&inlined.b, &referenced.b}) {
        try {
            read(*b);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper than 512"), std::string::npos) << e.what();
        }
    }

    // Within the limit the same shapes read, convert and write back.
    Stream ok;
    ok.header();
    for (int i = 1; i < 500; ++i) ok.u8(16).i32(i).i32(1).u8(9).i32(i + 1);
    // Array 500 holds its string inline instead of by reference, so both ways of nesting appear.
    // With 500 arrays the depth stays under 512.
    ok.u8(16).i32(500).i32(1).u8(6).i32(501).str("bottom").end();
    const ValuePtr root = read(ok.b);
    nlohmann::json j = toJson(root);
    // One step for each array leaves the string. The parentheses matter: braces would wrap the
    // element in a new JSON array and the loop would get nowhere.
    for (int i = 0; i < 500; ++i) j = nlohmann::json(j[0]);
    EXPECT_EQ(j, "bottom");
    // Byte equality means that ids, record order and the choice between reference and inline value
    // all survive the round trip.
    EXPECT_EQ(write(root), ok.b);
}

// A rectangular array with lengths [20000000, 0] holds nothing, so it is cheap to read; its JSON
// view must stay as small as the input rather than spell out twenty million empty rows.
TEST(NrbfMalformed, EmptyRectangularArrayStaysSmallInTheJsonView) {
    Stream s;
    s.header().u8(7).i32(1).u8(2).i32(2).i32(20000000).i32(0).u8(0).u8(8).end();
    // 17 bytes of header, 20 of array record and 1 for the end. This confirms that the input is
    // tiny before the view's size is judged against it.
    ASSERT_EQ(s.b.size(), 38u);
    const ValuePtr root = read(s.b);
    ASSERT_TRUE(root->array());
    EXPECT_TRUE(root->array()->items.empty());
    const nlohmann::json j = toJson(root);
    EXPECT_EQ(j["$lengths"], nlohmann::json({20000000, 0}));
    EXPECT_TRUE(j["items"].empty());
    // Even three characters for each empty row would come to about 60 MB.
    EXPECT_LT(j.dump().size(), 100u);
}

}  // namespace
}  // namespace gg::nrbf
