/*
 * Builds the splash scene in code: a canvas with a background, a square picture and a title, plus
 * a separate object that carries the SplashScreen component. SplashClip supplies the picture
 * sequence, the VideoPlayer gets that clip together with the Image it shows it on, and
 * SplashScreen gets the player. The returned parts refer to those two components, which belong to
 * the scene's objects.
 */
#include "content/SplashScene.h"

#include "Scripts/UI/SplashScreen.h"
#include "content/GameAssets.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

#include <memory>
#include <string>

namespace content {

namespace {

using eng::Vec2;
using eng::Vec4;

const Vec4 kSplashBack{0.07f, 0.14f, 0.27f, 1.0f}; // deep navy: every car reads against it
const Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

eng::RectTransform& Rect(eng::Object& o, Vec2 at, Vec2 size) {
    auto& rt = o.AddComponent<eng::RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return rt;
}

} // namespace

eng::VideoClipPtr SplashClip() {
    // Built on the first call and kept in a static, so later builds of the scene share the same
    // clip and its sprites.
    static const eng::VideoClipPtr clip = [] {
        auto c = std::make_shared<eng::VideoClip>();
        c->name = "splash";
        c->frameRate = 4.0;
        for (int car = 0; car < 7; ++car) {
            c->frames.push_back(GameAssets::SpriteAsset("car_" + std::to_string(car)));
        }
        // Seven cars and the coin make 8 frames, and at 4 frames a second they last 8 / 4 = 2
        // seconds.
        c->frames.push_back(GameAssets::SpriteAsset("coin"));
        return eng::VideoClipPtr(std::move(c));
    }();
    return clip;
}

SplashSceneParts BuildSplashScene(eng::World& world) {
    SplashSceneParts parts;
    eng::Object& canvas = world.CreateObject("SplashCanvas");
    canvas.AddComponent<eng::RectTransform>();
    canvas.AddComponent<eng::Canvas>();

    eng::Object& back = world.CreateObject("Background", &canvas);
    auto& backRt = back.AddComponent<eng::RectTransform>();
    backRt.anchorMin = Vec2(0.0f);
    backRt.anchorMax = Vec2(1.0f);
    // The anchors sit on the parent's corners, so sizeDelta is the difference from the parent's
    // size and zero fills it.
    backRt.sizeDelta = Vec2(0.0f);
    back.AddComponent<eng::Image>().color = kSplashBack;

    eng::Object& frame = world.CreateObject("VideoFrame", &canvas);
    Rect(frame, Vec2(0.0f, 80.0f), Vec2(640.0f, 640.0f));
    eng::Image& picture = frame.AddComponent<eng::Image>();
    eng::VideoPlayer& player = frame.AddComponent<eng::VideoPlayer>();
    player.clip = SplashClip();
    player.targetImage = &picture;

    eng::Object& title = world.CreateObject("Title", &canvas);
    Rect(title, Vec2(0.0f, -420.0f), Vec2(900.0f, 200.0f));
    eng::Text& text = title.AddComponent<eng::Text>();
    text.text = "PAVER";
    text.fontSize = 150.0f;
    text.color = kWhite;
    text.bold = true;

    SplashScreen& splash = world.CreateObject("SplashScreen").AddComponent<SplashScreen>();
    splash.videoPlayer = &player;
    parts.splash = &splash;
    parts.player = &player;
    return parts;
}

} // namespace content
