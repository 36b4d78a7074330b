// Runs of UI texts.
#include "engine/ui/Text.h"

namespace Eng {

// Builds the styled runs of a text, from its tags or as a single run, and adds the base style to
// them.
std::vector<TextRun> StyledRuns(const std::string& text, bool richText, FontStyle style) {
    std::vector<TextRun> runs;
    if (richText) {
        runs = ParseRichText(text);
    } else if (!text.empty()) {
        TextRun run;
        run.text = text;
        runs.push_back(std::move(run));
    }
    const bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
    const bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    for (TextRun& r : runs) {
        // The flags combine by OR: on a Bold base an italic tag gives bold italic, and no tag can
        // switch bold off.
        r.bold = r.bold || bold;
        r.italic = r.italic || italic;
    }
    return runs;
}

std::vector<TextRun> Text::runs() const { return StyledRuns(text_, richText_, fontStyle_); }

std::string Text::displayedText() const { return richText_ ? PlainText(text_) : text_; }

}  // namespace Eng
