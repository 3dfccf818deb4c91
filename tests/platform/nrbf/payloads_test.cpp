/*
 * Decodes stored byte streams into graphs of values and checks their contents and declared types,
 * the identity of shared objects, and the JSON view. The tests load a stream by name, hand it to
 * read and walk the result through object(), array() and primitive(). A parameterised suite then
 * sends each stream on the shared name list through read, write and read again. Sharing is tested
 * by pointer equality, because equal but separate objects would pass a comparison of contents.
 */
#include <gtest/gtest.h>

#include "tests/platform/nrbf/NrbfTestUtil.h"

// Streams written by the platform's own serialiser: the reader must decode them exactly, and the
// writer must reproduce what that serialiser writes.
namespace gg::nrbf {
namespace {

using test::loadPayload;

// The returned pointer keeps the graph alive. Tests that take Object& or Array& from it hold it in
// a named root first, because those references point into the graph and would dangle once the last
// pointer went.
ValuePtr readPayload(const std::string& name) { return read(loadPayload(name)); }

// Only for members that hold a value: get gives nullptr for a null member, as tile 24's entity
// below shows, and the result is dereferenced here without a check.
std::int64_t intMember(const Object& o, const char* name) { return o.get(name)->asInt(); }

TEST(NrbfPayloads, StringArrayKeepsNullRunsAndSharesRepeatedStrings) {
    const ValuePtr root = readPayload("string_array__with_nulls_and_repeats");
    const Array& a = *root->array();
    EXPECT_EQ(a.element.kind, BinaryType::String);
    // nullptr stands for a null slot. The nulls come both alone (slot 2) and as a run of three
    // (slots 4 to 6), so a run expanded to the wrong length would shift the strings after it.
    const char* const want[] = {"Hello World", "This is a test string", nullptr, "", nullptr, nullptr, nullptr, "Hello World", ""};
    // Must stop the test on a mismatch, since the loop runs to a.items.size() and would index past
    // the end of want if the array were longer.
    ASSERT_EQ(a.items.size(), std::size(want));
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        SCOPED_TRACE(i);
        if (!want[i]) {
            EXPECT_EQ(a.items[i], nullptr);
        } else {
            ASSERT_NE(a.items[i], nullptr);
            EXPECT_EQ(a.items[i]->asString(), want[i]);
        }
    }
    // The repeats are references to the first string objects.
    EXPECT_EQ(a.items[7], a.items[0]);
    EXPECT_EQ(a.items[8], a.items[3]);
}

TEST(NrbfPayloads, IntListsGiveTheirItemsWhateverTheCapacity) {
    const ValuePtr list = readPayload("list_int__5_7_9");
    ASSERT_TRUE(isList(*list));
    std::vector<std::int64_t> got;
    for (const ValuePtr& v : listItems(*list)) got.push_back(v->asInt());
    EXPECT_EQ(got, (std::vector<std::int64_t>{5, 7, 9}));
    EXPECT_EQ(list->object()->get("_items")->array()->element, TypeRef::ofPrimitive(PrimitiveType::Int32));

    const ValuePtr empty = readPayload("list_int__empty");
    ASSERT_TRUE(isList(*empty));
    EXPECT_TRUE(listItems(*empty).empty());
    EXPECT_TRUE(listItems(*readPayload("list_point__empty")).empty());
}

TEST(NrbfPayloads, PointListAndPointArray) {
    const ValuePtr list = readPayload("list_point__two_points");
    ASSERT_EQ(listItems(*list).size(), 2u);
    const Object& p0 = test::listObject(list, 0);
    const Object& p1 = test::listObject(list, 1);
    EXPECT_EQ(p0.className(), "System.Runtime.Serialization.Formatters.Tests.Point");
    EXPECT_EQ(p0.library(), "System.Runtime.Serialization.Formatters.Tests, Version=4.0.3.0, Culture=neutral, PublicKeyToken=9d77cc7ad39b68eb");
    EXPECT_EQ(intMember(p0, "X"), 1);
    EXPECT_EQ(intMember(p0, "Y"), 2);
    EXPECT_EQ(intMember(p1, "X"), 4);
    EXPECT_EQ(intMember(p1, "Y"), 3);
    EXPECT_EQ(p1.layout, p0.layout) << "the second point is a class-with-id of the first";

    const ValuePtr arrRoot = readPayload("point_array__two_points");
    const Array& arr = *arrRoot->array();
    ASSERT_EQ(arr.items.size(), 2u);
    EXPECT_EQ(arr.element, TypeRef::ofClass(p0.className(), p0.library()));
    EXPECT_EQ(intMember(*arr.items[1]->object(), "X"), 3);
    EXPECT_EQ(intMember(*arr.items[1]->object(), "Y"), 4);
}

TEST(NrbfPayloads, EntityWithEmptyString) {
    const ValuePtr root = readPayload("entity__class_string_int_ulong");
    const Object& e = *root->object();
    EXPECT_EQ(e.className(), "TestData.Entity");
    EXPECT_EQ(e.library(), "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(e.get("entityName")->asString(), "");
    EXPECT_EQ(e.get("level")->primitive()->type, PrimitiveType::Int32);
    EXPECT_EQ(e.get("level")->asInt(), 1);
    EXPECT_EQ(e.get("xp")->primitive()->type, PrimitiveType::UInt64);
    EXPECT_EQ(e.get("xp")->asUInt(), 2u);
}

TEST(NrbfPayloads, EveryPrimitiveType) {
    const ValuePtr root = readPayload("primitives__class_all_primitive_fields");
    const Object& o = *root->object();
    // Returns a copy of the primitive, so the std::get calls below look at the raw stored
    // alternative. std::get throws if the variant holds another type, which makes the type part of
    // the check.
    auto prim = [&](const char* name) { return *o.get(name)->primitive(); };
    EXPECT_TRUE(o.get("bool_v")->asBool());
    EXPECT_EQ(o.get("byte_v")->asInt(), 75);
    EXPECT_EQ(o.get("sbyte_v")->asInt(), -39);
    EXPECT_EQ(o.get("short_v")->asInt(), -30754);
    EXPECT_EQ(o.get("ushort_v")->asInt(), 61937);
    EXPECT_EQ(o.get("int_v")->asInt(), -2019964829);
    EXPECT_EQ(o.get("uint_v")->asUInt(), 4082738291u);
    EXPECT_EQ(o.get("long_v")->asInt(), -9122372936854775843LL);
    EXPECT_EQ(o.get("ulong_v")->asUInt(), 17446744973709521615ULL);
    EXPECT_EQ(std::get<float>(prim("float_v").data), 745.01f);
    EXPECT_EQ(o.get("double_v")->asDouble(), 829.0192);
    // Decimals are compared as text: these 28 significant digits are more than a double can hold.
    EXPECT_EQ(o.get("decimal_v")->asString(), "4310865659943.575646355933126");
    // The top two bits are 10, the kind, and the other 62 bits hold 0x3C34EB12, which is
    // 1010101010 ticks. Masking the kind off while reading would lose it for the writer.
    EXPECT_EQ(std::get<std::uint64_t>(prim("datetime_v").data), 0x800000003C34EB12ULL);  // ticks with the kind bits
    EXPECT_EQ(std::get<std::int64_t>(prim("timespan_v").data), 324161010);
    const PrimitiveType want[] = {PrimitiveType::Boolean, PrimitiveType::Byte, PrimitiveType::SByte, PrimitiveType::Int16,
                                  PrimitiveType::UInt16, PrimitiveType::Int32, PrimitiveType::UInt32, PrimitiveType::Int64,
                                  PrimitiveType::UInt64, PrimitiveType::Single, PrimitiveType::Double, PrimitiveType::Decimal,
                                  PrimitiveType::DateTime, PrimitiveType::TimeSpan};
    ASSERT_EQ(o.values.size(), std::size(want));
    // Catches a value read with the right number but the wrong width, which the asInt and asUInt
    // checks above let through because they widen to 64 bits.
    for (std::size_t i = 0; i < o.values.size(); ++i) EXPECT_EQ(o.values[i]->primitive()->type, want[i]) << o.layout->memberNames[i];
}

TEST(NrbfPayloads, PrimitiveArrays) {
    const ValuePtr root = readPayload("primitive_arrays__class_with_primitive_array_fields");
    const Object& o = *root->object();
    ASSERT_EQ(o.values.size(), 14u);
    for (std::size_t i = 0; i < o.values.size(); ++i) {
        const Array& a = *o.values[i]->array();
        EXPECT_EQ(a.items.size(), 5u) << o.layout->memberNames[i];
        EXPECT_EQ(a.element.kind, BinaryType::Primitive);
    }
    auto items = [&](const char* name) { return o.get(name)->array()->items; };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items("bools")[i]->asBool(), i % 2 == 0);
        EXPECT_EQ(items("ints")[i]->asInt(), i);
        EXPECT_EQ(items("ulongs")[i]->asUInt(), static_cast<std::uint64_t>(i));
        EXPECT_EQ(items("decimals")[i]->asString(), std::to_string(100 + i) + ".10101010101");
        EXPECT_EQ(std::get<std::int64_t>(items("timespans")[i]->primitive()->data), 10 * i);
    }
    // Arrays of decimals are declared as a system class, not as a primitive array.
    EXPECT_EQ(o.layout->memberTypes[11], TypeRef::ofSystemClass("System.Decimal[]"));
    // Members 5 and 11 are the Int32 and Decimal arrays, the same places those types have in the
    // class of single primitives above.
    EXPECT_EQ(o.layout->memberTypes[5], TypeRef::ofPrimitiveArray(PrimitiveType::Int32));
}

