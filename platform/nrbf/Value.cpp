/*
 * Builds, reads and prints the in-memory object graph that stands for .NET binary-serialized data.
 * The make functions wrap plain C++ values in shared Value nodes, the as functions and Object::get
 * read them back and throw Error or return null on a mismatch, and toJson turns a whole graph into
 * JSON. Generic lists have no node type of their own: they are ordinary objects with _items, _size
 * and _version members, which buildList lays out and isList recognises. JSON output takes two
 * passes over the graph, first counting how often each container is reached, then writing, so that
 * shared and cyclic containers become an $id and later $ref entries. The helpers in detail check
 * and produce UTF-8, check decimal text and name primitive types.
 */
#include <bit>
#include <limits>
#include <unordered_map>

#include "platform/nrbf/Internal.h"
#include "platform/nrbf/Nrbf.h"

namespace gg::nrbf {

namespace {

std::string withOffset(const std::string& what, std::size_t offset) {
    // npos marks an error with no known position, so no offset is printed for it.
    if (offset == Error::npos) return "nrbf: " + what;
    return "nrbf: " + what + " (at byte offset " + std::to_string(offset) + ")";
}

// The tag and the variant alternative are not checked against each other. Callers must pass the
// exact stored type: int64 for signed integers and TimeSpan, uint64 for unsigned integers and
// DateTime, because the as functions look at the alternative.
ValuePtr makePrim(PrimitiveType t, decltype(Primitive::data) data) {
    auto v = std::make_shared<Value>();
    v->data = Primitive{t, std::move(data)};
    return v;
}

// The returned reference points into v, so it must not outlive it.
const Primitive& needPrimitive(const Value& v, const char* want) {
    const Primitive* p = v.primitive();
    if (!p) throw Error(std::string("value is not a primitive (wanted ") + want + ")");
    return *p;
}

// buildList writes this prefix and isList tests for it, so both depend on the same spelling.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Each zero must use the same variant alternative as the matching make function. The default
// branch covers the signed integers and TimeSpan, which are all held as int64.
ValuePtr zeroOf(PrimitiveType t) {
    switch (t) {
    case PrimitiveType::Boolean: return makeBool(false);
    case PrimitiveType::Char: return makeChar(U'\0');
    case PrimitiveType::Decimal: return makeDecimal("0");
    case PrimitiveType::Single: return makeSingle(0.0f);
    case PrimitiveType::Double: return makeDouble(0.0);
    case PrimitiveType::DateTime: return makePrim(t, std::uint64_t{0});
    case PrimitiveType::Byte:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64: return makePrim(t, std::uint64_t{0});
    default: return makePrim(t, std::int64_t{0});
    }
}

// Arranges the items as a backing array with spare room plus the three list members.
// qualifiedElement goes between the brackets of the class name, itemsType is the declared type of
// _items, and element is the type of the array itself.
ValuePtr buildList(std::string qualifiedElement, TypeRef itemsType, TypeRef element,
                   std::vector<ValuePtr> items, const ListOptions& options) {
    const auto size = static_cast<std::int64_t>(items.size());
    if (size > std::numeric_limits<std::int32_t>::max()) throw Error("list has too many items");
    // The default capacity is the next power of two, but at least 4 unless the list is empty: 0
    // items give 0, 3 give 4, 5 give 8.
    std::int64_t capacity = size == 0 ? 0 : std::max<std::int64_t>(4, static_cast<std::int64_t>(std::bit_ceil(items.size())));
    if (options.capacity) {
        // Refusing a capacity below the size means the resize further down can only add slots,
        // never drop items.
        if (*options.capacity < size) throw Error("list capacity " + std::to_string(*options.capacity) +
                                                  " is below its " + std::to_string(size) + " items");
        capacity = *options.capacity;
    }
    // Spare slots hold the element type's default: null for references, zero for primitives.
    ValuePtr spare;
    if (element.kind == BinaryType::Primitive) spare = zeroOf(element.primitive);
    // Every spare slot gets the same pointer, so primitive lists share one zero Value among all
    // their free slots.
    items.resize(static_cast<std::size_t>(capacity), spare);

    auto arr = std::make_shared<Value>();
    arr->data = Array{ArrayShape::Single, std::move(element), {static_cast<std::int32_t>(capacity)}, {}, std::move(items)};

    // The library is left empty, which isList requires. Names, types and the values passed to
    // makeObject must stay in the same order.
    auto layout = std::make_shared<ClassLayout>();
    layout->name = std::string(kListPrefix) + qualifiedElement + "]]";
    layout->memberNames = {"_items", "_size", "_version"};
    layout->memberTypes = {std::move(itemsType), TypeRef::ofPrimitive(PrimitiveType::Int32),
                           TypeRef::ofPrimitive(PrimitiveType::Int32)};
    // _size holds the real item count, not the capacity. _version falls back to that count when
    // the options give none.
    return makeObject(std::move(layout),
                      {arr, makeInt32(static_cast<std::int32_t>(size)),
                       makeInt32(options.version.value_or(static_cast<std::int32_t>(size)))});
}

// --- JSON -------------------------------------------------------------------------------------

// Deeper graphs than the reader accepts by default are cut off rather than risk the stack.
constexpr std::size_t kJsonMaxDepth = 512;

// Follows one back reference. The target is held weakly, so keep takes ownership for as long as
// the caller uses the returned pointer; the result is null if the target has already been
// destroyed.
const Value* followBackRef(const Value* v, ValuePtr& keep) {
    if (const BackRef* b = v->backRef()) {
        keep = b->target.lock();
        return keep.get();
    }
    return v;
}

// A null result marks a leaf, which is why only objects and arrays are counted and can receive an
// $id.
const std::vector<ValuePtr>* childrenOf(const Value& v) {
    if (const Object* o = v.object()) return &o->values;
    if (const Array* a = v.array()) return &a->items;
    return nullptr;
}

// The constructor must finish counting before convert runs, since convert decides from the counts
// which containers need an $id. Ids are kept between calls, so converting the same root again with
// one writer could yield only a $ref.
class JsonWriter {
public:
    explicit JsonWriter(const ValuePtr& root) { countReferences(root); }

