/*
 * Turns handle calls into reads and writes on a node held by weak pointer. Access passes through
 * nested locks: Lock rejects a node whose root is killed, LockTopLevel also rejects a sequence's
 * children, and LockUnstarted also rejects nodes that have begun. A rejected setter changes
 * nothing but still returns the handle, so a chain goes on. Kill is the one call handed on to the
 * manager.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenNode.h"

#include <string>

namespace eng {

std::shared_ptr<TweenNode> Tween::Lock() const {
    auto node = node_.lock();
    // Killing a sequence marks only the sequence itself, so a child has to look up to its root to
    // learn that it is gone.
    if (!node || node->Root().killed) {
        return nullptr;
    }
    return node;
}

std::shared_ptr<TweenNode> Tween::LockTopLevel(const char* what) const {
    auto node = Lock();
    if (node && node->parent != nullptr) {
        Log::Warning(std::string("Tween: ") + what + " ignored on a tween inside a sequence");
        return nullptr;
    }
    return node;
}

std::shared_ptr<TweenNode> Tween::LockUnstarted(const char* what) const {
    auto node = LockTopLevel(what);
    // started turns true only once the delay has run out, so a tween still waiting accepts a new
    // delay or loop count.
    if (node && node->started) {
        Log::Warning(std::string("Tween: ") + what + " ignored on a tween that has started");
        return nullptr;
    }
    return node;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto node = Lock()) {
        node->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto node = LockUnstarted("SetDelay")) {
        // A negative or NaN delay fails the comparison and becomes 0.
        node->delay = seconds > 0.0f ? seconds : 0.0;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto node = LockUnstarted("SetLoops")) {
        // Any negative count means endless; 0 is stored as it is and LoopCount plays it as one
        // loop.
        node->loops = loops < 0 ? kEndlessLoops : loops;
        node->loopType = type;
    }
    return *this;
}

Tween& Tween::SetTarget(const void* key) {
    if (auto node = Lock()) {
        node->target = key;
    }
    return *this;
}

Tween& Tween::SetAlive(std::function<bool()> alive) {
    if (auto node = Lock()) {
        node->alive = std::move(alive);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto node = Lock()) {
        node->onComplete = std::move(callback);
    }
    return *this;
}

void Tween::Pause() {
    if (auto node = LockTopLevel("Pause")) {
        node->paused = true;
    }
}

void Tween::Play() {
    if (auto node = LockTopLevel("Play")) {
        node->paused = false;
    }
}

void Tween::Kill(bool complete) {
    if (auto node = LockTopLevel("Kill")) {
        // The locked node is a strong reference, which keeps it alive through any callback that
        // Stop runs.
        node->owner->Stop(node, complete);
    }
}

bool Tween::IsActive() const {
    return Lock() != nullptr;
}

bool Tween::IsPlaying() const {
    auto node = Lock();
    return node && !node->Root().paused;
}

float Tween::Duration() const {
    auto node = Lock();
    return node ? static_cast<float>(node->duration) : 0.0f;
}

} // namespace eng
