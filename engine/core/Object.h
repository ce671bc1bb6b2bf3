/// @file Object.h A scene object: name, tag, layer, active flag, hierarchy, transform and components.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace eng {

class Component;
class World;

class Object {
public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name; ///< shown name, used by lookups
    std::string tag;  ///< free text, read by triggers
    int layer = 0;    ///< 0..31, tested against layer masks

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every parent active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object; hiding ends the routines of every component below it.
    void SetActive(bool active);

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    /// Re-parents; with keepWorld the world position, rotation and scale are kept.
    void SetParent(Object* parent, bool keepWorld = true);
    /// Descendant by path "A/B/C" of shown or hidden children; null when any step is missing.
    Object* Find(std::string_view path) const;

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T> T* GetComponent() const {
        for (const auto& c : components_) {
            if (T* t = Cast<T>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (T* t = Cast<T>(c.get())) {
                out.push_back(t);
            }
        }
        return out;
    }
    /// This object first, then its descendants depth first.
    template <class T> T* GetComponentInChildren(bool includeHidden = false) const {
        if (!includeHidden && !activeInHierarchy_ && !isTemplate_) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (Object* ch : children_) {
            if (!includeHidden && !ch->activeSelf_) {
                continue;
            }
            if (T* t = ch->GetComponentInChildren<T>(includeHidden)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeHidden = false) const {
        if (!includeHidden && !activeSelf_) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            out.push_back(t);
        }
        for (Object* ch : children_) {
            ch->GetComponentsInChildren<T>(out, includeHidden);
        }
    }
    template <class T> T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyed() const { return destroyed_; }
    bool isTemplate() const { return isTemplate_; }
    /// Scene the object belongs to (that of its root).
    int scene() const;
    Object* root();
    World& world() const { return *world_; }
    const detail::HandlePtr& handle() const { return handle_; }

private:
    friend class World;
    template <class T> static T* Cast(Component* c) {
        if (c == nullptr || IsComponentDestroyed(c)) {
            return nullptr;
        }
        if constexpr (std::is_final_v<T>) {
            // Nothing derives from a final class, so the exact type answers, far cheaper than a
            // walk of the hierarchy.
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    static bool IsComponentDestroyed(const Component* c);
    void Attach(std::unique_ptr<Component> c);
    void RefreshHierarchyActive(bool parentActive, std::vector<Object*>& changed);

    World* world_;
    Object* parent_ = nullptr; // beside the transform: every world-value check reads it
    Transform transform_;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    detail::HandlePtr handle_;
    int sceneId_ = -1;
    std::uint32_t worldIndex_ = 0; ///< place in the world's list of scene objects
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool isTemplate_ = false;
};

} // namespace eng
