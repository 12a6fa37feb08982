/*
 * Switches the button's whole object on or off by two game flags, at Start and whenever ShowOrHide
 * is called; either flag hides it.
 */
#include "game/menus/ParentBtnBhvr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/services/GameFlags.h"

namespace game {

ICEFALL_REFLECT(ParentBtnBhvr, eng::Behaviour) {
    type.Method("ShowOrHide", &ParentBtnBhvr::ShowOrHide);
}

bool ParentBtnBhvr::IsShown() {
    return !GameFlags::GetValue(GameFlag::SchoolEdition) && !GameFlags::GetValue(GameFlag::NoExternalLinks);
}

void ParentBtnBhvr::ShowOrHide() {
    gameObject().SetActive(IsShown());
}

}  // namespace game
