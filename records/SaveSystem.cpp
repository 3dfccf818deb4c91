/*
 * Turns the player's progress into save bytes and back, and keeps the file on disk whole through
 * interrupted writes. Tables built from the field macros drive both directions: writing walks them
 * to build nrbf values, reading looks the same names up again and rejects values of the wrong
 * shape. A save goes to a temporary file, the old save becomes the backup, and a rename puts the
 * new one in place. Reading first finishes or clears what an interrupted save left, then falls
 * back to the backup. The dump, export and import commands at the end use the same decoding and
 * replacement steps.
 */
#include "records/SaveSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/core/Scene.h"
#include "platform/util/Files.h"
#include "records/SaveMending.h"

namespace fs = std::filesystem;
namespace nrbf = gg::nrbf;

namespace {

// ---- values ------------------------------------------------------------------------------------

[[noreturn]] void badShape(const std::string& where, const std::string& what) {
    throw SaveFormatError("save file: " + where + " " + what);
}

// Maps a C++ field type to the type written in the file's class layout. The choice is made at
// compile time, so a record field of another type, such as a double, stops the build at the
// static_assert instead of being written under a wrong type.
template <class M>
nrbf::TypeRef declaredType() {
    using nrbf::PrimitiveType;
    using nrbf::TypeRef;
    if constexpr (std::is_same_v<M, std::int32_t>) return TypeRef::ofPrimitive(PrimitiveType::Int32);
    else if constexpr (std::is_same_v<M, std::int64_t>) return TypeRef::ofPrimitive(PrimitiveType::Int64);
    else if constexpr (std::is_same_v<M, float>) return TypeRef::ofPrimitive(PrimitiveType::Single);
    else if constexpr (std::is_same_v<M, bool>) return TypeRef::ofPrimitive(PrimitiveType::Boolean);
    else {
        static_assert(std::is_same_v<M, std::string>);
        return TypeRef::ofString();
    }
}

// The overload is picked by the field's own type, so that type decides how the value is stored. A
// string literal passed here would choose the bool overload, because a pointer converts to bool
// before it converts to std::string; pass a std::string.
nrbf::ValuePtr toNrbf(std::int32_t v) { return nrbf::makeInt32(v); }
nrbf::ValuePtr toNrbf(std::int64_t v) { return nrbf::makeInt64(v); }
nrbf::ValuePtr toNrbf(float v) { return nrbf::makeSingle(v); }
nrbf::ValuePtr toNrbf(bool v) { return nrbf::makeBool(v); }
nrbf::ValuePtr toNrbf(const std::string& v) { return nrbf::makeString(v); }

// Integers of any width and both float widths are accepted where they fit, so files written
// with other member types still read.
template <class M>
M readMember(const nrbf::Value& v, const std::string& where) {
    try {
        if constexpr (std::is_same_v<M, std::int32_t>) {
            // The value is taken as 64 bits and checked before it is narrowed. A stored 3000000000
            // for a 32-bit field is above 2147483647 and is reported as out of range, where a
            // plain cast would have changed the number silently.
            const std::int64_t i = v.asInt();
            if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
                badShape(where, "is out of range for a 32-bit integer");
            return static_cast<std::int32_t>(i);
        } else if constexpr (std::is_same_v<M, std::int64_t>) {
            return v.asInt();
        } else if constexpr (std::is_same_v<M, float>) {
            return static_cast<float>(v.asDouble());
        } else if constexpr (std::is_same_v<M, bool>) {
            return v.asBool();
        } else {
            return v.asString();
        }
    } catch (const nrbf::Error& e) {
        // The codec's error does not say which field was being read; it is thrown again here with
        // the path, such as PlayerData.SlimeStates[3].Level. badShape does not return, so this
        // path needs no return value.
        badShape(where, std::string("holds the wrong kind of value (") + e.what() + ")");
    }
}

// ---- field tables ------------------------------------------------------------------------------

template <class T>
struct Field {
    // The member name in the file, which is also the C++ field name because the macro below turns
    // the identifier into text. Renaming a field in the record therefore changes what is written
    // and what is looked up.
    const char* name;
    nrbf::TypeRef (*type)();
    nrbf::ValuePtr (*get)(const T&);
    void (*set)(T&, const nrbf::Value&, const std::string& where);
};

// Only the specialisations made by GG_SAVED have a body, so using a record without a field table
// fails to compile.
template <class T> struct Saved;

// Makes one table row from a field name. T is not a macro argument: it is the alias that GG_SAVED
// declares around the expansion. The lambdas capture nothing, which is what lets them convert to
// the plain function pointers in Field.
#define GG_FIELD(F)                                                                                  \
    Field<T>{#F, &declaredType<decltype(T::F)>, [](const T& r) { return toNrbf(r.F); },              \
             [](T& r, const nrbf::Value& v, const std::string& where) { r.F = readMember<decltype(T::F)>(v, where); }},

// Ties a record to its class name in the file and to its rows. For SkillLevels this gives kClass
// "SkillLevels" and a single row "Level" of type Int32. The rows are built on the first call and
// shared afterwards.
#define GG_SAVED(Type, Fields)                                     \
    template <> struct Saved<Type> {                               \
        using T = Type;                                            \
        static constexpr const char* kClass = #Type;               \
        static const std::vector<Field<T>>& fields() {             \
            static const std::vector<Field<T>> f{Fields(GG_FIELD)}; \
            return f;                                              \
        }                                                          \
    };

// A new saved record needs a line here as well as its field list; SkillLevels and GateLevels share
// one list because both hold just a Level.
GG_SAVED(MaterialModified, GG_MATERIAL_SAVED_FIELDS)
GG_SAVED(EquipmentModified, GG_EQUIPMENT_SAVED_FIELDS)
GG_SAVED(CoreModified, GG_CORE_SAVED_FIELDS)
GG_SAVED(PositionOfSlimes, GG_POSITION_SAVED_FIELDS)
GG_SAVED(SlimeStateModified, GG_SLIME_SAVED_FIELDS)
GG_SAVED(SlimeOtherState, GG_OTHER_STATE_SAVED_FIELDS)
GG_SAVED(SkillLevels, GG_LEVEL_SAVED_FIELDS)
GG_SAVED(GateLevels, GG_LEVEL_SAVED_FIELDS)

#undef GG_SAVED
#undef GG_FIELD

template <class T>
const std::shared_ptr<const nrbf::ClassLayout>& layoutOf() {
    // Built once per record type, so the objects of one class point to the same layout. Names and
    // types are added in table order, the order in which toValue collects the values; the two are
    // matched by position.
    static const std::shared_ptr<const nrbf::ClassLayout> layout = [] {
        auto l = std::make_shared<nrbf::ClassLayout>();
        l->name = Saved<T>::kClass;
        l->library = SaveSystem::kLibrary;
        for (const Field<T>& f : Saved<T>::fields()) {
            l->memberNames.emplace_back(f.name);
            l->memberTypes.push_back(f.type());
        }
        return l;
    }();
    return layout;
}

// ---- writing -----------------------------------------------------------------------------------

template <class T>
nrbf::ValuePtr toValue(const T& record) {
    std::vector<nrbf::ValuePtr> values;
    values.reserve(Saved<T>::fields().size());
    // One value per row, in the order of layoutOf. Skipping a row here would shift the later
    // values under the wrong names.
    for (const Field<T>& f : Saved<T>::fields()) values.push_back(f.get(record));
    return nrbf::makeObject(layoutOf<T>(), std::move(values));
}

// The .NET name of a generic list, with the element class and its library inside double brackets:
// for SkillLevels it is List`1[[SkillLevels, library]] after the namespace. The layout of the root
// declares its list members by this name.
std::string listClass(const char* element) {
    return std::string("System.Collections.Generic.List`1[[") + element + ", " + SaveSystem::kLibrary + "]]";
}

template <class T>
nrbf::ValuePtr toList(const std::vector<T>& list) {
    std::vector<nrbf::ValuePtr> items;
    items.reserve(list.size());
    for (const T& r : list) items.push_back(toValue(r));
    return nrbf::makeList(Saved<T>::kClass, SaveSystem::kLibrary, std::move(items));
}

// The root's layout is written by hand because its list members are declared as system classes,
// which declaredType does not cover. The order of the add and list calls must stay equal to the
// order of the values in ToValue.
const std::shared_ptr<const nrbf::ClassLayout>& playerDataLayout() {
    static const std::shared_ptr<const nrbf::ClassLayout> layout = [] {
        using nrbf::PrimitiveType;
        using nrbf::TypeRef;
        auto l = std::make_shared<nrbf::ClassLayout>();
        l->name = "PlayerData";
        l->library = SaveSystem::kLibrary;
        auto add = [&](const char* name, TypeRef t) {
            l->memberNames.emplace_back(name);
            l->memberTypes.push_back(std::move(t));
        };
        auto list = [&](const char* name, const char* element) { add(name, TypeRef::ofSystemClass(listClass(element))); };
        add("StageLevel", TypeRef::ofPrimitive(PrimitiveType::Int32));
        add("Money", TypeRef::ofPrimitive(PrimitiveType::Int64));
        add("Dia", TypeRef::ofPrimitive(PrimitiveType::Int32));
        add("NumberOfSlime", TypeRef::ofPrimitive(PrimitiveType::Int32));
        list("Material", "MaterialModified");
        list("Equipment", "EquipmentModified");
        list("Core", "CoreModified");
        list("PositionsOfSlime", "PositionOfSlimes");
        list("SlimeWeapon", "EquipmentModified");
        list("SlimeAura", "EquipmentModified");
        list("SlimeAcc", "EquipmentModified");
        list("SlimeCore", "CoreModified");
        list("SlimeStates", "SlimeStateModified");
        // The capital L is part of the stored name. FromValue looks up the same spelling, and with
        // a corrected one here the list would read back as empty.
        list("SLimeOtherStates", "SlimeOtherState");
        list("LevelOfSkills", "SkillLevels");
        list("LevelOfGates", "GateLevels");
        return l;
    }();
    return layout;
}

// ---- reading -----------------------------------------------------------------------------------

const nrbf::Object& needObject(const nrbf::Value& v, const char* cls, const std::string& where) {
    const nrbf::Object* o = v.object();
    if (!o) badShape(where, std::string("is not a ") + cls + " object");
    // The class name is compared before any field is read, so a core standing in an equipment list
    // is reported as such rather than read as equipment with mostly default fields.
    if (o->className() != cls) badShape(where, "is a " + o->className() + ", not a " + cls);
    return *o;
}

// Null entries and missing fields read as the record's defaults.
template <class T>
T fromValue(const nrbf::Value* v, const std::string& where) {
    T out{};
    if (!v) return out;
    const nrbf::Object& o = needObject(*v, Saved<T>::kClass, where);
    // The lookup goes from the table to the object, by name: the order of members in the file does
    // not matter, and members the table does not know are passed over.
    for (const Field<T>& f : Saved<T>::fields()) {
        if (const nrbf::ValuePtr m = o.get(f.name)) f.set(out, *m, where + "." + f.name);
    }
    return out;
}

template <class T>
std::vector<T> fromList(const nrbf::Object& root, const char* member) {
    std::vector<T> out;
    const nrbf::ValuePtr v = root.get(member);
    // A member that is absent gives an empty list, so a save without it still loads.
    // PlayerData::EnsureSizes is there to grow such lists afterwards.
    if (!v) return out;
    std::vector<nrbf::ValuePtr> items;
    // Both a generic list and a one-dimensional array are taken as the same sequence; an array
    // with more dimensions has no single order of entries and is refused.
    if (nrbf::isList(*v)) items = nrbf::listItems(*v);
    else if (const nrbf::Array* a = v->array(); a && a->lengths.size() == 1) items = a->items;
    else badShape(std::string("PlayerData.") + member, "is not a list");
    out.reserve(items.size());
    // Null entries are kept as default records instead of being dropped. The per-slime lists
    // belong together by index, so dropping entry 2 of one list would give slime 3's data to slime
    // 2.
    for (std::size_t i = 0; i < items.size(); ++i)
        out.push_back(fromValue<T>(items[i].get(), std::string("PlayerData.") + member + "[" + std::to_string(i) + "]"));
    return out;
}

// ---- files -------------------------------------------------------------------------------------

// A save of 30 slimes with full inventories is tens of kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxSaveBytes = 64u << 20;

bool readFile(const fs::path& path, std::vector<std::uint8_t>& out, std::string& error) {
    std::string bytes;
    // The limit is 64 << 20, or 67108864 bytes. A failed read leaves `out` untouched and the
    // reason in `error`.
    if (!gg::ReadRegularFile(path, kMaxSaveBytes, bytes, error)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes. With 10000 to write and 4096 taken, the next turn
        // starts at offset 4096 with 5904 left.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal that arrives before anything was written is not a failure; the same piece
            // is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// So that the rename itself survives a power cut.
void syncDirectory(const fs::path& dir) {
    // A bare file name has an empty parent path, which stands for the current directory. Failure
    // here is not reported, since the rename has already taken place.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Local time down to the second, 15 characters and a terminator. Two calls within one second give
// the same text, so callers that build file names from it must handle a name that is already
// taken.
std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Why a file operation failed, in words a player can act on.
std::string plainWords(int err) {
    const char* plain = nullptr;
    switch (err) {
        case ENOSPC:
        case EDQUOT: plain = "the disk is full"; break;
        case EFBIG: plain = "the file would be larger than this system allows"; break;
        case EACCES: plain = "there is no permission to write there"; break;
        case EPERM: plain = "the file or its folder is protected against changes"; break;
        case EROFS: plain = "the disk is read-only"; break;
        case ENOENT: plain = "the folder does not exist"; break;
        case ENOTDIR: plain = "a file stands where a folder should be"; break;
        case EISDIR: plain = "a folder stands where the file should be"; break;
        case EIO: plain = "the disk reported an error"; break;
        default: break;
    }
    // Codes without their own wording fall back to the system's text. Save relies on this to
    // notice that both texts are equal and to print them once.
    return plain ? plain : std::strerror(err);
}

// Looks at the path itself and not at what a link points to, so a symbolic link is not a regular
// file here. A path that is missing or cannot be examined gives false too.
bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(p, ec));
}

// Writes `bytes` to the temporary file open on `fd`, flushes it to disk and renames it over
// `target`, so that `target` is either the old file or the whole new one; `beforeRename` runs
// last. 0, or the errno of the step that failed (the temporary file is then removed).
template <class F>
int replaceFrom(int fd, const fs::path& tmp, const fs::path& target, const std::vector<std::uint8_t>& bytes, F&& beforeRename) {
    // The descriptor belongs to this function from here on and is closed on success and on
    // failure. The flush must come before the rename; otherwise a power cut could leave the new
    // name on a file whose content had not reached the disk.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept before close, which may set errno itself and hide why the write or flush failed.
    const int savedErrno = errno;
    // Some file systems report a failed write only when the file is closed, so a failing close
    // also counts as a failed write and the target is left alone.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int e = written ? errno : savedErrno;
        ::unlink(tmp.c_str());
        return e;
    }
    // The new content is whole and on disk by now, so a write that fails earlier does not cost the
    // existing backup.
    beforeRename();
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        return e;
    }
    syncDirectory(target.parent_path());
    gg::FilesChanged();
    return 0;
}

