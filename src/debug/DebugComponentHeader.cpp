// The section header's text.
#include "src/debug/DebugComponentHeader.h"

#include "engine/core/GameObject.h"

namespace Vorn::Debug {

// Writes and reads the header's label. SetText keeps the label it finds for later calls, while
// text() searches without storing and returns empty text when there is none.
void DebugComponentHeader::SetText(const std::string& text) {
    if (!label.IsAlive()) label = gameObject().GetComponentInChildren<Eng::Text>(true);
    if (Eng::Text* t = label.Get()) t->SetText(text);
}

std::string DebugComponentHeader::text() const {
    const Eng::Text* t = label.IsAlive() ? label.Get() : gameObject().GetComponentInChildren<Eng::Text>(true);
    return t ? t->text() : std::string();
}

}  // namespace Vorn::Debug
