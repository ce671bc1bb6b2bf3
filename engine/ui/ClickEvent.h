/// @file ClickEvent.h The listeners of a button's click: scene-bound ones and run-time ones.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace eng {

/// Scene listeners are part of the authored scene or template and stay for the button's life;
/// run-time listeners are added by game code and can be removed again, one by id or all at once.
/// Copies (template clones) keep both kinds; references captured as Ref are remapped by the clone.
class ClickEvent {
public:
    using Listener = std::function<void()>;

    /// For scene builders and templates; RemoveAllListeners leaves these alone.
    void AddSceneListener(Listener listener);
    /// Returns an id for RemoveListener.
    int AddListener(Listener listener);
    /// Removes one run-time listener; false when the id is unknown (scene listeners have none).
    bool RemoveListener(int id);
    /// Removes every run-time listener.
    void RemoveAllListeners();

    int SceneListenerCount() const { return static_cast<int>(scene_.size()); }
    int ListenerCount() const { return static_cast<int>(runtime_.size()); }

    /// Calls the scene listeners, then the run-time ones, each in the order added. Listeners may
    /// add or remove listeners; that takes effect from the next call.
    void Invoke() const;

private:
    std::vector<Listener> scene_;
    std::vector<std::pair<int, Listener>> runtime_;
    int nextId_ = 1;
};

} // namespace eng