// The save file as it stands becomes the backup (a second name for the same bytes, so the file
// itself is never missing). Best effort: a system without hard links keeps no backup.
void keepBackup(const fs::path& target) {
    // On a first save there is nothing to keep, and an existing backup stays. Otherwise the old
    // backup is unlinked first, because link refuses a name that exists. After the caller's rename
    // the backup name still leads to the old bytes.
    if (!isRegularFile(target)) return;
    const fs::path bak = SaveSystem::BackupPath(target);
    ::unlink(bak.c_str());
    (void)::link(target.c_str(), bak.c_str());
}

// Reading and decoding in one step: a value is returned only if the bytes form a complete
// PlayerData, which is what makes this usable as a test for a whole save. `why` may be null; it
// receives the read or the decode error.
std::optional<PlayerData> readSave(const fs::path& p, std::string* why = nullptr) {
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (readFile(p, bytes, problem)) {
        try {
            return SaveSystem::Decode(bytes);
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    if (why) *why = problem;
    return std::nullopt;
}

// A time that cannot be read counts as the oldest possible, so such a file does not win a
// comparison against one with a known time.
fs::file_time_type modified(const fs::path& p) {
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(p, ec);
    return ec ? fs::file_time_type::min() : t;
}

// Moves `from` to `to` only if nothing is at `to`.
bool moveNoReplace(const fs::path& from, const fs::path& to) {
    // link fails if the destination exists, as a single step, so no other file can slip in between
    // a check and the move. Removing the old name then completes the move.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    // Hard links are not everywhere (and not for directories): check, then rename.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) return false;
    fs::rename(from, to, ec);
    return !ec;
}

// ---- JSON dump ---------------------------------------------------------------------------------

using ojson = nlohmann::ordered_json;

// Turns a value graph into JSON in two passes. The constructor counts how often each object or
// array is reached; convert then writes a shared one in full once, with an "$id", and as a "$ref"
// afterwards. The counts are keyed by raw pointers, so the root must outlive the writer. The
// ordered JSON type keeps members in the order they are added.
class DumpWriter {
public:
    explicit DumpWriter(const nrbf::ValuePtr& root) { count(root); }

    ojson convert(const nrbf::Value* v) {
        if (!v) return nullptr;
        // Holds the target of a back reference alive for the rest of the call, since the reference
        // itself does not own it. A target that is gone is written as a null "$ref".
        nrbf::ValuePtr keep;
        if (const nrbf::BackRef* b = v->backRef()) {
            keep = b->target.lock();
            v = keep.get();
            if (!v) return ojson{{"$ref", nullptr}};
        }
        if (const nrbf::Primitive* p = v->primitive()) return primitive(*p);
        if (const std::string* s = v->string()) return *s;

        std::optional<int> id;
        if (auto it = seen_.find(v); it != seen_.end() && it->second.count > 1) {
            if (it->second.id) return ojson{{"$ref", it->second.id}};
            // The number is given before the children are converted, so an object that contains
            // itself meets its own id and ends as a "$ref" instead of recursing on. Ids start at 1
            // because 0 means not written yet.
            it->second.id = ++lastId_;
            id = it->second.id;
        }
        ojson out;
        if (nrbf::isList(*v)) {
            out = ojson::array();
            for (const nrbf::ValuePtr& item : nrbf::listItems(*v)) out.push_back(convert(item.get()));
        } else if (const nrbf::Object* o = v->object()) {
            out = ojson::object();
            if (id) out["$id"] = *id;
            out["$class"] = o->className();
            if (!o->library().empty()) out["$library"] = o->library();
            ojson fields = ojson::object();
            // Stops at the shorter of the two lists, so neither a value without a name nor a name
            // without a value is read past the end.
            for (std::size_t i = 0; i < o->values.size() && i < o->layout->memberNames.size(); ++i)
                fields[o->layout->memberNames[i]] = convert(o->values[i].get());
            out["fields"] = std::move(fields);
            return out;
        } else if (const nrbf::Array* a = v->array()) {
            out = ojson::array();
            for (const nrbf::ValuePtr& item : a->items) out.push_back(convert(item.get()));
        }
        // A JSON array has no place for an id, so a shared list is wrapped: {"$id": 1, "items":
        // [...]} at first, {"$ref": 1} later. An unshared list stays a plain array.
        if (id) out = ojson{{"$id", *id}, {"items", std::move(out)}};
        return out;
    }

private:
    struct Seen {
        int count = 0;
        int id = 0;
    };
    std::unordered_map<const nrbf::Value*, Seen> seen_;
    int lastId_ = 0;

    static const nrbf::Value* follow(const nrbf::Value* v, nrbf::ValuePtr& keep) {
        if (v)
            if (const nrbf::BackRef* b = v->backRef()) {
                keep = b->target.lock();
                return keep.get();
            }
        return v;
    }

    // How often each container is reached, so that shared ones are written once.
    void count(const nrbf::ValuePtr& root) {
        std::vector<const nrbf::Value*> work;
        auto visit = [&](const nrbf::Value* v) {
            nrbf::ValuePtr keep;
            v = follow(v, keep);
            // Only containers are counted. Strings and primitives are written out wherever they
            // occur, even when several places share one.
            if (!v || !(v->object() || v->array())) return;
            // A container is queued only on its first visit, so a cycle ends the walk while later
            // visits still raise the count. The explicit work list keeps deep nesting off the call
            // stack in this pass.
            if (++seen_[v].count == 1) work.push_back(v);
        };
        visit(root.get());
        while (!work.empty()) {
            const nrbf::Value* v = work.back();
            work.pop_back();
            const auto& children = v->object() ? v->object()->values : v->array()->items;
            for (const nrbf::ValuePtr& c : children) visit(c.get());
        }
    }

    static ojson real(double d, bool single) {
        // JSON has no numbers for these, and the library would write null, so they are given as
        // text and stay visible in the dump.
        if (std::isnan(d)) return "NaN";
        if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
        if (!single) return d;
        // A float's shortest text, so 0.1f reads 0.1 rather than 0.10000000149011612.
        char buf[32];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
        // An older C++ library (the browser build's) has no float to_chars: the fewest digits that read back.
        for (int digits = 1; digits <= 9; ++digits) {
            // Nine significant digits are enough to tell any two floats apart. 0.1f already reads
            // back at one digit; 16777216 needs eight, since seven give 16777220.
            std::snprintf(buf, sizeof buf, "%.*g", digits, d);
            if (std::strtof(buf, nullptr) == static_cast<float>(d)) break;
        }
        return std::strtod(buf, nullptr);
#else
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(d));
        // The shortest text is parsed again as a double, so the JSON library prints that short
        // number and not the float's exact binary value.
        return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
#endif
    }

    static ojson primitive(const nrbf::Primitive& p) {
        return std::visit(
            [&](const auto& x) -> ojson {
                using V = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<V, float>) return real(x, true);
                else if constexpr (std::is_same_v<V, double>) return real(x, false);
                else if constexpr (std::is_same_v<V, char32_t>) {
                    return nrbf::toJson(nrbf::makeChar(x)).template get<std::string>();  // the codec's own UTF-8 form
                } else return x;
            },
            p.data);
    }
};

}  // namespace

