#pragma once
// Planted: the ground floor reaching up into the scene folder.
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"
