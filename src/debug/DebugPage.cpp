// Filling and clearing the debug page.
#include "src/debug/DebugPage.h"

#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/di/Instantiation.h"
#include "src/debug/DebugComponentHeader.h"

namespace Vorn::Debug {

namespace {

// Builds the page by instantiating templates under one parent transform, and empties it by
// destroying that parent's children. The public adders all go through Add, which takes its parent
// from ContentTransform just as Clear does, so filling and clearing work on the same object.
// Header and line templates are looked up by path at each call, and a missing one throws before
// anything is made.
const Eng::Template& Required(const std::string& path, const char* what) {
    const Eng::Template* tpl = Eng::Templates::Find(path);
    if (!tpl) throw std::runtime_error(std::string("The debug page's ") + what + " template '" + path + "' is not registered");
    return *tpl;
}

}  // namespace

// Falls back to the page's own transform when the content object is unset or gone, so callers need
// no null check.
Eng::Transform* DebugPage::ContentTransform() const {
    Eng::GameObject* c = content.Get();
    return c ? &c->transform() : &transform();
}

void DebugPage::Clear() {
    Eng::Transform* parent = ContentTransform();
    // Gathered first, so that no loop is running over the child list while children are switched
    // off and destroyed; each ref is checked again before use.
    std::vector<Eng::Ref<Eng::GameObject>> old;
    for (const auto& child : parent->gameObject().children())
        if (!child->destroyed()) old.emplace_back(child.get());
    // Switched off at once so that the layout and the pointer see the new page this frame.
    for (const auto& ref : old) {
        if (Eng::GameObject* go = ref.Get()) {
            go->SetActive(false);
            Eng::Destroy(*go);
        }
    }
}

Eng::GameObject& DebugPage::Add(Eng::Container& container, const Eng::Template& tpl) {
    return Eng::InstantiateInjected(container, tpl, ContentTransform());
}

Eng::GameObject& DebugPage::AddHeader(Eng::Container& container, const std::string& text) {
    Eng::GameObject& header = Add(container, Required(headerTemplate, "header"));
    if (auto* h = header.GetComponent<DebugComponentHeader>()) h->SetText(text);
    return header;
}

Eng::GameObject& DebugPage::AddSection(Eng::Container& container, const Eng::Template& section) {
    return Add(container, section);
}

Eng::GameObject& DebugPage::AddLine(Eng::Container& container) { return Add(container, Required(lineTemplate, "line")); }

}  // namespace Vorn::Debug
