/*
 * Parses a binary serialisation stream into a graph of Values. A first pass walks the records in
 * order: each object record becomes a registered Value, and containers whose slots come from
 * records are pushed on an explicit stack and filled one step at a time, so input nesting costs no
 * call-stack depth. References to ids not yet defined are queued and patched once the message-end
 * record is reached. A second pass from the root then turns cycle-closing edges into back
 * references and checks the longest chain. Both passes share the id map, which owns every
 * container until the reader goes away, and a memory budget is charged as the first pass builds.
 */
#include <bit>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "platform/nrbf/Internal.h"
#include "platform/nrbf/Nrbf.h"

namespace gg::nrbf {

namespace {

using namespace detail;

// The nullptr for an unlisted byte is what lets failRecord() tell a known record in the wrong
// place from an unknown record type.
const char* recordName(std::uint8_t r) {
    switch (r) {
    case kHeader: return "header";
    case kClassWithId: return "class-with-id";
    case kSystemClassWithMembers: return "system-class-with-members";
    case kClassWithMembers: return "class-with-members";
    case kSystemClassWithMembersAndTypes: return "system-class-with-members-and-types";
    case kClassWithMembersAndTypes: return "class-with-members-and-types";
    case kObjectString: return "string";
    case kBinaryArray: return "binary-array";
    case kMemberPrimitiveTyped: return "member-primitive-typed";
    case kMemberReference: return "member-reference";
    case kObjectNull: return "object-null";
    case kMessageEnd: return "message-end";
    case kBinaryLibrary: return "library";
    case kNullMultiple256: return "null-multiple-256";
    case kNullMultiple: return "null-multiple";
    case kArraySinglePrimitive: return "array-single-primitive";
    case kArraySingleObject: return "array-single-object";
    case kArraySingleString: return "array-single-string";
    case kMethodCall: return "method-call";
    case kMethodReturn: return "method-return";
    default: return nullptr;
    }
}

// True for the records that define a value under an object id, which are the ones
// readObjectRecord() accepts: 1 to 7 and 15 to 17.
bool isObjectRecord(std::uint8_t r) {
    return (r >= kClassWithId && r <= kBinaryArray) || (r >= kArraySinglePrimitive && r <= kArraySingleString);
}

// Smallest encoding of one value of the type, to refuse lengths the remaining input cannot hold.
std::size_t minSize(PrimitiveType t) {
    switch (t) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    // Boolean, Byte and SByte take one byte, a Char at least one UTF-8 byte, and a Decimal at
    // least its length byte.
    default: return 1;
    }
}

// One instance parses one stream: run() is meant to be called once, since the position, the maps
// and the budget are not reset.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const ReadOptions& options)
        : in_(bytes), opt_(options),
          budget_(std::size_t{1} << 20) {
        const std::size_t per = options.memoryPerInputByte;
        const std::size_t cap = std::numeric_limits<std::size_t>::max() / 2;
        // The product is capped at half the size_t range, so neither the multiplication nor adding
        // the 1 MiB base can wrap. With the default of 256, a 1000-byte input gets 1048576 +
        // 256000 = 1304576 bytes. A factor of 0 leaves just the base.
        budget_ += per != 0 && bytes.size() > cap / per ? cap : bytes.size() * per;
    }

    ~Reader() {
        // A half-built graph can hold arbitrarily long chains and cycles; cut every edge so that
        // freeing it neither recurses deeply nor leaks.
        if (!done_) cutAllEdges();
    }

