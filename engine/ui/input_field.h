#pragma once
// A one-line text entry: a tap focuses it (and opens the on-screen keyboard on touch
// devices), typed UTF-8 text is added up to characterLimit characters (0: no limit),
// Backspace removes the last character, Return or a tap elsewhere ends the edit and calls
// onEndEdit with the text. The shown text goes to textComponent; the placeholder shows while
// the text is empty.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

class InputField : public ComponentT<InputField> {
public:
    int characterLimit = 0;
    bool interactable = true;
    Color focusedTint = Color::Rgb(255, 246, 200);  // the field's background while typing
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onValueChanged;

    const std::string& text() const { return text_; }
    // Cut to characterLimit characters (whole UTF-8 characters).
    void SetText(const std::string& utf8);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();  // ends the edit (onEndEdit) when focused

    // Typing while focused: text this frame ("\b" deletes), then Backspace presses, then Return.
    void Type(const std::string& utf8, int backspaces, bool submit);

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void VisitRefs(RefVisitor& v) override {
        v(textComponent);
        v(placeholder);
    }

private:
    void Show();
    std::string text_;
    bool focused_ = false;
};

// Counts UTF-8 characters (code points) and cuts strings at whole characters.
size_t Utf8Length(const std::string& s);
std::string Utf8Prefix(const std::string& s, size_t characters);
void Utf8PopBack(std::string& s);

}  // namespace engine
