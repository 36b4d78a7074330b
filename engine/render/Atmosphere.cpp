// The registry of live atmospheres.
#include "engine/render/Atmosphere.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace Eng {

namespace {
// Enabled atmospheres join a function-local list in enabling order and leave it when disabled; the
// lookup walks that list from the front, so the earliest one still usable wins.
std::vector<Ref<Atmosphere>>& Atmospheres() {
    static std::vector<Ref<Atmosphere>> list;
    return list;
}
}  // namespace

void Atmosphere::SetFog(float start, float end) {
    // The start is clamped first because the end is clamped against it: SetFog(-5, -10) gives 0
    // and 0.
    fogStart_ = std::max(0.0f, start);
    fogEnd_ = std::max(fogStart_, end);
}

Atmosphere* Atmosphere::current() {
    for (const auto& ref : Atmospheres()) {
        if (Atmosphere* a = ref.Get(); a && a->isActiveAndEnabled()) return a;
    }
    return nullptr;
}

void Atmosphere::OnEnable() { Atmospheres().emplace_back(this); }

void Atmosphere::OnDisable() {
    auto& list = Atmospheres();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<Atmosphere>& a) { return !a.IsAlive() || a.GetUnchecked() == this; }),
               list.end());
}

}  // namespace Eng
