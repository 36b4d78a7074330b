// Keeps a UI panel inside the screen's safe area (clear of notches and rounded corners).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Vorn::Ui {

enum class SimDevice : std::int32_t { None = 0, IPhoneX = 1 };

// When it wakes, sets its own rectangle's anchors to the safe area in normalized screen
// coordinates, with the bottom inset limited to 40 pixels (a home-indicator strip needs no
// more). `simulateDevice` is an editor aid and has no effect in the game.
class SafeAreaScaler : public Eng::Component {
public:
    static constexpr float kMaxBottomInset = 40.0f;

    SimDevice simulateDevice = SimDevice::None;

    Eng::RectTransform& Panel() { return Eng::EnsureRectTransform(gameObject()); }
    // Applies the screen's current safe area (done when it wakes).
    void Refresh();

    void Awake() override;
};

}  // namespace Vorn::Ui
