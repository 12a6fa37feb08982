#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ReadContext.h"

namespace eng {

class SharedAsset;
class Template;

// Builds objects from scene and template files. Everything is built detached (no scene,
// no callbacks) and every reference resolved before anything is handed to a scene, so a
// bad file loads nothing: the error is a SceneLoadError naming the file and JSON path.
//
// Object form: { "id", "name", "tag", "layer", "active", "template",
//   "transform": {"position", "rotation", "scale"}, "components": [{"type", fields...}],
//   "children": [...] }. With "template", the object is an instance of that template:
// its fields override the template's, a component entry overrides the template's first
// unmatched component of that type (or is added), and a child entry whose "name" matches
// a template child overrides that child (or is added). Ids are local to their file.
class SceneBuilder {
  public:
    struct Result {
        // Every object built, parents before children, in creation order.
        std::vector<std::unique_ptr<GameObject>> objects;
        std::map<std::string, std::shared_ptr<SharedAsset>> assets;
        GameObject* root = nullptr;  // for templates
    };

    // A scene file: {"assets": {...}, "objects": [...]}. `file` names it in errors.
    static Result BuildScene(const nlohmann::json& document, const std::string& file);
    static Result BuildSceneFromText(const std::string& text, const std::string& file);
    // One instance of a template.
    static Result BuildTemplate(const Template& t);

    // A file's "assets" table: created first, then their fields read (they may refer to
    // each other). Object references are not allowed when `resolver` is null.
    static std::map<std::string, std::shared_ptr<SharedAsset>> BuildAssets(const nlohmann::json& table,
                                                                           ReadContext& ctx);

    // Parses JSON text (comments allowed) within the engine's bounds on size and nesting;
    // a syntax error, a number beyond a double or a document too deep is a SceneLoadError.
    static nlohmann::json Parse(const std::string& text, const std::string& file);

  private:
    class Builder;
};

}  // namespace eng
