// The placeholder banner of debug builds.
#include "src/ads/FakeBannerPanel.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Halvren::Core::Advertising {

void FakeBannerPanel::Inject(Eng::Injector& injector) {
    binding_ = injector.container().BindComponent<FakeBannerPanel>(*this);
}

void FakeBannerPanel::Awake() {
    picture_ = gameObject().GetComponentInChildren<Eng::Image>(true);
    Resize();
    if (Eng::Image* picture = picture_.Get()) Eng::DestroyImmediate(*picture);
    SetShown(false);
}

void FakeBannerPanel::Update() {
    Resize();
}

void FakeBannerPanel::SetShown(bool shown) {
    if (Eng::Image* picture = picture_.Get()) picture->SetEnabled(shown);
}

void FakeBannerPanel::Resize() {
    Eng::RectTransform* rect = gameObject().GetComponent<Eng::RectTransform>();
    Eng::Canvas* canvas = Eng::Canvas::RootCanvasOf(gameObject());
    // A zero width on either side would spoil the divisions below, so the panel keeps its old size
    // until a later frame succeeds.
    if (rect == nullptr || canvas == nullptr || Eng::Screen::Width() <= 0) return;
    const float canvasWidth = canvas->size().x;
    if (canvasWidth <= 0.0f) return;
    const float pixelsPerUnit = static_cast<float>(Eng::Screen::Width()) / canvasWidth;
    const float dpi = Eng::Screen::Dpi();
    // At 326 dpi, with 2160 pixels across 1080 canvas units, this gives 640 / 2 = 320 by 100 / 2 =
    // 50 units.
    rect->SetSizeDelta(
        {dpi * 320.0f / 163.0f / pixelsPerUnit, dpi * 50.0f / 163.0f / pixelsPerUnit});
}

}  // namespace Halvren::Core::Advertising
