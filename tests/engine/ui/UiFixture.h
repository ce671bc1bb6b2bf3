/// @file UiFixture.h Small builders for UI trees in tests.
#pragma once

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace eng::testkit {

/// A rect with bottom-left anchors and pivot: `min` and `size` are its place inside the parent.
inline RectTransform& AddRect(Object& o, Vec2 min, Vec2 size) {
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0.0f);
    rt.anchoredPosition = min;
    rt.sizeDelta = size;
    return rt;
}

inline Object& MakeCanvas(World& world, const std::string& name, int sortOrder = 0) {
    Object& o = world.CreateObject(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<Canvas>().sortOrder = sortOrder;
    return o;
}

/// A button that counts its clicks into `clicks`.
inline Button& MakeButton(World& world, Object& parent, const std::string& name, Vec2 min, Vec2 size,
                          int& clicks) {
    Object& o = world.CreateObject(name, &parent);
    AddRect(o, min, size);
    Button& b = o.AddComponent<Button>();
    b.onClick.AddSceneListener([&clicks] { ++clicks; });
    return b;
}

} // namespace eng::testkit
