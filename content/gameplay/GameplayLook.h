// The look of the gameplay's content: colours and sizes shared by its builders.
#pragma once

#include "engine/core/Math.h"

namespace Mobrush::Content::Gameplay {

// Translucent slot panels with a bright rim: green for a positive slot, red for a negative
// one (the look the level areas' own panels have), and the dark shade of each that outlines
// its label.
struct SlotLook {
    Eng::Color fill;
    Eng::Color rim;
    Eng::Color labelOutline;
};
inline constexpr SlotLook kPositiveSlotLook{
    {0.16f, 0.80f, 0.34f, 0.42f}, {0.70f, 1.00f, 0.72f, 0.95f}, {0.04f, 0.30f, 0.10f, 1.0f}};
inline constexpr SlotLook kNegativeSlotLook{
    {0.95f, 0.22f, 0.22f, 0.42f}, {1.00f, 0.72f, 0.68f, 0.95f}, {0.42f, 0.05f, 0.05f, 1.0f}};
// A used choice button (its face is tinted by it).
inline constexpr Eng::Color kUsedButton{0.55f, 0.55f, 0.55f, 0.6f};

// Registrations of the builders' own files (GameplayContent.cpp runs them in order).
void RegisterCrowdTemplates();
void RegisterGateTemplates();
void RegisterPanelTemplates();
void RegisterTutorialTemplates();

}  // namespace Mobrush::Content::Gameplay
