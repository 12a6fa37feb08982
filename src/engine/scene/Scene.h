#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;
class SharedAsset;

// Single: everything not marked to survive is destroyed first. Additive: added to what is loaded.
enum class LoadSceneMode { Single, Additive };

// A loaded scene: owns its objects (roots and descendants) and the shared assets its file
// declared. The persistent set of objects that survive scene loads is a scene too, named
// "DontDestroyOnLoad".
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

    // Engine use: ownership moves between scenes (parenting, DontDestroyOnLoad, loads).
    void Own(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);

  private:
    friend class SceneManager;

    std::string name_;
    int handle_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::map<std::string, std::shared_ptr<SharedAsset>> assets_;
};

}  // namespace eng