    nlohmann::json convert(const Value* v, std::size_t depth) {
        if (!v) return nullptr;
        // Declared at function scope so that a back reference's target stays alive until its whole
        // subtree is written.
        ValuePtr keep;
        v = followBackRef(v, keep);
        if (!v) return {{"$ref", nullptr}};  // the target is gone
        if (const Primitive* p = v->primitive()) return primitive(*p);
        if (const std::string* s = v->string()) return *s;
        // Tested after primitives and strings, so only containers are cut off: one at depth 512 is
        // still written, one at 513 is not. It also comes before an id is assigned, so a truncated
        // container can still be written in full where it is met at a smaller depth.
        if (depth > kJsonMaxDepth) return {{"$truncated", true}};

        std::optional<int> id;
        if (auto it = refs_.find(v); it != refs_.end() && it->second.count > 1) {
            if (it->second.id) return {{"$ref", it->second.id}};
            // The id is set before any child is converted, which is what ends cycles. An object
            // whose field refers back to itself is counted twice, gets $id 1, and the field
            // becomes a $ref to 1.
            it->second.id = ++lastId_;
            id = it->second.id;
        }
        nlohmann::json out;
        if (isList(*v)) {
            // A list is written as a plain JSON array of its used items; the class name, spare
            // slots and _version do not appear.
            out = nlohmann::json::array();
            for (const ValuePtr& item : listItems(*v)) out.push_back(convert(item.get(), depth + 1));
        } else if (const Object* o = v->object()) {
            out = {{"$class", o->className()}};
            if (!o->library().empty()) out["$library"] = o->library();
            nlohmann::json fields = nlohmann::json::object();
            // Needs a member name at each value's index, a match that makeObject enforces. If a
            // name occurs twice, the later value replaces the earlier one in the JSON.
            for (std::size_t i = 0; i < o->values.size(); ++i)
                fields[o->layout->memberNames[i]] = convert(o->values[i].get(), depth + 1);
            out["fields"] = std::move(fields);
        } else if (const Array* a = v->array()) {
            out = array(*a, depth);
        }
        if (id) {
            // Objects take the $id as one more key. A JSON array has no place for it, so a shared
            // list or array is wrapped in an object with its elements under items.
            if (out.is_object()) out["$id"] = *id;
            else out = {{"$id", *id}, {"items", std::move(out)}};
        }
        return out;
    }

private:
    struct Seen {
        // Times the container is reached from the root, through direct pointers and back
        // references alike.
        int count = 0;
        // Zero until the container is first written; real ids start at 1.
        int id = 0;
    };
    // Keyed by node address, so the graph must stay alive and unchanged while the writer is in
    // use.
    std::unordered_map<const Value*, Seen> refs_;
    int lastId_ = 0;

