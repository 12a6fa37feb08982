#pragma once

namespace eng {

// Registers the UI components and enums with the type registry (and the render types they
// build on), so scene files can hold them. Registering twice is harmless.
void EnsureUITypes();

}  // namespace eng
