#include "content/TutorialContent.h"
#include "content/UiKit.h"

#include "Scripts/GameMechanism/ObjectViewer.h"
#include "Scripts/GameMechanism/PlacementManager.h"
#include "Scripts/Tutorial/DestinationMarker.h"
#include "Scripts/Tutorial/TutorialHandAnimation.h"
#include "Scripts/Tutorial/TutorialManager.h"
#include "content/GameAssets.h"
#include "content/Look.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

namespace {

using UiKit::Pinned;
using UiKit::PinnedLabel;

using eng::Vec2;

/// Over the tray (1), under the popups (10), so the hand shows on the tray's buttons.
constexpr int kCanvasOrder = 5;
/// The hand sprite's fingertip, as a fraction of the sprite from its bottom left.
const Vec2 kFingertip{0.45f, 0.88f};

eng::Button& TextButton(eng::World& world, eng::Object& parent, const char* name, Vec2 anchor, Vec2 position,
                        const char* sprite, const char* text) {
    const Vec2 size{230.0f, 80.0f};
    eng::Object& o = Pinned(world, parent, name, anchor, position, size);
    o.AddComponent<eng::Image>().sprite = GameAssets::SpriteAsset(sprite);
    PinnedLabel(world, o, "Label", Vec2(0.5f), Vec2(0.0f), size, text, 36, look::kHudText);
    return o.AddComponent<eng::Button>();
}

/// A low panel just above the tray with the guide text and the next and skip buttons. It leaves the
/// tray's buttons and the island's near edge free, and the board takes taps whatever lies over it.
eng::Object& MakeOverlay(eng::World& world, eng::Object& canvas, TutorialManager& tutorial) {
    eng::Object& overlay =
        Pinned(world, canvas, "TutorialOverlay", Vec2(0.5f, 0.0f), Vec2(0.0f, 280.0f), Vec2(1040.0f, 200.0f));
    overlay.AddComponent<eng::Image>().sprite = GameAssets::SpriteAsset("panel");
    // Text on the left, the two buttons stacked on the right.
    eng::Text& text = PinnedLabel(world, overlay, "TutorialText", Vec2(0.0f, 0.5f), Vec2(60.0f, 0.0f),
                                  Vec2(680.0f, 160.0f), "", 38, look::kPanelText);
    text.alignment = eng::TextAlignment::Left;
    tutorial.tutorialText = &text;

    eng::Ref<TutorialManager> target(&tutorial);
    eng::Button& next = TextButton(world, overlay, "NextButton", Vec2(1.0f, 1.0f), Vec2(-45.0f, -18.0f),
                                   "button_green", "NEXT");
    next.onClick.AddSceneListener([target] {
        if (TutorialManager* t = target.get()) {
            t->NextStep();
        }
    });
    eng::Button& skip = TextButton(world, overlay, "SkipButton", Vec2(1.0f, 0.0f), Vec2(-45.0f, 18.0f),
                                   "button_orange", "SKIP");
    skip.onClick.AddSceneListener([target] {
        if (TutorialManager* t = target.get()) {
            t->SkipTutorial();
        }
    });
    tutorial.tutorialOverlay = &overlay;
    tutorial.nextButton = &next;
    tutorial.skipButton = &skip;
    overlay.SetActive(false);
    return overlay;
}

/// The hand is placed by its fingertip in canvas units from the canvas's bottom left.
eng::Object& MakeHand(eng::World& world, eng::Object& canvas, TutorialManager& tutorial) {
    eng::Object& hand = world.CreateObject("TutorialHand", &canvas);
    auto& rect = hand.AddComponent<eng::RectTransform>();
    rect.anchorMin = rect.anchorMax = Vec2(0.0f);
    rect.pivot = kFingertip;
    rect.sizeDelta = Vec2(170.0f);
    auto& image = hand.AddComponent<eng::Image>();
    image.sprite = GameAssets::SpriteAsset("hand_pointer");
    // The hand lies over the tray's buttons; presses must reach them.
    image.raycastTarget = false;
    tutorial.handPNG = &hand;
    tutorial.handAnim = &hand.AddComponent<eng::Animator>();
    hand.AddComponent<TutorialHandAnimation>();
    hand.SetActive(false);
    return hand;
}

eng::Object& MakeDestination(eng::World& world, const GameAssets& assets, TutorialManager& tutorial) {
    eng::Object& marker = world.CreateObject("DestinationMarker");
    marker.transform().localScale = eng::Vec3(0.35f);
    auto& ball = marker.AddComponent<eng::MeshRenderer>();
    ball.mesh = eng::Mesh::Sphere();
    ball.sharedMaterial = assets.materials.flag;
    marker.AddComponent<DestinationMarker>();
    tutorial.DestinationObject = &marker;
    marker.SetActive(false);
    return marker;
}

} // namespace

TutorialContent::Parts TutorialContent::Build(eng::World& world, const GameAssets& assets) {
    Parts parts;
    auto& tutorial = world.CreateObject("TutorialManager").AddComponent<TutorialManager>();
    parts.tutorial = &tutorial;

    eng::Object& canvas = world.CreateObject("TutorialCanvas");
    canvas.AddComponent<eng::RectTransform>();
    canvas.AddComponent<eng::Canvas>().sortOrder = kCanvasOrder;
    parts.canvas = &canvas;
    parts.overlay = &MakeOverlay(world, canvas, tutorial);
    parts.hand = &MakeHand(world, canvas, tutorial);
    parts.destination = &MakeDestination(world, assets, tutorial);

    // The tray and placement were built before; they tell the tutorial of every pick and tap.
    if (ObjectViewer* tray = world.FindObjectOfType<ObjectViewer>(true)) {
        tray->tutorialManager = &tutorial;
        tutorial.roadPieceParent = tray->imageParent;
    }
    if (PlacementManager* placement = world.FindObjectOfType<PlacementManager>(true)) {
        placement->tutorialManager = &tutorial;
    }
    return parts;
}

} // namespace content
