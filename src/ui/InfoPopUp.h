// A short information pop-up that closes itself after a while.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "src/ui/IWindowOptions.h"
#include "src/ui/WindowMetaAttribute.h"
#include "src/ui/WindowT.h"

namespace Vorn::Ui {

struct InfoPopUpOptions : IWindowOptions {
    InfoPopUpOptions() = default;
    explicit InfoPopUpOptions(std::string text) : Text(std::move(text)) {}
    std::string Text;
};

// Prepare: when another open pop-up (not closing) already shows the same text, this one destroys itself;
// otherwise it shows the text and closes `lifetime` seconds later (real time, whatever the
// game's time scale).
class InfoPopUp : public WindowT<InfoPopUpOptions> {
public:
    static constexpr WindowMetaAttribute kWindowMeta{"InfoPopUp"};
    static constexpr float kMinLifetime = 1.0f;
    static constexpr float kMaxLifetime = 15.0f;

    Eng::Ref<Eng::Text> text;

    float lifetime() const { return lifetime_; }
    // Kept within [1, 15] seconds, as the template editor allows.
    void SetLifetime(float seconds);

    bool IsPopup() const override { return true; }
    void Prepare() override;

private:
    float lifetime_ = 3.0f;
};

}  // namespace Vorn::Ui
