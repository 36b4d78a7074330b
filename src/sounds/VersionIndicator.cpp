// The version label.
#include "src/sounds/VersionIndicator.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

namespace Vorn::Sound {

// Builds the label text once, on waking, so a later change of `prefix` is not shown; with both
// kinds of label, only the UI text is set.
void VersionIndicator::Awake() {
    const std::string text = prefix + Eng::Application::Version();
    if (auto* label = GetComponent<Eng::Text>()) {
        label->SetText(text);
    } else if (auto* world = GetComponent<Eng::WorldText>()) {
        world->SetText(text);
    }
}

}  // namespace Vorn::Sound