    // How often each container is reached, so shared ones can be marked where they first appear.
    void countReferences(const ValuePtr& root) {
        // An explicit stack replaces recursion here, because this pass has no depth limit and must
        // cope with graphs deeper than convert will write.
        std::vector<const Value*> work;
        auto visit = [&](const Value* v) {
            if (!v) return;
            ValuePtr keep;
            v = followBackRef(v, keep);  // the target stays alive through its owners
            if (!v || !childrenOf(*v)) return;
            // Children are queued only on the first visit, so cycles end and each container is
            // scanned once however often it is shared.
            if (++refs_[v].count == 1) work.push_back(v);
        };
        visit(root.get());
        while (!work.empty()) {
            const Value* v = work.back();
            work.pop_back();
            // The pointer is never null here, since visit queues only values that have children.
            for (const ValuePtr& c : *childrenOf(*v)) visit(c.get());
        }
    }

    nlohmann::json array(const Array& a, std::size_t depth) {
        // Rectangular arrays become nested arrays, one level per dimension.
        std::size_t pos = 0;
        // The lambda receives itself as an argument in order to recurse. All levels advance the
        // same pos, so the flat items are consumed with the last dimension varying fastest:
        // lengths [2, 3] over six items give [[0,1,2],[3,4,5]].
        auto dim = [&](auto&& self, std::size_t d) -> nlohmann::json {
            nlohmann::json out = nlohmann::json::array();
            const std::int32_t len = d < a.lengths.size() ? a.lengths[d] : 0;
            for (std::int32_t i = 0; i < len && pos <= a.items.size(); ++i) {
                // Only the innermost dimension takes items. Missing items are left out rather than
                // written as null, so lengths [2, 3] with four items give rows of three and one.
                // Elements are converted at depth + 1 whatever the number of dimensions.
                if (d + 1 < a.lengths.size()) out.push_back(self(self, d + 1));
                else if (pos < a.items.size()) out.push_back(convert(a.items[pos++].get(), depth + 1));
            }
            return out;
        };
        if (a.lengths.empty()) return nlohmann::json::array();
        // With no elements, a zero dimension lets the others be anything (lengths [20000000, 0]
        // cost nothing to read): nesting them would build millions of empty arrays.
        if (a.items.empty() && a.lengths.size() > 1) return {{"$lengths", a.lengths}, {"items", nlohmann::json::array()}};
        return dim(dim, 0);
    }

    // Goes by the stored alternative and ignores the type tag, so DateTime and TimeSpan appear as
    // raw integers and Decimal as a string, which keeps its digits exact.
    static nlohmann::json primitive(const Primitive& p) {
        return std::visit(
            [&](const auto& x) -> nlohmann::json {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, char32_t>) {
                    std::string s;
                    if (!detail::appendUtf8(s, x)) s = "\xEF\xBF\xBD";  // U+FFFD for a code point with no UTF-8 form
                    return s;
                } else {
                    // A float is widened to double, so 0.1f shows as 0.10000000149011612.
                    return x;
                }
            },
            p.data);
    }
};

}  // namespace

Error::Error(const std::string& what, std::size_t offset) : std::runtime_error(withOffset(what, offset)), offset_(offset) {}

// Null means either that the member is absent or that its value is null; has tells the two apart.
// With duplicate names the first one wins.
ValuePtr Object::get(std::string_view member) const {
    for (std::size_t i = 0; i < layout->memberNames.size() && i < values.size(); ++i)
        if (layout->memberNames[i] == member) return values[i];
    return nullptr;
}

