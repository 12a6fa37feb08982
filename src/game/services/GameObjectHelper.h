#pragma once

#include <string_view>
#include <vector>

namespace eng {
class GameObject;
}

namespace game {

class GameObjectHelper {
  public:
    // Active objects of the loaded scenes (and the persistent set) whose name begins with
    // `prefix`, in instance-id order (creation order): "Node1", "Node2", ... as placed.
    static std::vector<eng::GameObject*> FindGameObjectsWithPrefix(std::string_view prefix);
};

}  // namespace game
