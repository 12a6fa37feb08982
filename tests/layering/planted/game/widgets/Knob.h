#pragma once
// Planted: a folder that has not been given a place in the layer order.
#include "game/common/FloatHelper.h"
