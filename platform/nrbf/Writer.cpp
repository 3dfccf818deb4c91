/*
 * Turns a graph of Values into a .NET binary-format byte stream. A Writer emits the header and
 * then drains a queue: writing one object or array fills its slots, and nested objects or arrays
 * met there get an id, a reference in place and a later turn in the queue. Strings are written
 * where they are first met. Objects, strings and libraries draw ids from one counter, and the
 * lookup tables make repeated values, strings, libraries and class layouts refer back to their
 * first appearance. Input that cannot be represented raises Error, so no partial stream reaches
 * the caller.
 */
#include <bit>
#include <cstring>
#include <deque>
#include <limits>
#include <unordered_map>

#include "platform/nrbf/Internal.h"
#include "platform/nrbf/Nrbf.h"

namespace gg::nrbf {

namespace {

using namespace detail;

// A primitive array is named by recursing on its element and appending "[]". A primitive for which
// systemName returns null falls back to System.Object.
std::string typeName(const TypeRef& t) {
    switch (t.kind) {
    case BinaryType::Primitive: {
        const char* n = systemName(t.primitive);
        return n ? n : "System.Object";
    }
    case BinaryType::String: return "System.String";
    case BinaryType::Object: return "System.Object";
    case BinaryType::SystemClass:
    case BinaryType::Class: return t.className;
    case BinaryType::PrimitiveArray: return typeName(TypeRef::ofPrimitive(t.primitive)) + "[]";
    case BinaryType::StringArray: return "System.String[]";
    case BinaryType::ObjectArray: return "System.Object[]";
    }
    return "System.Object";
}

// Follows a back reference one step to its target. The target is held weakly, so the locked
// pointer goes into keep, which must outlive the returned raw pointer. When v is no back
// reference, keep stays empty, and callers use that to tell which shared pointer owns the result.
// Null passes through.
const Value* resolve(const Value* v, ValuePtr& keep) {
    if (v)
        if (const BackRef* b = v->backRef()) {
            keep = b->target.lock();
            if (!keep) throw Error("back reference to an object that no longer exists");
            if (keep->backRef()) throw Error("back reference to a back reference");
            return keep.get();
        }
    return v;
}

// The declared type .NET gives a member holding `v`.
TypeRef inferType(const Value* v) {
    ValuePtr keep;
    v = resolve(v, keep);
    // A null says nothing about its type, so the member is declared Object, which can hold a null
    // record.
    if (!v) return TypeRef::ofObject();
    if (const Primitive* p = v->primitive()) return TypeRef::ofPrimitive(p->type);
    if (v->string()) return TypeRef::ofString();
    if (const Object* o = v->object())
        return o->library().empty() ? TypeRef::ofSystemClass(o->className()) : TypeRef::ofClass(o->className(), o->library());
    // Primitives, strings and objects have returned by now, so an array is what remains.
    const Array& a = *v->array();
    const TypeRef& e = a.element;
    if (a.shape == ArrayShape::Single) {
        if (e.kind == BinaryType::Primitive) {
            // Arrays of these three are declared as system classes rather than primitive arrays.
            if (e.primitive == PrimitiveType::Decimal || e.primitive == PrimitiveType::DateTime ||
                e.primitive == PrimitiveType::TimeSpan)
                return TypeRef::ofSystemClass(typeName(e) + "[]");
            return TypeRef::ofPrimitiveArray(e.primitive);
        }
        if (e.kind == BinaryType::String) return TypeRef::ofStringArray();
        if (e.kind == BinaryType::Object) return TypeRef::ofObjectArray();
    }
    // One comma per dimension after the first: rank 1 gives "[]" and rank 3 gives "[,,]". If the
    // element is itself an array, its name already ends in brackets and this pair is added after
    // them.
    std::string suffix = "[";
    for (std::size_t i = 1; i < a.lengths.size(); ++i) suffix += ',';
    suffix += ']';
    // An array of library classes belongs to the same library as its element, so the library must
    // travel with the name.
    if (e.kind == BinaryType::Class) return TypeRef::ofClass(e.className + suffix, e.library);
    return TypeRef::ofSystemClass(typeName(e) + suffix);
}

class Writer {
public:
    std::vector<std::uint8_t> run(const ValuePtr& rootIn) {
        ValuePtr keep;
        const Value* root = resolve(rootIn.get(), keep);
        if (!root) throw Error("cannot write a null root");
        if (root->primitive()) throw Error("the root must be an object, an array or a string");
        // The queue needs an owning pointer to the resolved value. For a back reference that is
        // the locked target, not the reference passed in.
        const ValuePtr rootPtr = keep ? keep : rootIn;

        u8(kHeader);
        i32(1);   // root id
        i32(-1);  // header id
        i32(1);
        i32(0);
        // The counter starts at 1 and nothing has drawn from it yet, so the root gets the id the
        // header has just announced.
        const std::int32_t id = newId();
        ids_[root] = id;
        if (const std::string* s = root->string()) strings_[*s] = id;
        queue_.push_back(rootPtr);
        // writeRecord may append to the queue while it runs. The loop still ends on cyclic graphs,
        // because a value is queued once, when it first gets an id.
        while (!queue_.empty()) {
            const ValuePtr v = std::move(queue_.front());
            queue_.pop_front();
            writeRecord(*v, ids_.at(v.get()));
        }
        u8(kMessageEnd);
        return std::move(out_);
    }

private:
    std::vector<std::uint8_t> out_;
    std::int32_t nextId_ = 1;
    // Keyed by address: two references to one Value share an id, while two equal but separate
    // objects get one each.
    std::unordered_map<const Value*, std::int32_t> ids_;
    // Keyed by text, so equal strings held in different Values share a single record.
    std::unordered_map<std::string, std::int32_t> strings_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    std::unordered_map<std::string, std::int32_t> classes_;  // layout key -> id of its first object
    std::deque<ValuePtr> queue_;

