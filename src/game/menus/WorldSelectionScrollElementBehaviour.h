#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/PackageObject.h"
#include "game/menus/SwipeElementBehaviour.h"

namespace game {

// One world card of the main menu. A tap on the selected card opens its package; a tap on
// another glides the list to it. The selected card of the current level's world plays
// `animCurrentWorld` (its glow), whose object is shown only while it plays.
class WorldSelectionScrollElementBehaviour : public SwipeElementBehaviour {
  public:
    // Scene data.
    eng::Ref<eng::Animation> animCurrentWorld;
    eng::Ref<eng::Button> buttonComponent;
    eng::Ref<eng::Text> titleLabel;

    std::shared_ptr<const PackageObject> package;
    std::function<void(const std::string&)> onClickLevelButton;

    void Init(std::shared_ptr<const PackageObject> package, std::function<void(const std::string&)> onClick);
    // Plays the current-world animation when this card is selected and shows the current
    // level's package; stops it otherwise.
    void AdvertizeAsCurrentWorldIfNeeded();

    void OnBeginSwipe() override;
    void OnEndSwipe() override;
    // Bound to its button.
    void OnClick() override;

  private:
    void PlayCurrentWorld(bool play);
};

}  // namespace game
