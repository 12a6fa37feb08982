/*
 * Keeps the target graphic's tint in step with the interactable and pressed state.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace eng {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    RefreshTint();
}

void Selectable::Update() {
    // Polled because `interactable` and the colours are public fields that change without a call.
    RefreshTint();
}

void Selectable::OnDisable() {
    // Cleared before the tint, so a disabled element does not keep pressedColor.
    pressed_ = false;
    RefreshTint();
}

void Selectable::SetPressed(bool pressed) {
    pressed_ = pressed;
    RefreshTint();
}

void Selectable::RefreshTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (!interactable)
        g->SetTint(disabledColor);
    else
        g->SetTint(pressed_ ? pressedColor : normalColor);
}

}  // namespace eng
