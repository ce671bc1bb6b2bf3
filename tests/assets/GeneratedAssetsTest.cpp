#include "PngDecoder.h"
#include "WavReader.h"

#include "AssetPaths.h"
#include "Scripts/Camera/GridMapCameraController.h"
#include "Scripts/GameMechanism/GridManager.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "content/GameScenes.h"
#include "content/SoundContent.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

const std::string kDir = PAVER_ASSET_DIR;

const std::vector<std::string> kSoundTitles = {
    "ButtonSound",           "ClickSound",         "TilePlacementSound", "CoinCollectSound",
    "SuccessSound",          "FailSound",          "WaterSplash",        "BackgroundSound",
    "DailyRewardClaimSound", "TokenPurchaseSound", "ItemUnlockedSound",  "CustomizationSound"};

std::vector<std::string> SpriteNames() {
    std::vector<std::string> names = {"coin",          "token_shuffle", "token_slowdown", "icon_fastforward",
                                      "icon_pause",    "icon_settings", "icon_shop",      "lock",
                                      "checkmark",     "hand_pointer",  "button_white",   "button_green",
                                      "button_orange", "toggle_on",     "toggle_off",     "panel",
                                      "nameplate",     "glow",          "white",          "highlight"};
    for (int i = 0; i <= 12; ++i) {
        names.push_back("tile_" + std::to_string(i));
    }
    for (int i = 0; i <= 6; ++i) {
        names.push_back("car_" + std::to_string(i));
    }
    for (int i = 0; i <= 3; ++i) {
        names.push_back("world_" + std::to_string(i));
    }
    return names;
}

nlohmann::json Manifest() {
    std::ifstream in(kDir + "/manifest.json");
    return nlohmann::json::parse(in);
}

std::map<std::string, nlohmann::json> EntriesOfKind(const std::string& kind) {
    std::map<std::string, nlohmann::json> out;
    const nlohmann::json manifest = Manifest();
    for (const auto& f : manifest.at("files")) {
        if (f.at("kind") == kind) {
            out[f.at("name").get<std::string>()] = f;
        }
    }
    return out;
}

DecodedImage Sprite(const std::string& name) {
    return PngDecoder::Decode(ReadWholeFile(kDir + "/sprites/" + name + ".png"));
}

// Pixel at a point given as a fraction of the image's size.
const uint8_t* At(const DecodedImage& img, float fx, float fy) {
    int x = std::clamp(static_cast<int>(fx * static_cast<float>(img.width)), 0, img.width - 1);
    int y = std::clamp(static_cast<int>(fy * static_cast<float>(img.height)), 0, img.height - 1);
    return img.At(x, y);
}

bool IsRoad(const uint8_t* p) {
    return p[3] == 255 && std::max({p[0], p[1], p[2]}) < 100;
}
bool IsGrass(const uint8_t* p) {
    return p[3] == 255 && p[1] > 150 && p[1] > p[0] + 20 && p[1] > p[2] + 20;
}
bool IsClear(const uint8_t* p) {
    return p[3] == 0;
}
bool IsWhite(const uint8_t* p) {
    return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
}

} // namespace

TEST(GeneratedAssets, ManifestListsEveryFileAndNothingElse) {
    auto sounds = EntriesOfKind("sound");
    auto sprites = EntriesOfKind("sprite");
    std::set<std::string> wantSounds(kSoundTitles.begin(), kSoundTitles.end());
    std::vector<std::string> names = SpriteNames();
    std::set<std::string> wantSprites(names.begin(), names.end());
    std::set<std::string> gotSounds, gotSprites;
    for (const auto& [n, e] : sounds) {
        gotSounds.insert(n);
        EXPECT_EQ(e.at("path"), "sounds/" + n + ".wav");
    }
    for (const auto& [n, e] : sprites) {
        gotSprites.insert(n);
        EXPECT_EQ(e.at("path"), "sprites/" + n + ".png");
    }
    EXPECT_EQ(gotSounds, wantSounds);
    EXPECT_EQ(gotSprites, wantSprites);
    EXPECT_EQ(Manifest().at("files").size(), wantSounds.size() + wantSprites.size());
}

