#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/ClickHandler.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Graphic;
class Text;

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

// A one-line text entry. Its `text` is shown through `textComponent`; `placeholder` (a hint
// graphic) shows only while the text is empty. A tap focuses it (unless `readOnly`); while
// focused it takes typed text (UISystem::TypeText, fed by the platform's text input),
// Backspace deletes the last character and Return ends the edit. Typed characters that
// `contentType` does not allow are dropped, and text beyond `characterLimit` characters
// (0: no limit) is cut. `onValueChanged` runs after each change, `onEndEdit` when focus ends.
class InputField : public Selectable {
  public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    // Keeps line breaks in the text (a log or a note); a one-line field drops them.
    bool multiLine = false;
    std::vector<ClickHandler> onValueChanged;
    std::vector<ClickHandler> onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (filtered and cut as typing would be) and shows it.
    void SetText(const std::string& value);
    // The same without running `onValueChanged` (scene data, resets).
    void SetTextWithoutNotify(const std::string& value);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // While focused and not read-only: appends what the content type allows.
    void AppendText(std::string_view utf8);
    // Deletes the last character (a whole UTF-8 sequence).
    void Backspace();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerPress() override { ActivateInputField(); }

  private:
    std::string Filter(std::string_view utf8, std::string_view before) const;
    void Show();
    void Changed();

    std::string text_;
    bool focused_ = false;
};

}  // namespace eng
