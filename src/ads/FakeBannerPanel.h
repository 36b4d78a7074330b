// The placeholder banner of debug builds: a 320 x 50 point panel at the foot of the screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/ui/Image.h"

namespace Halvren::Core::Advertising {

// Placed in the scene; it makes itself available to the fake provider when it is injected.
// When it wakes it finds its picture, sizes itself and then removes the picture and hides the
// banner, so on a device the placeholder shows nothing. It sizes itself again every frame:
// width dpi x 320 / 163 and height dpi x 50 / 163 pixels, in the units of its canvas.
class FakeBannerPanel : public Eng::Component, public Eng::IInjectable {
public:
    void Inject(Eng::Injector& injector) override;
    void Awake() override;
    void Update() override;

    // The picture, while it exists.
    Eng::Image* Picture() const { return picture_.Get(); }
    void SetShown(bool shown);

private:
    void Resize();

    Eng::Ref<Eng::Image> picture_;
    Eng::BindingHandle binding_;
};

}  // namespace Halvren::Core::Advertising
