// The header line the debug page puts above every section.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Vorn::Debug {

// On the root of the page's header template; its label is found among its children when not
// set by the template.
class DebugComponentHeader : public Eng::Component {
public:
    Eng::Ref<Eng::Text> label;

    void SetText(const std::string& text);
    std::string text() const;
};

}  // namespace Vorn::Debug
