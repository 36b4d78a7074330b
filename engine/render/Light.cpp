// The registry of live lights.
#include "engine/render/Light.h"

#include <algorithm>
#include <vector>

namespace Eng {

namespace {
// Keeps the enabled lights in one static list, in the order they were enabled. OnEnable appends,
// OnDisable removes, and current() picks the first entry still usable.
std::vector<Ref<Light>>& Lights() {
    static std::vector<Ref<Light>> lights;
    return lights;
}
}  // namespace

Light* Light::current() {
    for (const auto& ref : Lights()) {
        if (Light* l = ref.Get(); l && l->isActiveAndEnabled()) return l;
    }
    return nullptr;
}

void Light::OnEnable() { Lights().emplace_back(this); }

void Light::OnDisable() {
    auto& list = Lights();
    // Entries whose light has died are swept out along with this one.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<Light>& l) { return !l.IsAlive() || l.GetUnchecked() == this; }),
               list.end());
}

}  // namespace Eng
