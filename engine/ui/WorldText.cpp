// World-space texts: their styled runs and the registry of live labels.
#include "engine/ui/WorldText.h"

#include "engine/ui/Text.h"

namespace Eng {

namespace {

// Entries leave in OnDisable, which the engine delivers before a component dies, and again
// in the destructor, so none outlives its label. Leaving swaps with the last entry.
std::vector<WorldText*>& Live() {
    static std::vector<WorldText*> live;
    return live;
}

}  // namespace

const std::vector<WorldText*>& WorldText::live() { return Live(); }

WorldText::~WorldText() { Unregister(); }

void WorldText::OnEnable() {
    if (liveIndex_ < Live().size() && Live()[liveIndex_] == this) return;
    liveIndex_ = Live().size();
    Live().push_back(this);
}

void WorldText::OnDisable() { Unregister(); }

void WorldText::Unregister() {
    auto& live = Live();
    if (liveIndex_ < live.size() && live[liveIndex_] == this) {
        live[liveIndex_] = live.back();
        live[liveIndex_]->liveIndex_ = liveIndex_;
        live.pop_back();
    }
    liveIndex_ = static_cast<std::size_t>(-1);
}

std::vector<TextRun> WorldText::runs() const { return StyledRuns(text_, richText_, fontStyle_); }

}  // namespace Eng
