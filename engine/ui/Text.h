// A UI text label: a string drawn in its rectangle, with optional rich-text tags.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextStyle.h"

namespace Eng {

// Texts are not pointer targets by default (labels on buttons let the press through to the
// button's image). `runs()` is what a renderer draws: the parsed tags with `richText`, else
// the whole string as one run; `fontStyle` applies beneath the tags.
class Text : public Graphic {
public:
    Text() { SetRaycastTarget(false); }

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }

    float fontSize() const { return fontSize_; }
    void SetFontSize(float value) { fontSize_ = value; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor value) { alignment_ = value; }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle value) { fontStyle_ = value; }
    bool richText() const { return richText_; }
    void SetRichText(bool value) { richText_ = value; }
    // A font resource name; empty is the renderer's default font.
    const std::string& font() const { return font_; }
    void SetFont(std::string value) { font_ = std::move(value); }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float value) { lineSpacing_ = value; }
    // An outline around every letter so the text reads over any background: `width` is a
    // fraction of the font size (0 draws none; at most 0.12 shows), the colour fades with the
    // text's own alpha.
    Color outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    void SetOutline(const Color& color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width;
    }

    std::vector<TextRun> runs() const;
    // The string without tags (with richText), as a reader sees it.
    std::string displayedText() const;

private:
    std::string text_;
    float fontSize_ = 36.0f;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    FontStyle fontStyle_ = FontStyle::Normal;
    bool richText_ = true;
    std::string font_;
    float lineSpacing_ = 1.0f;
    Color outlineColor_ = Color::Black();
    float outlineWidth_ = 0.0f;
};

// Runs of a text under a base style (shared by UI and world texts).
std::vector<TextRun> StyledRuns(const std::string& text, bool richText, FontStyle style);

}  // namespace Eng