// ---- SaveSystem --------------------------------------------------------------------------------

nrbf::ValuePtr SaveSystem::ToValue(const PlayerData& d) {
    // The values are matched to playerDataLayout by position alone: four scalars, then twelve
    // lists. A new member must be added at the same place in both, and read in FromValue.
    return nrbf::makeObject(playerDataLayout(),
                            {nrbf::makeInt32(d.StageLevel), nrbf::makeInt64(d.Money), nrbf::makeInt32(d.Dia),
                             nrbf::makeInt32(d.NumberOfSlime), toList(d.Material), toList(d.Equipment), toList(d.Core),
                             toList(d.PositionsOfSlime), toList(d.SlimeWeapon), toList(d.SlimeAura), toList(d.SlimeAcc),
                             toList(d.SlimeCore), toList(d.SlimeStates), toList(d.SLimeOtherStates),
                             toList(d.LevelOfSkills), toList(d.LevelOfGates)});
}

// Checks the shape, not the ranges: a negative amount of money or a NumberOfSlime larger than the
// lists passes through as stored. Bringing values within bounds is the task of MendSave, which
// ImportSave calls after decoding.
PlayerData SaveSystem::FromValue(const nrbf::ValuePtr& root) {
    if (!root) badShape("root", "is null");
    const nrbf::Object& o = needObject(*root, "PlayerData", "root");
    PlayerData d;
    auto scalar = [&](const char* name, auto& field) {
        if (const nrbf::ValuePtr m = o.get(name))
            field = readMember<std::remove_cvref_t<decltype(field)>>(*m, std::string("PlayerData.") + name);
    };
    scalar("StageLevel", d.StageLevel);
    scalar("Money", d.Money);
    scalar("Dia", d.Dia);
    scalar("NumberOfSlime", d.NumberOfSlime);
    d.Material = fromList<MaterialModified>(o, "Material");
    d.Equipment = fromList<EquipmentModified>(o, "Equipment");
    d.Core = fromList<CoreModified>(o, "Core");
    d.PositionsOfSlime = fromList<PositionOfSlimes>(o, "PositionsOfSlime");
    d.SlimeWeapon = fromList<EquipmentModified>(o, "SlimeWeapon");
    d.SlimeAura = fromList<EquipmentModified>(o, "SlimeAura");
    d.SlimeAcc = fromList<EquipmentModified>(o, "SlimeAcc");
    d.SlimeCore = fromList<CoreModified>(o, "SlimeCore");
    d.SlimeStates = fromList<SlimeStateModified>(o, "SlimeStates");
    d.SLimeOtherStates = fromList<SlimeOtherState>(o, "SLimeOtherStates");
    d.LevelOfSkills = fromList<SkillLevels>(o, "LevelOfSkills");
    d.LevelOfGates = fromList<GateLevels>(o, "LevelOfGates");
    return d;
}

