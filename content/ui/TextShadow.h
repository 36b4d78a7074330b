// A label's shadow: a text drawn behind it that says what the label says.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Mobrush::Content {

// On the shadow's object, which carries the shadow Text and is drawn before the label. Each
// frame, after the game has set the label, the shadow takes the label's text.
class TextShadow : public Eng::Component {
public:
    Eng::Ref<Eng::Text> label;

    void LateUpdate() override;
};

}  // namespace Mobrush::Content
