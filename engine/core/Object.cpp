/*
 * Keeps the object tree and each object's components, and tells the World when an object is shown
 * or hidden or gains a component. An object's effective state, activeInHierarchy_, combines its
 * own activeSelf_ with its parent's effective state. SetActive and SetParent update it through
 * RefreshHierarchyActive, which collects the objects that changed, and call the World only
 * afterwards. Handles are shared records that can outlive what they point to, so the destructor
 * marks them dead.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

#include <algorithm>

namespace eng {

namespace detail {
CloneMap*& ActiveCloneMap() {
    thread_local CloneMap* map = nullptr;
    return map;
}
HandlePtr HandleOf(const Object* o) {
    return o->handle();
}
HandlePtr HandleOf(const Component* c) {
    return c->handle();
}
} // namespace detail

Object::Object(World& world, std::string n) : name(std::move(n)), world_(&world), transform_(*this) {
    handle_ = std::make_shared<detail::Handle>();
    handle_->object = this;
}

Object::~Object() {
    handle_->alive = false;
    for (auto& c : components_) {
        c->handle_->alive = false;
    }
}

bool Object::IsComponentDestroyed(const Component* c) {
    return c->destroyed_;
}

void Object::Attach(std::unique_ptr<Component> c) {
    // Taken before the move below, which leaves c null.
    Component& ref = *c;
    ref.object_ = this;
    ref.handle_ = std::make_shared<detail::Handle>();
    ref.handle_->component = &ref;
    components_.push_back(std::move(c));
    world_->OnComponentAttached(ref);
}

void Object::RefreshHierarchyActive(bool parentActive, std::vector<Object*>& changed) {
    const bool now = parentActive && activeSelf_;
    // Ancestors affect the children only through this value, so an unchanged one ends the walk.
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    changed.push_back(this);
    for (Object* ch : children_) {
        ch->RefreshHierarchyActive(now, changed);
    }
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) {
        activeSelf_ = active;
        return;
    }
    activeSelf_ = active;
    std::vector<Object*> changed;
    RefreshHierarchyActive(parent_ ? parent_->activeInHierarchy_ : true, changed);
    // Templates keep their flags current but are not reported to the world.
    if (isTemplate_) {
        return;
    }
    for (Object* o : changed) {
        if (o->destroyed_) {
            continue;
        }
        if (o->activeInHierarchy_) {
            world_->OnShown(*o);
        } else {
            world_->OnHidden(*o);
        }
    }
}

void Object::SetParent(Object* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) {
        return;
    }
    // What keepWorld restores has to be read while the old parent is still linked.
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (parent) {
        // scene() reads the id of the root, so a child's own id is unused; a child that becomes a
        // root takes the id of the tree it leaves.
        sceneId_ = -1;
    }
    if (!parent && parent_) {
        sceneId_ = parent_->scene();
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    }
    if (keepWorld) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        const Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 gives 3; an axis where the parent's scale
        // is 0 keeps the world value, avoiding a division by zero.
        transform_.localScale =
            Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                 ps.z != 0 ? scale.z / ps.z : scale.z);
    }
    std::vector<Object*> changed;
    RefreshHierarchyActive(parent_ ? parent_->activeInHierarchy_ : true, changed);
    if (isTemplate_) {
        return;
    }
    for (Object* o : changed) {
        if (o->activeInHierarchy_) {
            world_->OnShown(*o);
        } else {
            world_->OnHidden(*o);
        }
    }
}

Object* Object::Find(std::string_view path) const {
    const Object* cur = this;
    // An empty path gives this object, and a single trailing slash changes nothing.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* ch : cur->children_) {
            // The first live match is taken without backtracking, so a later sibling of the same
            // name is not searched.
            if (!ch->destroyed_ && ch->name == part) {
                next = ch;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Object*>(cur);
}

int Object::scene() const {
    const Object* o = this;
    while (o->parent_) {
        o = o->parent_;
    }
    return o->sceneId_;
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) {
        o = o->parent_;
    }
    return o;
}

Component::~Component() = default;

} // namespace eng
