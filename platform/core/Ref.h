#pragma once
#include <memory>
#include <type_traits>

namespace gg {

class GameObject;
class Behaviour;

// The liveness cell of a scene object or behaviour: links hold it, and it reads null once the
// thing is destroyed, so a link to a destroyed object is simply empty instead of dangling.
struct Handle {
    void* ptr = nullptr;
};
using HandlePtr = std::shared_ptr<Handle>;

namespace detail {
// While the engine deep-copies a hierarchy, every link copied is noted here so that links into
// the copied hierarchy can be re-pointed to the copies afterwards.
struct LinkBase;
struct CopyContext;
extern thread_local CopyContext* g_copyContext;
void noteCopiedLink(LinkBase* link);

// The handle every link holds; copying an object in a copy context notes the link so that it can
// be pointed at the copy's own objects.
struct LinkBase {
    HandlePtr h;
    LinkBase() = default;
    LinkBase(const LinkBase& o) : h(o.h) { if (g_copyContext) noteCopiedLink(this); }
    LinkBase& operator=(const LinkBase& o) { h = o.h; return *this; }
    LinkBase(LinkBase&&) noexcept = default;
    LinkBase& operator=(LinkBase&&) noexcept = default;
    void* raw() const { return h ? h->ptr : nullptr; }
};
}  // namespace detail

// A link from a behaviour (or record) to a scene object or to a behaviour: scene data sets it,
// the engine's copy re-points it when it points inside the copied hierarchy.
template <class T>
class Ref : public detail::LinkBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p);  // defined in Scene.h, where GameObject and Behaviour are complete
    T* get() const {
        static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Behaviour, T>, "Ref<T>: T must be GameObject or a Behaviour");
        if constexpr (std::is_same_v<T, GameObject>) return static_cast<GameObject*>(raw());
        else return static_cast<T*>(static_cast<Behaviour*>(raw()));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return raw() != nullptr; }
    bool operator==(const Ref& o) const { return raw() == o.raw(); }
    bool operator==(std::nullptr_t) const { return raw() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
};

}  // namespace gg
