#pragma once
#include <memory>
#include <utility>

namespace gg {

// A plain data record held by a behaviour or by another record.
//
// Records are shared by reference, as in the game's rules: assigning one Record to another
// makes both name the same record. Copying a scene object (instantiate) must however give the
// copy records of its own, so the copy constructor, which only the engine's deep copy and
// container copies use, copies the record's value. It is explicit so that game code cannot copy
// a record by accident with `auto r = holder.rec;` — write `rec.share()` or `Record<T>::Copy(*rec)`.
template <class T>
class Record {
public:
    Record() : p_(std::make_shared<T>()) {}
    Record(std::nullptr_t) {}
    Record(std::shared_ptr<T> p) : p_(std::move(p)) {}
    explicit Record(const Record& other) : p_(other.p_ ? std::make_shared<T>(*other.p_) : nullptr) {}
    Record(Record&&) noexcept = default;
    Record& operator=(const Record& other) { p_ = other.p_; return *this; }  // shares
    Record& operator=(Record&&) noexcept = default;
    Record& operator=(std::shared_ptr<T> p) { p_ = std::move(p); return *this; }

    static Record Copy(const T& value) { return Record(std::make_shared<T>(value)); }

    T* operator->() const { return p_.get(); }
    T& operator*() const { return *p_; }
    T* get() const { return p_.get(); }
    const std::shared_ptr<T>& share() const { return p_; }
    explicit operator bool() const { return bool(p_); }
    friend bool operator==(const Record& a, const Record& b) { return a.p_ == b.p_; }
    friend bool operator==(const Record& a, std::nullptr_t) { return !a.p_; }

private:
    std::shared_ptr<T> p_;
};

}  // namespace gg
