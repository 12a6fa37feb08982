/*
 * Checks, reads, copies and runs calls that scene data binds by component and method name. Reading
 * validates the JSON fields at once but can only queue the check of the target, because its object
 * may not exist yet. The same check runs again on each `Invoke` with a live target, since its
 * components can change after loading. An empty string from it means the call can go ahead; other
 * text is the reason it cannot.
 */
#include "engine/ui/ClickHandler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

namespace {

// "" when `go` can take the call, else why not.
std::string CheckTarget(const GameObject& go, const std::string& component, const std::string& method,
                        bool withArgument) {
    Component* c = go.GetComponent(component);
    if (!c) return "object '" + go.name + "' has no component '" + component + "'";
    const TypeInfo* info = TypeRegistry::Of(*c);
    // Methods with and without an argument are looked up separately, so a method registered only
    // without one does not satisfy a handler that carries an argument.
    if (withArgument) {
        if (!info || !TypeRegistry::FindIntMethod(*info, method))
            return "component '" + component + "' has no method '" + method +
                   "' that takes a whole-number argument";
    } else if (!info || !TypeRegistry::FindMethod(*info, method)) {
        return "component '" + component + "' has no method '" + method + "' that can be called by name";
    }
    return {};
}

}  // namespace

bool ClickHandler::Invoke(const std::string& owner) const {
    GameObject* go = target.get();
    if (!go) {
        Log::Error("Button on " + owner + ": the object of its " + component + "." + method +
                   " handler is gone");
        return false;
    }
    if (const std::string why = CheckTarget(*go, component, method, argument.has_value()); !why.empty()) {
        Log::Error("Button on " + owner + ": " + why);
        return false;
    }
    Component* c = go->GetComponent(component);
    return argument ? c->CallMethod(method, *argument) : c->CallMethod(method);
}

void FieldTraits<ClickHandler>::Read(const nlohmann::json& value, ClickHandler& out, ReadContext& ctx) {
    if (!value.is_object())
        ctx.Fail(std::string("expected an object (ClickHandler), got ") + JsonKindName(value));
    // Starts from a blank handler, so an `argument` left over in `out` does not survive JSON that
    // omits it.
    out = ClickHandler{};
    for (const auto& [key, v] : value.items()) {
        PathScope at(ctx, key);
        if (key == "target") {
            FieldTraits<Ref<GameObject>>::Read(v, out.target, ctx);
        } else if (key == "component") {
            FieldTraits<std::string>::Read(v, out.component, ctx);
        } else if (key == "method") {
            FieldTraits<std::string>::Read(v, out.method, ctx);
        } else if (key == "argument") {
            int arg = 0;
            FieldTraits<int>::Read(v, arg, ctx);
            out.argument = arg;
        } else {
            ctx.Fail(
                "unknown field (a click handler has \"target\", \"component\", \"method\" and an optional "
                "\"argument\")");
        }
    }
    for (const char* key : {"target", "component", "method"}) {
        if (!value.contains(key)) ctx.Fail(std::string("missing \"") + key + "\"");
    }
    if (out.component.empty() || out.method.empty())
        ctx.Fail("\"component\" and \"method\" must not be empty");
    // Must follow the presence check above, because `operator[]` on a const json object needs the
    // key to exist.
    if (value["target"].is_null()) ctx.Fail("\"target\" must name an object");
    // Once the file's objects exist, the named component and method must be there.
    PathScope at(ctx, "target");
    // The deferred check gets its own copies, as `out` may have moved or gone by the time it runs.
    const std::string component = out.component;
    const std::string method = out.method;
    const bool withArgument = out.argument.has_value();
    ctx.resolver()->DeferObject(ctx.IdOf(value["target"]), ctx,
                                [component, method, withArgument](GameObject& go) {
                                    return CheckTarget(go, component, method, withArgument);
                                });
}

void FieldTraits<ClickHandler>::Copy(ClickHandler& dst, const ClickHandler& src, CloneContext& ctx) {
    // The reference is copied through the clone context, while the strings and the argument are
    // plain values.
    FieldTraits<Ref<GameObject>>::Copy(dst.target, src.target, ctx);
    dst.component = src.component;
    dst.method = src.method;
    dst.argument = src.argument;
}

}  // namespace eng
