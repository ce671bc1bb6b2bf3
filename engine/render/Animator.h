/// @file Animator.h Named animation triggers, recorded for the backend and for tests.
#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

/// Data only. A trigger stays set until it is reset or consumed by whatever plays the animation.
class Animator final : public Behaviour<Animator> {
public:
    /// The most recent calls kept in history(); older ones are dropped (triggers can be set every
    /// frame for a long time).
    static constexpr std::size_t kHistoryLimit = 1024;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    /// True once if the trigger was set, clearing it.
    bool ConsumeTrigger(std::string_view name);

    /// Triggers set, oldest first, including repeats and ones reset since.
    const std::deque<std::string>& history() const { return history_; }
    /// Total SetTrigger calls for a name, beyond the history limit too.
    int TriggerCount(std::string_view name) const;

private:
    std::vector<std::string> pending_;
    std::deque<std::string> history_;
    std::vector<std::pair<std::string, int>> counts_;
};

} // namespace eng
