/*
 * Records each call as an event and keeps a separate list of voices to tell what would be
 * sounding. Make stamps an event with the clip, listener volume and clock of the moment; the
 * counting methods read the events, while Sounding reads the voices. Clearing the events therefore
 * leaves the sounding voices as they are.
 */
#include "engine/backend/null/NullAudioOutput.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace eng {

NullAudioOutput::Event NullAudioOutput::Make(EventKind kind, int voice, float volume) const {
    Event e;
    e.kind = kind;
    e.voice = voice;
    e.volume = volume;
    e.listenerVolume = listener_;
    // The clip name and loop flag come from the voice list, so they keep their defaults for
    // listener events (voice 0) and for voices already forgotten.
    if (const VoiceInfo* v = Find(voice)) {
        e.clip = v->clip;
        e.loop = v->loop;
    }
    if (Engine::HasCurrent()) {
        e.time = Engine::Current().time().time;
        e.realTime = Engine::Current().time().unscaledTime;
    }
    return e;
}

const NullAudioOutput::VoiceInfo* NullAudioOutput::Find(int voice) const {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const VoiceInfo& v) { return v.voice == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

void NullAudioOutput::Play(int voice, const AudioClip& clip, float volume, bool loop) {
    const double now = Engine::HasCurrent() ? Engine::Current().time().unscaledTime : 0.0;
    // Forget voices that are over, so long runs keep a short list.
    std::erase_if(voices_, [&](const VoiceInfo& v) {
        // A 1.5 s one-shot started at 10.0 is dropped by the first Play at 11.5 or later; a loop
        // stays until it is stopped. The events are untouched, so counts of past plays still hold.
        return v.stopped || (!v.loop && now - v.started >= static_cast<double>(v.length));
    });
    // Must come before Make, which looks the voice up to fill in the clip name.
    voices_.push_back({voice, clip.name, clip.length, loop, now, false});
    events_.push_back(Make(EventKind::Play, voice, volume));
}

void NullAudioOutput::Stop(int voice) {
    for (VoiceInfo& v : voices_) {
        if (v.voice == voice) {
            // Marked rather than erased, so that Make can still find the clip name that StopCount
            // compares.
            v.stopped = true;
        }
    }
    events_.push_back(Make(EventKind::Stop, voice, 0.0f));
}

// The voice list holds no volume, so a change shows only in the events.
void NullAudioOutput::SetVolume(int voice, float volume) {
    events_.push_back(Make(EventKind::Volume, voice, volume));
}

void NullAudioOutput::SetListenerVolume(float volume) {
    // Set first, so the event carries the new level in both its volume fields.
    listener_ = volume;
    events_.push_back(Make(EventKind::Listener, 0, volume));
}

std::vector<NullAudioOutput::Event> NullAudioOutput::Plays() const {
    std::vector<Event> out;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(out),
                 [](const Event& e) { return e.kind == EventKind::Play; });
    return out;
}

int NullAudioOutput::PlayCount(std::string_view clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        return e.kind == EventKind::Play && e.clip == clip;
    }));
}

int NullAudioOutput::StopCount(std::string_view clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        return e.kind == EventKind::Stop && e.clip == clip;
    }));
}

std::vector<std::string> NullAudioOutput::Sounding() const {
    const double now = Engine::HasCurrent() ? Engine::Current().time().unscaledTime : 0.0;
    std::vector<std::string> out;
    for (const VoiceInfo& v : voices_) {
        // The same end test as in Play, reversed, since voices that ran out stay listed until the
        // next Play.
        if (!v.stopped && (v.loop || now - v.started < static_cast<double>(v.length))) {
            out.push_back(v.clip);
        }
    }
    return out;
}

} // namespace eng