TEST(GeneratedAssets, EverySpriteDecodesAtItsListedSize) {
    for (const auto& [name, entry] : EntriesOfKind("sprite")) {
        SCOPED_TRACE(name);
        DecodedImage img = Sprite(name);
        ASSERT_EQ(img.error, "");
        EXPECT_EQ(img.width, entry.at("width").get<int>());
        EXPECT_EQ(img.height, entry.at("height").get<int>());
        std::set<int> allowed = {128, 256, 512};
        if (name == "white") {
            allowed = {4};
        }
        EXPECT_TRUE(allowed.count(img.width) && allowed.count(img.height));
        // Drawn on a transparent ground: nothing but the white square reaches the corner pixel.
        if (name != "white") {
            EXPECT_TRUE(IsClear(img.At(0, 0)));
        }
    }
}

// Where each board direction (up, right, down, left: board +y, +x, -y, -x) points on screen at the
// board's centre, as the game scene's board camera frames it; image coordinates, y down, unit length.
std::array<std::array<double, 2>, 4> BoardDirectionsOnScreen() {
    eng::testkit::TestWorld tw;
    content::RegisterGameScenes(tw.world());
    EXPECT_TRUE(tw.world().LoadSceneNow(content::kSampleGameScene));
    tw.Step();
    const GridManager* board = tw.world().FindObjectOfType<GridManager>();
    GridMapCameraController* framing = tw.world().FindObjectOfType<GridMapCameraController>();
    const eng::Camera* camera = eng::Camera::Main();
    EXPECT_TRUE(board != nullptr && framing != nullptr && camera != nullptr);
    std::array<std::array<double, 2>, 4> out{};
    if (board == nullptr || framing == nullptr || camera == nullptr) {
        return out;
    }
    // The follow camera has moved the same camera onto the car by now; frame the board again.
    EXPECT_EQ(&framing->object(), &camera->object());
    framing->PositionCamera(eng::IVec2(board->gridWidth, board->gridHeight));
    const eng::Vec3 centre((board->gridWidth - 1) / 2.0f, 0.0f, (board->gridHeight - 1) / 2.0f);
    const eng::IVec2 size(1080, 1920);
    const eng::Vec3 at = camera->WorldToScreenPoint(centre, size);
    EXPECT_NEAR(at.x, 540.0f, 1.0f);
    EXPECT_NEAR(at.y, 960.0f, 1.0f);
    for (int d = 0; d < 4; ++d) {
        // A short step, so the perspective bends it no more than at the centre itself.
        const eng::Vec3 to =
            camera->WorldToScreenPoint(centre + 0.01f * GridManager::worldDirections[d], size);
        const double dx = to.x - at.x;
        const double dy = -(to.y - at.y); // screen y grows upward
        const double len = std::hypot(dx, dy);
        out[static_cast<size_t>(d)] = {dx / len, dy / len};
    }
    return out;
}

bool IsLane(const uint8_t* p) {
    return p[3] == 255 && std::min({p[0], p[1], p[2]}) > 200;
}

