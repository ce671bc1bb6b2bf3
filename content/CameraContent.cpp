#include "content/CameraContent.h"

#include "Scripts/Camera/CameraFollow.h"
#include "Scripts/Camera/GridMapCameraController.h"
#include "content/SampleGameScene.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace content {

eng::Vec3 CameraContent::FollowOffset(const GridMapCameraController& boardCamera, float distance,
                                      float lead) {
    const eng::Quat rotation = eng::Euler(boardCamera.cameraAngleX, boardCamera.cameraAngleY, 0.0f);
    const eng::Vec3 forward = rotation * eng::Vec3(0.0f, 0.0f, 1.0f);
    const eng::Vec3 ahead = eng::SafeNormalize(eng::Vec3(forward.x, 0.0f, forward.z));
    return -distance * forward + lead * ahead;
}

CameraFollow* CameraContent::Build(const GameSceneParts& scene) {
    if (scene.boardCamera == nullptr) {
        return nullptr;
    }
    GridMapCameraController& boardCamera = *scene.boardCamera;
    auto& follow = boardCamera.object().AddComponent<CameraFollow>();
    follow.offset = FollowOffset(boardCamera, kFollowDistance, kLead);
    return &follow;
}

} // namespace content
