/// @file AudioClip.h A sound asset: its name, its length and the file it comes from.
#pragma once

#include <memory>
#include <string>

namespace eng {

/// A shared record held by std::shared_ptr; players only read it.
struct AudioClip {
    std::string name;    ///< asset name, for logs and recordings
    float length = 0.0f; ///< seconds
    std::string path;    ///< sound file, or a generator key; empty for a silent clip

    static std::shared_ptr<AudioClip> Make(std::string name, float length, std::string path = {}) {
        return std::make_shared<AudioClip>(AudioClip{std::move(name), length, std::move(path)});
    }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace eng
