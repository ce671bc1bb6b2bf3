/// @file Sound.h A sound asset: the clip a title plays, with its volume and loop flag.
#pragma once

#include "engine/core/AudioClip.h"

#include <memory>
#include <string>

/// Authored once per sound and shared by every list entry that names it.
struct Sound {
    std::string title;      ///< a label for authors; lookups go by the list entry's title
    eng::AudioClipPtr clip; ///< what plays; its length sets a one-shot player's life
    float volume = 1.0f;    ///< player volume, 0 to 1
    bool loop = false;      ///< true makes every title naming this record a looping sound
};

using SoundPtr = std::shared_ptr<const Sound>;
