/*
 * Makes live copies of GameObject hierarchies and of templates. Cloner::Copy builds a detached
 * duplicate of a subtree in two passes, first objects and components, then component fields, with
 * a CloneContext mapping originals to copies. The Instantiate overloads then set the root's
 * transform, and Cloner::Adopt links it to a parent and hands ownership to the runtime. Template
 * overloads get their objects from SceneBuilder instead, except InstantiateCopy, which clones the
 * template's prototype.
 */
#include "engine/scene/Cloner.h"

#include <stdexcept>

#include "engine/core/CloneContext.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/internal/ObjectAccess.h"
#include "engine/core/internal/RuntimeAccess.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneBuilder.h"

namespace eng {
namespace {

// Lists a parent before its children. Copy relies on this order: a parent's copy is already mapped
// when its child is reached, and the root's copy comes first in the result.
void CollectSubtree(const GameObject& root, std::vector<const GameObject*>& out) {
    out.push_back(&root);
    for (const Transform* child : root.transform().children())
        CollectSubtree(child->gameObject(), out);
}

struct CopiedComponent {
    const TypeInfo* info;
    Component* copy;
    const Component* original;
};

}  // namespace

// Returns the copies detached from any scene, the root's at the front and without a parent, even
// when the original has one.
std::vector<std::unique_ptr<GameObject>> Cloner::Copy(const GameObject& original) {
    std::vector<const GameObject*> sources;
    CollectSubtree(original, sources);
    // Check every type first so that nothing is half-copied; the copy below takes the
    // components in the same order and reuses what was looked up.
    std::vector<const TypeInfo*> infos;
    for (const GameObject* src : sources) {
        for (const auto& c : ObjectAccess::ComponentSlots(*src)) {
            // Skips empty slots, components being destroyed and the Transform, which every new
            // GameObject already has. The copying loop below must apply the same test, because it
            // finds each TypeInfo by position.
            if (!c || ObjectAccess::IsDestroying(*c) || c.get() == &src->transform()) continue;
            const TypeInfo* info = TypeRegistry::Of(*c);
            if (!info || !info->create) {
                // The message names the root being cloned, though the component may sit on one of
                // its descendants.
                throw std::invalid_argument("Cannot clone '" + original.name + "': component type " +
                                            TypeNameOf(*c) + " is not registered");
            }
            infos.push_back(info);
        }
    }
    const std::size_t componentCount = infos.size();
    CloneContext ctx;
    // Each object adds two entries, itself and its Transform, and each component one: 3 objects
    // with 4 components need 10.
    ctx.Reserve(sources.size() * 2 + componentCount);
    std::vector<std::unique_ptr<GameObject>> copies;
    copies.reserve(sources.size());
    std::vector<CopiedComponent> pairs;
    pairs.reserve(componentCount);
    for (const GameObject* src : sources) {
        auto copy = std::make_unique<GameObject>(src->name);
        copy->tag = src->tag;
        copy->layer = src->layer;
        ObjectAccess::SetActiveSelf(*copy, src->activeSelf());
        Transform& t = copy->transform();
        t.localPosition = src->transform().localPosition;
        t.localRotation = src->transform().localRotation;
        t.localScale = src->transform().localScale;
        // Only descendants are linked here; the root's parent is chosen later, in Adopt.
        if (src != &original) {
            auto* parentCopy = static_cast<GameObject*>(ctx.Remap(&src->transform().parent()->gameObject()));
            ObjectAccess::LinkParent(t, &parentCopy->transform());
        }
        ctx.Map(src, copy.get());
        ctx.Map(&src->transform(), &t);
        for (const auto& c : ObjectAccess::ComponentSlots(*src)) {
            if (!c || ObjectAccess::IsDestroying(*c) || c.get() == &src->transform()) continue;
            // One pair is added per copied component, so the number of pairs so far is the index
            // of this component's entry in infos.
            const TypeInfo* info = infos[pairs.size()];
            std::unique_ptr<Object> made = info->create();
            // Ownership passes from the generic Object pointer to the new GameObject; the raw
            // pointer returned is kept for the field pass.
            Component* comp = ObjectAccess::AttachDetached(
                *copy, std::unique_ptr<Component>(static_cast<Component*>(made.release())));
            ctx.Map(c.get(), comp);
            pairs.push_back({info, comp, c.get()});
        }
        // Moving the unique_ptr leaves the GameObject where it is, so the addresses held in ctx
        // and pairs stay valid.
        copies.push_back(std::move(copy));
    }
    // Fields once every copy exists, so references anywhere in the hierarchy remap.
    for (const CopiedComponent& p : pairs) {
        TypeRegistry::CopyFields(*p.info, static_cast<Object*>(p.copy),
                                 static_cast<const Object*>(p.original), ctx);
    }
    return copies;
}

// Root must be one of the objects passed in. The pointer returned does not own it, since ownership
// goes to the runtime with the vector.
GameObject* Cloner::Adopt(std::vector<std::unique_ptr<GameObject>> objects, GameObject& root,
                          Transform* parent) {
    Runtime& rt = Runtime::Current();
    root.name += "(Clone)";
    Scene* scene = rt.activeScene();
    if (parent) {
        ObjectAccess::LinkParent(root.transform(), parent);
        // The copies were made apart from this parent, so their active state has to be worked out
        // again from whether the parent is active in its hierarchy.
        ObjectAccess::RecomputeActive(root, parent->gameObject().activeInHierarchy());
        // A parent's own scene wins over the active one, so a child joins the scene its parent is
        // in.
        if (parent->gameObject().scene()) scene = parent->gameObject().scene();
    }
    RuntimeAccess::Adopt(rt, *scene, std::move(objects));
    return &root;
}

namespace {

// Runs before the root is linked, so world values are read from the original and converted by
// hand. Without a parent they become the local values, whatever worldPositionStays says: an
// original at local x 2 under an unrotated, unscaled parent at x 10 is copied to x 12.
void Place(GameObject& copy, const GameObject& original, Transform* parent, bool worldPositionStays) {
    if (parent && !worldPositionStays) return;  // local values as copied
    Transform& t = copy.transform();
    const Transform& o = original.transform();
    const Vector3 position = o.position();
    const float rotation = o.rotation();
    const Vector3 scale = o.lossyScale();
    if (!parent) {
        t.localPosition = position;
        t.localRotation = rotation;
        t.localScale = scale;
        return;
    }
    t.localPosition = parent->InverseTransformPoint(position);
    t.localRotation = rotation - parent->rotation();
    const Vector3 ps = parent->lossyScale();
    // Divides out the parent's scale per axis: a world scale of 6 under a parent scaled by 2 gives
    // 3. An axis the parent scales to zero gets 0 instead of a division by zero.
    t.localScale = {ps.x ? scale.x / ps.x : 0.0f, ps.y ? scale.y / ps.y : 0.0f, ps.z ? scale.z / ps.z : 0.0f};
}

}  // namespace

GameObject* Instantiate(const GameObject& original) {
    return Instantiate(original, nullptr, false);
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    auto copies = Cloner::Copy(original);
    GameObject* root = copies.front().get();
    Place(*root, original, parent, worldPositionStays);
    return Cloner::Adopt(std::move(copies), *root, parent);
}

// Position and rotation are in world space and are converted when there is a parent: 90 under a
// parent rotated by 30 is stored as 60.
GameObject* Instantiate(const GameObject& original, Vector3 position, float rotation, Transform* parent) {
    auto copies = Cloner::Copy(original);
    GameObject* root = copies.front().get();
    Transform& t = root->transform();
    // This is the local scale, not the world scale Place uses. An original scaled 3 under a parent
    // scaled 2 comes out at 3 here, but at 6 from Instantiate(original).
    t.localScale = original.transform().localScale;
    if (parent) {
        t.localPosition = parent->InverseTransformPoint(position);
        t.localRotation = rotation - parent->rotation();
    } else {
        t.localPosition = position;
        t.localRotation = rotation;
    }
    return Cloner::Adopt(std::move(copies), *root, parent);
}

GameObject* Instantiate(const TemplateAsset& templateAsset, Transform* parent) {
    if (templateAsset.empty()) throw std::invalid_argument("Cannot instantiate an empty template reference");
    std::shared_ptr<const Template> t = templateAsset.Load();
    SceneBuilder::Result built = SceneBuilder::BuildTemplate(*t);
    // Taken before the vector is moved away; the object itself does not move, so the pointer still
    // holds in Adopt.
    GameObject* root = built.root;
    return Cloner::Adopt(std::move(built.objects), *root, parent);
}

GameObject* Instantiate(const TemplateAsset& templateAsset, Vector3 position, float rotation,
                        Transform* parent) {
    if (templateAsset.empty()) throw std::invalid_argument("Cannot instantiate an empty template reference");
    std::shared_ptr<const Template> t = templateAsset.Load();
    SceneBuilder::Result built = SceneBuilder::BuildTemplate(*t);
    GameObject* root = built.root;
    // Only position and rotation are replaced; the scale stays as the template built it.
    Transform& tr = root->transform();
    if (parent) {
        tr.localPosition = parent->InverseTransformPoint(position);
        tr.localRotation = rotation - parent->rotation();
    } else {
        tr.localPosition = position;
        tr.localRotation = rotation;
    }
    return Cloner::Adopt(std::move(built.objects), *root, parent);
}

// Goes through Copy rather than SceneBuilder, so the prototype's component types must be
// registered with a create function. Place is not called, so the root keeps the prototype's local
// transform under the new parent.
GameObject* InstantiateCopy(const TemplateAsset& templateAsset, Transform* parent) {
    if (templateAsset.empty()) throw std::invalid_argument("Cannot instantiate an empty template reference");
    std::shared_ptr<const Template> t = templateAsset.Load();
    auto copies = Cloner::Copy(t->Prototype());
    GameObject* root = copies.front().get();
    return Cloner::Adopt(std::move(copies), *root, parent);
}

GameObject* InstantiateTemplate(std::string_view path, Transform* parent) {
    return Instantiate(TemplateAsset{std::string(path)}, parent);
}

}  // namespace eng
