/// @file MathTypes.h Vector, quaternion and matrix aliases used across the engine.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using IVec2 = glm::ivec2;
} // namespace eng