bool Object::has(std::string_view member) const {
    for (const std::string& n : layout->memberNames)
        if (n == member) return true;
    return false;
}

bool Value::asBool() const {
    const Primitive& p = needPrimitive(*this, "Boolean");
    if (const bool* b = std::get_if<bool>(&p.data)) return *b;
    throw Error("value is not a Boolean");
}

std::int64_t Value::asInt() const {
    const Primitive& p = needPrimitive(*this, "integer");
    // Times share their storage with the 64-bit integers, so only the tag can tell them apart, and
    // it has to be tested before the alternatives.
    if (p.type == PrimitiveType::TimeSpan || p.type == PrimitiveType::DateTime) throw Error("value is a time, not an integer");
    if (const auto* i = std::get_if<std::int64_t>(&p.data)) return *i;
    if (const auto* u = std::get_if<std::uint64_t>(&p.data)) {
        // Any unsigned value up to 9223372036854775807 passes, whatever its declared width; one
        // more throws instead of wrapping to a negative number.
        if (*u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) throw Error("integer value does not fit int64");
        return static_cast<std::int64_t>(*u);
    }
    throw Error("value is not an integer");
}

// The mirror of asInt: signed values are accepted as long as they are not negative, so an Int32 of
// 7 gives 7 and -1 throws.
std::uint64_t Value::asUInt() const {
    const Primitive& p = needPrimitive(*this, "integer");
    if (p.type == PrimitiveType::TimeSpan || p.type == PrimitiveType::DateTime) throw Error("value is a time, not an integer");
    if (const auto* u = std::get_if<std::uint64_t>(&p.data)) return *u;
    if (const auto* i = std::get_if<std::int64_t>(&p.data)) {
        if (*i < 0) throw Error("integer value is negative");
        return static_cast<std::uint64_t>(*i);
    }
    throw Error("value is not an integer");
}

// Integers are not converted; only Single and Double are accepted.
double Value::asDouble() const {
    const Primitive& p = needPrimitive(*this, "floating point");
    if (const auto* f = std::get_if<float>(&p.data)) return *f;
    if (const auto* d = std::get_if<double>(&p.data)) return *d;
    throw Error("value is not a Single or Double");
}

// Decimals are accepted too, because they are stored as text. The reference points into this value
// and lives no longer than it does.
const std::string& Value::asString() const {
    if (const std::string* s = string()) return *s;
    if (const Primitive* p = primitive(); p && p->type == PrimitiveType::Decimal)
        if (const auto* s = std::get_if<std::string>(&p->data)) return *s;
    throw Error("value is not a string");
}

ValuePtr makeBool(bool v) { return makePrim(PrimitiveType::Boolean, v); }
// In this group the braces widen to the exact 64-bit type and so select the variant alternative,
// while the tag remembers the original width.
ValuePtr makeByte(std::uint8_t v) { return makePrim(PrimitiveType::Byte, std::uint64_t{v}); }
ValuePtr makeSByte(std::int8_t v) { return makePrim(PrimitiveType::SByte, std::int64_t{v}); }
ValuePtr makeInt16(std::int16_t v) { return makePrim(PrimitiveType::Int16, std::int64_t{v}); }
ValuePtr makeUInt16(std::uint16_t v) { return makePrim(PrimitiveType::UInt16, std::uint64_t{v}); }
ValuePtr makeInt32(std::int32_t v) { return makePrim(PrimitiveType::Int32, std::int64_t{v}); }
ValuePtr makeUInt32(std::uint32_t v) { return makePrim(PrimitiveType::UInt32, std::uint64_t{v}); }
ValuePtr makeInt64(std::int64_t v) { return makePrim(PrimitiveType::Int64, v); }
ValuePtr makeUInt64(std::uint64_t v) { return makePrim(PrimitiveType::UInt64, v); }
ValuePtr makeSingle(float v) { return makePrim(PrimitiveType::Single, v); }
ValuePtr makeDouble(double v) { return makePrim(PrimitiveType::Double, v); }
ValuePtr makeChar(char32_t v) { return makePrim(PrimitiveType::Char, v); }
// The text is stored as given, so trailing zeros such as those in 1.50 are kept.
ValuePtr makeDecimal(std::string text) { return makePrim(PrimitiveType::Decimal, std::move(text)); }
ValuePtr makeDateTime(std::uint64_t raw) { return makePrim(PrimitiveType::DateTime, raw); }
ValuePtr makeTimeSpan(std::int64_t ticks) { return makePrim(PrimitiveType::TimeSpan, ticks); }

