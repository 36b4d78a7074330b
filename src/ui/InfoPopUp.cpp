// Information pop-ups: one per text, closing on their own.
#include "src/ui/InfoPopUp.h"

#include <algorithm>

#include "engine/async/FrameRoutine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Vorn::Ui {

namespace {

// Application-wide (no host): a host-bound routine would stop if the pop-up were hidden.
// The Ref keeps it from touching a pop-up that is already gone.
Eng::FrameRoutine CloseLater(Eng::Ref<InfoPopUp> popup, double seconds) {
    co_await Eng::Wait::RealSeconds{seconds};
    if (InfoPopUp* p = popup.Get()) p->Close();
}

}  // namespace

void InfoPopUp::SetLifetime(float seconds) {
    lifetime_ = std::clamp(seconds, kMinLifetime, kMaxLifetime);
}

void InfoPopUp::Prepare() {
    const std::string& wanted = Options()->Text;
    for (InfoPopUp* other : Eng::Engine::Current().scenes().FindObjectsOfType<InfoPopUp>()) {
        if (other == this || other->gameObject().destroyed() || other->IsClosing()) continue;
        const Eng::Text* label = other->text.Get();
        if (label && label->text() == wanted) {
            Eng::Destroy(gameObject());
            return;
        }
    }
    if (Eng::Text* label = text.Get()) label->SetText(wanted);
    Eng::StartRoutine(CloseLater(Eng::Ref<InfoPopUp>(this), lifetime_));
}

}  // namespace Vorn::Ui
