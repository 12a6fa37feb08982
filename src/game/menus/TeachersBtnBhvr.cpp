/*
 * Works out the button's visibility afresh from two game flags on each call and applies it to the
 * whole game object.
 */
#include "game/menus/TeachersBtnBhvr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/services/GameFlags.h"

namespace game {

ICEFALL_REFLECT(TeachersBtnBhvr, eng::Behaviour) {
    type.Method("ShowOrHide", &TeachersBtnBhvr::ShowOrHide)
        .Method("OnEducationalUserStateChanged", &TeachersBtnBhvr::OnEducationalUserStateChanged);
}

bool TeachersBtnBhvr::IsShown() {
    // NoExternalLinks wins: with both flags set the button is hidden.
    return GameFlags::GetValue(GameFlag::SchoolEdition) && !GameFlags::GetValue(GameFlag::NoExternalLinks);
}

void TeachersBtnBhvr::ShowOrHide() {
    gameObject().SetActive(IsShown());
}

}  // namespace game