TEST(NrbfPayloads, GameDataWithRectangularArrayOfStructsAndSharedEntities) {
    const ValuePtr root = readPayload("game_data__GameData_Map_ListOfEntity");
    const Object& g = *root->object();
    const Object& map = *g.get("map")->object();
    EXPECT_EQ(intMember(map, "width"), 10);
    EXPECT_EQ(intMember(map, "height"), 10);
    const Array& tiles = *map.get("tiles")->array();
    EXPECT_EQ(tiles.shape, ArrayShape::Rectangular);
    EXPECT_EQ(tiles.lengths, (std::vector<std::int32_t>{10, 10}));
    // Rectangular items are stored flat, row by row, with the last index running fastest: item 9
    // is [0,9] and item 23 is [2,3]. Their number must be the product of the lengths, 10 * 10.
    ASSERT_EQ(tiles.items.size(), 100u);
    EXPECT_EQ(intMember(*tiles.items[0]->object(), "tile_id"), 5);
    EXPECT_EQ(intMember(*tiles.items[9]->object(), "tile_id"), 6);

    const ValuePtr entities = g.get("entities");
    ASSERT_TRUE(isList(*entities));
    EXPECT_EQ(entities->object()->get("_items")->array()->items.size(), 4u);  // capacity 4, two null slots
    // listItems stops at the list's own count, so it gives 2 items where the backing array has 4
    // slots.
    const auto list = listItems(*entities);
    ASSERT_EQ(list.size(), 2u);
    for (const ValuePtr& e : list) {
        EXPECT_EQ(e->object()->get("entityName")->asString(), "");
        EXPECT_EQ(intMember(*e->object(), "level"), 0);
    }
    // Tiles 23 and 77 point at the very entities the list holds.
    EXPECT_EQ(tiles.items[23]->object()->get("entity"), list[0]);
    EXPECT_EQ(tiles.items[77]->object()->get("entity"), list[1]);
    EXPECT_EQ(tiles.items[24]->object()->get("entity"), nullptr);
}