    // The order matters: all records are read first, then pending references are patched, then
    // cycles are cut. A patched forward reference can itself close a cycle, so makeAcyclic() has
    // to see the finished edges.
    ValuePtr run() {
        readHeader();
        for (;;) {
            // While a container is open, the next bytes belong to the innermost one. Top-level
            // records are looked at again when the stack is empty.
            if (!frames_.empty()) {
                fillSlot();
                continue;
            }
            const std::size_t at = pos_;
            if (pos_ == in_.size()) fail("the stream ends without a message-end record", at);
            const std::uint8_t rt = u8();
            if (rt == kMessageEnd) break;
            if (rt == kBinaryLibrary) {
                readLibrary();
            } else if (isObjectRecord(rt)) {
                open(readObjectRecord(rt, at), at);
            } else if (rt == kMethodCall || rt == kMethodReturn) {
                fail("method call and return records are not supported", at);
            } else {
                failRecord(rt, "at the top level", at);
            }
        }
        if (pos_ != in_.size() && !opt_.allowTrailingBytes)
            fail(std::to_string(in_.size() - pos_) + " bytes follow the message-end record", pos_);
        // Slot vectors keep their size from creation until this point, so the stored vector
        // pointer and index still name the right slot.
        for (const Pending& p : pending_) {
            auto it = objects_.find(p.id);
            if (it == objects_.end())
                fail("reference to object id " + std::to_string(p.id) + ", which the stream never defines", p.offset);
            (*p.slots)[p.index] = it->second;
        }
        // The root id follows the one-byte header record type, hence offset 1 in the error.
        auto root = objects_.find(rootId_);
        if (root == objects_.end()) fail("the root object id " + std::to_string(rootId_) + " is never defined", 1);
        makeAcyclic(root->second);
        // Set after makeAcyclic() has succeeded. If anything before this throws, the destructor
        // still sees false and takes the graph apart.
        done_ = true;
        return root->second;
    }

private:
    // A container being filled. `slots` points into the value held by `owner`, and `next` is the
    // first slot not yet dealt with; the frame is finished when it equals the slot count.
    struct Frame {
        ValuePtr owner;
        std::vector<ValuePtr>* slots;
        std::size_t next;
        const std::vector<TypeRef>* types;  // declared member types; null for arrays and untyped classes
        bool isArray;
    };
    // A reference met before its object was defined. `offset` is where the reference was read, so
    // that an id still missing at the end is reported there.
    struct Pending {
        ValuePtr owner;  // keeps `slots` alive
        std::vector<ValuePtr>* slots;
        std::size_t index;
        std::int32_t id;
        std::size_t offset;
    };

    std::span<const std::uint8_t> in_;
    ReadOptions opt_;
    // Never passes the end of the input: each advance follows a length check, which is what keeps
    // the `size - pos_` subtractions from wrapping.
    std::size_t pos_ = 0;
    // Upper limit for `used_`, which grows through charge() and is not lowered when something is
    // freed.
    std::size_t budget_;
    std::size_t used_ = 0;
    bool done_ = false;
    std::int32_t rootId_ = 0;
    // Holds every value that has an object id, including those the root does not reach, so
    // clearing one container's slots cannot free another container.
    std::unordered_map<std::int32_t, ValuePtr> objects_;
    std::unordered_map<const Value*, std::size_t> offsets_;  // where each object's id was read
    // Keyed by object id: a class record files its layout under its own id, and so does each later
    // object that reuses the layout.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> layouts_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::vector<Frame> frames_;
    std::vector<Pending> pending_;

    [[noreturn]] void fail(const std::string& what, std::size_t at) const { throw Error(what, at); }

    [[noreturn]] void failRecord(std::uint8_t rt, const char* where, std::size_t at) const {
        if (const char* name = recordName(rt)) fail(std::string("unexpected ") + name + " record " + where, at);
        fail("unknown record type " + std::to_string(rt), at);
    }

    void charge(std::size_t bytes, std::size_t at) { charge(bytes, 1, at); }
    // Dividing what is left avoids overflow in count * unit. With 100 bytes left and a unit of 16,
    // 100 / 16 = 6, so 6 units pass and 7 are refused. `unit` must not be zero. Callers charge
    // before they allocate, so a huge count fails without the memory being taken.
    void charge(std::size_t count, std::size_t unit, std::size_t at) {
        if (count > (budget_ - used_) / unit)
            fail("the stream would need more memory than its size justifies (limit " + std::to_string(budget_) + " bytes)", at);
        used_ += count * unit;
    }

