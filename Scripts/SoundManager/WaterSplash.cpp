#include "Scripts/SoundManager/WaterSplash.h"

#include "Scripts/SoundManager/SoundManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"

void WaterSplash::ApplySplash(const eng::Ref<eng::Object>& worldSplash) {
    if (worldSplash) {
        splashPrefab = worldSplash;
    }
}

void WaterSplash::OnTriggerEnter(eng::Collider& other) {
    eng::Object& entering = other.object();
    if (entering.tag != kCarTag) {
        return;
    }
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlaySound("WaterSplash");
    }
    if (!splashPrefab) {
        return;
    }
    // The car hangs directly under the board root, which stands unmoved at the origin, so its
    // local position is where it is in the world.
    const eng::Vec3 at = entering.transform().localPosition + splashOffset;
    eng::Object& splash =
        object().world().Instantiate(*splashPrefab, at, splashPrefab->transform().rotation(), nullptr);
    if (eng::ParticleEffect* effect = splash.GetComponentInChildren<eng::ParticleEffect>()) {
        effect->Play();
    }
}