    // Refusing at the maximum keeps the increment from overflowing a signed integer.
    std::int32_t newId() {
        if (nextId_ == std::numeric_limits<std::int32_t>::max()) throw Error("too many objects for one stream");
        return nextId_++;
    }

    void u8(std::uint8_t v) { out_.push_back(v); }
    template <class T>
    void fixed(T v) {
        // Grows the buffer first and copies with memcpy, since the write position need not be
        // aligned for T.
        const auto at = out_.size();
        out_.resize(at + sizeof(T));
        std::memcpy(out_.data() + at, &v, sizeof(T));
    }
    void i32(std::int32_t v) { fixed(v); }
    // The prefix is the length in bytes, not characters, in groups of seven bits with the lowest
    // first; the high bit means another group follows. A length of 300 gives 0xAC (44 plus the
    // flag) and then 0x02. The do-while makes an empty string write a single zero byte.
    void str(const std::string& s) {
        if (s.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) throw Error("string too long");
        if (!validUtf8(s)) throw Error("string is not valid UTF-8: \"" + s.substr(0, 40) + "\"");
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            u8(b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    // The first request for a name writes a whole library record into the stream, so this must not
    // be called for a new name while another record is half written.
    std::int32_t libraryId(const std::string& name) {
        auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        const std::int32_t id = newId();
        libraries_.emplace(name, id);
        u8(kBinaryLibrary);
        i32(id);
        str(name);
        return id;
    }

    // Runs before the record's first byte. Null and String are refused as primitives because
    // rawPrimitive has no raw form for them.
    static void checkType(const TypeRef& t, const std::string& where) {
        if ((t.kind == BinaryType::Primitive || t.kind == BinaryType::PrimitiveArray) &&
            (t.primitive == PrimitiveType::Null || t.primitive == PrimitiveType::String))
            throw Error(where + ": a primitive type cannot be Null or String");
        if (t.kind == BinaryType::Class && t.library.empty())
            throw Error(where + ": class " + t.className + " is declared without a library");
        if (t.kind == BinaryType::SystemClass && t.className.empty()) throw Error(where + ": system class without a name");
    }

    // Libraries are written just before the first record that refers to them.
    void needLibraries(const TypeRef& t) {
        if (t.kind == BinaryType::Class) libraryId(t.library);
    }

    // Writes what a kind byte leaves open: the primitive code, or the class name and library id.
    // Strings, objects and their arrays need nothing more. The at() lookup relies on needLibraries
    // having run for this type.
    void typeInfo(const TypeRef& t) {
        switch (t.kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: u8(static_cast<std::uint8_t>(t.primitive)); break;
        case BinaryType::SystemClass: str(t.className); break;
        case BinaryType::Class:
            str(t.className);
            i32(libraries_.at(t.library));
            break;
        default: break;
        }
    }

    // Primitives do not get this far: run refuses one as root and slot writes them in place. The
    // string branch serves a string root, as slot also writes nested strings itself.
    void writeRecord(const Value& v, std::int32_t id) {
        if (const std::string* s = v.string()) {
            u8(kObjectString);
            i32(id);
            str(*s);
        } else if (const Object* o = v.object()) {
            writeObject(*o, id);
        } else if (const Array* a = v.array()) {
            writeArray(*a, id);
        }
    }

    void writeObject(const Object& o, std::int32_t id) {
        const ClassLayout& layout = *o.layout;
        const std::size_t n = layout.memberNames.size();
        if (o.values.size() != n)
            throw Error("object of class " + layout.name + " has " + std::to_string(o.values.size()) + " values for " +
                        std::to_string(n) + " members");
        if (!layout.memberTypes.empty() && layout.memberTypes.size() != n)
            throw Error("class " + layout.name + " declares types for some members only");
        // Declared member types win. Without them they are inferred from this object's values, so
        // two objects of one class can end up with different types.
        std::vector<TypeRef> types = layout.memberTypes;
        if (types.empty())
            for (const ValuePtr& value : o.values) types.push_back(inferType(value.get()));

        // The key covers everything the class record states: names, libraries and the type of each
        // member. If a member is null in one object and a string in the next, its inferred types
        // are Object and String, the keys differ, and the second object gets a full record of its
        // own.
        std::string key = layout.name + '\0' + layout.library + '\0';
        for (std::size_t i = 0; i < n; ++i) {
            checkType(types[i], "member " + layout.name + "." + layout.memberNames[i]);
            needLibraries(types[i]);
            const TypeRef& t = types[i];
            key += layout.memberNames[i] + '\0' + char(t.kind) + char(t.primitive) + t.className + '\0' + t.library + '\0';
        }
        if (!layout.library.empty()) libraryId(layout.library);

        // A layout seen before is named by the id of the first object that used it, which is why
        // classes_ stores an object id.
        if (auto it = classes_.find(key); it != classes_.end()) {
            u8(kClassWithId);
            i32(id);
            i32(it->second);
        } else {
            classes_.emplace(std::move(key), id);
            u8(layout.library.empty() ? kSystemClassWithMembersAndTypes : kClassWithMembersAndTypes);
            i32(id);
            str(layout.name);
            i32(static_cast<std::int32_t>(n));
            for (const std::string& name : layout.memberNames) str(name);
            // The kinds form one block and the extra type data a second, so the two loops cannot
            // be merged.
            for (const TypeRef& t : types) u8(static_cast<std::uint8_t>(t.kind));
            for (const TypeRef& t : types) typeInfo(t);
            if (!layout.library.empty()) i32(libraries_.at(layout.library));
        }
        for (std::size_t i = 0; i < n; ++i) slot(o.values[i], types[i], layout.name + "." + layout.memberNames[i]);
    }

    void writeArray(const Array& a, std::int32_t id) {
        const std::size_t rank = a.lengths.size();
        const bool rectangular = a.shape == ArrayShape::Rectangular || a.shape == ArrayShape::RectangularOffset;
        const bool offset = a.shape == ArrayShape::SingleOffset || a.shape == ArrayShape::JaggedOffset ||
                            a.shape == ArrayShape::RectangularOffset;
        // The shape goes out as a raw byte, so a value cast from outside the enumeration is
        // stopped here.
        if (static_cast<std::uint8_t>(a.shape) > 5) throw Error("invalid array shape");
        if (rank < 1 || rank > 32 || (!rectangular && rank != 1)) throw Error("invalid array rank " + std::to_string(rank));
        std::uint64_t total = 1;
        for (std::int32_t len : a.lengths) {
            if (len < 0) throw Error("negative array length");
            // Both factors are at most 2^31 - 1 here, so the product fits in 64 bits and the limit
            // check below sees the true value. Lengths 2 and 3 give 6, which must match the item
            // count; a zero length gives an empty array.
            total *= static_cast<std::uint64_t>(len);
            if (total > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) throw Error("array too large");
        }
        if (total != a.items.size())
            throw Error("array lengths give " + std::to_string(total) + " elements but it holds " + std::to_string(a.items.size()));
        if (!a.lowerBounds.empty() && a.lowerBounds.size() != rank) throw Error("array lower bounds do not match its rank");
        if (!offset)
            for (std::int32_t b : a.lowerBounds)
                if (b != 0) throw Error("non-zero lower bound on a zero-based array shape");
        checkType(a.element, "array element");

        const TypeRef& e = a.element;
        // Three compact records cover one-dimensional, zero-based arrays of primitives, strings
        // and objects. Other arrays take the general record with shape, rank and element type.
        if (a.shape == ArrayShape::Single && e.kind == BinaryType::Primitive) {
            u8(kArraySinglePrimitive);
            i32(id);
            i32(a.lengths[0]);
            u8(static_cast<std::uint8_t>(e.primitive));
        } else if (a.shape == ArrayShape::Single && (e.kind == BinaryType::String || e.kind == BinaryType::Object)) {
            u8(e.kind == BinaryType::String ? kArraySingleString : kArraySingleObject);
            i32(id);
            i32(a.lengths[0]);
        } else {
            // May emit a library record, so it has to come before the array's first byte.
            needLibraries(e);
            u8(kBinaryArray);
            i32(id);
            u8(static_cast<std::uint8_t>(a.shape));
            i32(static_cast<std::int32_t>(rank));
            for (std::int32_t len : a.lengths) i32(len);
            // Shapes with an offset carry a lower bound for each dimension; an empty list stands
            // for zeros.
            if (offset)
                for (std::size_t i = 0; i < rank; ++i) i32(a.lowerBounds.empty() ? 0 : a.lowerBounds[i]);
            u8(static_cast<std::uint8_t>(e.kind));
            typeInfo(e);
        }
        // Primitive elements go out as bare values with no record around them, so there is no way
        // to mark a null and slot throws on one.
        if (e.kind == BinaryType::Primitive) {
            for (const ValuePtr& item : a.items) slot(item, e, "array element");
            return;
        }
        for (std::size_t i = 0; i < a.items.size();) {
            if (a.items[i]) {
                slot(a.items[i++], e, "array element");
                continue;
            }
            // Consecutive nulls collapse into one record. For x, null, null, null, y the scan goes
            // from i = 1 to j = 4 and writes a run of 3, then resumes at y. A run of 1 needs no
            // count, 2 to 255 fit in one byte, and longer ones take four.
            std::size_t j = i;
            while (j < a.items.size() && !a.items[j]) ++j;
            const std::size_t run = j - i;
            if (run == 1) {
                u8(kObjectNull);
            } else if (run < 256) {
                u8(kNullMultiple256);
                u8(static_cast<std::uint8_t>(run));
            } else {
                u8(kNullMultiple);
                i32(static_cast<std::int32_t>(run));
            }
            i = j;
        }
    }

    // One member value or array element, declared as `declared`.
    void slot(const ValuePtr& value, const TypeRef& declared, const std::string& where) {
        ValuePtr keep;
        const Value* v = resolve(value.get(), keep);
        // No type byte precedes a value in a primitive slot, so its type must match the
        // declaration exactly; even a narrower integer type is refused.
        if (declared.kind == BinaryType::Primitive) {
            const Primitive* p = v ? v->primitive() : nullptr;
            if (!p || p->type != declared.primitive)
                throw Error(where + " is declared " + typeName(declared) + " but holds " +
                            (v ? (p ? typeName(TypeRef::ofPrimitive(p->type)) : "an object") : "null"));
            rawPrimitive(*p, where);
            return;
        }
        if (!v) {
            u8(kObjectNull);
            return;
        }
        // In a slot not declared primitive, such as Object, the value carries its own type byte.
        if (const Primitive* p = v->primitive()) {
            u8(kMemberPrimitiveTyped);
            u8(static_cast<std::uint8_t>(p->type));
            rawPrimitive(*p, where);
            return;
        }
        if (auto it = ids_.find(v); it != ids_.end()) {
            reference(it->second);
            return;
        }
        if (const std::string* s = v->string()) {
            // Equal strings are written once and referenced after.
            if (auto it = strings_.find(*s); it != strings_.end()) {
                // Remembers this address too, so the next use of the same Value is found without
                // comparing text.
                ids_.emplace(v, it->second);
                reference(it->second);
                return;
            }
            const std::int32_t id = newId();
            ids_.emplace(v, id);
            strings_.emplace(*s, id);
            u8(kObjectString);
            i32(id);
            str(*s);
            return;
        }
        // Nested objects and arrays follow later, first referenced first written.
        const std::int32_t id = newId();
        ids_.emplace(v, id);
        // Queues the pointer whose address was just put in ids_. Queueing the back reference
        // instead would make the lookup in run fail.
        queue_.push_back(keep ? keep : value);
        reference(id);
    }

    void reference(std::int32_t id) {
        u8(kMemberReference);
        i32(id);
    }

    // Data may be held signed or unsigned whatever the declared type, and in_range compares true
    // values across signs. 200 fits a Byte but not an SByte, and -1 is refused for every unsigned
    // type instead of wrapping.
    template <class T>
    T integer(const Primitive& p, const std::string& where) {
        if (const auto* i = std::get_if<std::int64_t>(&p.data)) {
            if (std::in_range<T>(*i)) return static_cast<T>(*i);
        } else if (const auto* u = std::get_if<std::uint64_t>(&p.data)) {
            if (std::in_range<T>(*u)) return static_cast<T>(*u);
        } else {
            throw Error(where + ": " + typeName(TypeRef::ofPrimitive(p.type)) + " does not hold an integer");
        }
        throw Error(where + ": value out of range for " + typeName(TypeRef::ofPrimitive(p.type)));
    }

    // For kinds with one accepted storage type; nothing is converted, so a double holding a float
    // is an error.
    template <class T>
    const T& holds(const Primitive& p, const std::string& where) {
        if (const T* x = std::get_if<T>(&p.data)) return *x;
        throw Error(where + ": " + typeName(TypeRef::ofPrimitive(p.type)) + " holds a value of the wrong kind");
    }

    void rawPrimitive(const Primitive& p, const std::string& where) {
        switch (p.type) {
        case PrimitiveType::Boolean: u8(holds<bool>(p, where) ? 1 : 0); break;
        case PrimitiveType::Byte: fixed(integer<std::uint8_t>(p, where)); break;
        case PrimitiveType::SByte: fixed(integer<std::int8_t>(p, where)); break;
        case PrimitiveType::Int16: fixed(integer<std::int16_t>(p, where)); break;
        case PrimitiveType::UInt16: fixed(integer<std::uint16_t>(p, where)); break;
        case PrimitiveType::Int32: fixed(integer<std::int32_t>(p, where)); break;
        case PrimitiveType::UInt32: fixed(integer<std::uint32_t>(p, where)); break;
        case PrimitiveType::Int64: fixed(integer<std::int64_t>(p, where)); break;
        case PrimitiveType::UInt64: fixed(integer<std::uint64_t>(p, where)); break;
        case PrimitiveType::TimeSpan: fixed(holds<std::int64_t>(p, where)); break;
        case PrimitiveType::DateTime: fixed(holds<std::uint64_t>(p, where)); break;
        // Copies the bit pattern, so NaN payloads and negative zero survive.
        case PrimitiveType::Single: fixed(std::bit_cast<std::uint32_t>(holds<float>(p, where))); break;
        case PrimitiveType::Double: fixed(std::bit_cast<std::uint64_t>(holds<double>(p, where))); break;
        // A decimal travels as length-prefixed text, not as a binary number.
        case PrimitiveType::Decimal: {
            const std::string& s = holds<std::string>(p, where);
            if (!validDecimal(s)) throw Error(where + ": \"" + s.substr(0, 40) + "\" is not a decimal number");
            str(s);
            break;
        }
        // Written as bare UTF-8 without a length, since the first byte already tells how many
        // follow.
        case PrimitiveType::Char: {
            std::string s;
            if (!appendUtf8(s, holds<char32_t>(p, where))) throw Error(where + ": Char has no UTF-8 form");
            out_.insert(out_.end(), s.begin(), s.end());
            break;
        }
        // checkType covers declared types, but a primitive in an Object slot has not passed
        // through it, so a bad one is caught here.
        case PrimitiveType::Null:
        case PrimitiveType::String: throw Error(where + ": invalid primitive type");
        }
    }
};

}  // namespace

// A fresh Writer for each call, because its ids and tables belong to one stream and run moves the
// buffer out.
std::vector<std::uint8_t> write(const ValuePtr& root) {
    Writer w;
    return w.run(root);
}

}  // namespace gg::nrbf
