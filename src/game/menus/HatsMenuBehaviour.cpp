/*
 * Opens, runs and closes the hats menu. Show creates it from a template, Start then moves the
 * camera, selects a hat, plays the opening clip and idles the mammoth, and Update watches for a
 * reason to close. CloseHatsMenu undoes the camera move, plays the clip backwards and starts a
 * routine that ends by setting closed_. The next Show that makes a menu destroys those with that
 * flag, so hatMenuIsClosing and closed_ mark the beginning and the end of closing.
 */
#include "game/menus/HatsMenuBehaviour.h"

#include <cmath>
#include <exception>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "game/common/HatsMenuHooks.h"
#include "game/input/IInputManager.h"
#include "game/input/InputManager.h"
#include "game/progress/HatsManager.h"
#include "game/services/CameraBehaviour.h"
#include "game/traveler/MammothBehaviour.h"

namespace game {

ICEFALL_REFLECT(HatsMenuBehaviour, eng::Behaviour) {
    type.Field("animationComponent", &HatsMenuBehaviour::animationComponent)
        .Field("scrollList", &HatsMenuBehaviour::scrollList)
        .Method("CloseHatsMenu", &HatsMenuBehaviour::CloseHatsMenu);
}

ICEFALL_REFLECT(HatsMenuOpenerBehaviour, eng::Behaviour) {
    type.Field("hatsMenuPrefab", &HatsMenuOpenerBehaviour::hatsMenuPrefab)
        .Method("Open", &HatsMenuOpenerBehaviour::Open);
}

namespace {

// The level script's show-hats-menu command sits below the menus and opens this one through
// the hooks.
[[maybe_unused]] const bool hooksInstalled = [] {
    HatsMenuHooks::Install(
        [](const eng::TemplateAsset& prefab) { return HatsMenuBehaviour::Show(prefab) != nullptr; },
        [] {
            HatsMenuBehaviour* open = HatsMenuBehaviour::FindOpenMenu();
            if (open) open->CloseHatsMenu();
            return open != nullptr;
        });
    return true;
}();

}  // namespace

HatsMenuBehaviour* HatsMenuBehaviour::FindOpenMenu() {
    for (HatsMenuBehaviour* menu : eng::GameObject::FindObjectsOfType<HatsMenuBehaviour>()) {
        // A closing menu does not count, so a new one can open while it slides away.
        if (!menu->hatMenuIsClosing) return menu;
    }
    return nullptr;
}

HatsMenuBehaviour* HatsMenuBehaviour::Show(const eng::TemplateAsset& hatsMenuPrefab) {
    if (HatsMenuBehaviour* open = FindOpenMenu()) return open;
    // A menu that has finished closing is only a hidden panel now.
    for (HatsMenuBehaviour* old : eng::GameObject::FindObjectsOfType<HatsMenuBehaviour>(true)) {
        // A menu still closing is spared: its routine has yet to send the mammoth back to
        // evaluating.
        if (old->closed()) eng::Object::Destroy(&old->transform().root().gameObject());
    }
    eng::GameObject* root = nullptr;
    try {
        root = eng::Instantiate(hatsMenuPrefab);
    } catch (const std::exception& e) {
        eng::Log::Error("Hats menu: the template '" + hatsMenuPrefab.path + "' cannot be made: " + e.what());
        return nullptr;
    }
    HatsMenuBehaviour* menu = root ? root->GetComponentInChildren<HatsMenuBehaviour>() : nullptr;
    if (!menu) {
        eng::Log::Error("Hats menu: the template '" + hatsMenuPrefab.path + "' holds no HatsMenuBehaviour");
        // Removes the useless instance, which would otherwise stay in the scene.
        if (root) eng::Object::Destroy(root);
    }
    return menu;
}

void HatsMenuBehaviour::Start() {
    rectTransform = gameObject().GetComponent<eng::RectTransform>();
    if (eng::Camera* camera = eng::Camera::main()) {
        cameraBehaviour = camera->gameObject().GetComponent<CameraBehaviour>();
        if (CameraBehaviour* view = cameraBehaviour.get())
            view->MoveCameraToOffset(CAMERA_OFFSET, HAT_MENU_OPEN_DUR_IN_SEC);
    }
    int selected = 0;
    // Without a catalogue, or when the lookup gives a negative index, index 0 is selected.
    if (const HatsManager* catalogue = HatsManager::Instance())
        selected = std::max(0, catalogue->IdxFromID(catalogue->LatestUnlockedHatID()));
    OpenHatsMenu(selected);
    if (eng::GameObject* traveler = eng::GameObject::Find(MammothBehaviour::TRAVELER_OBJECT_NAME)) {
        mammothBehaviour = traveler->GetComponent<MammothBehaviour>();
        if (MammothBehaviour* mammoth = mammothBehaviour.get()) mammoth->SetToIdleState();
    }
}

void HatsMenuBehaviour::OpenHatsMenu(int idHatSelected) {
    if (HatsScrollListBehaviour* list = scrollList.get()) list->Select(idHatSelected);
    eng::Animation* animation = animationComponent.get();
    if (!animation) return;
    // Closing leaves the clip's speed at -1, so it is set again here.
    animation->SetSpeed(NAME_ANIMATION_OPEN, 1.0f);
    if (!animation->isPlaying()) animation->Rewind(NAME_ANIMATION_OPEN);
    animation->Play(NAME_ANIMATION_OPEN);
}

void HatsMenuBehaviour::CloseHatsMenu() {
    // A second pass would slide the camera again: the offset (0, -2) is undone by one move of (0,
    // 2), and another would leave it 2 units too high.
    if (hatMenuIsClosing) return;
    hatMenuIsClosing = true;
    if (CameraBehaviour* view = cameraBehaviour.get())
        view->MoveCameraToOffset(eng::Vector2{-CAMERA_OFFSET.x, -CAMERA_OFFSET.y}, HAT_MENU_OPEN_DUR_IN_SEC);
    // Stays 0 without an animation or its default clip, and the routine then skips its wait.
    float wait = 0.0f;
    if (eng::Animation* animation = animationComponent.get()) {
        animation->SetSpeed(NAME_ANIMATION_OPEN, -1.0f);
        if (const eng::AnimationClip* clip = animation->GetClip(NAME_ANIMATION_OPEN)) {
            // Played backwards from time 0 the clip would have nothing to show, so an idle one
            // starts at its end; one still opening turns round where it is.
            if (!animation->isPlaying()) animation->SetTime(NAME_ANIMATION_OPEN, clip->length());
        }
        animation->Play(NAME_ANIMATION_OPEN);
        if (animation->clip) wait = animation->clip->length();
    }
    StartRoutine(EvaluateAfterClosing(wait));
}

eng::Routine HatsMenuBehaviour::EvaluateAfterClosing(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) co_await eng::WaitForSeconds{seconds};
    if (MammothBehaviour* mammoth = mammothBehaviour.get()) mammoth->SetToEvaluateState();
    // Set last, because from here on Show may destroy this menu.
    closed_ = true;
}

