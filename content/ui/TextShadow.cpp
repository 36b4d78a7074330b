// A label's shadow.
#include "content/ui/TextShadow.h"

#include "engine/core/GameObject.h"

namespace Mobrush::Content {

// Writes the shadow's text only when it differs from the label's; if either text is missing,
// nothing happens.
void TextShadow::LateUpdate() {
    const Eng::Text* source = label.Get();
    Eng::Text* shadow = GetComponent<Eng::Text>();
    if (source && shadow && shadow->text() != source->text()) shadow->SetText(source->text());
}

}  // namespace Mobrush::Content
