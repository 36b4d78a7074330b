// A single-line text entry widget.
#pragma once

#include <cstddef>
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace Eng {

enum class InputContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

// A click takes the keyboard focus (EventSystem::SetFocus); typed text is inserted at the
// caret, filtered by the content type and cut at `characterLimit` characters (0: no limit).
// Editing ends with Enter (`onSubmit`, then `onEndEdit`), Escape (the text as it was when the
// editing began is put back, then `onEndEdit`), or when the focus goes elsewhere (a press
// outside: `onEndEdit`). `onValueChanged` runs after each change of the text. The text
// component shows the text; the placeholder is enabled while the text is empty.
class InputField : public Selectable, public PointerClickHandler, public TextInputReceiver {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);

    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int value);
    InputContentType contentType() const { return contentType_; }
    void SetContentType(InputContentType value) { contentType_ = value; }

    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* graphic);

    bool isFocused() const { return focused_; }
    // Byte offset of the caret in the text.
    std::size_t caretPosition() const { return caret_; }
    void ActivateInputField();
    void DeactivateInputField();

    UiEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
    UiEvent<const std::string&>& onEndEdit() { return onEndEdit_; }
    UiEvent<const std::string&>& onSubmit() { return onSubmit_; }

    void OnPointerClick(PointerEventData& event) override;
    void OnTextInput(std::string_view utf8) override;
    void OnEditKey(EditKey key) override;
    void OnFocusLost() override;
    void OnDisable() override;

private:
    void Apply(std::string value, bool notify);
    void Refresh();
    bool Accepts(const std::string& candidate) const;
    void EndEdit(bool fromFocusLoss);

    std::string text_;
    std::string original_;
    int characterLimit_ = 0;
    InputContentType contentType_ = InputContentType::Standard;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
    std::size_t caret_ = 0;
    UiEvent<const std::string&> onValueChanged_;
    UiEvent<const std::string&> onEndEdit_;
    UiEvent<const std::string&> onSubmit_;
};

// Number of UTF-8 code points in a text.
std::size_t Utf8Length(std::string_view text);

}  // namespace Eng