// A string is held directly in the Value, not inside a Primitive, which is why convert and
// asString test for it separately.
ValuePtr makeString(std::string v) {
    auto out = std::make_shared<Value>();
    out->data = std::move(v);
    return out;
}

// Leaves memberTypes empty, which the layout overload accepts as a class with no declared types.
ValuePtr makeObject(std::string className, std::string library, std::vector<std::pair<std::string, ValuePtr>> members) {
    auto layout = std::make_shared<ClassLayout>();
    layout->name = std::move(className);
    layout->library = std::move(library);
    std::vector<ValuePtr> values;
    for (auto& [name, value] : members) {
        layout->memberNames.push_back(std::move(name));
        values.push_back(std::move(value));
    }
    return makeObject(std::move(layout), std::move(values));
}

// Objects that share a class can share one layout. The checks guarantee that values line up with
// member names by index, and that types are given for all members or for none.
ValuePtr makeObject(std::shared_ptr<const ClassLayout> layout, std::vector<ValuePtr> values) {
    if (!layout) throw Error("object without a class layout");
    if (values.size() != layout->memberNames.size())
        throw Error("class " + layout->name + " has " + std::to_string(layout->memberNames.size()) + " members but " +
                    std::to_string(values.size()) + " values were given");
    if (!layout->memberTypes.empty() && layout->memberTypes.size() != layout->memberNames.size())
        throw Error("class " + layout->name + " declares types for some members only");
    auto out = std::make_shared<Value>();
    out->data = Object{std::move(layout), std::move(values)};
    return out;
}

ValuePtr makeArray(TypeRef element, std::vector<ValuePtr> items) {
    // Lengths are stored as int32, so a larger count would not survive the cast below.
    if (items.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) throw Error("array too long");
    auto out = std::make_shared<Value>();
    const auto n = static_cast<std::int32_t>(items.size());
    out->data = Array{ArrayShape::Single, std::move(element), {n}, {}, std::move(items)};
    return out;
}

ValuePtr makeList(std::string elementClass, std::string library, std::vector<ValuePtr> items, ListOptions options) {
    // Element class Game.Item in library Game gives "Game.Item, Game", which buildList places
    // between the double brackets.
    std::string qualified = elementClass + ", " + library;
    // Built from copies, and before the next statement moves elementClass and library away.
    TypeRef itemsType = TypeRef::ofClass(elementClass + "[]", library);
    return buildList(std::move(qualified), std::move(itemsType), TypeRef::ofClass(std::move(elementClass), std::move(library)),
                     std::move(items), options);
}

ValuePtr makeList(const TypeRef& element, std::vector<ValuePtr> items, ListOptions options) {
    // Strings have their own element kind and a dedicated array type, so they are handled before
    // the primitive lookup.
    if (element.kind == BinaryType::String)
        return buildList("System.String, " + std::string(kCoreLibrary), TypeRef::ofStringArray(), element, std::move(items), options);
    // element.primitive is read only when the kind is Primitive. systemName also returns null for
    // the Null and String tags, so those end in the same error.
    const char* name = element.kind == BinaryType::Primitive ? detail::systemName(element.primitive) : nullptr;
    if (!name) throw Error("a list element type must be a primitive or string (use the class overload for classes)");
    // Arrays of Decimal, DateTime and TimeSpan are declared as system classes, the others as primitive arrays.
    const bool asClass = element.primitive == PrimitiveType::Decimal || element.primitive == PrimitiveType::DateTime ||
                         element.primitive == PrimitiveType::TimeSpan;
    TypeRef itemsType = asClass ? TypeRef::ofSystemClass(std::string(name) + "[]") : TypeRef::ofPrimitiveArray(element.primitive);
    return buildList(std::string(name) + ", " + std::string(kCoreLibrary), std::move(itemsType), element, std::move(items), options);
}

