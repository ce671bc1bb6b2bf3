#include "engine/ui/ClickEvent.h"

#include <algorithm>

namespace eng {

void ClickEvent::AddSceneListener(Listener listener) {
    scene_.push_back(std::move(listener));
}

int ClickEvent::AddListener(Listener listener) {
    const int id = nextId_++;
    runtime_.emplace_back(id, std::move(listener));
    return id;
}

bool ClickEvent::RemoveListener(int id) {
    return std::erase_if(runtime_, [id](const auto& entry) { return entry.first == id; }) > 0;
}

void ClickEvent::RemoveAllListeners() {
    runtime_.clear();
}

void ClickEvent::Invoke() const {
    // Copied first: a listener may change the lists or destroy the button that owns them.
    std::vector<Listener> calls = scene_;
    for (const auto& entry : runtime_) {
        calls.push_back(entry.second);
    }
    for (const Listener& call : calls) {
        if (call) {
            call();
        }
    }
}

} // namespace eng
