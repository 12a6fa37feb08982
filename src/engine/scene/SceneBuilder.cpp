/*
 * Builds detached object trees from scene and template JSON. BuildScene makes the shared assets
 * first, then walks the objects depth first with a Builder, which puts each new object into one
 * flat Result and sets its fields. References to objects are only noted during the walk; the
 * file's Scope applies them at the end, when all ids are known. A template named on the way is
 * built in a Scope of its own and resolved before the entry that names it applies its overrides.
 * Errors carry the file and the JSON path kept by the ReadContext.
 */
#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/core/JsonDocument.h"
#include "engine/core/SharedAsset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/internal/ObjectAccess.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Template.h"

namespace eng {
namespace {

using nlohmann::json;
using AssetMap = std::map<std::string, std::shared_ptr<SharedAsset>>;
// The assets defined in place in one file, by JSON path.
using InlineAssets = std::map<std::string, std::shared_ptr<SharedAsset>>;

// The ids of one file: objects by id, references waiting for them, and the shared assets.
class Scope final : public ReadContext::Resolver {
  public:
    // ctx gets this scope as its resolver and inlineAssets refers to the scope's own map, so a
    // scope has to stay where it was constructed.
    explicit Scope(const std::string& file) : ctx(file, this), inlineAssets(ownInlineAssets_) {}
    // A template's scope: its inline assets are the template's.
    explicit Scope(const Template& t)
        : ctx(t.file(), this), assets(&t.assets()), inlineAssets(t.inlineAssets()), templateAssets_(true) {}

    void DeferObject(const std::string& id, const ReadContext& at,
                     std::function<std::string(GameObject&)> apply) override {
        // A template's assets outlive the instance being built: an object of it would be
        // the first instance's object for every later one.
        if (inTemplateAsset_ > 0)
            at.Fail("shared assets of a template cannot refer to objects (object id '" + ClipText(id) + "')");
        // The path is copied now because ctx will have moved on by the time Resolve runs and may
        // need it for an error.
        fixups_.push_back({id, at.path(), std::move(apply)});
    }
    // Null stands both for a file without an asset table and for an unknown id; the caller has to
    // report it.
    std::shared_ptr<SharedAsset> FindAsset(const std::string& id) override {
        if (!assets) return nullptr;
        auto it = assets->find(id);
        return it == assets->end() ? nullptr : it->second;
    }
    // Once per place: a scene file's are made once per load (clones of the object share
    // them); a template's are kept with the template, shared by all its instances.
    std::shared_ptr<SharedAsset> InlineAsset(const json& definition, ReadContext& at) override {
        const std::string key = at.path();
        if (auto it = inlineAssets.find(key); it != inlineAssets.end()) return it->second;
        std::shared_ptr<SharedAsset> asset;
        if (templateAssets_) {
            // A count rather than a flag: if one inline asset is created inside another, the end
            // of the inner one must not lift the ban on object references for the outer one.
            ++inTemplateAsset_;
            try {
                asset = at.CreateAsset(definition);
            } catch (...) {
                --inTemplateAsset_;
                throw;
            }
            --inTemplateAsset_;
        } else {
            asset = at.CreateAsset(definition);
        }
        // Stored only after creation succeeded, so a definition that throws leaves no entry
        // behind.
        inlineAssets.emplace(key, asset);
        return asset;
    }
    // Ids are unique per scope, not per scene: two instances of a template whose child has the id
    // "lid" do not clash, since each instance is built with a fresh Scope.
    void RegisterId(const json& idValue, GameObject& go) {
        PathScope at(ctx, "id");
        const std::string id = ctx.IdOf(idValue);
        if (!ids_.emplace(id, &go).second) ctx.Fail("duplicate object id '" + ClipText(id) + "'");
    }
    // Every reference of the file, once all its objects exist.
    void Resolve() {
        for (Fixup& f : fixups_) {
            auto it = ids_.find(f.id);
            if (it == ids_.end())
                throw SceneLoadError(ctx.file(), f.path,
                                     "no object with id '" + ClipText(f.id) + "' in this file");
            // The callback reports a failure as text, with an empty string for success; the error
            // then names the place where the reference was written, not the object it points to.
            const std::string error = f.apply(*it->second);
            if (!error.empty()) throw SceneLoadError(ctx.file(), f.path, error);
        }
        fixups_.clear();
    }

