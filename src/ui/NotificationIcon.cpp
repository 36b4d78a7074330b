// Badge counts, popping in and out.
#include "src/ui/NotificationIcon.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"

namespace Vorn::Ui {

// Shows a badge while the sum of its keyed counts is not zero. Set updates one count, adds up the
// total and animates only when visibility changes. The starting state is taken from the object, so
// a badge that begins active counts as shown.
void NotificationIcon::Awake() {
    currentValue = gameObject().activeSelf();
    label();
}

Eng::Text* NotificationIcon::label() {
    if (!label_.IsAlive())
        if (auto* t = gameObject().GetComponentInChildren<Eng::Text>(true)) label_ = t;
    return label_.Get();
}

void NotificationIcon::SetText(int total) {
    if (Eng::Text* t = label()) {
        const std::string text = std::to_string(total);
        if (t->text() != text) t->SetText(text);
    }
}

void NotificationIcon::Set(const std::string& key, int count) {
    // Removing the old pair first keeps one entry per key; otherwise the previous count would be
    // added too. With a=2 and b=3, setting a to 0 gives a total of 3.
    values.erase(std::remove_if(values.begin(), values.end(),
                                [&](const auto& pair) { return pair.first == key; }),
                 values.end());
    values.emplace_back(key, count);
    value = 0;
    for (const auto& pair : values) value += pair.second;

    const bool show = value != 0;
    if (currentValue == show) {
        SetText(value);
        return;
    }
    Eng::Transform& t = transform();
    // A pop still running would go on writing the scale against the new one.
    Eng::Tweens::Kill(t);
    if (show) {
        SetText(value);
        gameObject().SetActive(true);
        currentValue = true;
        t.SetLocalScale(Eng::kVec3One);
        Eng::Tweens::Scale(t, Eng::kVec3One, kPopTime).From(Eng::Vec3(0.0f)).SetEase(Eng::Ease::OutBack);
    } else {
        // The text isn't updated here, so the last non-zero total stays visible while the badge
        // shrinks.
        currentValue = false;
        Eng::Tweens::Scale(t, Eng::Vec3(0.0f), kPopTime).From(Eng::kVec3One);
    }
}

// The counts are kept, so the next Set with a non-zero total pops the badge in again.
void NotificationIcon::QuickHide() {
    Eng::Tweens::Kill(transform());
    gameObject().SetActive(false);
    currentValue = false;
}

}  // namespace Vorn::Ui