// Road reaches exactly the open sides, each where that side of the laid tile points through the board
// camera. Each side is probed inside the slab, beside the lane line.
TEST(GeneratedAssets, TileIconsOpenWhereTheLaidTileDoes) {
    const std::array<std::array<bool, 4>, 13> open = {{
        {1, 0, 1, 0},
        {0, 1, 0, 1},
        {1, 1, 0, 0},
        {0, 1, 1, 0},
        {0, 0, 1, 1},
        {1, 0, 0, 1},
        {1, 1, 0, 1},
        {1, 1, 1, 0},
        {0, 1, 1, 1},
        {1, 0, 1, 1},
        {1, 1, 1, 1},
        {1, 1, 0, 0},
        {0, 0, 1, 1},
    }};
    const auto screen = BoardDirectionsOnScreen();
    // The board is seen turned: no direction runs along an edge of the screen.
    for (const auto& d : screen) {
        EXPECT_GT(std::abs(d[0]), 0.5);
        EXPECT_GT(std::abs(d[1]), 0.5);
    }
    auto probe = [&](const DecodedImage& img, int side, double along, double aside) {
        const auto& d = screen[static_cast<size_t>(side)];
        return At(img, static_cast<float>(0.5 + along * d[0] - aside * d[1]),
                  static_cast<float>(0.5 + along * d[1] + aside * d[0]));
    };
    for (int piece = 0; piece < 13; ++piece) {
        DecodedImage img = Sprite("tile_" + std::to_string(piece));
        ASSERT_EQ(img.error, "");
        if (piece != 11) { // the start tile's chequer covers its junction
            EXPECT_TRUE(IsRoad(At(img, 0.46f, 0.54f))) << "tile " << piece << " centre";
        }
        for (int side = 0; side < 4; ++side) {
            for (double along : {0.16, 0.26}) {
                const uint8_t* p = probe(img, side, along, 0.06);
                if (open[piece][side]) {
                    EXPECT_TRUE(IsRoad(p)) << "tile " << piece << " side " << side << " at " << along;
                } else {
                    EXPECT_TRUE(IsGrass(p)) << "tile " << piece << " side " << side << " at " << along;
                }
            }
        }
    }

    // The straight tiles' arms lie along the projected directions: the road crossing a circle round
    // the centre is centred on each direction.
    for (int piece : {0, 1}) {
        DecodedImage img = Sprite("tile_" + std::to_string(piece));
        for (int side = piece; side < 4; side += 2) {
            const auto& d = screen[static_cast<size_t>(side)];
            const double axis = std::atan2(d[1], d[0]);
            double sum = 0.0;
            int count = 0;
            for (double a = -1.2; a <= 1.2; a += 0.005) {
                const uint8_t* p = At(img, static_cast<float>(0.5 + 0.22 * std::cos(axis + a)),
                                      static_cast<float>(0.5 + 0.22 * std::sin(axis + a)));
                if (IsRoad(p) || IsLane(p)) {
                    sum += a;
                    ++count;
                }
            }
            ASSERT_GT(count, 50) << "tile " << piece << " side " << side;
            EXPECT_NEAR(sum / count, 0.0, 0.04) << "tile " << piece << " side " << side << " turned";
        }
    }

    DecodedImage start = Sprite("tile_11");
    int dark = 0, light = 0;
    for (float y = 0.42f; y < 0.58f; y += 0.01f) {
        for (float x = 0.42f; x < 0.58f; x += 0.01f) {
            const uint8_t* p = At(start, x, y);
            dark += p[0] < 60 && p[1] < 60 && p[2] < 60;
            light += p[0] > 230 && p[1] > 230 && p[2] > 230;
        }
    }
    EXPECT_GE(dark, 40) << "start tile has no chequer";
    EXPECT_GE(light, 40) << "start tile has no chequer";
    // The end tile's flag stands in its free quarter, between the closed up and right sides: on screen,
    // above the centre.
    DecodedImage end = Sprite("tile_12");
    int red = 0;
    for (float y = 0.05f; y < 0.3f; y += 0.01f) {
        for (float x = 0.5f; x < 0.7f; x += 0.01f) {
            const uint8_t* p = At(end, x, y);
            red += p[0] > 200 && p[1] < 90 && p[2] < 90;
        }
    }
    EXPECT_GE(red, 10) << "end tile has no red flag above its centre";
}

