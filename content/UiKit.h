/// @file UiKit.h Small builders for the screen-space interface that the scenes share.
#pragma once

#include "engine/core/MathTypes.h"

#include <string>

namespace eng {
class Button;
class Image;
class Object;
class RectTransform;
class Text;
class World;
} // namespace eng

namespace content::UiKit {

inline const eng::Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const eng::Vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};          ///< behind popups
inline const eng::Vec4 kPanelText{0.25f, 0.18f, 0.10f, 1.0f}; ///< dark letters on light panels

/// Makes the object's rect fill its parent.
eng::RectTransform& Stretch(eng::Object& o);
/// A new child whose rect fills its parent.
eng::Object& Stretched(eng::World& world, eng::Object& parent, const std::string& name);
/// A rect whose centre sits `at` from an anchor point of its parent (the centre by default).
eng::Object& Node(eng::World& world, eng::Object& parent, const std::string& name, eng::Vec2 at,
                  eng::Vec2 size, eng::Vec2 anchor = eng::Vec2(0.5f));
/// A bold label in a rect of its own.
eng::Text& Label(eng::World& world, eng::Object& parent, const std::string& name, const std::string& text,
                 eng::Vec2 at, eng::Vec2 size, float fontSize, eng::Vec4 colour,
                 eng::Vec2 anchor = eng::Vec2(0.5f));
/// A rect pinned to an anchor point of its parent by the same point of itself (a top-right
/// anchor keeps the rect's top-right corner `position` away from the parent's).
eng::Object& Pinned(eng::World& world, eng::Object& parent, const std::string& name, eng::Vec2 anchor,
                    eng::Vec2 position, eng::Vec2 size);
/// A bold label in a pinned rect of its own.
eng::Text& PinnedLabel(eng::World& world, eng::Object& parent, const std::string& name, eng::Vec2 anchor,
                       eng::Vec2 position, eng::Vec2 size, const std::string& text, float fontSize,
                       eng::Vec4 colour = kWhite);
/// An image with a generated sprite (none for a plain colour).
eng::Image& Picture(eng::Object& o, const std::string& sprite, eng::Vec4 colour = kWhite);
/// A button face with its caption: dark letters on the white face, white on the coloured ones.
eng::Button& LabelledButton(eng::World& world, eng::Object& parent, const std::string& name,
                            const std::string& face, const std::string& text, eng::Vec2 at, eng::Vec2 size,
                            float fontSize = 56.0f, eng::Vec2 anchor = eng::Vec2(0.5f));
/// A full-screen popup: a dimmed background that takes every press, and a panel in the middle.
eng::Object& Popup(eng::World& world, eng::Object& parent, const std::string& name, eng::Vec2 panelSize,
                   eng::Object*& panel);

} // namespace content::UiKit
