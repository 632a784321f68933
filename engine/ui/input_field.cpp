/*
 * Holds the text of an entry field and mirrors it to the text component, background and
 * placeholder. Type builds the edited string and hands it to SetText, which cuts, stores, shows
 * and reports it. Activating and deactivating change focused_ together with the EventSystem's
 * focus.
 */
#include "engine/ui/input_field.h"

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"

namespace engine {

size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped: the two bytes C3 A9 of "é" count
    // as one.
    for (const char ch : s)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

std::string Utf8Prefix(const std::string& s, size_t characters) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Stops at the first byte of the character past the limit: for "aéb" and 2 that is
            // index 3, so the "é" stays whole.
            if (count == characters) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

void Utf8PopBack(std::string& s) {
    while (!s.empty()) {
        const bool continuation = (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80;
        s.pop_back();
        if (!continuation) return;
    }
}

void InputField::SetText(const std::string& utf8) {
    std::string next = characterLimit > 0 ? Utf8Prefix(utf8, static_cast<size_t>(characterLimit)) : utf8;
    // Compared after the cut, so typing past the limit calls no onValueChanged.
    if (next == text_) return;
    text_ = std::move(next);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (focused_ || !interactable) return;
    focused_ = true;
    EventSystem::SetFocus(this);
    Show();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the calls below, so a nested call returns at the top and onEndEdit fires once
    // per edit.
    focused_ = false;
    EventSystem::ClearFocus(this);
    Show();
    onEndEdit.Invoke(text_);
}

void InputField::Type(const std::string& utf8, int backspaces, bool submit) {
    if (!focused_) return;
    std::string next = text_;
    // Works bytewise; the unsigned cast below keeps the bytes of non-ASCII characters, which would
    // be negative where char is signed.
    for (const char ch : utf8) {
        if (ch == '\b') Utf8PopBack(next);  // a held Backspace
        else if (static_cast<unsigned char>(ch) >= 0x20) next.push_back(ch);  // no other control characters
    }
    for (int i = 0; i < backspaces; ++i) Utf8PopBack(next);
    // Must precede the submit, so onEndEdit gets the final text.
    SetText(next);
    if (submit) DeactivateInputField();
}

void InputField::OnStart() { Show(); }

void InputField::OnUpdate() { Show(); }

void InputField::OnDestroy() {
    if (focused_) EventSystem::ClearFocus(this);
}

void InputField::Show() {
    if (Text* t = textComponent.get()) t->text = text_;
    // The background shows that typing goes here.
    if (auto* g = gameObject().GetComponent<Graphic>(); g && g != textComponent.get())
        g->stateTint = focused_ ? focusedTint : Color::White();
    if (Text* p = placeholder.get()) p->enabled = text_.empty() && !focused_;
}

}  // namespace engine
