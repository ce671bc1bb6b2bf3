/*
 * Keeps nodes in two lists and steps the top-level ones once per Update. New nodes wait in
 * pending_, move to live_ when the next Update starts, and are erased at the end of an Update once
 * killed or adopted by a sequence. Stopping a node only sets its killed flag, so live_ keeps its
 * shape while callbacks run.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/tween/SequenceNode.h"

#include <algorithm>

namespace eng {

namespace {

// Killed and adopted nodes linger in the lists until the clean-up, so counting, searching and
// erasing all go through this test.
bool Runs(const std::shared_ptr<TweenNode>& n) {
    return n->parent == nullptr && !n->killed;
}

} // namespace

Tween TweenManager::Add(std::shared_ptr<TweenNode> node) {
    node->owner = this;
    Tween handle{std::weak_ptr<TweenNode>(node)};
    pending_.push_back(std::move(node));
    return handle;
}

// The handle refers to the whole sequence, so killing it before the time is up drops the call.
Tween TweenManager::DelayedCall(float seconds, std::function<void()> callback) {
    Sequence s = MakeSequence();
    s.AppendInterval(seconds).AppendCallback(std::move(callback));
    return s;
}

Sequence TweenManager::MakeSequence() {
    auto node = std::make_shared<SequenceNode>();
    node->owner = this;
    Sequence handle{std::weak_ptr<TweenNode>(node)};
    pending_.push_back(std::move(node));
    return handle;
}

// Searches from the back, where a tween made just before being added to a sequence sits. A reverse
// iterator's base() points one past its element, hence the std::next before erasing. A node
// already in live_ is not found here and waits for the clean-up in Update.
void TweenManager::Adopted(const TweenNode* node) {
    // pending_ is only ever appended to during an Update, never walked, so it can shrink here.
    auto it =
        std::find_if(pending_.rbegin(), pending_.rend(), [node](const auto& n) { return n.get() == node; });
    if (it != pending_.rend()) {
        pending_.erase(std::next(it).base());
    }
}

void TweenManager::Update(float scaledDelta) {
    // A nested pass would erase killed nodes from live_, perhaps the very one whose callback is
    // running.
    if (updating_) {
        Log::Warning("TweenManager: Update called from inside a tween callback; ignored");
        return;
    }
    updating_ = true;
    const double dt = scaledDelta > 0.0f ? scaledDelta : 0.0;

    for (auto& n : pending_) {
        // Nodes killed or adopted before their first step are not moved, and the clear below drops
        // them.
        if (Runs(n)) {
            live_.push_back(std::move(n));
        }
    }
    pending_.clear();

    // Callbacks may add tweens (to pending_) and kill them (flags only), never reshape live_, so
    // each node stays owned by the list while it runs: no reference count to touch per tween.
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenNode* node = live_[i].get();
        // The parent is checked here too, because a callback earlier in this loop may have put a
        // later node into a sequence.
        if (node->parent != nullptr || node->killed || node->paused || (dt == 0.0 && node->started)) {
            continue;
        }
        node->busy = true;
        const TweenNode::Step step = node->Goto(node->position + dt);
        node->busy = false;
        // Something run by the step killed this node, so even a step that reached the end must not
        // fire onComplete.
        if (node->killed) {
            continue;
        }
        if (step == TweenNode::Step::Stopped) {
            node->killed = true;
        } else if (step == TweenNode::Step::JustCompleted) {
            // Marked dead before the callback, so a Kill or IsTweening call made inside it no
            // longer finds this tween.
            node->killed = true;
            if (node->onComplete) {
                node->onComplete();
            }
        }
    }

    std::erase_if(live_, [](const auto& n) { return !Runs(n); });
    updating_ = false;
}

void TweenManager::Stop(const std::shared_ptr<TweenNode>& node, bool complete) {
    if (node->killed || node->parent != nullptr) {
        return;
    }
    if (complete && node->busy) {
        // Completing would re-enter the step that is running this very callback.
        Log::Warning("TweenManager: a tween cannot be completed from its own callback; killed instead");
        complete = false;
    }
    // The flag is enough: a step in progress notices it through IsHalted, and the next Update
    // drops the node.
    if (!complete) {
        node->killed = true;
        return;
    }
    // busy covers Finish as well, so a completing kill from a callback inside it becomes a plain
    // kill instead of finishing the node twice.
    node->busy = true;
    const TweenNode::Step step = node->Finish();
    node->busy = false;
    if (node->killed) {
        return;
    }
    node->killed = true;
    if (step == TweenNode::Step::JustCompleted && node->onComplete) {
        node->onComplete();
    }
}

template <typename Pred> int TweenManager::StopWhere(Pred pred, bool complete) {
    // Collect first: completing runs callbacks, which may add or kill tweens.
    std::vector<std::shared_ptr<TweenNode>> hits;
    for (const auto* list : {&live_, &pending_}) {
        for (const auto& n : *list) {
            if (Runs(n) && pred(*n)) {
                hits.push_back(n);
            }
        }
    }
    int stopped = 0;
    for (const auto& n : hits) {
        // The callback of an earlier hit may have killed this one. If the first of three hits
        // kills the second that way, the result is 2.
        if (!n->killed) {
            Stop(n, complete);
            ++stopped;
        }
    }
    return stopped;
}

// A null key matches nothing; it does not select the tweens that have no target.
int TweenManager::Kill(const void* key, bool complete) {
    if (key == nullptr) {
        return 0;
    }
    return StopWhere([key](const TweenNode& n) { return n.Animates(key); }, complete);
}

int TweenManager::KillAll(bool complete) {
    return StopWhere([](const TweenNode&) { return true; }, complete);
}

bool TweenManager::IsTweening(const void* key) const {
    if (key == nullptr) {
        return false;
    }
    for (const auto* list : {&live_, &pending_}) {
        for (const auto& n : *list) {
            if (Runs(n) && n->Animates(key)) {
                return true;
            }
        }
    }
    return false;
}

int TweenManager::Count() const {
    int count = 0;
    for (const auto* list : {&live_, &pending_}) {
        count += static_cast<int>(std::count_if(list->begin(), list->end(), Runs));
    }
    return count;
}

} // namespace eng
