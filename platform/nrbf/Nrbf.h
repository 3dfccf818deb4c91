#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

// Reading and writing the .NET binary object serialisation format, the format the save
// file is kept in. The stream is parsed into a small value graph; the writer turns such a graph back
// into the record sequence the platform's own serialiser produces.
namespace gg::nrbf {

// Everything that goes wrong while reading or writing. `offset()` is the byte offset in the input
// where reading stopped, or npos when the fault is not tied to a position (writing, accessors).
class Error : public std::runtime_error {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    explicit Error(const std::string& what, std::size_t offset = npos);
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
    SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
    Null = 17, String = 18,
};

// How a member or an array element is declared.
enum class BinaryType : std::uint8_t {
    Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5,
    StringArray = 6, PrimitiveArray = 7,
};

enum class ArrayShape : std::uint8_t {
    Single = 0, Jagged = 1, Rectangular = 2, SingleOffset = 3, JaggedOffset = 4, RectangularOffset = 5,
};

// A declared type: the binary type plus what it needs (primitive type, or class name and library).
struct TypeRef {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // Primitive, PrimitiveArray
    std::string className;                          // SystemClass, Class
    std::string library;                            // Class

    static TypeRef ofPrimitive(PrimitiveType t) { return {BinaryType::Primitive, t, {}, {}}; }
    static TypeRef ofString() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
    static TypeRef ofObject() { return {BinaryType::Object, PrimitiveType::Null, {}, {}}; }
    static TypeRef ofSystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}}; }
    static TypeRef ofClass(std::string name, std::string lib) { return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(lib)}; }
    static TypeRef ofPrimitiveArray(PrimitiveType t) { return {BinaryType::PrimitiveArray, t, {}, {}}; }
    static TypeRef ofStringArray() { return {BinaryType::StringArray, PrimitiveType::Null, {}, {}}; }
    static TypeRef ofObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::Null, {}, {}}; }
    friend bool operator==(const TypeRef&, const TypeRef&) = default;
};

// One primitive value. Signed integers and TimeSpan ticks are held as int64, unsigned integers and
// the raw DateTime word (ticks plus kind bits) as uint64, Char as a code point, Decimal as its text.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::variant<bool, std::int64_t, std::uint64_t, float, double, char32_t, std::string> data = std::int64_t{0};
};

struct Value;
using ValuePtr = std::shared_ptr<Value>;  // a null pointer is the null value

// Names and declared types of a class's members, shared by all objects of that class.
struct ClassLayout {
    std::string name;
    std::string library;                   // empty for system classes
    std::vector<std::string> memberNames;
    std::vector<TypeRef> memberTypes;      // empty when the stream did not declare them
};

// A class record: its layout and one value per member.
struct Object {
    std::shared_ptr<const ClassLayout> layout;
    std::vector<ValuePtr> values;  // one per member, in layout order

    const std::string& className() const { return layout->name; }
    const std::string& library() const { return layout->library; }
    // The member's value, or nullptr when the member is absent or null; `has` tells them apart.
    ValuePtr get(std::string_view member) const;
    bool has(std::string_view member) const;
};

// An array record of any shape, its items row-major.
struct Array {
    ArrayShape shape = ArrayShape::Single;
    TypeRef element;
    std::vector<std::int32_t> lengths;      // one per dimension
    std::vector<std::int32_t> lowerBounds;  // empty, or one per dimension for the offset shapes
    std::vector<ValuePtr> items;            // row-major
};

// A reference that would close a cycle. The reader turns such edges into back references so that
// the strong graph stays acyclic and is freed with its root; the writer writes them as references.
struct BackRef {
    std::weak_ptr<Value> target;
};

// Any value of the graph: a primitive, a string, an object, an array or a reference back.
struct Value {
    std::variant<Primitive, std::string, Object, Array, BackRef> data;

