// Fades behind the clouds.
#include "src/ui/CloudsFader.h"

#include "engine/async/FrameRoutine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Vorn::Ui {

namespace {

// Application-wide (no host): the fader's own object is inactive while it waits. The Refs
// keep it from touching what went away in the meantime.
Eng::FrameRoutine AfterClouds(Eng::Ref<CloudsFader> fader, Eng::Ref<CloudsTransition> clouds,
                              double seconds, bool reactivate, UiFader::Finished onFinished) {
    co_await Eng::Wait::RealSeconds{seconds};
    if (CloudsFader* f = fader.Get()) {
        if (reactivate && !f->gameObject().destroyed()) f->gameObject().SetActive(true);
        if (onFinished && fader.IsAlive()) onFinished();
    }
    if (CloudsTransition* c = clouds.Get()) c->Hide();
}

}  // namespace

void CloudsFader::Awake() {
    if (auto* found = Eng::Engine::Current().scenes().FindObjectOfType<CloudsTransition>())
        clouds_ = found;
}

void CloudsFader::FadeIn(Finished onFinished) {
    CloudsTransition* c = clouds_.Get();
    if (!c) {
        if (onFinished) onFinished();
        return;
    }
    gameObject().SetActive(false);
    c->Show();
    Eng::StartRoutine(AfterClouds(Eng::Ref<CloudsFader>(this), clouds_, duration_, true,
                                  std::move(onFinished)));
}

void CloudsFader::FadeOut(Finished onFinished) {
    CloudsTransition* c = clouds_.Get();
    if (!c) {
        if (onFinished) onFinished();
        return;
    }
    c->Show();
    Eng::StartRoutine(AfterClouds(Eng::Ref<CloudsFader>(this), clouds_, duration_, false,
                                  std::move(onFinished)));
}

}  // namespace Vorn::Ui
