/*
 * Holds the text of an editable field and keeps it within its content type and length limit. Text
 * set by code and text typed both pass through `Filter`; a change then goes to `Show` for the
 * display and, unless set without notice, on to the `onValueChanged` handlers. Typing and deleting
 * work only while the field is focused, a state reported to the UI system, and giving up focus
 * runs `onEndEdit`.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/core/ExceptionGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {

bool IsContinuation(unsigned char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx. Counting the other bytes counts characters,
    // so "é" is two bytes but one character.
    return (c & 0xC0) == 0x80;
}

std::size_t CharacterCount(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += IsContinuation(c) ? 0 : 1;
    return n;
}

}  // namespace

// `before` is the text the input will follow; it counts toward the limit and decides whether a
// sign or a point is still allowed. With Standard content, limit 5 and "abcd" before, "xyz" comes
// back as "x".
std::string InputField::Filter(std::string_view utf8, std::string_view before) const {
    std::string out;
    std::size_t count = CharacterCount(before);
    std::string current(before);
    for (std::size_t i = 0; i < utf8.size();) {
        // One UTF-8 sequence at a time.
        std::size_t len = 1;
        while (i + len < utf8.size() && IsContinuation(static_cast<unsigned char>(utf8[i + len])))
            ++len;
        const std::string_view ch = utf8.substr(i, len);
        i += len;
        const unsigned char c = static_cast<unsigned char>(ch[0]);
        bool ok = true;
        switch (contentType) {
            case ContentType::Standard:
                ok = (c >= 0x20 && c != 0x7F) || (multiLine && c == '\n');
                break;
            case ContentType::Alphanumeric:
                ok = len == 1 && std::isalnum(c);
                break;
            case ContentType::IntegerNumber:
                ok = len == 1 && (std::isdigit(c) || (c == '-' && current.empty()));
                break;
            case ContentType::DecimalNumber:
                ok = len == 1 && (std::isdigit(c) || (c == '-' && current.empty()) ||
                                  (c == '.' && current.find('.') == std::string::npos));
                break;
        }
        // A refused character is skipped and uses up no room, while reaching the limit ends the
        // loop.
        if (!ok) continue;
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        out += ch;
        current += ch;
        ++count;
    }
    return out;
}

void InputField::SetText(const std::string& value) {
    const std::string filtered = Filter(value, "");
    // Setting the same text refreshes the display but does not run the change handlers.
    if (filtered == text_) {
        Show();
        return;
    }
    text_ = filtered;
    Changed();
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text_ = Filter(value, "");
    if (attached()) Show();
}

void InputField::ActivateInputField() {
    if (readOnly || !IsInteractable() || focused_) return;
    focused_ = true;
    if (Runtime* rt = Runtime::TryCurrent()) UISystem::Of(*rt).Focus(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before anything is called, so a nested call from the UI system or a handler returns
    // at once.
    focused_ = false;
    if (UISystem* ui = UISystem::TryCurrent()) ui->Focus(nullptr, this);
    const std::vector<ClickHandler> handlers = onEndEdit;
    const std::string owner = gameObject().name;
    for (const ClickHandler& h : handlers)
        Guarded([&] { h.Invoke(owner); }, "input field end edit");
}

void InputField::AppendText(std::string_view utf8) {
    if (!focused_ || readOnly) return;
    const std::string added = Filter(utf8, text_);
    if (added.empty()) return;
    text_ += added;
    Changed();
}

void InputField::Backspace() {
    if (!focused_ || readOnly || text_.empty()) return;
    std::size_t cut = text_.size() - 1;
    // Steps back to the lead byte, so a character of several bytes is removed whole.
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(text_[cut])))
        --cut;
    text_.erase(cut);
    Changed();
}

void InputField::Changed() {
    Show();
    // Copied because a handler may change the list or destroy the field while it runs.
    const std::vector<ClickHandler> handlers = onValueChanged;
    const std::string owner = gameObject().name;
    for (const ClickHandler& h : handlers)
        Guarded([&] { h.Invoke(owner); }, "input field change");
}

void InputField::Show() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::Start() {
    Show();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

}  // namespace eng