std::vector<std::uint8_t> SaveSystem::Encode(const PlayerData& data) { return nrbf::write(ToValue(data)); }

PlayerData SaveSystem::Decode(std::span<const std::uint8_t> bytes) { return FromValue(nrbf::read(bytes)); }

// Follows the links by hand so that the temporary file and the backup are placed beside the real
// file. A link to a file that does not exist yet is followed too, which lets a first save go where
// the link points.
fs::path SaveSystem::Resolve(const fs::path& filePath) {
    fs::path p = filePath;
    for (int hops = 0; hops < 40; ++hops) {  // the kernel's own limit on a chain of links
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) return p;
        // A relative link counts from the directory of the link: saves/a.dat pointing to
        // ../real/b.dat becomes saves/../real/b.dat.
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p;
}

fs::path SaveSystem::TempPath(const fs::path& target) {
    fs::path p = target;
    p += ".tmp";
    return p;
}

fs::path SaveSystem::BackupPath(const fs::path& target) {
    fs::path p = target;
    p += ".bak";
    return p;
}

// Returns true once the new file stands under its name. On failure the target still holds its
// former content; `error` gets the full message and `plain` just the words for the player, and
// either may be null.
bool SaveSystem::Save(const PlayerData& data, const fs::path& filePath, std::string* error, std::string* plain) {
    auto failWith = [&](const std::string& words, const std::string& detail) {
        // The system's text is added in brackets only if it differs from the plain words, so an
        // error code without its own wording is not printed twice.
        if (error) *error = "cannot save to " + filePath.string() + ": " + words + (detail.empty() || detail == words ? "" : " (" + detail + ")");
        if (plain) *plain = words;
        return false;
    };
    // The system's own words follow the plain ones in the full message.
    auto fail = [&](int err) { return failWith(plainWords(err), std::strerror(err)); };
    std::vector<std::uint8_t> bytes;
    try {
        // Encoding comes before any file is touched, so data that cannot be encoded leaves the
        // disk as it was.
        bytes = Encode(data);
    } catch (const std::exception& e) {
        return failWith("the game's data could not be encoded", e.what());
    }
    // Through a link the file it names is replaced, in its own directory, and the link stays.
    const fs::path target = Resolve(filePath);
    const fs::path dir = target.parent_path();
    std::error_code ec;
    if (!dir.empty()) {
        fs::create_directories(dir, ec);
        if (ec) return fail(ec.value());
    }
    // One temporary name per directory: an interrupted save leaves at most one file behind,
    // which the next start-up completes or removes.
    const int fd = ::open(TempPath(target).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return fail(errno);
    // The backup is made inside replaceFrom, between the flush of the new file and the rename. An
    // interruption there leaves the old save, its backup and a complete temporary file, which
    // Recover can turn into the save.
    if (const int e = replaceFrom(fd, TempPath(target), target, bytes, [&] { keepBackup(target); })) return fail(e);
    return true;
}

// Finishes or discards an interrupted save and returns true only if a leftover became the save
// file. It changes files on disk: a cut-off temporary file fails to decode and is removed, while a
// whole one written five minutes after the save replaces it, and the old save becomes the backup.
bool SaveSystem::Recover(const fs::path& filePath) {
    const fs::path target = Resolve(filePath);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    const std::string tmpName = TempPath(target).filename().string();
    const std::string oldStyle = target.filename().string() + ".tmp-";  // earlier builds: one per process
    std::vector<fs::path> leftovers;
    std::error_code ec;
    // A directory that cannot be opened sets `ec`, and the loop does not run. The names are
    // gathered first and acted on afterwards, so files are not renamed or removed while the
    // directory is being walked.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if ((name == tmpName || name.starts_with(oldStyle)) && isRegularFile(it->path())) leftovers.push_back(it->path());
    }
    // The newest leftover that is a whole save, if it is newer than the file, completes the save.
    const fs::path* best = nullptr;
    // The time is compared first, so a file is decoded only if it could beat the best so far.
    // `best` points into `leftovers`, which must not change after this.
    for (const fs::path& p : leftovers)
        if ((!best || modified(p) > modified(*best)) && readSave(p)) best = &p;
    bool completed = false;
    // Equal times count in favour of the leftover: on a file system with coarse time stamps, two
    // quick saves can carry the same time, and the leftover is the later one.
    if (best && (!isRegularFile(target) || modified(*best) >= modified(target))) {
        keepBackup(target);
        if (::rename(best->c_str(), target.c_str()) == 0) {
            syncDirectory(dir);
            completed = true;
        }
    }
    for (const fs::path& p : leftovers)
        if (!completed || &p != best) ::unlink(p.c_str());
    return completed;
}

