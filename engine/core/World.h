/// @file World.h Objects, templates and scenes: creation, lifecycle hooks, destruction and lookups.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class Scheduler;

enum class LoadMode { Single, Additive };

/// A loaded scene.
struct Scene {
    int id = -1;         ///< unique per load
    std::string name;    ///< registered name
    int buildIndex = -1; ///< position in the registry
};

class World;
using SceneBuilder = std::function<void(World&, const Scene&)>;

class World {
public:
    /// The scene id of objects that survive scene loads.
    static constexpr int kPersistentScene = 0;

    explicit World(Scheduler& scheduler);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- scene registry and loading -------------------------------------------------------------
    /// Adds a scene builder; its index is its position in the registry.
    int RegisterScene(std::string name, SceneBuilder builder);
    int SceneIndex(std::string_view name) const;
    int SceneCount() const { return static_cast<int>(registry_.size()); }
    /// Replaces (Single) or joins (Additive) the loaded scenes at the end of the current frame.
    void LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    void LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    /// Removes a scene's objects at the end of the frame; sends no notice.
    void UnloadSceneAsync(std::string_view name);
    /// Loads at once (boot and tests); the creation hooks and notices run before this returns.
    bool LoadSceneNow(std::string_view name, LoadMode mode = LoadMode::Single);
    bool IsSceneLoaded(std::string_view name) const;
    const Scene* ActiveScene() const;
    std::vector<Scene> LoadedScenes() const { return loaded_; }

    /// Called after every scene load, between the creation hooks and the starts, until owner dies.
    void SubscribeSceneLoaded(Component& owner, std::function<void(const Scene&, LoadMode)> callback);

    // --- objects ----------------------------------------------------------------------------------
    /// A new shown object in the scene being built, the parent's scene, or the active scene.
    Object& CreateObject(std::string name, Object* parent = nullptr);
    /// An object tree outside every scene: never updated, only cloned.
    Object& CreateTemplate(std::string name);
    /// Clones a tree; references inside it are remapped onto the clone. Keeps local values.
    Object& Instantiate(const Object& original, Object* parent = nullptr);
    /// Clones a tree and places the copy at a world position and rotation.
    Object& Instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                        Object* parent = nullptr);
    /// Marks at once (every Ref reads absent), frees at the end of the frame.
    void Destroy(Object& object);
    /// Destroys after this many seconds of scaled time.
    void Destroy(Object& object, float delaySeconds);
    void Destroy(Component& component);
    /// Destroys the component (not its object) after this many seconds of scaled time.
    void Destroy(Component& component, float delaySeconds);
    /// The object (a root) survives later scene loads.
    void MarkPersistent(Object& object);

    // --- lookups ----------------------------------------------------------------------------------
    /// First shown object with this name in the loaded scenes.
    Object* Find(std::string_view name) const;
    template <class T> T* FindObjectOfType(bool includeHidden = false) const {
        for (Object* o : objects_) {
            if (o->destroyed() || (!includeHidden && !o->activeInHierarchy())) {
                continue;
            }
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeHidden = false) const {
        std::vector<T*> out;
        for (Object* o : objects_) {
            if (o->destroyed() || (!includeHidden && !o->activeInHierarchy())) {
                continue;
            }
            for (T* t : o->GetComponents<T>()) {
                out.push_back(t);
            }
        }
        return out;
    }
    /// Live scene objects in creation order.
    const std::vector<Object*>& objects() const { return objects_; }

    // --- frame steps (driven by the engine) -------------------------------------------------------
    void RunPendingStarts();
    void RunUpdates();
    void RunLateUpdates();
    /// Delayed destructions, queued scene changes, then frees what was destroyed.
    void RunEndOfFrame(double scaledTime);

    // --- hooks from Object ------------------------------------------------------------------------
    void OnComponentAttached(Component& c);
    void OnShown(Object& o);
    void OnHidden(Object& o);

    bool building() const { return buildDepth_ > 0; }
    /// Frees every object and template without hooks (engine shutdown).
    void DestroyAllNow();

private:
    struct PendingLoad {
        int buildIndex;
        LoadMode mode;
        bool unload;
    };
    struct Subscriber {
        Ref<Component> owner;
        std::function<void(const Scene&, LoadMode)> callback;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        Ref<Component> component;
        double when;
    };

    Object& NewObject(std::string name, Object* parent, bool isTemplate);
    void CreateHooks(Object& o);
    void ShowComponent(Component& c);
    void HideComponent(Component& c);
    void DestroyTree(Object& o);
    void DestroyComponentNow(Component& c);
    void DoLoad(int buildIndex, LoadMode mode);
    void DoUnload(int sceneId);
    void FreeDestroyed();
    Object* CloneWithoutHooks(const Object& original, Object* parent);
    void ShowNewObjects(std::size_t first);
    void CollectUpdaters();
    /// The update lists need a fresh look from this place in objects_ on.
    void MarkDirty(std::size_t from) { dirtyFrom_ = std::min(dirtyFrom_, from); }
    void MarkDirty(const Object& o) {
        if (!o.isTemplate_) {
            MarkDirty(o.worldIndex_);
        }
    }
    template <bool Late> void RunHooks();
    Object* CloneTree(const Object& src, Object* parent, detail::CloneMap& map,
                      std::vector<std::pair<const Component*, Object*>>& comps);

    Scheduler* scheduler_;
    std::vector<std::pair<std::string, SceneBuilder>> registry_;
    std::vector<Scene> loaded_;
    int activeScene_ = -1;
    int nextSceneId_ = 1;
    int buildingScene_ = -1;
    int buildDepth_ = 0;
    std::vector<PendingLoad> pending_;
    std::vector<Subscriber> subscribers_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<DelayedDestroy> dueScratch_;

    std::unordered_map<Object*, std::unique_ptr<Object>> owned_;
    std::vector<Object*> objects_;   ///< scene objects in creation order
    std::vector<Object*> templates_; ///< template roots and their descendants
    std::vector<Component*> startQueue_;
    bool anyDestroyed_ = false;
    // Shown components that may have an update (late update) hook, in frame order, with their
    // places in objects_ and the object's components. Rebuilt from the first object touched when
    // objects or components come or go, when one is shown, or when one turns out to have no such
    // hook: most changes concern objects made late, so the rebuild is short.
    struct Slot {
        Component* component;
        std::uint32_t object;
        std::uint32_t index;
    };
    std::vector<Slot> updaters_;
    std::vector<Slot> lateUpdaters_;
    static constexpr std::size_t kClean = static_cast<std::size_t>(-1);
    std::size_t dirtyFrom_ = 0; ///< kClean when the lists are up to date
    bool startedShown_ = false; ///< a component that had started was shown again since the rebuild
};

} // namespace eng
