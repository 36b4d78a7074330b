// A badge that shows the sum of its named counts and pops in and out.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Vorn::Ui {

// Set(key, value) replaces the count of `key`; the badge shows the total. When the total
// changes between zero and not zero the badge pops in (text set, object activated, scale from
// 0 to 1 over 0.2 s, out-back) or shrinks away (scale 1 to 0 over 0.2 s; the object stays
// active); otherwise only the text changes. The label is the first Text among its children
// (itself included).
class NotificationIcon : public Eng::Component {
public:
    static constexpr float kPopTime = 0.2f;

    bool currentValue = false;  // shown
    int value = 0;              // the total
    std::vector<std::pair<std::string, int>> values;

    int Value() const { return value; }
    void SetValue(int v) { Set("_", v); }
    void Set(const std::string& key, int count);
    // Deactivates the badge at once and marks it hidden.
    void QuickHide();

    Eng::Text* label();
    void Awake() override;

private:
    void SetText(int total);

    Eng::Ref<Eng::Text> label_;
};

}  // namespace Vorn::Ui