    ReadContext ctx;
    const AssetMap* assets = nullptr;

  private:
    // A reference seen before its target was known: the wanted id, where it stands in the file,
    // and the action that stores the object found.
    struct Fixup {
        std::string id;
        std::string path;
        std::function<std::string(GameObject&)> apply;
    };
    std::map<std::string, GameObject*> ids_;
    std::vector<Fixup> fixups_;
    InlineAssets ownInlineAssets_;

  public:
    InlineAssets& inlineAssets;

  private:
    bool templateAssets_ = false;
    // Above 0 while an inline asset of a template is being created; DeferObject refuses object
    // references during that time.
    int inTemplateAsset_ = 0;
};

// Lets the fields of shared assets find the other assets of their table while object
// references go to the file's scope (or fail when there is none).
class AssetResolver final : public ReadContext::Resolver {
  public:
    AssetResolver(AssetMap& assets, ReadContext::Resolver* outer) : assets_(assets), outer_(outer) {}
    void DeferObject(const std::string& id, const ReadContext& at,
                     std::function<std::string(GameObject&)> apply) override {
        if (!outer_)
            at.Fail("shared assets of a template cannot refer to objects (object id '" + ClipText(id) + "')");
        // Joins the scene's own list of waiting references, so an asset can name an object that is
        // built only after the asset table.
        outer_->DeferObject(id, at, std::move(apply));
    }
    std::shared_ptr<SharedAsset> FindAsset(const std::string& id) override {
        auto it = assets_.find(id);
        return it == assets_.end() ? nullptr : it->second;
    }

  private:
    AssetMap& assets_;
    ReadContext::Resolver* outer_;
};

// The result refers into `entry`, so it is valid only as long as that JSON value is left alone. As
// elsewhere in these checks, the code after ctx.Fail relies on it not returning.
const std::string& TypeField(const json& entry, ReadContext& ctx) {
    if (!entry.is_object())
        ctx.Fail(std::string("expected an object with a \"type\", got ") + JsonKindName(entry));
    auto it = entry.find("type");
    if (it == entry.end()) ctx.Fail("missing \"type\"");
    if (!it->is_string()) {
        PathScope at(ctx, "type");
        ctx.Fail(std::string("expected a type name, got ") + JsonKindName(*it));
    }
    return it->get_ref<const std::string&>();
}

// The last net under a load: a JSON exception that escaped every field's own check still
// becomes the load's error, naming the file, rather than leaving the loader.
template <class F>
auto GuardJson(const std::string& file, F&& build) -> decltype(build()) {
    // Only JSON exceptions are converted; a SceneLoadError thrown inside passes through with its
    // more exact path.
    try {
        return build();
    } catch (const json::exception& e) {
        throw SceneLoadError(file, "", std::string("unreadable value (") + e.what() + ")");
    }
}

void RequireArray(const json& v, ReadContext& ctx) {
    if (!v.is_array()) ctx.Fail(std::string("expected a list, got ") + JsonKindName(v));
}

}  // namespace

// One Builder serves a whole build, so nested templates add to the same Result and share the stack
// that detects cycles. It keeps a reference to the Result, which must outlive it.
class SceneBuilder::Builder {
  public:
    explicit Builder(Result& result) : result_(result) {}

    // Builds one entry and, through ApplyObject, everything below it. With a "template" the
    // instance is finished first and the entry's other keys are then laid over it: {"template":
    // "engine/Crate", "name": "Box"} gives a crate whose name is replaced by "Box". The id is
    // registered in the scope of the file that holds the entry, so that file can refer to the
    // instance's root.
    GameObject* BuildObject(const json& j, Scope& scope, GameObject* parent, bool templateRoot = false) {
        ReadContext& ctx = scope.ctx;
        if (!j.is_object()) ctx.Fail(std::string("expected an object, got ") + JsonKindName(j));
        GameObject* go = nullptr;
        NameInPath(j, ctx);
        if (auto t = j.find("template"); t != j.end()) {
            go = InstantiateTemplate(*t, ctx, parent);
            // An instance that does not rename itself goes by its template's name.
            ctx.NameLastSegment(go->name);
            ApplyObject(j, *go, scope, true, templateRoot);
        } else {
            go = NewObject(parent);
            ApplyObject(j, *go, scope, false, templateRoot);
        }
        if (auto id = j.find("id"); id != j.end()) scope.RegisterId(*id, *go);
        return go;
    }

