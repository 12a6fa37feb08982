#pragma once

namespace eng {

// Registers Animator and Animation (and their enums) with the type registry, so scene
// files can name them. Registering twice is harmless.
void EnsureAnimTypes();

}  // namespace eng
