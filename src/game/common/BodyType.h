#pragma once

namespace game {

// The body types level data and the traveler's states name (the values are stored in level
// files: keep them). A static body is never made at run time: the body-type command turns
// BODY_TYPE_STATIC into a kinematic body.
enum class eBodyType {
    BODY_TYPE_STATIC = 0,
    BODY_TYPE_DYNAMIC = 1,
    BODY_TYPE_KINEMATIC = 2,
};

}  // namespace game
