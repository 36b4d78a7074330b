// The game's UI look.
#include "content/ui/UiSkin.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"

namespace Mobrush::Content::Skin {

namespace {

// Gives UI objects the game's look: sprites, colours and type. The sprite getters load each
// picture on first use and keep it for the rest of the run. StyleButton and StyleCard put a shadow
// and a sliced face under the object through AddFace, while the two label functions set font,
// size, colour and outline on a text the caller already has.
constexpr const char* kFolder = "Ui/Skins/";

// The sprite with its nine-slice border from the generator's Borders.json.
Eng::SpritePtr LoadSliced(const std::string& name) {
    auto found = Eng::Sprite::FromResource(kFolder + name);
    if (!found) {
        Eng::Log::Warning("<color=yellow>UI sprite " + std::string(kFolder) + name + " is missing</color>");
        return nullptr;
    }
    // The border is set on a copy, so the sprite that the resource lookup returned stays
    // unchanged.
    auto sprite = std::make_shared<Eng::Sprite>(*found);
    try {
        // A name without an entry keeps the border the copy came with. So does an entry with too
        // few or non-numeric values: all four are read before the assignment, and the exception
        // ends in the warning below.
        if (const auto borders = Eng::Resources::LoadJson(std::string(kFolder) + "Borders"); borders && borders->contains(name)) {
            const auto& b = (*borders)[name];
            sprite->border = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(), b.at(3).get<float>()};
        }
    } catch (const std::exception& e) {
        Eng::Log::Warning(std::string("<color=yellow>UI sprite borders unreadable: ") + e.what() + "</color>");
    }
    return sprite;
}

// With the anchors at the parent's corners, a zero size delta means exactly the parent's size.
Eng::RectTransform& Fill(Eng::GameObject& object) {
    Eng::RectTransform& rect = Eng::EnsureRectTransform(object);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

// The object's picture as two children drawn before anything else under it: a soft shadow a
// little larger and lower, then the face. (A picture on the object itself would draw under
// the shadow, since children draw after their parent.)
Eng::Image& AddFace(Eng::GameObject& object, const Eng::SpritePtr& sprite, const Eng::Color& colour) {
    Eng::GameObject& shadow = object.CreateChild("Shadow");
    Eng::RectTransform& s = Fill(shadow);
    // On stretched anchors the delta adds to the parent's size: a 600 x 210 button gets a 640 x
    // 250 shadow. With a centred pivot that is 20 units past each edge, and the shift of 16 down
    // leaves 36 showing below and 4 above.
    s.SetSizeDelta({40.0f, 40.0f});
    s.SetAnchoredPosition({0.0f, -16.0f});
    Eng::Image& shade = shadow.AddComponent<Eng::Image>();
    shade.SetSprite(ShadowSprite());
    shade.SetType(Eng::ImageType::Sliced);
    // The shadow reaches past the face, so as a raycast target it would take taps outside the
    // visible button.
    shade.SetRaycastTarget(false);
    shadow.SetSiblingIndex(0);

    Eng::GameObject& faceObject = object.CreateChild("Face");
    Fill(faceObject);
    faceObject.SetSiblingIndex(1);
    Eng::Image& image = faceObject.AddComponent<Eng::Image>();
    image.SetSprite(sprite);
    image.SetType(Eng::ImageType::Sliced);
    image.SetColor(colour);
    return image;
}

}  // namespace

Eng::SpritePtr PanelSprite() {
    // The static is filled by the first call only, so a missing sprite is reported once and later
    // calls return the same null.
    static const Eng::SpritePtr sprite = LoadSliced("panel");
    return sprite;
}
Eng::SpritePtr ButtonSprite() {
    static const Eng::SpritePtr sprite = LoadSliced("button");
    return sprite;
}
Eng::SpritePtr ShadowSprite() {
    static const Eng::SpritePtr sprite = LoadSliced("shadow");
    return sprite;
}
Eng::SpritePtr PillSprite() {
    static const Eng::SpritePtr sprite = LoadSliced("pill");
    return sprite;
}

// Only the face and outline depend on the choice; the caption colour and pressed scale keep the
// defaults of ButtonSkin.
ButtonSkin ChoiceCardSkin(bool positive) {
    ButtonSkin skin;
    skin.face = positive ? kPositive : kNegative;
    skin.outline = positive ? Eng::Color{0.05f, 0.32f, 0.12f, 1.0f} : Eng::Color{0.45f, 0.07f, 0.07f, 1.0f};
    return skin;
}

Eng::Button& StyleButton(Eng::GameObject& object, const ButtonSkin& skin) {
    Eng::EnsureRectTransform(object);
    Eng::Image& face = AddFace(object, ButtonSprite(), skin.face);
    // A button already on the object is reused, so its listeners stay.
    Eng::Button* button = object.GetComponent<Eng::Button>();
    if (!button) button = &object.AddComponent<Eng::Button>();
    // The picture is on a child, so the button has to be told which graphic to tint; the shadow
    // keeps its colour.
    button->SetTargetGraphic(&face);
    Eng::ColorBlock colours = button->colors();
    colours.highlightedColor = {1.0f, 1.0f, 1.0f, 1.0f};
    colours.pressedColor = {0.88f, 0.88f, 0.88f, 1.0f};
    colours.fadeDuration = 0.06f;
    button->SetColors(colours);
    button->SetPressedScale(skin.pressedScale);
    return *button;
}

Eng::Image& StyleCard(Eng::GameObject& object, const Eng::Color& colour) {
    Eng::EnsureRectTransform(object);
    return AddFace(object, PanelSprite(), colour);
}

// Sets the outline's colour and width together, so a caller wanting another outline calls
// SetOutline after this.
void StyleLabel(Eng::Text& text, float size, const Eng::Color& colour, float outlineWidth, const Eng::Color& outline) {
    text.SetFont(kDisplayFont);
    text.SetFontStyle(Eng::FontStyle::Normal);
    text.SetFontSize(size);
    text.SetColor(colour);
    text.SetOutline(outline, outlineWidth);
}

// Unlike StyleLabel, the outline width is fixed here and only its colour can be chosen.
void StyleWorldLabel(Eng::WorldText& text, float size, const Eng::Color& colour, const Eng::Color& outline) {
    text.SetFont(kDisplayFont);
    text.SetFontStyle(Eng::FontStyle::Normal);
    text.SetFontSize(size);
    text.SetColor(colour);
    text.SetOutline(outline, 0.1f);
}

}  // namespace Mobrush::Content::Skin
