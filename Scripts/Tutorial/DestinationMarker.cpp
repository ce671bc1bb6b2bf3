/*
 * Looks up the board's end cell each time the marker is shown, then bobs the object around that
 * stored point and copies the board's visibility onto its mesh renderers at each update.
 */
#include "Scripts/Tutorial/DestinationMarker.h"

#include "Scripts/GameMechanism/GridManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

void DestinationMarker::OnShow() {
    FindEndCell();
    _phase = 0.0f;
    transform().SetPosition(_anchor);
}

void DestinationMarker::OnUpdate() {
    // At bobSpeed 3 one full bob takes 2π / 3, about 2.1 scaled seconds.
    _phase += eng::Time::Get().deltaTime * bobSpeed;
    transform().SetPosition(_anchor + eng::Vec3(0.0f, std::sin(_phase) * bobHeight, 0.0f));
    const bool boardShown = _board && _board->object().activeInHierarchy();
    // Switching renderers leaves the object itself active.
    for (eng::MeshRenderer* renderer : object().GetComponents<eng::MeshRenderer>()) {
        renderer->enabled = boardShown;
    }
}

void DestinationMarker::FindEndCell() {
    // The board may be hidden (paused) while the marker shows; it still knows its end cell.
    _board = object().world().FindObjectOfType<GridManager>(true);
    if (_board) {
        _anchor = _board->CellToWorld(_board->endPoint) + eng::Vec3(0.0f, height, 0.0f);
    }
}
