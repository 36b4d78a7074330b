// The look of the gameplay's content: colours and sizes shared by its builders.
#pragma once

#include "engine/core/Math.h"

namespace Mobrush::Content::Gameplay {

// Translucent slot panels: green for a positive slot, red for a negative one (the colours the
// level areas' own panels have).
inline constexpr Eng::Color kPositivePanel{0.20f, 0.78f, 0.32f, 0.55f};
inline constexpr Eng::Color kNegativePanel{0.92f, 0.22f, 0.22f, 0.55f};
// The choice buttons.
inline constexpr Eng::Color kPositiveButton{0.20f, 0.72f, 0.32f, 1.0f};
inline constexpr Eng::Color kNegativeButton{0.88f, 0.24f, 0.24f, 1.0f};
inline constexpr Eng::Color kUsedButton{0.55f, 0.55f, 0.55f, 0.6f};

// Registrations of the builders' own files (GameplayContent.cpp runs them in order).
void RegisterCrowdTemplates();
void RegisterGateTemplates();
void RegisterPanelTemplates();

}  // namespace Mobrush::Content::Gameplay
