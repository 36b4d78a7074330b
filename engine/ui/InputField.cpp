// Text entry: focus, filtering, caret editing and the end of editing.
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/ui/EventSystem.h"

namespace Eng {

namespace {

// UTF-8 bytes after the first of a character carry the top bits 10. The two bytes of "é" are C3
// A9: A9 & C0 gives 80, a continuation; C3 & C0 gives C0, a start.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Moves at least one byte for any offset inside the text, so a loop that steps with it ends even
// on malformed UTF-8. The result never passes the size.
std::size_t NextBoundary(const std::string& s, std::size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

// Mirror of NextBoundary; stops at 0 even if the text begins with continuation bytes.
std::size_t PreviousBoundary(const std::string& s, std::size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(s[i]))) --i;
    return i;
}

// Cuts a text to at most `limit` code points.
std::string CutToLimit(std::string s, int limit) {
    if (limit <= 0) return s;
    std::size_t i = 0;
    // With limit 2 and the four bytes of "aéb", `i` goes 0, 1, 3, and the resize keeps "aé" whole.
    for (int n = 0; n < limit && i < s.size(); ++n) i = NextBoundary(s, i);
    s.resize(i);
    return s;
}

}  // namespace

std::size_t Utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if (!IsContinuation(c)) ++n;
    return n;
}

void InputField::SetText(std::string value) { Apply(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Apply(std::move(value), false); }

// Applying the current text again cuts it to the new limit at once; listeners hear of it only if
// something was cut off.
void InputField::SetCharacterLimit(int value) {
    characterLimit_ = value < 0 ? 0 : value;
    Apply(text_, true);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    Refresh();
}

void InputField::SetPlaceholder(Graphic* graphic) {
    placeholder_ = graphic;
    Refresh();
}

// Setters, typing, deletion and Escape all change the text through here, so the limit, the caret
// and the shown text stay in step. The content type is not checked: only typed text goes through
// Accepts.
void InputField::Apply(std::string value, bool notify) {
    value = CutToLimit(std::move(value), characterLimit_);
    const bool changed = value != text_;
    text_ = std::move(value);
    // An unfocused field keeps its caret at the end. A focused one keeps its place unless the text
    // became shorter than that.
    if (caret_ > text_.size() || !focused_) caret_ = text_.size();
    Refresh();
    // Notified last, so listeners find the text, the caret and the text component already updated.
    if (changed && notify) onValueChanged_.Invoke(text_);
}

void InputField::Refresh() {
    if (Text* t = textComponent_.Get()) t->SetText(text_);
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

// Judges the whole candidate text, not the new character alone, because position and repetition
// matter: "-" passes only in front and "." only once. Unfinished numbers such as "-" or "." pass
// too, so that they can be typed step by step; users of the text must expect them.
bool InputField::Accepts(const std::string& s) const {
    switch (contentType_) {
        case InputContentType::Standard: return true;
        case InputContentType::Alphanumeric:
            // The unsigned type matters: std::isalnum is undefined for negative values, which a
            // plain char can hold for non-ASCII bytes.
            for (unsigned char c : s)
                if (!std::isalnum(c)) return false;
            return true;
        case InputContentType::IntegerNumber:
            for (std::size_t i = 0; i < s.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(s[i]);
                if (std::isdigit(c)) continue;
                if (c == '-' && i == 0) continue;
                return false;
            }
            return true;
        case InputContentType::DecimalNumber: {
            bool dot = false;
            for (std::size_t i = 0; i < s.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(s[i]);
                if (std::isdigit(c)) continue;
                if (c == '-' && i == 0) continue;
                if (c == '.' && !dot) {
                    dot = true;
                    continue;
                }
                return false;
            }
            return true;
        }
    }
    return true;
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    // Activating a field that is already being edited must not overwrite `original_`, or Escape
    // would restore a half-edited text. It also leaves the caret where it is.
    if (!focused_) {
        focused_ = true;
        original_ = text_;
        caret_ = text_.size();
    }
    EventSystem::Current().SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    EndEdit(false);
}

void InputField::EndEdit(bool fromFocusLoss) {
    // Cleared before the focus is released, so that the nested OnFocusLost does not end the
    // editing a second time. When the focus loss itself led here, there is nothing left to
    // release.
    focused_ = false;
    if (EventSystem* events = EventSystem::TryCurrent();
        !fromFocusLoss && events && events->focused() == this)
        events->ClearFocus();  // calls OnFocusLost, which sees focused_ false
    caret_ = text_.size();
    onEndEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnTextInput(std::string_view utf8) {
    if (!focused_ || !IsInteractable()) return;
    // Character by character, so that one bad character does not drop the rest.
    std::size_t i = 0;
    const std::string in(utf8);
    while (i < in.size()) {
        const std::size_t next = NextBoundary(in, i);
        const std::string ch = in.substr(i, next - i);
        i = next;
        if (ch == "\n" || ch == "\r") continue;
        // Checked before inserting, since Apply cuts at the end of the text: with limit 3 and the
        // caret at the start of "abc", typing "x" would otherwise give "xab".
        if (characterLimit_ > 0 && Utf8Length(text_) >= static_cast<std::size_t>(characterLimit_))
            break;
        std::string candidate = text_;
        candidate.insert(caret_, ch);
        // A refused character leaves text and caret alone, so pasting "1a2" into an integer field
        // gives "12".
        if (!Accepts(candidate)) continue;
        // Moved before Apply, so that listeners see the caret behind the inserted character.
        caret_ += ch.size();
        Apply(std::move(candidate), true);
    }
}

// Moving the caret, Enter and Escape need only the focus; the two deleting keys also need the
// field to be interactable.
void InputField::OnEditKey(EditKey key) {
    if (!focused_) return;
    switch (key) {
        case EditKey::Backspace:
            if (caret_ > 0 && IsInteractable()) {
                const std::size_t from = PreviousBoundary(text_, caret_);
                std::string candidate = text_;
                candidate.erase(from, caret_ - from);
                // Set before Apply, which would only clamp it to the end: deleting "b" from "abc"
                // must leave the caret at 1, not 2.
                caret_ = from;
                Apply(std::move(candidate), true);
            }
            break;
        case EditKey::Delete:
            if (caret_ < text_.size() && IsInteractable()) {
                const std::size_t to = NextBoundary(text_, caret_);
                std::string candidate = text_;
                candidate.erase(caret_, to - caret_);
                Apply(std::move(candidate), true);
            }
            break;
        case EditKey::Left: caret_ = PreviousBoundary(text_, caret_); break;
        case EditKey::Right: caret_ = NextBoundary(text_, caret_); break;
        case EditKey::Home: caret_ = 0; break;
        case EditKey::End: caret_ = text_.size(); break;
        case EditKey::Enter:
            // Runs while the field is still focused; `onEndEdit` follows from EndEdit.
            onSubmit_.Invoke(text_);
            EndEdit(false);
            break;
        case EditKey::Escape:
            // Restored before EndEdit, so `onEndEdit` receives the original text. `onValueChanged`
            // runs first if the text differed.
            Apply(original_, true);
            EndEdit(false);
            break;
    }
}

void InputField::OnFocusLost() {
    if (focused_) EndEdit(true);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Passing false also releases the keyboard focus, so a disabled field does not keep it.
    if (focused_) EndEdit(false);
}

}  // namespace Eng
