/*
 * Keeps a single holder alive across scene loads; a duplicate destroys its object before it can
 * touch the claimed reference.
 */
#include "Scripts/GameManager.h"

#include "engine/core/World.h"

void GameManager::OnCreate() {
    if (instance_ && instance_.get() != this) {
        object().world().Destroy(object());
        return;
    }
    instance_ = this;
    object().world().MarkPersistent(object());
}

void GameManager::DecreaseTargetValue() {
    if (targetValue > 0) {
        --targetValue;
    }
}
