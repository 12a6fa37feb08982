/*
 * Builds a template's shared assets and prototype on first use and keeps them, and reads template
 * and text references from JSON. The readers check that the target exists while the scene is being
 * read, so a wrong path fails there rather than at first use.
 */
#include "engine/scene/Template.h"

#include "engine/core/GameObject.h"
#include "engine/core/SharedAsset.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneBuilder.h"

namespace eng {

Template::Template(std::string path, std::string file, nlohmann::json root)
    : path_(std::move(path)), file_(std::move(file)), root_(std::move(root)) {}

// The vector holds parents first, so popping from the back gives that order; the vector's own
// destructor promises none.
Template::~Template() {
    // Children before their parents: each object unlinks itself from what is still there.
    while (!prototype_.empty())
        prototype_.pop_back();
}

const GameObject& Template::Prototype() const {
    if (prototype_.empty()) {
        SceneBuilder::Result built = SceneBuilder::BuildTemplate(*this);
        // Moving the vector moves only the owning pointers, so this raw pointer stays valid.
        prototypeRoot_ = built.root;
        prototype_ = std::move(built.objects);
    }
    return *prototypeRoot_;
}

const std::map<std::string, std::shared_ptr<SharedAsset>>& Template::assets() const {
    if (!assetsBuilt_) {
        if (auto it = root_.find("assets"); it != root_.end()) {
            ReadContext ctx(file_);
            assets_ = SceneBuilder::BuildAssets(*it, ctx);
        }
        // A separate flag, since an empty map is a valid result. It is set last, so a throw above
        // means the next call tries again.
        assetsBuilt_ = true;
    }
    return assets_;
}

std::shared_ptr<const Template> TemplateAsset::Load() const {
    return Resources::LoadTemplate(path);
}

std::string TextAsset::text() const {
    return Resources::LoadText(path);
}

void FieldTraits<TemplateAsset>::Read(const nlohmann::json& v, TemplateAsset& out, ReadContext& ctx) {
    if (v.is_null()) {
        out.path.clear();
        return;
    }
    if (!v.is_string()) ctx.Fail(std::string("expected a template path, got ") + DescribeJson(v));
    const std::string path = v.get<std::string>();
    // Only the file's existence is checked; its JSON is parsed when the template is loaded.
    if (!Resources::Find("templates/" + path + ".json")) {
        ctx.Fail("missing template '" + ClipText(path) + "' (no file templates/" + ClipText(path) + ".json)");
    }
    out.path = path;
}

void FieldTraits<TextAsset>::Read(const nlohmann::json& v, TextAsset& out, ReadContext& ctx) {
    if (v.is_null()) {
        out.path.clear();
        return;
    }
    if (!v.is_string()) ctx.Fail(std::string("expected a text asset name, got ") + DescribeJson(v));
    const std::string path = v.get<std::string>();
    if (!Resources::TryLoadText(path)) ctx.Fail("missing text asset '" + ClipText(path) + "'");
    out.path = path;
}

}  // namespace eng