// Moves a file that could not be read out of the way without overwriting anything, and returns its
// new path, or an empty path if it is still where it was or was already gone. The first name is
// <name>.unreadable-<date>-<time>; if that is taken, -2, -3 and so on are added.
fs::path SaveSystem::SetAside(const fs::path& filePath) {
    const fs::path file = Resolve(filePath);
    const std::string stem = file.filename().string() + ".unreadable-" + timestamp();
    for (int n = 1; n < 1000; ++n) {
        fs::path to = file.parent_path() / (n == 1 ? stem : stem + "-" + std::to_string(n));
        if (moveNoReplace(file, to)) return to;
        std::error_code ec;
        // A failed move is tried under the next number only if the file is still there and the
        // name tried is really taken. Any other cause would fail in the same way for all the
        // remaining names.
        if (!fs::exists(fs::symlink_status(file, ec))) return {};  // gone, or cannot be moved at all
        if (!fs::exists(fs::symlink_status(to, ec))) return {};    // the move failed for another reason
    }
    return {};
}

// Recovery comes first, so what is read is the newest whole save. A target that does not decode is
// moved aside and the backup is tried; the status then stays Unreadable even if the backup
// supplied data, so callers must look at `data` and `fromBackup` as well. With neither file
// present, `data` stays empty.
SaveSystem::LoadResult SaveSystem::Read(const fs::path& filePath) {
    LoadResult r;
    r.recovered = Recover(filePath);
    const fs::path target = Resolve(filePath);
    std::error_code ec;
    const fs::path bak = BackupPath(target);
    if (!fs::exists(fs::symlink_status(target, ec))) {
        // Kept because the check for the backup reuses `ec`. It tells a file that is simply absent
        // from a folder that could not be searched, which would otherwise both look like a new
        // game.
        const std::error_code lookedFor = ec;
        // Only the previous save is left: it is the progress there is, and it becomes the save
        // file again rather than being replaced by a new game's first save.
        if (fs::exists(fs::symlink_status(bak, ec))) {
            r.backupOnly = true;
            if ((r.data = readSave(bak, &r.problem))) {
                r.status = LoadResult::Status::Loaded;
                // The save becomes a second name for the backup's bytes. That is harmless later,
                // because Save replaces the file by a rename and does not write into the shared
                // bytes.
                if (::link(bak.c_str(), target.c_str()) == 0) syncDirectory(target.parent_path());
            } else {
                r.status = LoadResult::Status::Unreadable;
                r.keptAs = SetAside(bak);
            }
            return r;
        }
        // No save yet is a new game, not a fault; a data folder that cannot be looked into is.
        if (lookedFor && lookedFor != std::errc::no_such_file_or_directory)
            gg::Log("cannot look for the save file " + filePath.string() + ": " + (lookedFor.value() == ENOTDIR ? plainWords(ENOTDIR) : lookedFor.message()));
        else
            gg::DebugLog("Save file not found in " + filePath.string());
        return r;
    }
    if ((r.data = readSave(target, &r.problem))) {
        r.status = LoadResult::Status::Loaded;
        return r;
    }
    r.status = LoadResult::Status::Unreadable;
    r.keptAs = SetAside(target);
    // The previous good save stands in, and is the save file again from now on.
    if ((r.data = readSave(bak))) {
        r.fromBackup = true;
        // Only when the unreadable file was really moved away is its name free for the backup. If
        // it could not be moved, the data is still returned and the file stays in place.
        if (!r.keptAs.empty() && ::link(bak.c_str(), target.c_str()) == 0) syncDirectory(target.parent_path());
    }
    return r;
}

