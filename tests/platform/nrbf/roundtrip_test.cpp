/*
 * Builds object graphs in memory or writes records by hand, sends them through write and read, and
 * checks what comes back. Content is compared as JSON, sharing by pointer equality, and the
 * stream's structure by searching or comparing its raw bytes. buildSave supplies the graph for the
 * tests of content and declared types; smaller graphs cover list growth, null runs and array
 * shapes. Cycles and forward references are put together record by record with test::Stream. The
 * last test checks that write throws for values it cannot represent.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/platform/nrbf/NrbfTestUtil.h"

namespace gg::nrbf {
namespace {

using test::Bytes;

// 59 bytes long, so its length prefix fits in one byte; a length of 128 or more takes two, and the
// search for the prefixed name in the first test would then miss. The prefix matters there because
// the same text also stands inside the list's generic class name.
const std::string kLib = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Moves on by one byte after a match, so overlapping matches count too: "aa" is found twice in
// "aaa".
std::size_t countOccurrences(const Bytes& hay, const std::string& needle) {
    std::size_t n = 0;
    for (auto it = hay.begin(); (it = std::search(it, hay.end(), needle.begin(), needle.end())) != hay.end(); ++it) ++n;
    return n;
}

ValuePtr item(const std::string& name, std::int32_t count) {
    return makeObject("Game.Item", kLib, {{"name", makeString(name)}, {"count", makeInt32(count)}});
}

// A save-like graph: nested user classes, lists with spare capacity, a shared object, equal
// strings in different objects, a null member and primitives of several types.
ValuePtr buildSave() {
    // item makes a new object on each call, so sharing comes from passing this one pointer twice,
    // in the inventory and as equipped.
    const ValuePtr sword = item("Sword", 1);
    const ValuePtr stats = makeObject("Game.Stats", kLib,
                                      {{"hp", makeDouble(12.5)}, {"speed", makeSingle(1.25f)}, {"lucky", makeBool(true)},
                                       {"gold", makeInt64(-9000000000LL)}, {"gems", makeUInt16(65535)}, {"grade", makeChar(U'é')}});
    return makeObject("Game.PlayerData", kLib,
                      {{"name", makeString("Sword")},  // equal to the item's name: written once
                       {"stats", stats},
                       {"inventory", makeList("Game.Item", kLib, {sword, item("Shield", 2), item("Sword", 3)})},
                       {"equipped", sword},
                       {"pet", nullptr},
                       {"scores", makeList(TypeRef::ofPrimitive(PrimitiveType::Int32), {makeInt32(3), makeInt32(1)})},
                       {"price", makeDecimal("-12.50")}});
}

TEST(NrbfRoundTrip, ClassGraphSurvivesWriteAndRead) {
    const ValuePtr original = buildSave();
    const Bytes bytes = write(original);
    const ValuePtr back = read(bytes);
    EXPECT_EQ(toJson(back), toJson(original));

    const Object& p = *back->object();
    EXPECT_EQ(p.className(), "Game.PlayerData");
    EXPECT_EQ(p.library(), kLib);
    // has tells a member that is present but null from one the class lacks; get gives nullptr for
    // this one.
    EXPECT_TRUE(p.has("pet"));
    EXPECT_EQ(p.get("pet"), nullptr);
    const Object& stats = *p.get("stats")->object();
    EXPECT_EQ(stats.get("gold")->asInt(), -9000000000LL);
    EXPECT_EQ(std::get<char32_t>(stats.get("grade")->primitive()->data), U'é');
    EXPECT_EQ(p.get("price")->asString(), "-12.50");

    const auto inv = listItems(*p.get("inventory"));
    ASSERT_EQ(inv.size(), 3u);
    EXPECT_EQ(inv[1]->object()->get("name")->asString(), "Shield");
    EXPECT_EQ(inv[0], p.get("equipped")) << "one object referenced twice stays one object";
    EXPECT_EQ(inv[0]->object()->get("name"), p.get("name")) << "equal strings come back as one object";
    EXPECT_EQ(listItems(*p.get("scores"))[1]->asInt(), 1);

    // Structure: one library record (the length-prefixed name), class metadata reused, equal strings once.
    EXPECT_EQ(countOccurrences(bytes, static_cast<char>(kLib.size()) + kLib), 1u);
    EXPECT_EQ(inv[2]->object()->layout, inv[0]->object()->layout) << "later items reuse the class metadata";
    // Three separately made strings hold this text (the player's name and the names of items 0 and
    // 2), yet it is written once and referenced after that.
    EXPECT_EQ(countOccurrences(bytes, "Sword"), 1u);
}

TEST(NrbfRoundTrip, MemberTypesAreDeclaredAsThePlatformDoes) {
    const ValuePtr back = read(write(buildSave()));
    // Indexes follow the member order in buildSave: 0 name, 1 stats, 2 inventory, 3 equipped, 4
    // pet, 5 scores, 6 price. A member inserted there shifts them.
    const auto& types = back->object()->layout->memberTypes;
    ASSERT_EQ(types.size(), 7u);
    EXPECT_EQ(types[0], TypeRef::ofString());
    EXPECT_EQ(types[1], TypeRef::ofClass("Game.Stats", kLib));
    // The list type belongs to the platform's core library, so it is declared as a system class
    // even though its type argument names a user class together with that class's library.
    EXPECT_EQ(types[2].kind, BinaryType::SystemClass);
    EXPECT_EQ(types[2].className, "System.Collections.Generic.List`1[[Game.Item, " + kLib + "]]");
    EXPECT_EQ(types[4], TypeRef::ofObject());  // a null member
    EXPECT_EQ(types[6], TypeRef::ofPrimitive(PrimitiveType::Decimal));
    const Object& inventory = *back->object()->get("inventory")->object();
    EXPECT_EQ(inventory.layout->memberTypes[0], TypeRef::ofClass("Game.Item[]", kLib));
    EXPECT_EQ(inventory.get("_items")->array()->element, TypeRef::ofClass("Game.Item", kLib));
    const Object& scores = *back->object()->get("scores")->object();
    EXPECT_EQ(scores.layout->memberTypes[0], TypeRef::ofPrimitiveArray(PrimitiveType::Int32));
}

TEST(NrbfRoundTrip, ListBuiltByHandMatchesThePlatformsBytes) {
    const std::string lib = "System.Runtime.Serialization.Formatters.Tests, Version=4.0.3.0, Culture=neutral, PublicKeyToken=9d77cc7ad39b68eb";
    const std::string point = "System.Runtime.Serialization.Formatters.Tests.Point";
    auto p = [&](int x, int y) { return makeObject(point, lib, {{"X", makeInt32(x)}, {"Y", makeInt32(y)}}); };
    // Capacity and version are given because the defaults would not match these bytes: makeList
    // rounds the capacity up (4 slots for 2 items) and sets the version to the item count.
    const ValuePtr list = makeList(point, lib, {p(1, 2), p(4, 3)}, {.capacity = 2, .version = 0});
    EXPECT_EQ(write(list), test::loadPayload("list_point__two_points"));
    EXPECT_EQ(write(makeList(point, lib, {}, {.capacity = 0, .version = 0})), test::loadPayload("list_point__empty"));
    EXPECT_EQ(write(makeList(TypeRef::ofPrimitive(PrimitiveType::Int32), {makeInt32(5), makeInt32(7), makeInt32(9)},
                             {.capacity = 3, .version = 0})),
              test::loadPayload("list_int__5_7_9"));
}

TEST(NrbfRoundTrip, ListCapacityFollowsThePlatformsGrowth) {
    // No slots when empty, 4 from the first item, then doubling whenever the array is full: 5
    // items need 8 slots and 9 need 16.
    const struct {
        std::size_t items;
        std::size_t capacity;
    } cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {9, 16}};
    for (const auto& c : cases) {
        std::vector<ValuePtr> items;
        for (std::size_t i = 0; i < c.items; ++i) items.push_back(item("x", 1));
        const ValuePtr list = makeList("Game.Item", kLib, items);
        EXPECT_EQ(list->object()->get("_items")->array()->items.size(), c.capacity) << c.items << " items";
        EXPECT_EQ(list->object()->get("_version")->asInt(), static_cast<std::int64_t>(c.items));
    }
    EXPECT_THROW(makeList("Game.Item", kLib, {item("a", 1), item("b", 2)}, {.capacity = 1}), Error);
}

// Nulls after the last item, and inside the list, are written as the shortest null records.
TEST(NrbfRoundTrip, NullRunsOfEveryLength) {
    // One null is a record of a single byte. A run of 2 to 255 takes 0x0D and a one-byte count.
    // From 256 on it takes 0x0E and a little-endian 32-bit count, so 1000 = 0x3E8 becomes E8 03 00
    // 00.
    const struct {
        std::int32_t spare;
        Bytes run;
    } cases[] = {
        {1, {0x0A}},
        {2, {0x0D, 2}},
        {255, {0x0D, 255}},
        {256, {0x0E, 0x00, 0x01, 0x00, 0x00}},
        {1000, {0x0E, 0xE8, 0x03, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spare);
        const ValuePtr list = makeList("Game.Item", kLib, {item("a", 1)}, {.capacity = 1 + c.spare});
        const Bytes bytes = write(list);
        // Ids: list 1, library 2, _items 3, the item 4; the run sits between its reference and its record.
        Bytes want = {0x09, 4, 0, 0, 0};
        want.insert(want.end(), c.run.begin(), c.run.end());
        // The item's record follows the whole array, not its reference, so the run must end right
        // before 0x05 with id 4. Searching for the three parts joined also rules out a run split
        // in two.
        want.insert(want.end(), {0x05, 4, 0, 0, 0});
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), want.begin(), want.end()), bytes.end());
        const ValuePtr back = read(bytes);
        EXPECT_EQ(back->object()->get("_items")->array()->items.size(), static_cast<std::size_t>(1 + c.spare));
        ASSERT_EQ(listItems(*back).size(), 1u);
        EXPECT_EQ(listItems(*back)[0]->object()->get("count")->asInt(), 1);
    }

    // Nulls between items keep their places.
    const ValuePtr holes = makeList("Game.Item", kLib, {item("a", 1), nullptr, nullptr, nullptr, item("b", 2), nullptr});
    const auto back = listItems(*read(write(holes)));
    // Nulls passed as items count as items, even the last one, unlike spare slots: the size stays
    // 6.
    ASSERT_EQ(back.size(), 6u);
    EXPECT_EQ(back[1], nullptr);
    EXPECT_EQ(back[3], nullptr);
    EXPECT_EQ(back[4]->object()->get("name")->asString(), "b");
    EXPECT_EQ(back[5], nullptr);
}

TEST(NrbfRoundTrip, ArraysOfEveryShape) {
    auto ints = [](std::initializer_list<int> v) {
        std::vector<ValuePtr> out;
        for (int x : v) out.push_back(makeInt32(x));
        return out;
    };
    // The fields are shape, element type, lengths, lower bounds and items. The flat items must
    // number 2 * 3 = 6, and index 4, the null, is cell [1,1].
    Array grid{ArrayShape::Rectangular, TypeRef::ofClass("Game.Item", kLib), {2, 3}, {}, {}};
    for (int i = 0; i < 6; ++i) grid.items.push_back(i == 4 ? nullptr : item("cell", i));
    Array offset{ArrayShape::SingleOffset, TypeRef::ofPrimitive(PrimitiveType::Int16), {2}, {5}, {makeInt16(-1), makeInt16(2)}};
    Array jagged{ArrayShape::Jagged, TypeRef::ofPrimitiveArray(PrimitiveType::Int32), {3}, {},
                 {makeArray(TypeRef::ofPrimitive(PrimitiveType::Int32), ints({1, 2})), nullptr,
                  makeArray(TypeRef::ofPrimitive(PrimitiveType::Int32), ints({3}))}};
    auto value = [](Array a) {
        auto v = std::make_shared<Value>();
        v->data = std::move(a);
        return v;
    };
    const ValuePtr root = makeObject(
        "Game.Arrays", kLib,
        {{"grid", value(grid)}, {"offset", value(offset)}, {"jagged", value(jagged)},
         {"names", makeArray(TypeRef::ofString(), {makeString("a"), nullptr, makeString("a")})},
         {"things", makeArray(TypeRef::ofObject(), {makeInt32(7), makeString("s"), item("i", 1), nullptr})}});
    const ValuePtr back = read(write(root));
    EXPECT_EQ(toJson(back), toJson(root));
    const Object& o = *back->object();
    const Array& g = *o.get("grid")->array();
    EXPECT_EQ(g.shape, ArrayShape::Rectangular);
    EXPECT_EQ(g.lengths, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(g.items[4], nullptr);
    EXPECT_EQ(g.items[5]->object()->get("count")->asInt(), 5);
    EXPECT_EQ(o.layout->memberTypes[0], TypeRef::ofClass("Game.Item[,]", kLib));
    EXPECT_EQ(o.get("offset")->array()->lowerBounds, (std::vector<std::int32_t>{5}));
    EXPECT_EQ(o.get("jagged")->array()->items[2]->array()->items[0]->asInt(), 3);
    EXPECT_EQ(o.get("names")->array()->items[2], o.get("names")->array()->items[0]);
    EXPECT_EQ(o.get("things")->array()->items[0]->primitive()->type, PrimitiveType::Int32);
    // The JSON nests the rows again: [1][2] is flat item 1 * 3 + 2 = 5.
    EXPECT_EQ(toJson(o.get("grid"))[1][2]["fields"]["count"], 5);
}

// A child pointing back at its parent, plus two objects the root never reaches that point at each
// other: the reader must neither loop nor leak (the sanitizer build checks the latter).
TEST(NrbfRoundTrip, CyclesBecomeBackReferences) {
    test::Stream s;
    s.header().u8(12).i32(2).str(kLib);
    // A class record (5) with id 1: one member, "other", of type Object (2), from library 2. Its
    // value is a reference (9) to id 3, which has not been read yet.
    s.u8(5).i32(1).str("Game.Node").i32(1).str("other").u8(2).i32(2).u8(9).i32(3);      // root -> 3
    // Record 1 reuses the metadata of an earlier object: id 3 takes the layout of id 1, so only
    // its member value follows, a reference back to the root.
    s.u8(1).i32(3).i32(1).u8(9).i32(1);                                                // 3 -> root
    s.u8(1).i32(4).i32(1).u8(9).i32(5).u8(1).i32(5).i32(1).u8(9).i32(4);               // 4 <-> 5, unreachable
    s.end();
    const ValuePtr root = read(s.b);
    const ValuePtr child = root->object()->get("other");
    ASSERT_NE(child, nullptr);
    const ValuePtr back = child->object()->get("other");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->backRef(), nullptr);
    // The target is held weakly. The root owns the child, so a strong pointer back would keep both
    // alive for ever; lock() gives the root only while something still holds it.
    EXPECT_EQ(back->backRef()->target.lock(), root);

    const nlohmann::json j = toJson(root);
    EXPECT_EQ(j["$id"], 1);
    EXPECT_EQ(j["fields"]["other"]["fields"]["other"], (nlohmann::json{{"$ref", 1}}));

    // Written back, the back reference is a reference to the root again.
    const ValuePtr again = read(write(root));
    EXPECT_EQ(again->object()->get("other")->object()->get("other")->backRef()->target.lock(), again);
}

TEST(NrbfRoundTrip, ReferencesBeforeTheirObjectsAndUntypedClasses) {
    // An untyped class whose members are all records, a string referenced before it appears, and
    // a library record in the middle of an array.
    test::Stream s;
    // Record 2 is a system class without type information: it lists names only, so each member
    // value below must be a full record.
    s.header().u8(2).i32(1).str("System.Tuple").i32(3).str("a").str("b").str("c");
    // The first 8 marks a boxed primitive, the second is the type code of Int32.
    s.u8(8).u8(8).i32(42);  // a: boxed Int32
    s.u8(9).i32(7);         // b: the string defined later
    s.u8(9).i32(8);         // c: an array defined later
    s.u8(6).i32(7).str("later");
    // Array 8 has three slots. The library record (12) before the first item must not use one up;
    // the empty class takes slot 0 and the null run (13) of 2 fills the rest.
    s.u8(16).i32(8).i32(3).u8(12).i32(9).str(kLib).u8(3).i32(10).str("Game.Empty").i32(0).i32(9).u8(13).u8(2);
    s.end();
    const ValuePtr root = read(s.b);
    const Object& t = *root->object();
    EXPECT_TRUE(t.layout->memberTypes.empty());
    EXPECT_EQ(t.get("a")->asInt(), 42);
    EXPECT_EQ(t.get("b")->asString(), "later");
    const Array& c = *t.get("c")->array();
    EXPECT_EQ(c.items[0]->object()->library(), kLib);
    EXPECT_EQ(c.items[2], nullptr);
}

TEST(NrbfRoundTrip, WriterRefusesValuesItCannotWrite) {
    // A hand-made layout fixes the declared type to Int32 whatever value is given. The makeObject
    // form with names takes its types from the values, so the two could not disagree.
    auto layout = std::make_shared<ClassLayout>();
    layout->name = "Game.Typed";
    layout->library = kLib;
    layout->memberNames = {"n"};
    layout->memberTypes = {TypeRef::ofPrimitive(PrimitiveType::Int32)};
    Array badLengths{ArrayShape::Single, TypeRef::ofObject(), {3}, {}, {nullptr}};
    auto arr = std::make_shared<Value>();
    arr->data = badLengths;
    // These graphs are built outside EXPECT_THROW, so the make helpers must accept them and the
    // error has to come from write. "\xC3" opens a two-byte UTF-8 sequence that never gets its
    // second byte.
    const struct {
        const char* name;
        ValuePtr root;
    } cases[] = {
        {"null root", nullptr},
        {"primitive root", makeInt32(1)},
        {"declared Int32 holds a string", makeObject(layout, {makeString("x")})},
        {"declared Int32 holds null", makeObject(layout, {nullptr})},
        {"declared Int32 holds an Int64", makeObject(layout, {makeInt64(1)})},
        {"lengths disagree with items", arr},
        {"invalid UTF-8", makeString("\xC3")},
        {"not a decimal", makeObject("C", kLib, {{"d", makeDecimal("1e5")}})},
        {"user class without library", makeArray(TypeRef::ofClass("Game.X", ""), {})},
    };
    for (const auto& c : cases) EXPECT_THROW(write(c.root), Error) << c.name;
}

}  // namespace
}  // namespace gg::nrbf
