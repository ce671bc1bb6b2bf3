/// @file Ease.h Ease curves that shape a tween's progress, and the punch curve.
#pragma once

namespace eng {

enum class Ease { Linear, InQuad, OutQuad, InOutSine, OutBack, OutBounce };

/// Tweens use this curve unless told otherwise; sequences run linearly unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Shapes a progress t in 0..1 (clamped). Every curve gives exactly 0 at 0 and exactly 1 at 1;
/// OutBack overshoots 1 on the way.
float Evaluate(Ease ease, float t);

/// Offset of a punch at progress t in 0..1, as a fraction of the punch vector: a damped
/// oscillation of `vibrato` full swings that starts and ends at 0. The first swing reaches 1;
/// `elasticity` (0..1) scales how far each swing goes back past the start.
float PunchCurve(float t, int vibrato, float elasticity);

} // namespace eng