// Gives the data alone but has the same effects on disk as Read: leftovers are cleared, an
// unreadable file is moved aside and a lone backup becomes the save again.
std::optional<PlayerData> SaveSystem::Load(const fs::path& filePath) { return Read(filePath).data; }

// Describes the save that a start would find, so leftovers are dealt with first, and calling this
// can change files. No save and no backup gives nullopt; a file that cannot be read gives a text
// with the reason in place of the digits. Two saves compare by this text.
std::optional<std::string> SaveSystem::Checksum(const fs::path& filePath) {
    Recover(filePath);
    fs::path target = Resolve(filePath);
    std::error_code ec;
    // A lone backup is what a start takes up.
    if (!fs::exists(fs::symlink_status(target, ec))) target = BackupPath(target);
    if (!fs::exists(fs::symlink_status(target, ec))) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!readFile(target, bytes, why)) return "unreadable (" + why + ")";
    std::uint64_t h = 1469598103934665603ull;
    // Each byte is mixed in before the multiplication, so the order of the bytes matters as well
    // as their values. The arithmetic is unsigned and wraps at 64 bits by definition, giving the
    // same result on each platform.
    for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    // Sixteen hex digits and the terminator; leading zeros are kept, so the text has a fixed
    // length.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return std::string(hex);
}

