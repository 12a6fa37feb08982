/*
 * Turns a finder from level data into the list of live objects a command acts on. Reading records
 * whether a "go" was written, and that flag picks the route at lookup: the direct reference first,
 * then the prefix, then the exact name, and last the event's parameters. Only a failed exact name
 * moves on to another route.
 */
#include "game/scripting/GameObjectFinder.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Reflect.h"

namespace game {

GameObjectFinder::GameObjectFinder(eng::GameObject* goArg, std::string goNameArg, bool isPrefixArg)
    : go(goArg), goName(std::move(goNameArg)), isPrefix(isPrefixArg), directReference_(goArg != nullptr) {}

std::vector<eng::Ref<eng::GameObject>> GameObjectFinder::GetGameObjectsForCommand(
    const EventParameters& parameters) const {
    // An empty name would find every object of the level (as a prefix) or an arbitrary
    // unnamed one: never what a level means.
    if (!NamesATarget()) throw std::runtime_error(NO_TARGET_MESSAGE);
    std::vector<eng::Ref<eng::GameObject>> found;
    if (directReference_) {
        // A reference whose object is gone gives an empty result; goName is not tried, even when
        // it is set.
        if (eng::GameObject* target = go.get()) found.emplace_back(target);
        return found;
    }
    if (isPrefix) {
        // Active objects only, sorted by instance id.
        for (eng::GameObject* target : eng::GameObject::FindByNamePrefix(goName))
            found.emplace_back(target);
        return found;
    }
    if (eng::GameObject* target = eng::GameObject::Find(goName)) {
        found.emplace_back(target);
        return found;
    }
    // With goName "go1", an active object really named "go1" wins; only without one is the event's
    // "go1" parameter used. The parameters may be null.
    if (parameters) {
        auto parameter = parameters->find(goName);
        if (parameter != parameters->end()) {
            if (eng::GameObject* target = parameter->second.GetGameObject()) found.emplace_back(target);
        }
    }
    return found;
}

ICEFALL_REFLECT(GameObjectFinder, void) {
    type.Field("go", &GameObjectFinder::go)
        .Field("goName", &GameObjectFinder::goName)
        .Field("isPrefix", &GameObjectFinder::isPrefix);
}

}  // namespace game

namespace eng {

void FieldTraits<game::GameObjectFinder>::Read(const nlohmann::json& value, game::GameObjectFinder& out,
                                               ReadContext& ctx) {
    static const TypeInfo* info = TypeRegistry::Find<game::GameObjectFinder>();
    if (!value.is_object())
        ctx.Fail(std::string("expected an object (GameObjectFinder), got ") + JsonKindName(value));
    // Starting from a fresh finder keeps values of an earlier read from surviving where the file
    // leaves a field out.
    out = game::GameObjectFinder{};
    TypeRegistry::ReadFields(*info, &out, value, ctx);
    auto go = value.find("go");
    // Decided from the JSON, as the handle may not be resolved yet. An explicit null counts as no
    // reference, so {"go": null} without a goName fails below.
    out.directReference_ = go != value.end() && !go->is_null();
    if (!out.NamesATarget())
        ctx.Fail("names no object: give \"go\" (an object id) or a non-empty \"goName\"");
}

void FieldTraits<game::GameObjectFinder>::Copy(game::GameObjectFinder& dst, const game::GameObjectFinder& src,
                                               CloneContext& ctx) {
    dst = src;
    // The assignment has already copied the name, the prefix setting and the private flag; the
    // handle then goes through its own trait, which gets the clone context.
    FieldTraits<Ref<GameObject>>::Copy(dst.go, src.go, ctx);
}

}  // namespace eng
