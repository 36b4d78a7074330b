// Writes the application's version into its object's text label.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Vorn::Sound {

// When created: `prefix` followed by the version into the object's UI text, or else its
// world text; nothing when the object has neither.
class VersionIndicator : public Eng::Component {
public:
    std::string prefix = "v";

    void Awake() override;
};

}  // namespace Vorn::Sound
