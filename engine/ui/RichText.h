// Rich-text tags of UI and world texts: "<b>", "<i>", "<color=...>" and "<size=...>".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Eng {

// A stretch of text drawn with one style.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;  // none: the component's colour
    std::optional<float> size;   // none: the component's size

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits a text at its tags. Tags nest; a closing tag ends the innermost open tag of its kind
// only when that one is the innermost of all (otherwise it is kept as text), and tags left
// open run to the end. Unknown or malformed tags are kept as text. Colours are "#RRGGBB",
// "#RRGGBBAA" or a name (red, green, blue, cyan, magenta, yellow, white, black, grey, gray,
// orange, purple, brown, lime, navy, teal, olive, maroon, silver, aqua, fuchsia, lightblue,
// darkblue). Adjacent runs of the same style are merged; empty runs are dropped.
std::vector<TextRun> ParseRichText(std::string_view text);
// The colour of a tag value, or none.
std::optional<Color> ParseTagColor(std::string_view value);
// The text without its recognised tags.
std::string PlainText(std::string_view text);

}  // namespace Eng