    GameObject* InstantiateTemplate(const json& pathValue, ReadContext& ctx, GameObject* parent) {
        std::shared_ptr<const Template> t;
        {
            PathScope at(ctx, "template");
            if (!pathValue.is_string())
                ctx.Fail(std::string("expected a template path, got ") + JsonKindName(pathValue));
            const std::string path = pathValue.get<std::string>();
            // The stack holds the templates now being built. If A contains B and B contains A, it
            // is [A, B] when A comes up again, and the load fails instead of recursing without
            // end. Two instances side by side are fine, as the first is popped before the second
            // starts.
            if (std::find(stack_.begin(), stack_.end(), path) != stack_.end()) {
                ctx.Fail("template '" + ClipText(path) + "' contains itself");
            }
            try {
                t = Resources::LoadTemplate(path);
            } catch (const AssetNotFoundError&) {
                ctx.Fail("missing template '" + ClipText(path) + "' (no file templates/" + ClipText(path) +
                         ".json)");
            }
        }
        return BuildTemplateRoot(*t, parent);
    }

    // The template's references are resolved here, before the outer entry's overrides are read, so
    // they can reach only ids of the template's own file. The root may itself name a template,
    // which makes this one a variation of the other.
    GameObject* BuildTemplateRoot(const Template& t, GameObject* parent) {
        stack_.push_back(t.path());
        Scope inner(t);
        GameObject* root = BuildObject(t.root(), inner, parent, true);
        inner.Resolve();
        stack_.pop_back();
        return root;
    }

  private:
    // Errors inside an object name it after its index (`objects[4] "Lever": ...`); an object
    // without a name of its own is named by its index alone.
    static void NameInPath(const json& j, ReadContext& ctx) {
        if (auto name = j.find("name"); name != j.end() && name->is_string())
            ctx.NameLastSegment(name->get_ref<const std::string&>());
    }

    GameObject* NewObject(GameObject* parent) {
        auto owned = std::make_unique<GameObject>("GameObject");
        GameObject* go = owned.get();
        if (parent) ObjectAccess::LinkParent(go->transform(), &parent->transform());
        // The Result owns the objects in a flat list, while the hierarchy is only links. A parent
        // is pushed before its children are read, so parents come first. The raw pointer stays
        // good when the vector grows, because only the unique_ptr moves.
        result_.objects.push_back(std::move(owned));
        return go;
    }

    // Touches only what the JSON names, so an override keeps the template's other values.
    // nlohmann::json keeps keys sorted, so the order in the file does not matter: "children" are
    // built before "components" are added, and "transform" comes last.
    void ApplyObject(const json& j, GameObject& go, Scope& scope, bool overriding, bool templateRoot) {
        ReadContext& ctx = scope.ctx;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            if (key == "id" || key == "template") continue;
            PathScope at(ctx, key);
            if (key == "name") {
                FieldTraits<std::string>::Read(v, go.name, ctx);
            } else if (key == "tag") {
                FieldTraits<std::string>::Read(v, go.tag, ctx);
            } else if (key == "layer") {
                FieldTraits<int>::Read(v, go.layer, ctx);
            } else if (key == "active") {
                bool active = true;
                FieldTraits<bool>::Read(v, active, ctx);
                // Set through SetActive rather than as a plain field like the tag and the layer.
                go.SetActive(active);
            } else if (key == "transform") {
                ApplyTransform(v, go.transform(), ctx);
            } else if (key == "components") {
                ApplyComponents(v, go, scope, overriding);
            } else if (key == "children") {
                ApplyChildren(v, go, scope, overriding);
            } else if (key == "assets" && templateRoot) {
                // read once per template by Template::assets()
            } else {
                // Rejecting unknown keys turns a misspelt one into an error. It also catches
                // "assets" on an object that is not the root of a template.
                ctx.Fail("unknown key '" + ClipText(key) + "' of an object");
            }
        }
    }

