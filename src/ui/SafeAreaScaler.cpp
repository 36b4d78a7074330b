// Anchoring a panel to the safe area.
#include "src/ui/SafeAreaScaler.h"

#include <algorithm>

#include "engine/core/Application.h"

namespace Vorn::Ui {

// Fits the panel's anchors to the safe area as fractions of the screen, leaving them alone when
// the screen has no size.
void SafeAreaScaler::Awake() { Refresh(); }

void SafeAreaScaler::Refresh() {
    const Eng::ScreenRect area = Eng::Screen::SafeArea();
    const float w = static_cast<float>(Eng::Screen::Width());
    const float h = static_cast<float>(Eng::Screen::Height());
    if (w <= 0.0f || h <= 0.0f) return;
    const float y = std::min(kMaxBottomInset, area.y);
    // Lowering the bottom edge keeps the top in place: y 100 and height 2000 become 40 and 2060,
    // both ending at 2100.
    const float height = area.height + (area.y - y);
    Panel().SetAnchors({area.x / w, y / h}, {(area.x + area.width) / w, (y + height) / h});
}

}  // namespace Vorn::Ui
