// World-space texts: their styled runs and the registry of live labels.
#include "engine/ui/WorldText.h"

#include "engine/ui/Text.h"

namespace Eng {

const std::vector<WorldText*>& WorldText::live() { return LiveList<WorldText>::All(); }

WorldText::~WorldText() = default;

void WorldText::OnEnable() {
    liveEntry_.Join(this);
}

void WorldText::OnDisable() { liveEntry_.Leave(); }

std::vector<TextRun> WorldText::runs() const { return StyledRuns(text_, richText_, fontStyle_); }

}  // namespace Eng