    // --- Raw fields ---------------------------------------------------------------------------

    void need(std::size_t n, const char* what) const {
        if (in_.size() - pos_ < n)
            fail(std::string("truncated ") + what + ": needs " + std::to_string(n) + " bytes, " +
                     std::to_string(in_.size() - pos_) + " remain",
                 pos_);
    }
    // Reads sizeof(T) bytes by copying, since pos_ need not be aligned for T, and moves past them.
    // On a short input it throws and leaves pos_ where it was.
    template <class T>
    T fixed(const char* what) {
        need(sizeof(T), what);
        T v;
        std::memcpy(&v, in_.data() + pos_, sizeof(T));  // the format and our targets are little-endian
        pos_ += sizeof(T);
        return v;
    }
    std::uint8_t u8(const char* what = "record type") { return fixed<std::uint8_t>(what); }
    std::int32_t i32(const char* what) { return fixed<std::int32_t>(what); }

    // Reads a signed 32-bit count and refuses negative ones, so that callers can widen it to
    // size_t without it turning into an enormous length.
    std::int32_t count(const char* what) {
        const std::size_t at = pos_;
        const std::int32_t n = i32(what);
        if (n < 0) fail(std::string("negative ") + what + " " + std::to_string(n), at);
        return n;
    }

    // The length prefix has seven bits per byte, lowest group first, with the high bit set while
    // more follow. The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300. The length counts UTF-8
    // bytes, not characters, and may be zero.
    std::string str(const char* what) {
        const std::size_t at = pos_;
        std::uint32_t len = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t b = u8(what);
            // The fifth byte supplies bits 28 to 30, so a value above 7 would push the length past
            // 2^31 - 1 or ask for a sixth byte.
            if (i == 4 && b > 0x07) fail(std::string("length of ") + what + " is out of range", at);
            len |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) fail(std::string("length of ") + what + " is out of range", at);
        }
        if (in_.size() - pos_ < len)
            fail(std::string("truncated ") + what + ": its length is " + std::to_string(len) + " bytes, " +
                     std::to_string(in_.size() - pos_) + " remain",
                 at);
        const auto* p = in_.data() + pos_;
        // The text is checked in place and charged before the copy is made, so bad or oversized
        // text costs no allocation.
        if (!validUtf8(p, len)) fail(std::string(what) + " is not valid UTF-8", at);
        charge(len, at);
        pos_ += len;
        return std::string(reinterpret_cast<const char*>(p), len);
    }

    // Accepts 1 to 16 except 4, so Null and String do not come out of here and primitive() is not
    // asked to read them.
    PrimitiveType primitiveType(const char* what) {
        const std::size_t at = pos_;
        const std::uint8_t t = u8(what);
        if (t < 1 || t > 16 || t == 4) fail(std::string("invalid primitive type ") + std::to_string(t) + " in " + what, at);
        return static_cast<PrimitiveType>(t);
    }

    // Reads one bare value with no record byte in front; the type comes from the caller, out of a
    // declaration or a typed record. Each value gets a heap Value of its own, which is why even
    // one-byte elements are charged at a full Value.
    ValuePtr primitive(PrimitiveType t) {
        const std::size_t at = pos_;
        charge(sizeof(Value) + 32, at);
        auto v = std::make_shared<Value>();
        Primitive p{t, {}};
        switch (t) {
        case PrimitiveType::Boolean: {
            const std::uint8_t b = u8("Boolean");
            if (b > 1) fail("Boolean value " + std::to_string(b) + " is neither 0 nor 1", at);
            p.data = b == 1;
            break;
        }
        case PrimitiveType::Byte: p.data = std::uint64_t{u8("Byte")}; break;
        case PrimitiveType::SByte: p.data = std::int64_t{fixed<std::int8_t>("SByte")}; break;
        case PrimitiveType::Int16: p.data = std::int64_t{fixed<std::int16_t>("Int16")}; break;
        case PrimitiveType::UInt16: p.data = std::uint64_t{fixed<std::uint16_t>("UInt16")}; break;
        case PrimitiveType::Int32: p.data = std::int64_t{fixed<std::int32_t>("Int32")}; break;
        case PrimitiveType::UInt32: p.data = std::uint64_t{fixed<std::uint32_t>("UInt32")}; break;
        case PrimitiveType::Int64: p.data = fixed<std::int64_t>("Int64"); break;
        case PrimitiveType::UInt64: p.data = fixed<std::uint64_t>("UInt64"); break;
        case PrimitiveType::TimeSpan: p.data = fixed<std::int64_t>("TimeSpan"); break;
        case PrimitiveType::DateTime: p.data = fixed<std::uint64_t>("DateTime"); break;
        case PrimitiveType::Single: p.data = std::bit_cast<float>(fixed<std::uint32_t>("Single")); break;
        case PrimitiveType::Double: p.data = std::bit_cast<double>(fixed<std::uint64_t>("Double")); break;
        case PrimitiveType::Decimal: {
            std::string s = str("Decimal");
            if (!validDecimal(s)) fail("Decimal text \"" + s.substr(0, 40) + "\" is not a number", at);
            p.data = std::move(s);
            break;
        }
        case PrimitiveType::Char: {
            const std::uint8_t lead = u8("Char");
            // The lead byte gives the sequence length. A continuation byte or an impossible lead
            // gives 0 and is refused before more input is looked at.
            const std::size_t len = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
            if (len == 0) fail("Char is not valid UTF-8", at);
            need(len - 1, "Char");
            if (!validUtf8(in_.data() + at, len)) fail("Char is not valid UTF-8", at);
            // The shifted mask strips the length bits from the lead, then each further byte adds
            // six bits. For C3 A9, len is 2 and the mask 0x1F, so cp starts at 3 and becomes (3 <<
            // 6) | 0x29 = 233, U+00E9. One-byte values skip the mask because 0x3F would drop their
            // bit 6.
            std::uint32_t cp = len == 1 ? lead : lead & (0x7F >> len);
            for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (in_[pos_++] & 0x3F);
            p.data = static_cast<char32_t>(cp);
            break;
        }
        case PrimitiveType::Null:
        case PrimitiveType::String: fail("invalid primitive type for a value", at);
        }
        v->data = std::move(p);
        return v;
    }

    // --- Records ------------------------------------------------------------------------------

    void readHeader() {
        if (in_.empty()) fail("empty stream", 0);
        if (u8() != kHeader) fail("the stream does not start with a serialization header record", 0);
        rootId_ = i32("root id");
        // Read to move past it; the value is not used.
        i32("header id");
        const std::size_t at = pos_;
        const std::int32_t major = i32("major version");
        const std::int32_t minor = i32("minor version");
        if (major != 1 || minor != 0)
            fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor), at);
        // define() refuses id 0, so a root of 0 could not be resolved. Failing here reports it
        // before the body is parsed.
        if (rootId_ == 0) fail("the header names no root object", 1);
    }

    void readLibrary() {
        const std::size_t at = pos_;
        const std::int32_t id = i32("library id");
        std::string name = str("library name");
        // Library ids have a map of their own, so a library and an object may carry the same
        // number. A repeated library id is an error and does not replace the first name.
        if (!libraries_.emplace(id, std::move(name)).second) fail("duplicate library id " + std::to_string(id), at);
    }

    // The library record must already have been read; unlike object references, library ids are
    // not resolved later. The returned reference points into the map, and callers copy the name.
    const std::string& library(std::int32_t id, std::size_t at) const {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) fail("library id " + std::to_string(id) + " is used before its library record", at);
        return it->second;
    }

    // Reads what follows a type byte that binaryType() has already checked: a primitive type, a
    // class name, or a class name and library id. String, Object and the string and object array
    // kinds have nothing more to read.
    TypeRef typeInfo(std::uint8_t bt) {
        TypeRef t;
        t.kind = static_cast<BinaryType>(bt);
        switch (t.kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: t.primitive = primitiveType("type information"); break;
        case BinaryType::SystemClass: t.className = str("class name"); break;
        case BinaryType::Class: {
            t.className = str("class name");
            const std::size_t at = pos_;
            t.library = library(i32("library id"), at);
            // Each TypeRef gets its own copy of the library name. Charging every copy keeps many
            // members that name one long library within the budget, although each costs the stream
            // just a four-byte id.
            charge(t.library.size(), at);
            break;
        }
        default: break;
        }
        return t;
    }

    std::uint8_t binaryType() {
        const std::size_t at = pos_;
        const std::uint8_t bt = u8("binary type");
        if (bt > 7) fail("invalid binary type " + std::to_string(bt), at);
        return bt;
    }

    // Registers a value before its slots are filled, so a reference from inside an object to
    // itself or to an enclosing object resolves at once. Negative ids are accepted; 0 and repeats
    // are not.
    void define(std::int32_t id, const ValuePtr& v, std::size_t at) {
        if (id == 0) fail("object id 0 is reserved", at);
        charge(128, at);
        if (!objects_.emplace(id, v).second) fail("duplicate object id " + std::to_string(id), at);
        offsets_.emplace(v.get(), at);
    }

    // Charges for the slots as well as the Value, but allocates just the Value. The caller must
    // size the slot vector after this call, not before it.
    ValuePtr newValue(std::size_t slots, std::size_t at) {
        charge(slots, sizeof(ValuePtr), at);
        charge(sizeof(Value) + 32, at);
        return std::make_shared<Value>();
    }

    // `rt` must satisfy isObjectRecord(), because the default branch takes whatever is left for a
    // single-dimension array. Strings and primitive arrays come back complete; objects and other
    // arrays come back with null slots, which open() arranges to fill.
    ValuePtr readObjectRecord(std::uint8_t rt, std::size_t at) {
        switch (rt) {
        case kClassWithId: {
            const std::size_t idAt = pos_;
            const std::int32_t id = i32("object id");
            const std::size_t metaAt = pos_;
            const std::int32_t meta = i32("metadata id");
            auto it = layouts_.find(meta);
            if (it == layouts_.end()) fail("class-with-id refers to unknown class metadata id " + std::to_string(meta), metaAt);
            ValuePtr v = newValue(it->second->memberNames.size(), at);
            v->data = Object{it->second, std::vector<ValuePtr>(it->second->memberNames.size())};
            define(id, v, idAt);
            // Files the shared layout under this object's id too, so later records may name either
            // object as their metadata. define() has just rejected repeated ids, so this insert
            // cannot collide.
            layouts_.emplace(id, it->second);
            return v;
        }
        case kSystemClassWithMembers:
        case kClassWithMembers:
        case kSystemClassWithMembersAndTypes:
        case kClassWithMembersAndTypes: return readClass(rt, at);
        case kObjectString: {
            const std::size_t idAt = pos_;
            const std::int32_t id = i32("object id");
            ValuePtr v = newValue(0, at);
            v->data = str("string value");
            define(id, v, idAt);
            return v;
        }
        case kBinaryArray: return readBinaryArray(at);
        default: return readSingleArray(rt, at);
        }
    }

    // Reads the class description and returns an object with null members; the member values
    // follow in the stream and are read by fillSlot(). Typed records add the type section, and
    // user classes end with a library id.
    ValuePtr readClass(std::uint8_t rt, std::size_t at) {
        const bool typed = rt == kSystemClassWithMembersAndTypes || rt == kClassWithMembersAndTypes;
        const bool user = rt == kClassWithMembers || rt == kClassWithMembersAndTypes;
        const std::size_t idAt = pos_;
        const std::int32_t id = i32("object id");
        auto layout = std::make_shared<ClassLayout>();
        layout->name = str("class name");
        const std::size_t countAt = pos_;
        const std::int32_t n = count("member count");
        // Every member needs at least a name byte, and with types a type byte.
        if (static_cast<std::size_t>(n) > in_.size() - pos_)
            fail("member count " + std::to_string(n) + " exceeds what the stream can hold", countAt);
        charge(static_cast<std::size_t>(n), sizeof(std::string) + (typed ? sizeof(TypeRef) : 0), countAt);
        layout->memberNames.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) layout->memberNames.push_back(str("member name"));
        if (typed) {
            std::vector<std::uint8_t> kinds;
            // All type bytes come first, then the extra information in the same order, hence two
            // loops. An Int32 member followed by a String member is stored as 00 01 08: two kinds,
            // then the primitive type of the first.
            need(static_cast<std::size_t>(n), "member types");
            for (std::int32_t i = 0; i < n; ++i) kinds.push_back(binaryType());
            layout->memberTypes.reserve(kinds.size());
            for (std::uint8_t k : kinds) layout->memberTypes.push_back(typeInfo(k));
        }
        if (user) {
            const std::size_t libAt = pos_;
            layout->library = library(i32("library id"), libAt);
            charge(layout->library.size(), libAt);
        }
        ValuePtr v = newValue(static_cast<std::size_t>(n), at);
        v->data = Object{layout, std::vector<ValuePtr>(static_cast<std::size_t>(n))};
        define(id, v, idAt);
        layouts_.emplace(id, std::move(layout));
        return v;
    }

    ValuePtr readBinaryArray(std::size_t at) {
        const std::size_t idAt = pos_;
        const std::int32_t id = i32("object id");
        const std::size_t shapeAt = pos_;
        const std::uint8_t shapeByte = u8("array shape");
        if (shapeByte > 5) fail("invalid binary array type " + std::to_string(shapeByte), shapeAt);
        const auto shape = static_cast<ArrayShape>(shapeByte);
        const std::size_t rankAt = pos_;
        const std::int32_t rank = i32("array rank");
        const bool rectangular = shape == ArrayShape::Rectangular || shape == ArrayShape::RectangularOffset;
        // Shapes other than the two rectangular ones must have rank 1, so for them a single length
        // is read.
        if (rank < 1 || rank > 32 || (!rectangular && rank != 1))
            fail("invalid rank " + std::to_string(rank) + " for this array type", rankAt);
        Array a;
        a.shape = shape;
        std::uint64_t total = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            const std::size_t lenAt = pos_;
            const std::int32_t len = count("array length");
            // The total is checked after each dimension, so it stays below 2^31 and the next
            // 64-bit product cannot wrap. Lengths 65536 and 32768 give 2147483648, one more than
            // the limit, and are refused. A zero length makes the total 0 from there on, but does
            // not excuse an excess reached earlier.
            total *= static_cast<std::uint64_t>(len);
            if (total > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                fail("array has more elements than an array can hold", lenAt);
            a.lengths.push_back(len);
        }
        if (shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset || shape == ArrayShape::RectangularOffset)
            for (std::int32_t i = 0; i < rank; ++i) a.lowerBounds.push_back(i32("array lower bound"));
        a.element = typeInfo(binaryType());
        return finishArray(id, std::move(a), static_cast<std::size_t>(total), at, idAt);
    }

    ValuePtr readSingleArray(std::uint8_t rt, std::size_t at) {
        const std::size_t idAt = pos_;
        const std::int32_t id = i32("object id");
        Array a;
        a.lengths.push_back(count("array length"));
        if (rt == kArraySinglePrimitive) a.element = TypeRef::ofPrimitive(primitiveType("array element type"));
        else if (rt == kArraySingleString) a.element = TypeRef::ofString();
        else a.element = TypeRef::ofObject();
        // Read the length before the move: argument order is the compiler's choice.
        const auto n = static_cast<std::size_t>(a.lengths[0]);
        return finishArray(id, std::move(a), n, at, idAt);
    }

    // Common end of both array forms. Primitive elements lie in the stream as bare values and are
    // read here at once; the others arrive as records and are left null for fillSlot().
    ValuePtr finishArray(std::int32_t id, Array a, std::size_t total, std::size_t at, std::size_t idAt) {
        const bool raw = a.element.kind == BinaryType::Primitive;
        if (raw) {
            const std::size_t each = minSize(a.element.primitive);
            // Refuses a false length before anything is allocated: 1000 Int32 values with 3000
            // bytes left fail, as 3000 / 4 = 750. Arrays of other elements get no such check,
            // since a short null run can stand for many elements; the memory budget bounds them.
            if (total > (in_.size() - pos_) / each)
                fail("array of " + std::to_string(total) + " primitives needs at least " + std::to_string(total * each) +
                         " bytes, " + std::to_string(in_.size() - pos_) + " remain",
                     at);
        }
        ValuePtr v = newValue(total, at);
        a.items.resize(total);
        v->data = std::move(a);
        define(id, v, idAt);
        if (raw) {
            // `a` has been moved from by now, so the elements are filled through the stored array.
            Array& arr = *v->array();
            for (ValuePtr& item : arr.items) item = primitive(arr.element.primitive);
        }
        return v;
    }

    // Starts filling the member or element slots of a container that takes its values from records.
    void open(const ValuePtr& v, std::size_t at) {
        if (Object* o = v->object()) {
            // An object without members has nothing to read, so it gets no frame.
            if (o->values.empty()) return;
            // Without declared types the pointer is null and fillSlot() expects a record for every
            // member.
            const auto* types = o->layout->memberTypes.empty() ? nullptr : &o->layout->memberTypes;
            frames_.push_back({v, &o->values, 0, types, false});
        } else if (Array* a = v->array()) {
            if (a->items.empty() || a->element.kind == BinaryType::Primitive) return;
            frames_.push_back({v, &a->items, 0, nullptr, true});
        } else {
            return;
        }
        if (frames_.size() > opt_.maxDepth)
            fail("objects nested deeper than " + std::to_string(opt_.maxDepth) + " levels", at);
    }

    // Does one step for the innermost container: closes it when full, reads a library record, or
    // fills one slot or a run of them. Slots start out null, so null records just advance `next`.
    void fillSlot() {
        Frame& f = frames_.back();
        if (f.next == f.slots->size()) {
            frames_.pop_back();
            return;
        }
        const std::size_t index = f.next;
        // A member declared primitive is stored as a bare value. Looking for a record byte here
        // would take the first byte of the value for one and lose the place in the stream.
        if (f.types && (*f.types)[index].kind == BinaryType::Primitive) {
            (*f.slots)[index] = primitive((*f.types)[index].primitive);
            ++f.next;
            return;
        }
        const std::size_t at = pos_;
        const std::uint8_t rt = u8();
        switch (rt) {
        // A library record may come just before the value that needs it. `next` stays put, so the
        // following call tries the same slot again.
        case kBinaryLibrary: readLibrary(); return;
        case kObjectNull: ++f.next; return;
        case kNullMultiple256:
        case kNullMultiple: {
            if (!f.isArray) fail("null run among class members", at);
            const std::size_t n = rt == kNullMultiple256 ? u8("null count") : static_cast<std::size_t>(count("null count"));
            // With 10 slots and 4 done, a run of 6 finishes the array and 7 is refused. An empty
            // run is refused as well.
            if (n == 0 || n > f.slots->size() - index)
                fail("null run of " + std::to_string(n) + " does not fit the " + std::to_string(f.slots->size() - index) +
                         " remaining array elements",
                     at);
            f.next += n;
            return;
        }
        case kMemberReference: {
            const std::int32_t id = i32("reference id");
            // An id already defined is linked at once, even if its object is still being filled.
            // Otherwise the slot stays null until run() patches it.
            if (auto it = objects_.find(id); it != objects_.end()) {
                (*f.slots)[index] = it->second;
            } else {
                charge(sizeof(Pending), at);
                pending_.push_back({f.owner, f.slots, index, id, at});
            }
            ++f.next;
            return;
        }
        case kMemberPrimitiveTyped: {
            const PrimitiveType t = primitiveType("member-primitive-typed");
            (*f.slots)[index] = primitive(t);
            ++f.next;
            return;
        }
        default: break;
        }
        if (!isObjectRecord(rt)) failRecord(rt, f.isArray ? "as an array element" : "as a member value", at);
        ValuePtr v = readObjectRecord(rt, at);
        (*f.slots)[index] = v;
        // Must come before open(), which may push a frame and move the stack. Once the child is
        // finished, this container then resumes at the following slot.
        ++f.next;
        open(v, at);  // invalidates f
    }

    // --- After the last record ----------------------------------------------------------------

    static std::vector<ValuePtr>* edges(Value& v) {
        // Strings, primitives and back references have no edges, so the walk does not follow a
        // back reference to its target.
        if (Object* o = v.object()) return &o->values;
        if (Array* a = v.array()) return &a->items;
        return nullptr;
    }

    // Depth-first from the root: an edge to an object still on the path closes a cycle and becomes
    // a back reference; the longest chain of nested containers is held to maxDepth. Containers the
    // root does not reach are cut loose so their own cycles cannot keep them alive.
    void makeAcyclic(const ValuePtr& root) {
        enum : std::uint8_t { kNew, kOnPath, kDone };
        // `height` is the number of containers on the longest chain starting here, itself
        // included. It is final once the mark is kDone.
        struct State {
            std::uint8_t mark = kNew;
            std::size_t height = 0;
        };
        std::unordered_map<const Value*, State> state;
        struct Step {
            Value* v;
            std::size_t next;
            std::size_t height;
        };
        std::vector<Step> path;
        auto tooDeep = [&](const Value* v) {
            auto it = offsets_.find(v);
            fail("objects nested deeper than " + std::to_string(opt_.maxDepth) + " levels",
                 it == offsets_.end() ? Error::npos : it->second);
        };
        state[root.get()].mark = kOnPath;
        path.push_back({root.get(), 0, 1});
        while (!path.empty()) {
            Step& top = path.back();
            std::vector<ValuePtr>* out = edges(*top.v);
            if (out && top.next < out->size()) {
                // The index moves on before any push, as push_back can invalidate `top`. `child`
                // refers to the container's own slot, so assigning to it rewrites the edge.
                ValuePtr& child = (*out)[top.next++];
                if (!child || !edges(*child)) continue;
                State& s = state[child.get()];
                if (s.mark == kOnPath) {
                    // The target is an ancestor on the current path, so the root still holds it
                    // through strong edges once this one is weak.
                    auto back = std::make_shared<Value>();
                    back->data = BackRef{child};
                    child = std::move(back);
                } else if (s.mark == kDone) {
                    // A shared container is walked once; later edges to it reuse its height.
                    top.height = std::max(top.height, s.height + 1);
                } else {
                    s.mark = kOnPath;
                    path.push_back({child.get(), 0, 1});
                    if (path.size() > opt_.maxDepth) tooDeep(path.back().v);
                }
                continue;
            }
            const Step done = top;
            // The path length alone misses chains through containers finished earlier. Say the
            // root holds B and A, B holds C, and A holds B. The path is at most 3 long, but the
            // heights are C 1, B 2, A 3 and root 4, so a maxDepth of 3 is exceeded.
            if (done.height > opt_.maxDepth) tooDeep(done.v);
            state[done.v] = {kDone, done.height};
            path.pop_back();
            if (!path.empty()) path.back().height = std::max(path.back().height, done.height + 1);
        }
        for (auto& [id, v] : objects_)
            if (state.find(v.get()) == state.end())
                if (std::vector<ValuePtr>* e = edges(*v)) e->clear();
    }

    // Clearing slot by slot is not recursive: `objects_` still holds every container, so each one
    // is already empty when it is finally freed.
    void cutAllEdges() {
        for (auto& [id, v] : objects_)
            if (std::vector<ValuePtr>* e = edges(*v)) e->clear();
    }
};

}  // namespace

// The returned graph owns its strings and layouts, so it depends neither on `bytes` nor on the
// reader, which is destroyed on return.
ValuePtr read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    Reader r(bytes, options);
    return r.run();
}

}  // namespace gg::nrbf
