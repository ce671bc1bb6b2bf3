#include "content/SoundContent.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#if __has_include("AssetPaths.h")
#include "AssetPaths.h"
#endif

namespace content {

namespace {

struct SoundSpec {
    const char* title;
    float volume;
};

// Every title the game's code plays. The clip of each is the generated file of the same name.
// The music sits lower so clicks and chimes stay clear over it.
constexpr std::array<SoundSpec, 12> kSounds{{
    {"ButtonSound", 0.8f},
    {"ClickSound", 0.8f},
    {"TilePlacementSound", 1.0f},
    {"CoinCollectSound", 0.9f},
    {"SuccessSound", 1.0f},
    {"FailSound", 1.0f},
    {"WaterSplash", 1.0f},
    {"BackgroundSound", 0.45f},
    {"DailyRewardClaimSound", 1.0f},
    {"TokenPurchaseSound", 1.0f},
    {"ItemUnlockedSound", 1.0f},
    {"CustomizationSound", 0.9f},
}};

constexpr const char* kMusicTitle = "BackgroundSound";

struct ClipFacts {
    std::string path;
    float seconds = 0.0f;
};

std::map<std::string, ClipFacts> ReadManifestSounds(const std::filesystem::path& manifest) {
    std::map<std::string, ClipFacts> out;
    std::ifstream in(manifest);
    if (!in) {
        eng::Log::Error("Sound manifest missing: " + manifest.string());
        return out;
    }
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("files") || !doc["files"].is_array()) {
        eng::Log::Error("Sound manifest unreadable: " + manifest.string());
        return out;
    }
    for (const auto& file : doc["files"]) {
        if (file.value("kind", "") != "sound") {
            continue;
        }
        out[file.value("name", "")] = ClipFacts{file.value("path", ""), file.value("seconds", 0.0f)};
    }
    return out;
}

std::vector<SoundManager::SoundEntry> MakeSoundList() {
    const std::map<std::string, ClipFacts> clips =
        ReadManifestSounds(SoundContent::AssetDirectory() / "manifest.json");
    std::vector<SoundManager::SoundEntry> list;
    list.reserve(kSounds.size());
    for (const SoundSpec& spec : kSounds) {
        auto sound = std::make_shared<Sound>();
        sound->title = spec.title;
        sound->volume = spec.volume;
        sound->loop = std::string(spec.title) == kMusicTitle;
        auto it = clips.find(spec.title);
        if (it == clips.end()) {
            // Still a clip, so the record is whole; it is silent and a one-shot of it ends at once.
            eng::Log::Error(std::string("No generated clip for sound ") + spec.title);
            sound->clip = eng::AudioClip::Make(spec.title, 0.0f);
        } else {
            sound->clip = eng::AudioClip::Make(spec.title, it->second.seconds, it->second.path);
        }
        list.push_back(SoundManager::SoundEntry{spec.title, std::move(sound)});
    }
    return list;
}

} // namespace

std::filesystem::path SoundContent::AssetDirectory() {
    if (const char* dir = std::getenv("PAVER_ASSET_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
#ifdef PAVER_ASSET_DIR
    return PAVER_ASSET_DIR;
#else
    return "assets";
#endif
}

const std::vector<SoundManager::SoundEntry>& SoundContent::SoundList() {
    // Asset records never change once read, so every load of a scene shares them.
    static const std::vector<SoundManager::SoundEntry> list = MakeSoundList();
    return list;
}

SoundManager& SoundContent::Build(eng::World& world) {
    eng::Object& service = world.CreateObject("SoundManager");
    SoundManager& sound = service.AddComponent<SoundManager>();
    sound.sounds = SoundList();
    return sound;
}

} // namespace content
