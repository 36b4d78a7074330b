// Two-dimensional gradient noise with values in [0, 1], smooth in both coordinates.
#pragma once

namespace Vorn::Sound {

// The same point always gives the same value; whole-number points give 0.5. Neighbouring
// points give close values, so sampling along a line at a slow rate gives a gentle drift.
float PerlinNoise(float x, float y);

}  // namespace Vorn::Sound
