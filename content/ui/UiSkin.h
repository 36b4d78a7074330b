// The game's look for UI and labels: the display font, the colours, the nine-sliced sprites
// (drawn by Ui/Skins/make_skins.py) and the helpers that put them on buttons, cards and labels.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

namespace Mobrush::Content::Skin {

// The heavy rounded face of every headline, button caption, gate label and count label.
inline constexpr const char* kDisplayFont = "Fonts/Comfortaa-Bold";

// The palette.
inline constexpr Eng::Color kInk{0.13f, 0.16f, 0.30f, 1.0f};        // dark text on light cards
inline constexpr Eng::Color kOutline{0.10f, 0.13f, 0.28f, 1.0f};    // outlines of white text
inline constexpr Eng::Color kPositive{0.20f, 0.78f, 0.32f, 1.0f};   // plus and multiply
inline constexpr Eng::Color kNegative{0.93f, 0.26f, 0.24f, 1.0f};   // subtract and divide
inline constexpr Eng::Color kAction{1.00f, 0.62f, 0.10f, 1.0f};     // the one thing to tap
inline constexpr Eng::Color kPlayer{0.20f, 0.45f, 1.00f, 1.0f};
inline constexpr Eng::Color kBot{0.95f, 0.25f, 0.25f, 1.0f};

// The sliced sprites, loaded once with their borders; null (a plain rectangle is drawn) when
// the picture is missing.
Eng::SpritePtr PanelSprite();
Eng::SpritePtr ButtonSprite();
Eng::SpritePtr ShadowSprite();
Eng::SpritePtr PillSprite();

// How a button looks: the face's colour (the sprite is tinted by it), its caption's colour and
// outline, and how far it gives when pressed.
struct ButtonSkin {
    Eng::Color face = kAction;
    Eng::Color caption = Eng::Color::White();
    Eng::Color outline = kOutline;
    float pressedScale = 0.93f;
};

// The choice cards of the game window, by the sign of their choice: green for a positive one
// (plus, multiply), red for a negative one (subtract, divide).
ButtonSkin ChoiceCardSkin(bool positive);

// Gives `object` (which has or gets a RectTransform) the button sprite, sliced and tinted,
// with a soft shadow behind it (children "Shadow" and "Face", first under the object), and
// makes its Button (added when missing) shrink when pressed and darken a little; the face is
// the button's target graphic and what the pointer hits. Returns the button. Add the caption
// as a later child, styled with StyleLabel.
Eng::Button& StyleButton(Eng::GameObject& object, const ButtonSkin& skin);
// A card: the panel sprite, sliced and tinted `colour`, with a soft shadow behind it (the same
// two first children); returns the face.
Eng::Image& StyleCard(Eng::GameObject& object, const Eng::Color& colour = Eng::Color::White());

// A label in the display face: `size` in canvas units, white with the dark outline unless
// told otherwise (an outline width of 0 draws none).
void StyleLabel(Eng::Text& text, float size, const Eng::Color& colour = Eng::Color::White(),
                float outlineWidth = 0.09f, const Eng::Color& outline = kOutline);
// A world label (count labels over the crowds, gate labels): the display face, white, with
// a dark outline that reads over sky, track and crowd alike; `size` in world units.
void StyleWorldLabel(Eng::WorldText& text, float size, const Eng::Color& colour = Eng::Color::White(),
                     const Eng::Color& outline = kOutline);

}  // namespace Mobrush::Content::Skin
