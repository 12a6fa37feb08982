#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

// Puts one hat of the catalogue on the mammoth of its object, the way the mammoth wears the
// player's hat (its own head slots, the hat's sprite and offsets), in place of the saved one:
// for a scene that shows hats rather than plays a level. The mammoth's own behaviour may be
// switched off; the hat is put on at the first frame and stays.
class HatShowcaseBehaviour : public eng::Behaviour {
  public:
    // Level data: the ID of the hat in the hats catalogue (Xml/hats.xml). Unset, or one the
    // catalogue lacks, is logged as an error and the mammoth is shown bare.
    std::string hatID;

    void Start() override;
};

}  // namespace game
