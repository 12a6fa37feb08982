// Planted: a back-edge from the shapes to the blocks, next to includes that are allowed.
#include "engine/core/Vector2.h"
#include "game/blocks/IceBlockBehaviour.h"
#include "game/common/FloatHelper.h"
#include "game/shapes/VertShape.h"