// ---- --dump-save -------------------------------------------------------------------------------

int DumpSave(const std::string& path, std::ostream& out, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    std::error_code ec;
    // Checked apart from the read so that a wrong path gets a plain message. Unlike Read, this
    // command takes the path as given and neither recovers nor moves any file.
    if (!fs::exists(fs::status(path, ec))) {
        err << "goo-garrison: cannot read save file '" << path << "': no such file\n";
        return 1;
    }
    if (!readFile(path, bytes, why)) {
        err << "goo-garrison: cannot read save file '" << path << "': " << why << "\n";
        return 1;
    }
    return DumpSaveBytes(bytes, path, out, err);
}

int DumpSaveBytes(std::span<const std::uint8_t> bytes, const std::string& path, std::ostream& out, std::ostream& err) {
    nrbf::ValuePtr root;
    try {
        root = nrbf::read(bytes);
    } catch (const std::exception& e) {
        err << "goo-garrison: '" << path << "' is not a save file: " << e.what() << "\n";
        return 1;
    }
    // A stream that parses but is not this game's save is still dumped, since the dump helps to
    // see what it holds. The problem is remembered, reported after the output, and makes the exit
    // code 1.
    std::string problem;
    try {
        (void)SaveSystem::FromValue(root);
    } catch (const std::exception& e) {
        problem = e.what();
    }
    try {
        DumpWriter w(root);
        // Text that is not valid UTF-8 is written with replacement characters; the library's
        // default would throw and lose the whole dump.
        out << w.convert(root.get()).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    } catch (const std::exception& e) {
        err << "goo-garrison: '" << path << "' cannot be shown: " << e.what() << "\n";
        return 1;
    }
    if (!problem.empty()) {
        err << "goo-garrison: '" << path << "' is not a save file of this game: " << problem << "\n";
        return 1;
    }
    return 0;
}

// ---- --export-save and --import-save -----------------------------------------------------------

namespace {

// Why a path given on the command line cannot be written over, or empty when it can: only a
// regular file is replaced, never what a link points to, a directory or a device.
std::string cannotReplace(const fs::path& file) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(file, ec);
    // An empty file name means the path ends in a slash, so "exports/" is refused as a directory
    // even if it does not exist yet.
    if (file.filename().empty() || fs::is_directory(st)) return "it is a directory";
    if (fs::is_symlink(st)) return "it is a symbolic link (give the file's own path)";
    if (fs::exists(st) && !fs::is_regular_file(st)) return "it is not a regular file";
    return {};
}