TEST(GeneratedAssets, TintableSpritesAreWhiteWhereTheyShow) {
    DecodedImage white = Sprite("white");
    for (size_t i = 0; i < white.rgba.size(); i += 4) {
        EXPECT_TRUE(IsWhite(&white.rgba[i]));
    }
    for (const char* name : {"highlight", "glow", "button_white"}) {
        SCOPED_TRACE(name);
        DecodedImage img = Sprite(name);
        EXPECT_TRUE(IsWhite(At(img, 0.5f, 0.5f)));
    }
    // The highlight's edge is soft: half-transparent on its border, gone at the corner.
    DecodedImage hl = Sprite("highlight");
    uint8_t edge = At(hl, 0.5f, 0.1f)[3];
    EXPECT_GT(edge, 40);
    EXPECT_LT(edge, 215);
    EXPECT_TRUE(IsClear(At(hl, 0.05f, 0.5f)));
    // The glow fades steadily from its centre and is gone at its rim.
    DecodedImage glow = Sprite("glow");
    int last = 256;
    for (float r = 0.0f; r < 0.46f; r += 0.05f) {
        int a = At(glow, 0.5f + r, 0.5f)[3];
        EXPECT_LT(a, last) << "at radius " << r;
        last = a;
    }
    EXPECT_LE(At(glow, 0.995f, 0.5f)[3], 1);
}

TEST(GeneratedAssets, ColouredSpritesShowTheirColours) {
    struct Probe {
        const char* sprite;
        float x, y;
        bool (*test)(const uint8_t*);
        const char* what;
    };
    const Probe probes[] = {
        {"coin", 0.5f, 0.72f, [](const uint8_t* p) { return p[0] > 200 && p[1] > 140 && p[2] < 110; },
         "gold"},
        {"button_green", 0.5f, 0.5f, [](const uint8_t* p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; },
         "green"},
        {"button_orange", 0.5f, 0.5f, [](const uint8_t* p) { return p[0] > 230 && p[1] > 100 && p[2] < 60; },
         "orange"},
        {"panel", 0.5f, 0.5f, [](const uint8_t* p) { return p[0] > 240 && p[1] > 235 && p[2] > 220; },
         "cream"},
        {"panel", 0.5f, 0.04f, [](const uint8_t* p) { return p[2] > p[0] + 60 && p[3] == 255; },
         "blue border"},
        {"checkmark", 0.44f, 0.64f, IsWhite, "white tick"},
        {"checkmark", 0.5f, 0.2f, [](const uint8_t* p) { return p[1] > p[0] + 50 && p[1] > p[2] + 50; },
         "green"},
        {"world_0", 0.5f, 0.88f, [](const uint8_t* p) { return p[2] > p[0] + 100; }, "blue water"},
        {"world_3", 0.5f, 0.88f, [](const uint8_t* p) { return p[0] > 230 && p[2] < 60; }, "lava"},
        {"icon_pause", 0.37f, 0.5f, IsWhite, "white bar"},
        {"icon_pause", 0.5f, 0.5f, IsClear, "gap"},
        {"icon_settings", 0.5f, 0.5f, IsClear, "hole"},
        {"icon_settings", 0.5f, 0.25f, IsWhite, "rim"},
        {"nameplate", 0.5f, 0.35f, [](const uint8_t* p) { return p[0] > 180 && p[1] < 100; }, "red band"},
        // The switches: the knob at the right end on green when on, at the left end on grey when off.
        {"toggle_on", 0.78f, 0.46f, IsWhite, "knob"},
        {"toggle_on", 0.11f, 0.3f, [](const uint8_t* p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; },
         "green track"},
        {"toggle_off", 0.22f, 0.46f, IsWhite, "knob"},
        {"toggle_off", 0.86f, 0.2f,
         [](const uint8_t* p) {
             return std::min({p[0], p[1], p[2]}) > 180 &&
                    std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 20;
         },
         "grey track"},
    };
    for (const Probe& pr : probes) {
        DecodedImage img = Sprite(pr.sprite);
        ASSERT_EQ(img.error, "");
        const uint8_t* p = At(img, pr.x, pr.y);
        EXPECT_TRUE(pr.test(p)) << pr.sprite << " should be " << pr.what << " at (" << pr.x << ", " << pr.y
                                << "), is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]) << ","
                                << int(p[3]);
    }
}

