#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/HatsScrollListBehaviour.h"

namespace game {

class CameraBehaviour;
class MammothBehaviour;

// The hats menu of a level: a panel of hat cards that slides up while the camera slides the
// level up out of its way, with the mammoth standing idle meanwhile. It opens on the hat won
// last. A tap outside the panel, or the back button, closes it once: the opening clip plays
// backwards, the camera slides back, and when the clip has had time to end the mammoth
// looks at its path again. A closed menu stays in the scene, hidden, until the level ends.
class HatsMenuBehaviour : public eng::Behaviour {
  public:
    static constexpr const char* NAME_ANIMATION_OPEN = "HatsMenuOpen";
    // World units the camera slides by while the menu is open.
    static constexpr eng::Vector2 CAMERA_OFFSET{0.0f, -2.0f};
    // Seconds of game time of that slide.
    static constexpr float HAT_MENU_OPEN_DUR_IN_SEC = 0.6666f;

    // Scene data.
    eng::Ref<eng::Animation> animationComponent;
    eng::Ref<HatsScrollListBehaviour> scrollList;

    eng::Ref<eng::RectTransform> rectTransform;
    eng::Ref<CameraBehaviour> cameraBehaviour;
    eng::Ref<MammothBehaviour> mammothBehaviour;
    bool hatMenuIsClosing = false;

    // Opens a menu made from `hatsMenuPrefab` in the active scene, unless one is open there
    // already (that one is returned). Closed menus of earlier openings are removed. Null,
    // with an error, when the template cannot be made or holds no HatsMenuBehaviour.
    static HatsMenuBehaviour* Show(const eng::TemplateAsset& hatsMenuPrefab);
    // The menu of the active scene that is open (not closing), or null.
    static HatsMenuBehaviour* FindOpenMenu();

    // Selects hat `idHatSelected` (an index into the catalogue) and plays the opening.
    void OpenHatsMenu(int idHatSelected);
    // Closes the menu; a menu already closing ignores it.
    void CloseHatsMenu();
    // The close has run to its end: the clip has had its time and the mammoth was told.
    bool closed() const { return closed_; }

    void Start() override;
    void Update() override;

  private:
    eng::Routine EvaluateAfterClosing(float seconds);
    bool PointerOutside() const;
    bool closed_ = false;
    // The press in progress began on the panel: a finger that swipes the row and slides off
    // the panel is still swiping, not asking to close.
    bool pressBeganInside_ = false;
};

// A button's way to open the hats menu (a gallery or test scene): Open() shows a menu made
// from `hatsMenuPrefab`.
class HatsMenuOpenerBehaviour : public eng::Behaviour {
  public:
    eng::TemplateAsset hatsMenuPrefab;
    void Open();
};

}  // namespace game