    const Primitive* primitive() const { return std::get_if<Primitive>(&data); }
    const std::string* string() const { return std::get_if<std::string>(&data); }
    const Object* object() const { return std::get_if<Object>(&data); }
    Object* object() { return std::get_if<Object>(&data); }
    const Array* array() const { return std::get_if<Array>(&data); }
    Array* array() { return std::get_if<Array>(&data); }
    const BackRef* backRef() const { return std::get_if<BackRef>(&data); }

    // Typed reads; they throw Error when the value is not of a fitting kind or out of range.
    bool asBool() const;
    std::int64_t asInt() const;    // any integer type whose value fits
    std::uint64_t asUInt() const;  // any integer type whose value is not negative
    double asDouble() const;       // Single or Double
    const std::string& asString() const;  // a string object, or the text of a Decimal
};

// Value factories.
ValuePtr makeBool(bool v);
ValuePtr makeByte(std::uint8_t v);
ValuePtr makeSByte(std::int8_t v);
ValuePtr makeInt16(std::int16_t v);
ValuePtr makeUInt16(std::uint16_t v);
ValuePtr makeInt32(std::int32_t v);
ValuePtr makeUInt32(std::uint32_t v);
ValuePtr makeInt64(std::int64_t v);
ValuePtr makeUInt64(std::uint64_t v);
ValuePtr makeSingle(float v);
ValuePtr makeDouble(double v);
ValuePtr makeChar(char32_t v);
ValuePtr makeDecimal(std::string text);
ValuePtr makeDateTime(std::uint64_t raw);
ValuePtr makeTimeSpan(std::int64_t ticks);
ValuePtr makeString(std::string v);
// An object whose member types the writer infers from the values (a null member is declared Object).
ValuePtr makeObject(std::string className, std::string library,
                    std::vector<std::pair<std::string, ValuePtr>> members);
ValuePtr makeObject(std::shared_ptr<const ClassLayout> layout, std::vector<ValuePtr> values);
// A single-dimension array.
ValuePtr makeArray(TypeRef element, std::vector<ValuePtr> items);

// Limits on what a read accepts, so that a damaged or hostile file fails instead of exhausting memory.
struct ReadOptions {
    std::size_t maxDepth = 512;    // longest chain of nested objects and arrays
    // The stream ends at its message-end record; what follows it is ignored, as the platform's own
    // serialiser does. Strict callers (tools checking a file) can refuse it instead.
    bool allowTrailingBytes = true;
    // Memory the parsed graph may take, in bytes per input byte (plus a fixed 1 MiB): a small file
    // cannot make the reader allocate gigabytes through length fields or null runs.
    std::size_t memoryPerInputByte = 256;
};

// Parses a stream up to its message-end record and returns its root object. Throws Error on any
// malformed, truncated or inconsistent input.
ValuePtr read(std::span<const std::uint8_t> bytes, const ReadOptions& options = {});

// Writes `root` (an object, array or string) as a complete stream, header to message end.
std::vector<std::uint8_t> write(const ValuePtr& root);

// System.Collections.Generic.List`1 as the platform writes it: _items (an array whose length is the
// capacity, nulls past the end), _size and _version.
struct ListOptions {
    std::optional<std::int32_t> capacity;  // default: the capacity growth from 4 by doubling gives
    std::optional<std::int32_t> version;   // default: the item count, as after that many adds
};
// A list of a user class; `library` is the full assembly name ("Game, Version=1.0.0.0, ...").
ValuePtr makeList(std::string elementClass, std::string library, std::vector<ValuePtr> items,
                  ListOptions options = {});
// A list of a primitive type or of strings (`element` is a Primitive or String type).
ValuePtr makeList(const TypeRef& element, std::vector<ValuePtr> items, ListOptions options = {});

bool isList(const Value& v);
// The first _size items of a list, whatever its capacity. Throws Error when `v` is not a list.
std::vector<ValuePtr> listItems(const Value& v);

// The graph as JSON: objects as {"$class", "$library", "fields"}, arrays as (nested) arrays, lists
// as arrays of their items, primitives as numbers, Decimal and Char as text. An object or array
// reached more than once carries "$id" where it first appears and is {"$ref": id} after that.
nlohmann::json toJson(const ValuePtr& v);

}  // namespace gg::nrbf