// Answers false whenever the position cannot be worked out, so a missing rect or canvas does not
// close the menu.
bool HatsMenuBehaviour::PointerOutside() const {
    const eng::RectTransform* rect = rectTransform.get();
    if (!rect) return false;
    const eng::Canvas* canvas = gameObject().GetComponentInParent<eng::Canvas>();
    eng::Vector3 world;
    if (!canvas || !canvas->ScreenToPlane(eng::Input::mousePosition(), world)) return false;
    return !rect->ContainsWorldPoint(world);
}

void HatsMenuBehaviour::Update() {
    if (hatMenuIsClosing) return;
    const IInputManager* input = InputManager::TryInstance();
    if (!input) return;
    // The back button as every menu of the game reads it (Escape on a computer): the mouse
    // manager reports it although it does not advertise one.
    bool close = input->IsBackButtonDown();
    if (input->IsMainButtonDown()) {
        const bool outside = PointerOutside();
        // Updated before the test below, so a tap outside closes in its first frame, while a press
        // that began inside may wander out. The flag holds until release.
        if (input->IsMainButtonGoingDown()) pressBeganInside_ = !outside;
        close = close || (outside && !pressBeganInside_);
    } else {
        pressBeganInside_ = false;
    }
    if (close) CloseHatsMenu();
}

void HatsMenuOpenerBehaviour::Open() {
    HatsMenuBehaviour::Show(hatsMenuPrefab);
}

}  // namespace game
