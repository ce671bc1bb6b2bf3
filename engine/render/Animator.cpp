/*
 * Keeps three records of triggers: pending_ holds the names now set, history_ the recent calls and
 * counts_ the totals per name. SetTrigger feeds them, while ResetTrigger and ConsumeTrigger touch
 * only pending_.
 */
#include "engine/render/Animator.h"

#include <algorithm>

namespace eng {

void Animator::SetTrigger(std::string_view name) {
    // A name is pending once however often it is set, so one consume clears it.
    if (!IsTriggerSet(name)) {
        pending_.emplace_back(name);
    }
    // Dropping before adding caps the length: call 1025 pushes out call 1.
    if (history_.size() >= kHistoryLimit) {
        history_.pop_front();
    }
    history_.emplace_back(name);
    auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == name; });
    if (it == counts_.end()) {
        counts_.emplace_back(std::string(name), 1);
    } else {
        ++it->second;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase(pending_, name);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(pending_.begin(), pending_.end(), name) != pending_.end();
}

bool Animator::ConsumeTrigger(std::string_view name) {
    const bool wasSet = IsTriggerSet(name);
    ResetTrigger(name);
    return wasSet;
}

int Animator::TriggerCount(std::string_view name) const {
    auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == name; });
    return it == counts_.end() ? 0 : it->second;
}

} // namespace eng