// `bytes` as the whole content of `file`, replaced atomically through a temporary file of its own
// beside it (never one that already exists). 0, or an errno.
int writeCopy(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    // The process id keeps two running programs apart, and the counter steps over files left by an
    // earlier process with the same id. Only a name that is taken leads to another try; other
    // errors are returned at once.
    for (int n = 0; n < 100; ++n) {
        fs::path tmp = file;
        tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        // The empty function means that no backup is made of a file that is replaced.
        if (fd >= 0) return replaceFrom(fd, tmp, file, bytes, [] {});
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// The save's bytes and their progress, or why they cannot be used.
std::optional<PlayerData> readWhole(const fs::path& p, std::vector<std::uint8_t>& bytes, std::string& why) {
    std::error_code ec;
    if (!fs::exists(fs::status(p, ec))) {
        why = "there is no such file";
        return std::nullopt;
    }
    if (!readFile(p, bytes, why)) return std::nullopt;
    try {
        // Decoding proves that the file is a save of this game, while `bytes` keeps the original
        // content, so a caller can copy the file exactly without encoding it again.
        return SaveSystem::Decode(bytes);
    } catch (const SaveFormatError& e) {
        why = std::string("it is not a save of this game: ") + e.what();
    } catch (const std::exception& e) {
        why = std::string("it is not a whole save file: ") + e.what();
    }
    return std::nullopt;
}

// The file as it is now under a second name beside it, <name>.<tag>-<date>-<time>, never over
// another file: a hard link, else a copy. The name, or empty with the reason in `ec`.
fs::path keepCopy(const fs::path& target, const std::string& tag, std::error_code& ec) {
    const std::string stem = target.filename().string() + "." + tag + "-" + timestamp();
    for (int n = 1; n < 1000; ++n) {
        const fs::path to = target.parent_path() / (n == 1 ? stem : stem + "-" + std::to_string(n));
        // A hard link is enough to preserve the content, because Save puts a new file under the
        // target's name and leaves the old bytes to their other names.
        if (::link(target.c_str(), to.c_str()) == 0) return to;
        if (errno != EEXIST) break;
    }
    const fs::path to = target.parent_path() / stem;
    // Reached when linking fails for a reason other than a taken name, for example where hard
    // links are not supported. The copy uses the first name and reports an error instead of
    // overwriting a file that has it.
    if (fs::copy_file(target, to, fs::copy_options::none, ec)) return to;
    return {};
}

std::string progressWords(const PlayerData& d) {
    return "stage " + std::to_string(d.StageLevel) + ", " + std::to_string(std::max(d.NumberOfSlime, 0)) + " slimes";
}

}  // namespace

// Writes the save's own bytes to `file` after checking that they decode, so members this game does
// not know survive the export. Nothing is mended, and an unreadable save leaves an existing
// destination alone.
int ExportSave(const fs::path& savePath, const fs::path& file, std::ostream& out, std::ostream& err) {
    const fs::path save = SaveSystem::Resolve(savePath);
    std::vector<std::uint8_t> bytes;
    std::string why;
    const std::optional<PlayerData> data = readWhole(save, bytes, why);
    if (!data) {
        err << "goo-garrison: nothing exported: the save file " << savePath.string() << " cannot be read: " << why << "\n";
        return 1;
    }
    if (const std::string no = cannotReplace(file); !no.empty()) {
        err << "goo-garrison: cannot export to " << file.string() << ": " << no << "\n";
        return 1;
    }
    if (const int e = writeCopy(file, bytes)) {
        err << "goo-garrison: cannot export to " << file.string() << ": " << plainWords(e) << " (" << std::strerror(e) << ")\n";
        return 1;
    }
    out << "exported " << savePath.string() << " (" << progressWords(*data) << ") to " << file.string() << "\n";
    return 0;
}

// Replaces the save with the progress in `file`. The order protects the current save: the new file
// is decoded and mended in memory, leftovers are settled, the current save is kept under its own
// name, and only then is the new one written. Up to that write, each failure leaves the current
// save in place. The data is encoded afresh, so members outside the field tables are not carried
// over.
int ImportSave(const fs::path& file, const fs::path& savePath, std::ostream& out, std::ostream& err, const SaveBounds& bounds) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    std::optional<PlayerData> data = readWhole(file, bytes, why);
    if (!data) {
        err << "goo-garrison: " << file.string() << " not imported, the save is unchanged: " << why << "\n";
        return 1;
    }
    const std::vector<MendNote> mended = MendSave(*data, bounds);
    // What an interrupted save left is dealt with first, so the backup is the save the game would load.
    SaveSystem::Recover(savePath);
    const fs::path target = SaveSystem::Resolve(savePath);
    fs::path kept;
    // Without a current save there is nothing to keep, and `kept` stays empty, which the later
    // steps read as no copy to remove or mention.
    if (isRegularFile(target)) {
        std::error_code ec;
        kept = keepCopy(target, "before-import", ec);
        if (kept.empty()) {
            err << "goo-garrison: " << file.string() << " not imported, the save is unchanged: the current save cannot be kept as a backup ("
                << ec.message() << ")\n";
            return 1;
        }
    }
    std::string error;
    if (!SaveSystem::Save(*data, savePath, &error)) {
        // The save was not replaced, so the extra copy would only duplicate it.
        if (!kept.empty()) ::unlink(kept.c_str());
        err << "goo-garrison: " << file.string() << " not imported: " << error << "\n";
        return 1;
    }
    out << "imported " << file.string() << " (" << progressWords(*data) << ") into " << savePath.string();
    if (!kept.empty()) out << "; the previous save is kept as " << kept.string();
    out << "\n";
    // Mending does not make the import fail: the changes go to the error stream and the exit code
    // is still 0.
    if (!mended.empty()) err << "goo-garrison: " << file.string() << " mended on import: " << MendWords(mended) << "\n";
    return 0;
}

fs::path SaveSystem::KeepCopy(const fs::path& filePath, const std::string& tag) {
    const fs::path target = Resolve(filePath);
    // No decoding takes place, so a damaged save can be kept as well. An empty path means either
    // that there was no regular file or that the copy failed; the two are not told apart.
    if (!isRegularFile(target)) return {};
    std::error_code ec;
    return keepCopy(target, tag, ec);
}

// The content comes from the file behind any link, but the copy is placed in the folder of the
// path as given. A save linked from elsewhere is thus exported next to the link, where the game's
// other files are.
fs::path SaveSystem::ExportBeside(const fs::path& filePath, std::string* why) {
    std::vector<std::uint8_t> bytes;
    std::string problem;
    if (!readWhole(Resolve(filePath), bytes, problem)) {
        if (why) *why = "the save file cannot be read (" + problem + ")";
        return {};
    }
    const std::string stem = "save-export-" + timestamp();
    for (int n = 1; n < 1000; ++n) {
        const fs::path to = filePath.parent_path() / ((n == 1 ? stem : stem + "-" + std::to_string(n)) + ".dat");
        std::error_code ec;
        // writeCopy replaces what it finds at its destination, so a taken name must be skipped
        // here. Checking the link itself makes even a dangling link count as taken.
        if (fs::exists(fs::symlink_status(to, ec))) continue;
        if (const int e = writeCopy(to, bytes)) {
            if (why) *why = plainWords(e);
            return {};
        }
        return to;
    }
    if (why) *why = "every name for today's copies is taken";
    return {};
}