TEST(GeneratedAssets, CarsDifferInColour) {
    std::set<std::array<uint8_t, 3>> colours;
    for (int i = 0; i <= 6; ++i) {
        DecodedImage car = Sprite("car_" + std::to_string(i));
        const uint8_t* p = At(car, 0.42f, 0.62f);
        EXPECT_EQ(p[3], 255) << "car " << i << " has no body there";
        colours.insert({static_cast<uint8_t>(p[0] / 16), static_cast<uint8_t>(p[1] / 16),
                        static_cast<uint8_t>(p[2] / 16)});
    }
    EXPECT_EQ(colours.size(), 7u);
}

TEST(GeneratedAssets, SoundsAreCleanMonoClipsOfTheListedLength) {
    for (const auto& [title, entry] : EntriesOfKind("sound")) {
        SCOPED_TRACE(title);
        DecodedWav wav = WavReader::Decode(ReadWholeFile(kDir + "/sounds/" + title + ".wav"));
        ASSERT_EQ(wav.error, "");
        const auto& s = wav.samples;
        ASSERT_EQ(s.size(), entry.at("samples").get<size_t>());
        double seconds = entry.at("seconds").get<double>();
        EXPECT_NEAR(seconds, static_cast<double>(s.size()) / 44100.0, 1e-9);

        bool loop = title == "BackgroundSound";
        EXPECT_EQ(entry.at("loop").get<bool>(), loop);
        if (loop) {
            EXPECT_GE(seconds, 8.0);
            EXPECT_LE(seconds, 16.0);
        } else {
            EXPECT_GE(seconds, 0.05);
            EXPECT_LE(seconds, 1.5);
            // Fades at both ends: no click when a one-shot starts or stops.
            EXPECT_LT(std::abs(s.front()), 330);
            EXPECT_LT(std::abs(s.back()), 330);
        }
        int peak = 0;
        for (int16_t v : s) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        }
        EXPECT_LT(peak, 32000) << "clipped or at the rail";
        EXPECT_GT(peak, 8000) << "too quiet to be heard";
    }
}

// Played in a loop, the step from the last sample back to the first must look like any other step:
// both its size and its change of slope stay within what the music does everywhere else.
TEST(GeneratedAssets, BackgroundLoopJoinsWithoutAJump) {
    DecodedWav wav = WavReader::Decode(ReadWholeFile(kDir + "/sounds/BackgroundSound.wav"));
    ASSERT_EQ(wav.error, "");
    const auto& s = wav.samples;
    const size_t n = s.size();
    ASSERT_GT(n, 1000u);
    auto at = [&](size_t i) { return static_cast<double>(s[i % n]); };
    std::vector<double> steps, bends;
    for (size_t i = 0; i + 2 < n; ++i) {
        steps.push_back(std::abs(at(i + 1) - at(i)));
        bends.push_back(std::abs(at(i + 2) - 2.0 * at(i + 1) + at(i)));
    }
    auto percentile = [](std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
    };
    double stepLimit = percentile(steps, 0.999);
    double bendLimit = percentile(bends, 0.999);
    EXPECT_LE(std::abs(at(0) - at(n - 1)), stepLimit);
    EXPECT_LE(std::abs(at(0) - 2.0 * at(n - 1) + at(n - 2)), bendLimit);
    EXPECT_LE(std::abs(at(1) - 2.0 * at(0) + at(n - 1)), bendLimit);

    // Nor does the loop fade out and back in around the join: the ends are about as loud as the middle.
    auto rms = [&](size_t from, size_t count) {
        double sum = 0.0;
        for (size_t i = from; i < from + count; ++i) {
            sum += at(i) * at(i);
        }
        return std::sqrt(sum / static_cast<double>(count));
    };
    size_t window = 44100 / 4;
    double whole = rms(0, n);
    EXPECT_GT(rms(n - window, window), 0.3 * whole);
    EXPECT_GT(rms(0, window), 0.3 * whole);
}

