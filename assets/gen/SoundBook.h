/// @file SoundBook.h The game's sound clips, each synthesised from a short recipe.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct SoundClip {
    std::string title;
    bool loop = false;
    std::vector<float> samples; ///< mono, -1..1
};

class SoundBook {
public:
    static constexpr float kLoopSeconds = 12.0f;

    /// Every clip, in a fixed order.
    static std::vector<SoundClip> MakeAll();

    static std::vector<float> Button();
    static std::vector<float> Click();
    static std::vector<float> TilePlacement();
    static std::vector<float> CoinCollect();
    static std::vector<float> Success();
    static std::vector<float> Fail();
    static std::vector<float> WaterSplash();
    static std::vector<float> Background();
    static std::vector<float> DailyRewardClaim();
    static std::vector<float> TokenPurchase();
    static std::vector<float> ItemUnlocked();
    static std::vector<float> Customization();
};

} // namespace assetgen
