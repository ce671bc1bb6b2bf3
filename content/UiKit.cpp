/*
 * Builds interface objects in layers: Node makes a child with a fixed-size rect, Pinned adds a
 * matching pivot, and the label and button builders put their components on top of those. Stretch
 * and Stretched cover rects that follow the parent's size, and Popup combines both kinds. The
 * builders return references to what they add, so a caller can go on setting it up.
 */
#include "content/UiKit.h"

#include "content/GameAssets.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::UiKit {

using eng::Vec2;
using eng::Vec4;

// Adds the RectTransform itself, so it expects an object that has none yet.
eng::RectTransform& Stretch(eng::Object& o) {
    auto& rt = o.AddComponent<eng::RectTransform>();
    rt.anchorMin = Vec2(0.0f);
    rt.anchorMax = Vec2(1.0f);
    rt.sizeDelta = Vec2(0.0f);
    return rt;
}

eng::Object& Stretched(eng::World& world, eng::Object& parent, const std::string& name) {
    eng::Object& o = world.CreateObject(name, &parent);
    Stretch(o);
    return o;
}

eng::Object& Node(eng::World& world, eng::Object& parent, const std::string& name, Vec2 at, Vec2 size,
                  Vec2 anchor) {
    eng::Object& o = world.CreateObject(name, &parent);
    auto& rt = o.AddComponent<eng::RectTransform>();
    // With both anchors on one point, sizeDelta is the rect's own size whatever the parent
    // measures. The pivot keeps its default here, and Pinned changes it afterwards.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

eng::Text& Label(eng::World& world, eng::Object& parent, const std::string& name, const std::string& text,
                 Vec2 at, Vec2 size, float fontSize, Vec4 colour, Vec2 anchor) {
    eng::Text& t = Node(world, parent, name, at, size, anchor).AddComponent<eng::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = colour;
    t.bold = true;
    return t;
}

eng::Object& Pinned(eng::World& world, eng::Object& parent, const std::string& name, Vec2 anchor,
                    Vec2 position, Vec2 size) {
    eng::Object& o = Node(world, parent, name, position, size, anchor);
    // Measures the position from the rect's own matching point: with anchor (1, 1) and position
    // (-45, -18), its top-right corner lies 45 units left of and 18 below the parent's.
    o.GetComponent<eng::RectTransform>()->pivot = anchor;
    return o;
}

eng::Text& PinnedLabel(eng::World& world, eng::Object& parent, const std::string& name, Vec2 anchor,
                       Vec2 position, Vec2 size, const std::string& text, float fontSize, Vec4 colour) {
    eng::Text& t = Pinned(world, parent, name, anchor, position, size).AddComponent<eng::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = colour;
    t.bold = true;
    return t;
}

eng::Image& Picture(eng::Object& o, const std::string& sprite, Vec4 colour) {
    eng::Image& img = o.AddComponent<eng::Image>();
    // An empty name skips the sprite lookup and leaves the image a plain colour, which Popup uses
    // for its dimmed background.
    if (!sprite.empty()) {
        img.sprite = GameAssets::SpriteAsset(sprite);
    }
    img.color = colour;
    return img;
}

eng::Button& LabelledButton(eng::World& world, eng::Object& parent, const std::string& name,
                            const std::string& face, const std::string& text, Vec2 at, Vec2 size,
                            float fontSize, Vec2 anchor) {
    eng::Object& o = Node(world, parent, name, at, size, anchor);
    Picture(o, face);
    // The caption colour hangs on the exact face name: only "button_white" gets dark letters, so
    // another light face would need its own case here.
    Label(world, o, "Label", text, Vec2(0.0f), size, fontSize, face == "button_white" ? kPanelText : kWhite);
    return o.AddComponent<eng::Button>();
}

// Returns the root that holds both background and panel, and overwrites the caller's panel pointer
// with the new panel, where the contents belong.
eng::Object& Popup(eng::World& world, eng::Object& parent, const std::string& name, Vec2 panelSize,
                   eng::Object*& panel) {
    eng::Object& popup = Stretched(world, parent, name);
    Picture(Stretched(world, popup, "Background"), "", kDim);
    panel = &Node(world, popup, "Panel", Vec2(0.0f), panelSize);
    Picture(*panel, "panel");
    return popup;
}

} // namespace content::UiKit