class EveryPayload : public ::testing::TestWithParam<const char*> {};

// Content is compared first, as JSON of the graph before and after, so streams that leave before
// the byte comparison have still been checked for lost data. The second read also shows that the
// written bytes can be decoded.
TEST_P(EveryPayload, WriterReproducesItOrAtLeastItsContent) {
    const test::Bytes original = loadPayload(GetParam());
    const ValuePtr v = read(original);
    const test::Bytes again = write(v);
    EXPECT_EQ(toJson(read(again)), toJson(v));
    // The platform writes structs inline where we write references; everything else matches byte for byte.
    if (std::string(GetParam()).starts_with("game_data")) return;
    EXPECT_EQ(again, original);
}

// Adding a name to kPayloads is enough to put a stream through this suite; one whose bytes cannot
// match needs its own exemption above.
INSTANTIATE_TEST_SUITE_P(Nrbf, EveryPayload, ::testing::ValuesIn(test::kPayloads));

TEST(NrbfPayloads, JsonView) {
    const nlohmann::json list = toJson(readPayload("list_point__two_points"));
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]["fields"], (nlohmann::json{{"X", 4}, {"Y", 3}}));
    EXPECT_EQ(list[1]["$class"], "System.Runtime.Serialization.Formatters.Tests.Point");

    EXPECT_EQ(toJson(readPayload("string_array__with_nulls_and_repeats")),
              nlohmann::json::parse(R"(["Hello World","This is a test string",null,"",null,null,null,"Hello World",""])"));

    const nlohmann::json prims = toJson(readPayload("primitives__class_all_primitive_fields"))["fields"];
    EXPECT_EQ(prims["decimal_v"], "4310865659943.575646355933126");
    EXPECT_EQ(prims["int_v"], -2019964829);

    // The shared entities appear once in full and as references after that.
    const std::string game = toJson(readPayload("game_data__GameData_Map_ListOfEntity")).dump();
    // dump() without an indent writes no spaces, so the searched text must have none around its
    // colons either.
    EXPECT_NE(game.find("\"$id\":1"), std::string::npos);
    EXPECT_NE(game.find("{\"$ref\":1}"), std::string::npos);
}

}  // namespace
}  // namespace gg::nrbf
