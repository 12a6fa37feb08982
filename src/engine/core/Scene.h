#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;
class SharedAsset;

// The objects of one scene: it owns them (roots and descendants) and the shared assets its
// file declared. The runtime keeps the loaded scenes; the persistent set of objects that
// survive scene loads is a scene too, named "DontDestroyOnLoad". Reading scene files and
// loading them is the scene folder's SceneManager.
class Scene {
  public:
    Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    // Roots in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t objectCount() const { return objects_.size(); }
    const std::map<std::string, std::shared_ptr<SharedAsset>>& assets() const { return assets_; }

  private:
    // Ownership moves between scenes (parenting, DontDestroyOnLoad, loads) and a load hands
    // over its assets through internal/ObjectAccess.h.
    friend struct ObjectAccess;
    void Own(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);

    std::string name_;
    int handle_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::map<std::string, std::shared_ptr<SharedAsset>> assets_;
};

}  // namespace eng
