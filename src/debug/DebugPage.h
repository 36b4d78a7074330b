// The area of the debug panel that shows the sections of the current tab.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/di/Container.h"

namespace Vorn::Debug {

// Fields are set by the panel template: the header and separation-line templates (resource
// paths; the header's root carries a DebugComponentHeader) and the content container, whose
// children are the page in showing order. Main thread.
class DebugPage : public Eng::Component {
public:
    std::string headerTemplate;
    std::string lineTemplate;
    Eng::Ref<Eng::GameObject> content;

    // Takes everything off the page at once (it is destroyed at the end of the frame).
    void Clear();
    // Each adds one element at the end of the content, made through `container`. A missing
    // template throws std::runtime_error naming it.
    Eng::GameObject& AddHeader(Eng::Container& container, const std::string& text);
    Eng::GameObject& AddSection(Eng::Container& container, const Eng::Template& section);
    Eng::GameObject& AddLine(Eng::Container& container);

private:
    Eng::GameObject& Add(Eng::Container& container, const Eng::Template& tpl);
    Eng::Transform* ContentTransform() const;
};

}  // namespace Vorn::Debug