    static void ApplyTransform(const json& v, Transform& t, ReadContext& ctx) {
        if (!v.is_object()) ctx.Fail(std::string("expected an object, got ") + JsonKindName(v));
        for (auto it = v.begin(); it != v.end(); ++it) {
            PathScope at(ctx, it.key());
            // Position and rotation (degrees) get the default range; a scale is a factor.
            if (it.key() == "position") {
                FieldTraits<Vector3>::Read(it.value(), t.localPosition, ctx);
            } else if (it.key() == "rotation") {
                FieldTraits<float>::Read(it.value(), t.localRotation, ctx);
            } else if (it.key() == "scale") {
                // The scale range applies only until the end of this branch, so the other fields
                // keep the default one.
                RangeScope range(ctx, SCALE_RANGE);
                FieldTraits<Vector3>::Read(it.value(), t.localScale, ctx);
            } else {
                ctx.Fail("unknown key '" + ClipText(it.key()) +
                         "' of a transform (position, rotation, scale)");
            }
        }
    }

    // When overriding, the nth entry of a type changes the nth existing component of that type,
    // and further entries add new ones. With two RotateBehaviour on the template and three
    // entries, the first two change the existing pair and the third creates another. Components
    // that no entry mentions stay as they are.
    void ApplyComponents(const json& list, GameObject& go, Scope& scope, bool overriding) {
        ReadContext& ctx = scope.ctx;
        RequireArray(list, ctx);
        std::map<const TypeInfo*, int> matched;
        for (std::size_t i = 0; i < list.size(); ++i) {
            PathScope at(ctx, i);
            const json& entry = list[i];
            const std::string& typeName = TypeField(entry, ctx);
            const TypeInfo* info = TypeRegistry::Find(typeName);
            {
                PathScope atType(ctx, "type");
                if (!info) ctx.Fail("unknown component type '" + ClipText(typeName) + "'");
                if (info->kind != TypeKind::Component)
                    ctx.Fail("'" + info->name + "' is not a component type");
                if (info->type == typeid(Transform))
                    ctx.Fail("the transform is given by the object's \"transform\"");
            }
            // A type not seen before starts at 0 in the map; the count also goes up when a
            // component is created below, which keeps it in step with the object's components.
            Component* target = overriding ? FindNth(go, info, matched[info]++) : nullptr;
            if (!target) {
                PathScope atType(ctx, "type");
                if (!info->create) ctx.Fail("'" + info->name + "' cannot be created (abstract type)");
                std::unique_ptr<Object> created = info->create();
                // The kind check above is what makes the cast from Object to Component valid.
                // Ownership passes to the game object.
                target = ObjectAccess::AttachDetached(
                    go, std::unique_ptr<Component>(static_cast<Component*>(created.release())));
            }
            TypeRegistry::ReadFields(*info, static_cast<Object*>(target), entry, ctx, {"type"});
        }
    }

    static Component* FindNth(GameObject& go, const TypeInfo* info, int n) {
        for (const auto& c : ObjectAccess::ComponentSlots(go)) {
            // The type has to be exactly the same, so a derived component does not match its base.
            // n goes down only on a match, because the earlier conditions are tested first.
            if (c && TypeRegistry::Of(*c) == info && n-- == 0) return c.get();
        }
        return nullptr;
    }

    // When overriding, an entry with a name and no "template" changes the first child of that name
    // not yet taken by an earlier entry: with two children called "Wheel", two "Wheel" entries
    // change one each. An entry with a "template" is built as a new child.
    void ApplyChildren(const json& list, GameObject& go, Scope& scope, bool overriding) {
        ReadContext& ctx = scope.ctx;
        RequireArray(list, ctx);
        std::set<const GameObject*> matched;
        for (std::size_t i = 0; i < list.size(); ++i) {
            PathScope at(ctx, i);
            const json& entry = list[i];
            GameObject* existing = nullptr;
            if (overriding && entry.is_object() && !entry.contains("template")) {
                if (auto name = entry.find("name"); name != entry.end() && name->is_string()) {
                    for (Transform* child : go.transform().children()) {
                        GameObject& c = child->gameObject();
                        if (c.name == name->get_ref<const std::string&>() && !matched.contains(&c)) {
                            existing = &c;
                            break;
                        }
                    }
                }
            }
            if (existing) {
                matched.insert(existing);
                NameInPath(entry, ctx);
                // Overriding carries on downwards, so the components and children of this child
                // are matched in the same way.
                ApplyObject(entry, *existing, scope, true, false);
                // Registered in the scope of the overriding file, which lets that file refer to an
                // object inside the instance.
                if (auto id = entry.find("id"); id != entry.end()) scope.RegisterId(*id, *existing);
            } else {
                BuildObject(entry, scope, &go);
            }
        }
    }

    Result& result_;
    std::vector<std::string> stack_;
};

