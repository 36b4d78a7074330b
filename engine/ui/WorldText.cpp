// Runs of world-space texts.
#include "engine/ui/WorldText.h"

#include "engine/ui/Text.h"

namespace Eng {

std::vector<TextRun> WorldText::runs() const { return StyledRuns(text_, richText_, fontStyle_); }

}  // namespace Eng