// Checks the shape as well as the name, so a damaged or unusual list is written by toJson as an
// ordinary object instead of throwing.
bool isList(const Value& v) {
    const Object* o = v.object();
    if (!o || !o->library().empty() || !o->className().starts_with(kListPrefix)) return false;
    const ValuePtr items = o->get("_items");
    const ValuePtr size = o->get("_size");
    if (!items || !items->array() || items->array()->lengths.size() != 1 || !size) return false;
    const Primitive* p = size->primitive();
    if (!p || p->type != PrimitiveType::Int32) return false;
    const std::int64_t n = size->asInt();
    // _size may be smaller than the backing array, as with 5 items in 8 slots, but never larger,
    // or listItems would read past the end.
    return n >= 0 && static_cast<std::uint64_t>(n) <= items->array()->items.size();
}

// Copies the pointers of the used slots only; the values themselves stay shared with the list.
std::vector<ValuePtr> listItems(const Value& v) {
    if (!isList(v)) throw Error("value is not a generic list with a consistent _items and _size");
    const Object& o = *v.object();
    // get returns a temporary pointer, but the object still owns the array, so this reference
    // remains valid.
    const auto& all = o.get("_items")->array()->items;
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(o.get("_size")->asInt())};
}

// A null root gives JSON null. The caller's pointer keeps the graph alive through both passes.
nlohmann::json toJson(const ValuePtr& v) {
    JsonWriter w(v);
    return w.convert(v.get(), 0);
}

namespace detail {

// Decodes every sequence rather than just matching bit patterns, because overlong forms,
// surrogates and values above U+10FFFF can only be seen in the decoded number.
bool validUtf8(const unsigned char* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        const unsigned c = s[i];
        std::size_t len;
        std::uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else return false;
        // i is below n here, so the subtraction cannot wrap, and a sequence cut off at the end is
        // refused before its bytes are read.
        if (n - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};  // shortest form only
        // kMin is indexed by sequence length. The bytes C0 80 decode to 0, below the two-byte
        // minimum of 0x80, and are refused; a lead byte of F5 passes the mask above but decodes
        // beyond 0x10FFFF.
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Returns false for surrogates and values above U+10FFFF before touching out, so the caller can
// append a substitute.
bool appendUtf8(std::string& out, char32_t ch) {
    const auto c = static_cast<std::uint32_t>(ch);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC becomes E2 82 AC: the top four bits go into the lead byte, then six bits into
        // each following byte.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return true;
}

// Accepts an optional minus, digits, and optionally a point with more digits, so -12.50 passes
// while an empty string, .5, 5., +1 and 1e5 fail. Length and range are not limited.
bool validDecimal(const std::string& s) {
    std::size_t i = s.starts_with('-') ? 1 : 0;
    const std::size_t intStart = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == intStart) return false;
    if (i == s.size()) return true;
    if (s[i] != '.') return false;
    const std::size_t fracStart = ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    // Requires at least one digit after the point and nothing after the digits.
    return i == s.size() && i > fracStart;
}

const char* systemName(PrimitiveType t) {
    switch (t) {
    case PrimitiveType::Boolean: return "System.Boolean";
    case PrimitiveType::Byte: return "System.Byte";
    case PrimitiveType::Char: return "System.Char";
    case PrimitiveType::Decimal: return "System.Decimal";
    case PrimitiveType::Double: return "System.Double";
    case PrimitiveType::Int16: return "System.Int16";
    case PrimitiveType::Int32: return "System.Int32";
    case PrimitiveType::Int64: return "System.Int64";
    case PrimitiveType::SByte: return "System.SByte";
    case PrimitiveType::Single: return "System.Single";
    case PrimitiveType::TimeSpan: return "System.TimeSpan";
    case PrimitiveType::DateTime: return "System.DateTime";
    case PrimitiveType::UInt16: return "System.UInt16";
    case PrimitiveType::UInt32: return "System.UInt32";
    case PrimitiveType::UInt64: return "System.UInt64";
    // These two have no name here; they reach the null return, which makeList turns into an error.
    case PrimitiveType::Null:
    case PrimitiveType::String: break;
    }
    return nullptr;
}

}  // namespace detail

}  // namespace gg::nrbf
