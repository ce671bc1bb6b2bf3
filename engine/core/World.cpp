/*
 * Owns objects, components and the list of loaded scenes, and takes components through create,
 * show, start, update, hide and destroy. Destroying without a delay runs the hooks at once but
 * only marks things dead; delayed destroys and queued scene loads wait for RunEndOfFrame. That
 * step ends in FreeDestroyed, which releases the memory, so raw pointers in the start queue and
 * update lists hold until then. Updates walk flat lists sorted by object, rebuilt from the first
 * changed object on. Templates stay out of objects_, so updates and Find do not reach them.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace eng {

World::World(Scheduler& scheduler) : scheduler_(&scheduler) {}

World::~World() {
    DestroyAllNow();
}

void World::DestroyAllNow() {
    // Tear down without hooks: the engine is going away.
    for (auto& [ptr, obj] : owned_) {
        // Handles go dead before owned_ is cleared, so none claims a live object while the objects
        // are being freed.
        obj->handle_->alive = false;
        for (auto& c : obj->components_) {
            scheduler_->StopAll(*c);
            c->handle_->alive = false;
        }
    }
    startQueue_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    dirtyFrom_ = 0;
    objects_.clear();
    templates_.clear();
    owned_.clear();
    subscribers_.clear();
    delayed_.clear();
}

// --- scenes ---------------------------------------------------------------------------------------

int World::RegisterScene(std::string name, SceneBuilder builder) {
    registry_.emplace_back(std::move(name), std::move(builder));
    // The build index is the position in the registry: the first scene registered gets 0, the
    // second 1.
    return static_cast<int>(registry_.size()) - 1;
}

// If a name was registered twice, the earlier entry is found; the later one can still be loaded by
// index.
int World::SceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < registry_.size(); ++i) {
        if (registry_[i].first == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void World::LoadScene(std::string_view name, LoadMode mode) {
    const int idx = SceneIndex(name);
    if (idx < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return;
    }
    LoadScene(idx, mode);
}

void World::LoadScene(int buildIndex, LoadMode mode) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("Scene index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    // Only queued, so a hook that asks for a load keeps its own scene until RunEndOfFrame.
    pending_.push_back({buildIndex, mode, false});
}

void World::UnloadSceneAsync(std::string_view name) {
    const int idx = SceneIndex(name);
    if (idx < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return;
    }
    pending_.push_back({idx, LoadMode::Additive, true});
}

bool World::LoadSceneNow(std::string_view name, LoadMode mode) {
    const int idx = SceneIndex(name);
    if (idx < 0) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return false;
    }
    // Runs inside the call: with Single, the old scene's destroy hooks have finished on return,
    // though its memory stays until FreeDestroyed.
    DoLoad(idx, mode);
    return true;
}

bool World::IsSceneLoaded(std::string_view name) const {
    return std::any_of(loaded_.begin(), loaded_.end(), [&](const Scene& s) { return s.name == name; });
}

const Scene* World::ActiveScene() const {
    for (const Scene& s : loaded_) {
        if (s.id == activeScene_) {
            return &s;
        }
    }
    return nullptr;
}

void World::SubscribeSceneLoaded(Component& owner, std::function<void(const Scene&, LoadMode)> callback) {
    subscribers_.push_back({Ref<Component>(&owner), std::move(callback)});
}

void World::DoLoad(int buildIndex, LoadMode mode) {
    if (mode == LoadMode::Single) {
        // Walks a copy, since destroy hooks may create objects and so grow objects_. Roots are
        // enough, as DestroyTree takes their children along.
        for (Object* o : std::vector<Object*>(objects_)) {
            if (!o->destroyed() && o->parent() == nullptr && o->sceneId_ != kPersistentScene) {
                DestroyTree(*o);
            }
        }
        loaded_.clear();
    }
    // Each load gets a fresh id, so two additive loads of one scene keep their objects apart.
    Scene scene{nextSceneId_++, registry_[buildIndex].first, buildIndex};
    loaded_.push_back(scene);
    if (mode == LoadMode::Single || activeScene_ < 0) {
        activeScene_ = scene.id;
    }

    // Objects from here up to last were made while the builder ran. Their hooks wait until it has
    // returned, so an OnCreate can find objects built after its own.
    const std::size_t first = objects_.size();
    // Saved because a builder may itself load a scene; roots it makes after that must get the
    // outer scene's id again.
    const int prevBuilding = buildingScene_;
    buildingScene_ = scene.id;
    ++buildDepth_;
    registry_[buildIndex].second(*this, scene);
    --buildDepth_;
    buildingScene_ = prevBuilding;

    // Every creation hook of the scene, then the notices; starts follow at the next start step.
    const std::size_t last = objects_.size();
    for (std::size_t i = first; i < last; ++i) {
        Object* o = objects_[i];
        if (!o->destroyed() && o->activeInHierarchy()) {
            OnShown(*o);
        }
    }
    std::erase_if(subscribers_, [](const Subscriber& s) { return !s.owner.live(); });
    // Copied because a callback may subscribe another. Owners are tested again in the loop because
    // an earlier callback may have destroyed a later owner.
    const auto subs = subscribers_;
    for (const Subscriber& s : subs) {
        if (s.owner.live()) {
            s.callback(scene, mode);
        }
    }
}

void World::DoUnload(int sceneId) {
    for (Object* o : std::vector<Object*>(objects_)) {
        if (!o->destroyed() && o->parent() == nullptr && o->sceneId_ == sceneId) {
            DestroyTree(*o);
        }
    }
    std::erase_if(loaded_, [&](const Scene& s) { return s.id == sceneId; });
    if (activeScene_ == sceneId) {
        // The most recently loaded of the remaining scenes takes over. With none left, -1 makes
        // the next load active even if it is additive.
        activeScene_ = loaded_.empty() ? -1 : loaded_.back().id;
    }
}

// --- objects --------------------------------------------------------------------------------------

Object& World::NewObject(std::string name, Object* parent, bool isTemplate) {
    auto obj = std::make_unique<Object>(*this, std::move(name));
    Object* o = obj.get();
    owned_.emplace(o, std::move(obj));
    o->isTemplate_ = isTemplate;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
        o->activeInHierarchy_ = parent->activeInHierarchy_ && o->activeSelf_;
    } else {
        // Only roots are given a scene here, since loading and unloading pick out roots by id and
        // their trees follow.
        o->sceneId_ = building() ? buildingScene_ : activeScene_;
    }
    if (isTemplate) {
        templates_.push_back(o);
    } else {
        // Must equal the object's place in objects_, by which the update slots are sorted;
        // FreeDestroyed renumbers after removals.
        o->worldIndex_ = static_cast<std::uint32_t>(objects_.size());
        objects_.push_back(o);
        MarkDirty(*o);
    }
    return *o;
}

Object& World::CreateObject(std::string name, Object* parent) {
    return NewObject(std::move(name), parent, parent ? parent->isTemplate() : false);
}

Object& World::CreateTemplate(std::string name) {
    return NewObject(std::move(name), nullptr, true);
}

Object* World::CloneTree(const Object& src, Object* parent, detail::CloneMap& map,
                         std::vector<std::pair<const Component*, Object*>>& comps) {
    // Template status comes from the new parent, not from src: a template cloned without a parent,
    // or under an ordinary object, becomes an ordinary object that gets hooks and updates.
    Object& o = NewObject(src.name, parent, parent ? parent->isTemplate() : false);
    o.tag = src.tag;
    o.layer = src.layer;
    o.activeSelf_ = src.activeSelf_;
    // NewObject worked this out before the flag was copied, so it is derived again; the children
    // cloned below read it.
    o.activeInHierarchy_ = (parent ? parent->activeInHierarchy_ : true) && o.activeSelf_;
    o.transform_.localPosition = src.transform_.localPosition;
    o.transform_.localRotation = src.transform_.localRotation;
    o.transform_.localScale = src.transform_.localScale;
    map.map[src.handle_.get()] = o.handle_;
    for (const auto& c : src.components_) {
        // Components are only listed here. They are copied once the whole tree has its objects and
        // map entries.
        if (!c->destroyed_) {
            comps.emplace_back(c.get(), &o);
        }
    }
    for (const Object* ch : src.children_) {
        if (!ch->destroyed_) {
            CloneTree(*ch, &o, map, comps);
        }
    }
    return &o;
}

Object* World::CloneWithoutHooks(const Object& original, Object* parent) {
    detail::CloneMap map;
    std::vector<std::pair<const Component*, Object*>> comps;
    Object* root = CloneTree(original, parent, map, comps);
    // Handles for all copies exist before the first Clone() call, so a reference to a component
    // that is copied later can already be looked up in the map.
    for (auto& [c, o] : comps) {
        map.map[c->handle_.get()] = std::make_shared<detail::Handle>();
    }
    detail::ActiveCloneMap() = &map;
    for (auto& [c, o] : comps) {
        std::unique_ptr<Component> copy = c->Clone();
        copy->object_ = o;
        copy->handle_ = map.map[c->handle_.get()];
        copy->handle_->component = copy.get();
        o->components_.push_back(std::move(copy));
        MarkDirty(*o);
    }
    // The map lives in this call's stack frame, so the pointer to it must not outlast the call.
    detail::ActiveCloneMap() = nullptr;
    return root;
}

void World::ShowNewObjects(std::size_t first) {
    if (building()) {
        return; // the scene build runs every creation hook when it ends
    }
    // Fixed before the first hook runs: objects that hooks create lie past it and are shown by the
    // calls that make them.
    const std::size_t last = objects_.size();
    for (std::size_t i = first; i < last; ++i) {
        Object* o = objects_[i];
        if (!o->destroyed() && o->activeInHierarchy()) {
            OnShown(*o);
        }
    }
}

Object& World::Instantiate(const Object& original, Object* parent) {
    // Taken before cloning: new objects are appended to objects_, so the clone's are those from
    // this index on.
    const std::size_t first = objects_.size();
    Object* root = CloneWithoutHooks(original, parent);
    if (!root->isTemplate()) {
        ShowNewObjects(first);
    }
    return *root;
}

Object& World::Instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                           Object* parent) {
    // Placed before the hooks run, so creation code sees the final pose.
    const std::size_t first = objects_.size();
    Object* root = CloneWithoutHooks(original, parent);
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    if (!root->isTemplate()) {
        ShowNewObjects(first);
    }
    return *root;
}

void World::MarkPersistent(Object& object) {
    // Loading and unloading test the scene id of roots only, so a child would still go down with
    // its root; it is made a root first.
    if (object.parent()) {
        object.SetParent(nullptr, true);
    }
    object.sceneId_ = kPersistentScene;
}

void World::Destroy(Object& object) {
    if (object.destroyed_) {
        return;
    }
    DestroyTree(object);
}

void World::Destroy(Object& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    // Stored negated, as no clock is at hand here; RunEndOfFrame turns it into a due time.
    delayed_.push_back({Ref<Object>(&object), nullptr, -static_cast<double>(delaySeconds)});
}

void World::Destroy(Component& component, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Destroy(component);
        return;
    }
    delayed_.push_back({nullptr, Ref<Component>(&component), -static_cast<double>(delaySeconds)});
}

void World::Destroy(Component& component) {
    if (component.destroyed_) {
        return;
    }
    DestroyComponentNow(component);
    anyDestroyed_ = true;
}

void World::DestroyComponentNow(Component& c) {
    // Hide comes before destroy, and a component that never had OnCreate gets no OnDestroy.
    // HideComponent already stops its scheduled work; the second StopAll covers what OnDestroy
    // itself may start. The handle dies last, so it still reads alive during the component's own
    // hooks.
    HideComponent(c);
    if (c.created_) {
        c.OnDestroy();
    }
    scheduler_->StopAll(c);
    c.destroyed_ = true;
    c.handle_->alive = false;
}

void World::DestroyTree(Object& o) {
    if (o.destroyed_) {
        return;
    }
    // Set before any hook runs, so an OnDestroy that destroys this object again returns at once
    // instead of recursing.
    o.destroyed_ = true;
    anyDestroyed_ = true;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.destroyed_) {
            DestroyComponentNow(c);
        }
    }
    o.handle_->alive = false;
    for (Object* ch : std::vector<Object*>(o.children_)) {
        DestroyTree(*ch);
    }
    // Only the top of the tree is unlinked from its parent; further down, the parent is already
    // marked destroyed. This also keeps a destroyed object out of a surviving parent's child list.
    if (o.parent_ && !o.parent_->destroyed_) {
        auto& sib = o.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &o), sib.end());
        o.parent_ = nullptr;
    }
}

// --- lifecycle ------------------------------------------------------------------------------------

void World::OnComponentAttached(Component& c) {
    Object& o = c.object();
    MarkDirty(o);
    if (o.isTemplate() || building()) {
        return;
    }
    if (o.activeInHierarchy()) {
        ShowComponent(c);
    }
}

void World::ShowComponent(Component& c) {
    if (c.destroyed_ || c.shown_) {
        return;
    }
    // OnCreate runs once in a component's life, at its first showing. If it destroys the component
    // or hides the object, OnShow is skipped, and a later showing goes straight on to it.
    if (!c.created_) {
        c.created_ = true;
        c.OnCreate();
        if (c.destroyed_ || !c.object().activeInHierarchy()) {
            return;
        }
    }
    c.shown_ = true;
    MarkDirty(*c.object_);
    // Tells a running RunHooks walk to rebuild its lists, so this component can still be updated
    // in the same frame.
    if (c.started_) {
        startedShown_ = true;
    }
    c.OnShow();
    if (!c.started_ && !c.startQueued_ && !c.destroyed_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void World::HideComponent(Component& c) {
    if (c.shown_) {
        c.shown_ = false;
        c.OnHide();
    }
    // Outside the check above, as a component may have scheduled work without being shown, for
    // instance in an OnCreate that also hid its object.
    scheduler_->StopAll(c);
}

void World::OnShown(Object& o) {
    // Goes by index and reads the size each time, because a hook may attach components and
    // reallocate the list. The object is tested on each turn because a hook may hide or destroy
    // it.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy() || o.destroyed_) {
            return;
        }
        ShowComponent(*o.components_[i]);
    }
}

void World::OnHidden(Object& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        HideComponent(*o.components_[i]);
    }
}

void World::RunPendingStarts() {
    // Repeats until the queue stays empty: components shown by an OnStart are started in this same
    // step. The swap keeps such additions out of the list being walked.
    while (!startQueue_.empty()) {
        std::vector<Component*> queue;
        queue.swap(startQueue_);
        for (Component* c : queue) {
            if (c->destroyed_) {
                continue;
            }
            // Cleared even when the start is skipped below, or ShowComponent would not queue the
            // component again.
            c->startQueued_ = false;
            if (!c->shown_ || c->started_) {
                continue; // hidden before its start: it starts when shown again
            }
            c->started_ = true;
            c->OnStart();
        }
    }
}

void World::CollectUpdaters() {
    // Same order as walking objects_ and their components: creation order, then attach order.
    // Hidden components wait outside the lists; showing one marks them for a rebuild.
    const std::size_t from = dirtyFrom_;
    // Slots before the first dirty object are kept and the rest dropped. With dirtyFrom_ at 3 and
    // slots for objects 0, 1, 1 and 4, the cut falls before the 4, and objects from 3 on are
    // scanned again. Both lists are cut together because they share one dirty mark.
    for (std::vector<Slot>* list : {&updaters_, &lateUpdaters_}) {
        const auto cut = std::lower_bound(list->begin(), list->end(), from,
                                          [](const Slot& s, std::size_t index) { return s.object < index; });
        list->erase(cut, list->end());
    }
    for (std::size_t i = from; i < objects_.size(); ++i) {
        const auto& comps = objects_[i]->components_;
        for (std::size_t k = 0; k < comps.size(); ++k) {
            Component* c = comps[k].get();
            if (!c->shown_ || c->destroyed_) {
                continue;
            }
            const Slot slot{c, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(k)};
            if (!c->noUpdate_) {
                updaters_.push_back(slot);
            }
            if (!c->noLateUpdate_) {
                lateUpdaters_.push_back(slot);
            }
        }
    }
    dirtyFrom_ = kClean;
    startedShown_ = false;
}

// Calls one kind of hook on started, shown components in creation order. The flags are tested
// again at each slot, since an earlier hook in the walk may have hidden or destroyed a component
// that is still listed.
template <bool Late> void World::RunHooks() {
    if (dirtyFrom_ != kClean) {
        CollectUpdaters();
    }
    // Objects made during the walk are not visited, as they were not when the walk went over
    // objects_ itself; their components have not started anyway. Nothing is freed, and objects_
    // and the component lists only grow, before the end of the frame: slots stay valid.
    const std::vector<Slot>& list = Late ? lateUpdaters_ : updaters_;
    const auto objectCount = static_cast<std::uint32_t>(objects_.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A copy, since CollectUpdaters below may rewrite the list while this position is still
        // needed.
        const Slot slot = list[i];
        if (slot.object >= objectCount) {
            break;
        }
        Component& c = *slot.component;
        bool& none = Late ? c.noLateUpdate_ : c.noUpdate_;
        // The component's own flags first: they rule out most entries without a visit to the object.
        if (!c.started_ || !c.shown_ || c.destroyed_ || none) {
            continue;
        }
        const Object* o = c.object_;
        if (o->destroyed_ || !o->activeInHierarchy_) {
            continue;
        }
        if constexpr (Late) {
            c.OnLateUpdate();
        } else {
            c.OnUpdate();
        }
        if (none) {
            MarkDirty(*o); // its first call showed it has no such hook: drop it
        }
        if (startedShown_) {
            // A started component came back into view: it still runs this frame if it comes later.
            CollectUpdaters();
            const auto later =
                std::upper_bound(list.begin(), list.end(), slot, [](const Slot& a, const Slot& b) {
                    return a.object != b.object ? a.object < b.object : a.index < b.index;
                });
            // Resumes after the current slot even if that slot has left the list. With slots
            // (0,0), (2,0), (2,1), (3,0) and (2,1) just run, later is index 3, i becomes 2 and the
            // loop's increment lands on 3. If later is the beginning, i wraps around and the
            // increment brings it to 0.
            i = static_cast<std::size_t>(later - list.begin()) - 1;
        }
    }
}

void World::RunUpdates() {
    RunHooks<false>();
}

void World::RunLateUpdates() {
    RunHooks<true>();
}

void World::RunEndOfFrame(double scaledTime) {
    if (!delayed_.empty()) {
        // A negative 'when' is a delay not yet anchored to the clock.
        for (auto& d : delayed_) {
            if (d.when < 0) {
                // Subtracting the negated delay adds it: 2 seconds stored as -2 at time 10 gives
                // 12. The delay thus counts from the end of the frame that asked for it.
                d.when = scaledTime - d.when;
            }
        }
        // Swapped with a kept list, not copied: while a delay is pending this runs every frame.
        std::vector<DelayedDestroy>& due = dueScratch_;
        // Leaves delayed_ empty, so a destroy hook can add a new delay without disturbing the
        // walk; that entry is anchored at the next end of frame.
        due.swap(delayed_);
        for (auto& d : due) {
            if (!d.target.live() && !d.component.live()) {
                continue;
            }
            // The small margin lets an entry count as due when rounding leaves the clock a hair
            // short of its time.
            if (scaledTime + 1e-6 >= d.when) {
                if (d.target) {
                    Destroy(*d.target);
                } else {
                    Destroy(*d.component);
                }
            } else {
                delayed_.push_back(std::move(d));
            }
        }
        due.clear();
    }
    // Loads requested by hooks during this work land in pending_ and are handled in the same step,
    // after the current batch.
    while (!pending_.empty()) {
        auto work = std::move(pending_);
        // A moved-from vector may hold anything, so it is emptied explicitly before hooks add to
        // it.
        pending_.clear();
        for (const PendingLoad& p : work) {
            if (p.unload) {
                // Walks a copy because DoUnload erases from loaded_. Only the earliest loaded
                // instance goes: a scene loaded twice needs two unloads, and one that is not
                // loaded is ignored.
                for (const Scene& s : std::vector<Scene>(loaded_)) {
                    if (s.buildIndex == p.buildIndex) {
                        DoUnload(s.id);
                        break;
                    }
                }
            } else {
                DoLoad(p.buildIndex, p.mode);
            }
        }
    }
    FreeDestroyed();
}

void World::FreeDestroyed() {
    if (!anyDestroyed_) {
        return;
    }
    anyDestroyed_ = false;
    // Must come before anything is freed, as the test reads the components themselves.
    std::erase_if(startQueue_, [](Component* c) { return c->destroyed_; });
    std::vector<Object*> dead;
    std::size_t first = kClean; // objects before it keep their places and components
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        Object* o = objects_[i];
        if (o->destroyed_) {
            dead.push_back(o);
            // If object 2 of 0 to 4 is destroyed, first is 2 and objects 3 and 4 are renumbered 2
            // and 3. A removed component counts as well, since it shifts the component indices
            // stored in the slots.
            first = std::min(first, i);
        } else if (std::erase_if(o->components_,
                                 [](const std::unique_ptr<Component>& c) { return c->destroyed_; }) != 0) {
            first = std::min(first, i);
        }
    }
    std::erase_if(objects_, [](Object* o) { return o->destroyed_; });
    if (first != kClean) {
        for (std::size_t i = first; i < objects_.size(); ++i) {
            objects_[i]->worldIndex_ = static_cast<std::uint32_t>(i);
        }
        // Slots from here on may point to freed components. The mark has them dropped before the
        // next walk, and the cut in CollectUpdaters reads only their object index.
        MarkDirty(first);
    }
    for (Object* o : dead) {
        owned_.erase(o);
    }
}

// Linear search in creation order: of several shown objects with the same name the oldest is
// returned, and hidden ones are passed over.
Object* World::Find(std::string_view name) const {
    for (Object* o : objects_) {
        if (!o->destroyed() && o->activeInHierarchy() && o->name == name) {
            return o;
        }
    }
    return nullptr;
}

} // namespace eng
