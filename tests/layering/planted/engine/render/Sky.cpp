// Planted: the engine reaching into the game.
#include "engine/render/Camera.h"
#include "game/fractions/Fraction.h"
