#pragma once

namespace eng {
class Object;
}

namespace game {

class DestroyHelper {
  public:
    // Destroys at the end of the frame; null or already destroyed is harmless.
    static void Destroy(eng::Object* o);
};

}  // namespace game
