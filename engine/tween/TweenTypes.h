/// @file TweenTypes.h Small types shared by tweens, sequences and their manager.
#pragma once

namespace eng {

/// How a looping tween or sequence repeats. Only restarting loops: each loop jumps back to the
/// start values and plays forward again.
enum class LoopType { Restart };

/// Loop count that never ends.
inline constexpr int kEndlessLoops = -1;

} // namespace eng
