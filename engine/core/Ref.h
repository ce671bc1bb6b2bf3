/// @file Ref.h Live references to objects and components that read as absent once destroyed.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace eng {

class Object;
class Component;

namespace detail {

/// Shared by every Ref to one object or component; cleared when it is destroyed.
struct Handle {
    Object* object = nullptr;
    Component* component = nullptr;
    bool alive = true;
};
using HandlePtr = std::shared_ptr<Handle>;

/// While a template is being cloned, Ref copies look their source up here, so references that point
/// inside the template's tree come out pointing at the clone's counterparts.
struct CloneMap {
    std::unordered_map<const Handle*, HandlePtr> map;
};
CloneMap*& ActiveCloneMap();

inline HandlePtr Remap(const HandlePtr& h) {
    CloneMap* m = ActiveCloneMap();
    if (m == nullptr || !h) {
        return h;
    }
    auto it = m->map.find(h.get());
    return it == m->map.end() ? h : it->second;
}

HandlePtr HandleOf(const Object* o);
HandlePtr HandleOf(const Component* c);

} // namespace detail

/// A reference that never dangles: get() is null once the target has been destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : h_(p ? detail::HandleOf(p) : nullptr) {}
    Ref(const Ref& o) : h_(detail::Remap(o.h_)) {}
    Ref(Ref&& o) noexcept : h_(detail::Remap(o.h_)) { o.h_.reset(); }
    Ref& operator=(const Ref& o) {
        h_ = detail::Remap(o.h_);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        h_ = detail::Remap(o.h_);
        o.h_.reset();
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        h_.reset();
        return *this;
    }
    template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Ref(const Ref<U>& o)
        : h_(detail::Remap(o.handle())) {}

    T* get() const {
        if (!h_ || !h_->alive) {
            return nullptr;
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(h_->object);
        } else {
            return static_cast<T*>(h_->component);
        }
    }
    /// True while the target exists and has not been destroyed.
    bool live() const { return get() != nullptr; }
    explicit operator bool() const { return live(); }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing an absent Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }

    /// Same target (both absent-but-once-set references to one target compare equal too).
    bool operator==(const Ref& o) const { return h_ == o.h_ || (!live() && !o.live() && !h_ && !o.h_); }
    bool operator==(const T* p) const { return get() == p; }

    const detail::HandlePtr& handle() const { return h_; }

private:
    detail::HandlePtr h_;
};

/// Checked downcast between component references.
template <class T, class U> Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

} // namespace eng
