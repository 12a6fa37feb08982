#pragma once

namespace eng {

// Registers the rendering components (Camera, MeshFilter, MeshRenderer, SpriteRenderer,
// LineRenderer, TrailRenderer, TextMesh) and their records so scene files can hold them.
// The render system calls it; so must anything that loads such scenes without one.
// Registering twice is harmless.
void EnsureRenderTypes();

}  // namespace eng