namespace {

// A generated clip as the player hears it: the samples scaled by the volume the game's sound list
// plays it at, full scale 1.
struct HeardClip {
    std::vector<double> samples;
    double Peak() const {
        double peak = 0.0;
        for (double v : samples) {
            peak = std::max(peak, std::abs(v));
        }
        return peak;
    }
};

HeardClip Heard(const std::string& title) {
    HeardClip clip;
    float volume = -1.0f;
    for (const SoundManager::SoundEntry& entry : content::SoundContent::SoundList()) {
        if (entry.title == title) {
            volume = entry.sound->volume;
            break;
        }
    }
    EXPECT_GE(volume, 0.0f) << title << " is not in the sound list";
    DecodedWav wav = WavReader::Decode(ReadWholeFile(kDir + "/sounds/" + title + ".wav"));
    EXPECT_EQ(wav.error, "") << title;
    for (int16_t v : wav.samples) {
        clip.samples.push_back(static_cast<double>(v) / 32768.0 * volume);
    }
    return clip;
}

double Decibels(double level) {
    return 20.0 * std::log10(level);
}

double Rms(const std::vector<double>& s, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) {
        sum += s[i] * s[i];
    }
    return std::sqrt(sum / static_cast<double>(count));
}

// An effect's loudness: its loudest tenth of a second (the whole clip when shorter).
double EffectLoudness(const HeardClip& clip) {
    const std::vector<double>& s = clip.samples;
    const size_t window = std::min<size_t>(4410, s.size());
    double loudest = 0.0;
    for (size_t from = 0; from + window <= s.size(); from += 100) {
        loudest = std::max(loudest, Rms(s, from, window));
    }
    return loudest;
}

constexpr const char* kMusic = "BackgroundSound";
// Just under full scale, leaving the mixer's rounding of each volume a little room.
constexpr double kFullScale = 0.99;

} // namespace

// The music plays under everything, so every effect over the music's loudest moment stays below full
// scale. So do the win and the fail, where the result sound and the popup's click start together
// (allowing for the click to land up to 50 ms late).
TEST(GeneratedAssets, NothingTheGamePlaysTogetherReachesFullScale) {
    const double music = Heard(kMusic).Peak();
    EXPECT_GT(music, 0.1);
    for (const std::string& title : kSoundTitles) {
        if (title != kMusic) {
            EXPECT_LT(Heard(title).Peak() + music, kFullScale) << title;
        }
    }
    const HeardClip click = Heard("ButtonSound");
    for (const char* result : {"SuccessSound", "FailSound"}) {
        const HeardClip sound = Heard(result);
        double loudest = sound.Peak();
        for (size_t late = 0; late <= 2205; late += 11) {
            for (size_t i = 0; i < click.samples.size() && late + i < sound.samples.size(); ++i) {
                loudest = std::max(loudest, std::abs(sound.samples[late + i] + click.samples[i]));
            }
        }
        EXPECT_LT(loudest + music, kFullScale) << result << " with the popup's click";
    }
}

// The music is clearly heard under the effects: its loudness stands a few decibels under that of
// the typical effect, neither drowned by them nor competing with them.
TEST(GeneratedAssets, TheMusicSitsAFewDecibelsUnderTheEffects) {
    const HeardClip music = Heard(kMusic);
    const double musicDb = Decibels(Rms(music.samples, 0, music.samples.size()));
    std::vector<double> effects;
    for (const std::string& title : kSoundTitles) {
        if (title != kMusic) {
            effects.push_back(Decibels(EffectLoudness(Heard(title))));
        }
    }
    std::sort(effects.begin(), effects.end());
    const double typical = effects[effects.size() / 2];
    EXPECT_GT(musicDb, typical - 10.0) << "music at " << musicDb << " dBFS, effects at " << typical;
    EXPECT_LT(musicDb, typical - 4.0) << "music at " << musicDb << " dBFS, effects at " << typical;
}