json SceneBuilder::Parse(const std::string& text, const std::string& file) {
    JsonParseResult parsed = ParseJsonDocument(text, /*allowComments=*/true);
    if (!parsed.ok()) throw SceneLoadError(file, "", parsed.error);
    // The move has to be written out: a member of a local variable is not moved by itself on
    // return, and the whole document would be copied.
    return std::move(parsed.value);
}

// Works in two passes over the table, creating and then reading. In the second pass an asset may
// be handed to another before its own fields are read, so a field should keep the pointer and not
// look at the values behind it.
AssetMap SceneBuilder::BuildAssets(const json& table, ReadContext& outer) {
    AssetMap assets;
    AssetResolver resolver(assets, outer.resolver());
    ReadContext ctx(outer.file(), &resolver);
    PathScope atAssets(ctx, "assets");
    if (!table.is_object())
        ctx.Fail(std::string("expected an object of assets by id, got ") + JsonKindName(table));
    // All assets exist before any field is read: they may refer to each other.
    for (auto it = table.begin(); it != table.end(); ++it) {
        PathScope at(ctx, it.key());
        const std::string& typeName = TypeField(it.value(), ctx);
        const TypeInfo* info = TypeRegistry::Find(typeName);
        PathScope atType(ctx, "type");
        if (!info) ctx.Fail("unknown asset type '" + ClipText(typeName) + "'");
        if (info->kind != TypeKind::Asset) ctx.Fail("'" + info->name + "' is not a shared asset type");
        if (!info->create) ctx.Fail("'" + info->name + "' cannot be created (abstract type)");
        // The cast relies on the kind check above; the shared_ptr takes over what create() made.
        std::shared_ptr<SharedAsset> asset(static_cast<SharedAsset*>(info->create().release()));
        ObjectAccess::SetAssetId(*asset, it.key());
        assets.emplace(it.key(), std::move(asset));
    }
    for (auto it = table.begin(); it != table.end(); ++it) {
        PathScope at(ctx, it.key());
        SharedAsset& asset = *assets.at(it.key());
        TypeRegistry::ReadFields(*TypeRegistry::Of(asset), static_cast<Object*>(&asset), it.value(), ctx,
                                 {"type"});
    }
    return assets;
}

// Unknown top-level keys fail before anything is built. The assets come before the objects because
// asset ids are looked up while fields are read, whereas object ids can wait for Resolve.
SceneBuilder::Result SceneBuilder::BuildScene(const json& document, const std::string& file) {
    return GuardJson(file, [&] {
        Result result;
        Scope scope(file);
        ReadContext& ctx = scope.ctx;
        if (!document.is_object())
            ctx.Fail(std::string("expected a scene object, got ") + JsonKindName(document));
        for (auto it = document.begin(); it != document.end(); ++it) {
            if (it.key() != "assets" && it.key() != "objects") {
                PathScope at(ctx, it.key());
                ctx.Fail("unknown key '" + ClipText(it.key()) + "' of a scene (assets, objects)");
            }
        }
        if (auto assets = document.find("assets"); assets != document.end()) {
            result.assets = BuildAssets(*assets, ctx);
            // The scope points into `result`, so `result` must not be moved or its assets replaced
            // until Resolve is done.
            scope.assets = &result.assets;
        }
        Builder builder(result);
        if (auto objects = document.find("objects"); objects != document.end()) {
            PathScope at(ctx, "objects");
            RequireArray(*objects, ctx);
            for (std::size_t i = 0; i < objects->size(); ++i) {
                PathScope atIndex(ctx, i);
                builder.BuildObject((*objects)[i], scope, nullptr);
            }
        }
        // Runs after the last object, so the first object of the file may refer to the last.
        scope.Resolve();
        return result;
    });
}

SceneBuilder::Result SceneBuilder::BuildSceneFromText(const std::string& text, const std::string& file) {
    return BuildScene(Parse(text, file), file);
}

// Leaves result.assets empty: the template keeps its own assets, and the objects built from it
// share them.
SceneBuilder::Result SceneBuilder::BuildTemplate(const Template& t) {
    return GuardJson(t.file(), [&] {
        Result result;
        Builder builder(result);
        // The root is also the first object in the list, even when it is made from another
        // template itself.
        result.root = builder.BuildTemplateRoot(t, nullptr);
        return result;
    });
}

}  // namespace eng
