// Counting number labels.
#include "src/ui/AnimatedValue.h"

#include <string>

#include "engine/core/GameObject.h"

namespace Vorn::Ui {

// Runs a number label that counts towards its target. Add moves the target and starts a tween from
// the number last shown; each tween step writes the truncated value to the label, and the end of
// the tween writes the target itself and raises the completion event. The tween callbacks hold a
// Ref, so they do nothing once the component is gone.
void AnimatedValue::Awake() {
    if (!label.IsAlive())
        if (auto* t = GetComponent<Eng::Text>()) label = t;
}

void AnimatedValue::ShowNumber(int number) {
    if (Eng::Text* t = label.Get()) t->SetText(std::to_string(number));
}

void AnimatedValue::Add(int delta) {
    if (!IsAlive() || gameObject().destroyed()) return;
    amount += delta;
    if (tween_.IsActive()) tween_.Complete();
    Eng::Ref<AnimatedValue> self(this);
    tween_ = Eng::Tweens::Value(static_cast<float>(curValue), static_cast<float>(amount), speed_,
                                [self](float v) {
                                    if (AnimatedValue* a = self.Get()) {
                                        // Truncation drops the fraction: on a count from 10 to 20,
                                        // a tween value of 19.9 still shows 19.
                                        a->curValue = static_cast<int>(v);
                                        a->ShowNumber(a->curValue);
                                    }
                                })
                 .SetEase(Eng::Ease::OutCubic)
                 .SetTarget(*this)
                 .OnComplete([self] {
                     if (AnimatedValue* a = self.Get()) {
                         a->ShowNumber(a->amount);
                         a->complete_.Invoke();
                     }
                 });
}

}  // namespace Vorn::Ui
