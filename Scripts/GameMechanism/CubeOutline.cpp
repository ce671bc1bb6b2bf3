/*
 * Traces a closed square through five points, the fifth repeating the first so that the loop
 * closes; without a line renderer it draws nothing.
 */
#include "Scripts/GameMechanism/CubeOutline.h"

#include "engine/render/LineRenderer.h"

void CubeOutline::OnStart() {
    auto* line = GetComponent<eng::LineRenderer>();
    if (line == nullptr) {
        return;
    }
    line->SetPositionCount(5);
    line->SetPosition(0, eng::Vec3(-0.5f, 0.5f, -0.5f));
    line->SetPosition(1, eng::Vec3(0.5f, 0.5f, -0.5f));
    line->SetPosition(2, eng::Vec3(0.5f, 0.5f, 0.5f));
    line->SetPosition(3, eng::Vec3(-0.5f, 0.5f, 0.5f));
    line->SetPosition(4, eng::Vec3(-0.5f, 0.5f, -0.5f));
}
