/*
 * Keeps the list of live canvases, lays them out and turns the pointer state into presses, clicks
 * and focus changes. Each pointer step runs from PointerCallbacks to HandlePointer, which sorts
 * the root canvases, updates their layout, raycasts them and finds the selectable for the front
 * hit. The press is remembered in `pressed_` between steps, so the release can be compared with
 * it. Text input takes a separate path, from the SDL event to the field held in `focused_`.
 * References to canvases, the pressed element and the focused field are tested before use, since
 * those objects can go away between steps.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <iterator>

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/internal/ObjectAccess.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITypes.h"

namespace eng {

UISystem& UISystem::Of(Runtime& runtime) {
    if (auto* ui = runtime.GetSubsystem<UISystem>()) return *ui;
    return runtime.AddSubsystem(std::make_unique<UISystem>());
}

UISystem* UISystem::TryCurrent() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->GetSubsystem<UISystem>() : nullptr;
}

UISystem::UISystem() {
    EnsureUITypes();
}

void UISystem::PointerCallbacks() {
    // Without an input system there is no pointer to route, but the canvases still need their
    // layout.
    if (!InputSystem::TryCurrent()) {
        UpdateLayout();
        return;
    }
    PointerPhase phase = PointerPhase::Hover;
    if (Input::GetMouseButtonDown(0))
        phase = PointerPhase::Pressed;
    else if (Input::GetMouseButtonUp(0))
        phase = PointerPhase::Released;
    else if (Input::GetMouseButton(0))
        phase = PointerPhase::Held;
    // With no mouse present, a hover has no real position. Clearing the flags stops the last known
    // position from counting as over the UI; a release is still handled, because its phase is not
    // Hover.
    if (phase == PointerPhase::Hover && !Input::mousePresent()) {
        UpdateLayout();
        over_ = false;
        pressOverUI_ = false;
        return;
    }
    HandlePointer(Input::mousePosition(), phase);
}

void UISystem::HandlePointer(Vector2 screen, PointerPhase phase) {
    const std::vector<Canvas*> canvases = CanvasesTopFirst();
    // Must come before the raycast, which tests world positions that the layout writes.
    for (Canvas* c : canvases)
        c->UpdateLayout();
    const std::vector<Graphic*> hits = RaycastAll(screen, canvases);
    over_ = !hits.empty();
    Selectable* under = hits.empty() ? nullptr : HandlerOf(*hits.front());
    switch (phase) {
        case PointerPhase::Hover:
            // Cleared on hover and not on release, so pressBeganOverUI still answers on the
            // release frame.
            pressOverUI_ = false;
            return;
        case PointerPhase::Held:
            return;
        case PointerPhase::Pressed: {
            // Locked or not: a locked UI still stands between the finger and the game.
            pressOverUI_ = over_;
            if (locked_) return;
            if (Selectable* old = pressed_.get()) old->SetPressed(false);
            pressed_.reset();
            auto* field = dynamic_cast<InputField*>(under);
            // Runs before the interactable test, so a press on empty space or on a disabled button
            // also ends the edit. A press on the focused field itself leaves it focused.
            if (InputField* f = focused_.get(); f && f != field) f->DeactivateInputField();
            if (!under || !under->IsInteractable()) return;
            // Set before OnPointerPress, so a handler that locks the input or cancels the press
            // finds it here and can end it.
            pressed_ = under;
            under->SetPressed(true);
            under->OnPointerPress();
            return;
        }
        case PointerPhase::Released: {
            Selectable* was = pressed_.get();
            // Cleared before the callbacks, so a click handler sees no press under way.
            pressed_.reset();
            if (!was) return;
            was->SetPressed(false);
            // `under` is compared as the handler and not as the graphic: pressing a button's label
            // and releasing on its background still clicks.
            if (!locked_ && was == under && was->IsInteractable()) was->OnPointerClick();
            return;
        }
    }
}

void UISystem::SetInputLocked(bool locked) {
    locked_ = locked;
    if (locked) CancelPress();
}

void UISystem::CancelPress() {
    if (Selectable* s = pressed_.get()) s->SetPressed(false);
    pressed_.reset();
}

void UISystem::TypeText(std::string_view utf8) {
    if (InputField* f = focused_.get()) f->AppendText(utf8);
}

void UISystem::HandleSdlEvent(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) TypeText(event.text.text);
}

void UISystem::Focus(InputField* field, InputField* from) {
    // A field that gives up the focus late must not take it from the field that has it now.
    if (from && focused_.get() != from) return;
    InputField* old = focused_.get();
    // Assigned before the old field is deactivated: if that call comes back here with the old
    // field as `from`, the test above ends it and the new focus stays.
    focused_ = field;
    if (old && old != field && old->isFocused()) old->DeactivateInputField();
    if (InputSystem* input = InputSystem::TryCurrent()) input->textEditing = focused_ != nullptr;
    // SDL's text input belongs to its video subsystem, so a run without video skips it.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (focused_)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

void UISystem::AddCanvas(Canvas& canvas) {
    for (const Ref<Canvas>& c : canvases_) {
        if (c.get() == &canvas) return;
    }
    // Usually the newest canvas: the walk from the back stops at once.
    auto it = canvases_.end();
    while (it != canvases_.begin()) {
        const Canvas* before = std::prev(it)->get();
        // Steps back over canvases created later and over dead references. Adding B to A, C stops
        // after A and gives A, B, C.
        if (before && !ObjectAccess::CreatedBefore(canvas, *before)) break;
        --it;
    }
    canvases_.insert(it, Ref<Canvas>(&canvas));
}

void UISystem::RemoveCanvas(const Canvas& canvas) {
    // Dead references are dropped in the same pass.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; }),
                    canvases_.end());
}

std::vector<Canvas*> UISystem::canvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (c && c->enabled() && c->gameObject().activeInHierarchy()) out.push_back(c);
    }
    return out;
}

void UISystem::UpdateLayout() {
    const UISystem* ui = TryCurrent();
    if (!ui) return;
    for (Canvas* c : ui->canvases()) {
        if (c->isRootCanvas()) c->UpdateLayout();
    }
}

std::vector<Canvas*> UISystem::CanvasesTopFirst() {
    std::vector<Canvas*> canvases;
    const UISystem* ui = TryCurrent();
    if (!ui) return canvases;
    for (Canvas* c : ui->canvases()) {
        if (c->isRootCanvas()) canvases.push_back(c);
    }
    // Drawn lowest first by layer and order, later ones over earlier ones on a tie.
    std::reverse(canvases.begin(), canvases.end());
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingLayerID() != b->sortingLayerID()) return a->sortingLayerID() > b->sortingLayerID();
        return a->sortingOrder > b->sortingOrder;
    });
    return canvases;
}

std::vector<Graphic*> UISystem::RaycastAll(Vector2 screen) {
    return RaycastAll(screen, CanvasesTopFirst());
}

std::vector<Graphic*> UISystem::RaycastAll(Vector2 screen, const std::vector<Canvas*>& canvases) {
    std::vector<Graphic*> hits;
    for (Canvas* canvas : canvases) {
        Vector3 world;
        // A canvas whose plane the point cannot be projected onto gets no hits, and the search
        // goes on below it.
        if (!canvas->ScreenToPlane(screen, world)) continue;
        std::vector<Graphic*> graphics = canvas->graphics();
        // Walks backwards because later graphics are drawn over earlier ones.
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic* g = *it;
            if (!g->raycastTarget) continue;
            const RectTransform* rt = g->rectTransform();
            if (rt && rt->ContainsWorldPoint(world)) hits.push_back(g);
        }
    }
    return hits;
}

// Climbs from the graphic and stops after the nearest object with a Canvas, so a nested canvas
// does not pass hits to a selectable outside it. A disabled selectable is passed over, but one
// that is merely not interactable is returned and absorbs the press.
Selectable* UISystem::HandlerOf(const Graphic& graphic) {
    for (const Transform* t = &graphic.transform(); t; t = t->parent()) {
        for (Selectable* s : t->gameObject().GetComponents<Selectable>()) {
            if (s->enabled()) return s;
        }
        if (t->gameObject().GetComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace eng
