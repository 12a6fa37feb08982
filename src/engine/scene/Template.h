#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTraits.h"

namespace eng {

class GameObject;
class SharedAsset;

// An object template (assets/templates/<path>.json): one object in the scene file's object
// form, plus an optional "assets" table. Parsed once and cached by Resources; its shared
// assets are created once, the first time it is instantiated, and shared by every instance.
class Template {
  public:
    Template(std::string path, std::string file, nlohmann::json root);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    // As level data names it: "engine/Crate".
    const std::string& path() const { return path_; }
    // Relative to the asset folder: "templates/engine/Crate.json".
    const std::string& file() const { return file_; }
    const nlohmann::json& root() const { return root_; }
    // The file's shared assets; a bad asset is a SceneLoadError naming this file.
    const std::map<std::string, std::shared_ptr<SharedAsset>>& assets() const;

    // One instance built from the file the first time it is asked for and kept detached
    // (in no scene, never woken) for as long as the template is cached, so that objects
    // made many times a frame are copied from it rather than read from JSON each time.
    // A bad file is a SceneLoadError naming it, every time it is asked (nothing is kept).
    const GameObject& Prototype() const;

    // The shared assets defined in place in this file's objects, by JSON path, made the
    // first time an instance is built: like the named ones, every instance shares them.
    std::map<std::string, std::shared_ptr<SharedAsset>>& inlineAssets() const { return inlineAssets_; }

  private:
    std::string path_;
    std::string file_;
    nlohmann::json root_;
    mutable bool assetsBuilt_ = false;
    mutable std::map<std::string, std::shared_ptr<SharedAsset>> assets_;
    mutable std::map<std::string, std::shared_ptr<SharedAsset>> inlineAssets_;
    // Parents before children.
    mutable std::vector<std::unique_ptr<GameObject>> prototype_;
    mutable const GameObject* prototypeRoot_ = nullptr;
};

// An editor-set reference to a template by path ("engine/Crate"). Loading checks that the
// template exists; Instantiate builds it.
struct TemplateAsset {
    std::string path;
    bool empty() const { return path.empty(); }
    explicit operator bool() const { return !path.empty(); }
    // The parsed template (cached); AssetNotFoundError or SceneLoadError when it cannot be read.
    std::shared_ptr<const Template> Load() const;
};

// An editor-set reference to a text asset by its name without extension ("Xml/shapes").
struct TextAsset {
    std::string path;
    bool empty() const { return path.empty(); }
    // The text; AssetNotFoundError when it is gone.
    std::string text() const;
};

template <>
struct FieldTraits<TemplateAsset> {
    static void Read(const nlohmann::json& v, TemplateAsset& out, ReadContext& ctx);
    static void Copy(TemplateAsset& dst, const TemplateAsset& src, CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<TextAsset> {
    static void Read(const nlohmann::json& v, TextAsset& out, ReadContext& ctx);
    static void Copy(TextAsset& dst, const TextAsset& src, CloneContext&) { dst = src; }
};

}  // namespace eng
