// A text label placed in the 3D world (the count over a crowd), not on a canvas.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/core/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextStyle.h"

namespace Eng {

// Drawn by the renderer's world pass at its transform: `fontSize` is the height of a line in
// world units before the transform's scale; `alignment` says which point of the text block
// sits at the transform's position. With `faceCamera` the label turns to face the camera
// when drawn (its own rotation is then ignored).
//
// Every active and enabled label is kept in a registry (live()) so that the renderer's world
// pass need not walk the scenes. NOTE: a derived class that overrides OnEnable or OnDisable
// must call the base versions.
class WorldText : public Component {
public:
    WorldText() = default;
    ~WorldText() override;

    // Every active and enabled label, in no particular order. Main thread only; valid until
    // the next enabling, disabling or destruction of a label.
    static const std::vector<WorldText*>& live();

    void OnEnable() override;
    void OnDisable() override;

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }
    Color color() const { return color_; }
    void SetColor(const Color& value) { color_ = value; }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float value) { fontSize_ = value; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor value) { alignment_ = value; }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle value) { fontStyle_ = value; }
    bool richText() const { return richText_; }
    void SetRichText(bool value) { richText_ = value; }
    bool faceCamera() const { return faceCamera_; }
    void SetFaceCamera(bool value) { faceCamera_ = value; }
    const std::string& font() const { return font_; }
    void SetFont(std::string value) { font_ = std::move(value); }
    // An outline around every letter so the label reads over any background: `width` is a
    // fraction of the font size (0 draws none; at most 0.12 shows), the colour fades with the
    // label's own alpha.
    Color outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }
    void SetOutline(const Color& color, float width) {
        outlineColor_ = color;
        outlineWidth_ = width;
    }

    std::vector<TextRun> runs() const;

private:
    LiveList<WorldText> liveEntry_;
    std::string text_;
    Color color_ = Color::White();
    float fontSize_ = 0.5f;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    FontStyle fontStyle_ = FontStyle::Normal;
    bool richText_ = true;
    bool faceCamera_ = true;
    std::string font_;
    Color outlineColor_ = Color::Black();
    float outlineWidth_ = 0.0f;
};

}  // namespace Eng
