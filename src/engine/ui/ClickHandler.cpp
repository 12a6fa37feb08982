#include "engine/ui/ClickHandler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

namespace {

// "" when `go` can take the call, else why not.
std::string CheckTarget(const GameObject& go, const std::string& component, const std::string& method) {
    Component* c = go.GetComponent(component);
    if (!c) return "object '" + go.name + "' has no component '" + component + "'";
    const TypeInfo* info = TypeRegistry::Of(*c);
    if (!info || !TypeRegistry::FindMethod(*info, method))
        return "component '" + component + "' has no method '" + method + "' that can be called by name";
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
    if (const std::string why = CheckTarget(*go, component, method); !why.empty()) {
        Log::Error("Button on " + owner + ": " + why);
        return false;
    }
    return go->GetComponent(component)->CallMethod(method);
}

void FieldTraits<ClickHandler>::Read(const nlohmann::json& value, ClickHandler& out, ReadContext& ctx) {
    if (!value.is_object())
        ctx.Fail(std::string("expected an object (ClickHandler), got ") + JsonKindName(value));
    out = ClickHandler{};
    for (const auto& [key, v] : value.items()) {
        PathScope at(ctx, key);
        if (key == "target") {
            FieldTraits<Ref<GameObject>>::Read(v, out.target, ctx);
        } else if (key == "component") {
            FieldTraits<std::string>::Read(v, out.component, ctx);
        } else if (key == "method") {
            FieldTraits<std::string>::Read(v, out.method, ctx);
        } else {
            ctx.Fail("unknown field (a click handler has \"target\", \"component\" and \"method\")");
        }
    }
    for (const char* key : {"target", "component", "method"}) {
        if (!value.contains(key)) ctx.Fail(std::string("missing \"") + key + "\"");
    }
    if (out.component.empty() || out.method.empty())
        ctx.Fail("\"component\" and \"method\" must not be empty");
    if (value["target"].is_null()) ctx.Fail("\"target\" must name an object");
    // Once the file's objects exist, the named component and method must be there.
    PathScope at(ctx, "target");
    const std::string component = out.component;
    const std::string method = out.method;
    ctx.resolver()->DeferObject(ctx.IdOf(value["target"]), ctx, [component, method](GameObject& go) {
        return CheckTarget(go, component, method);
    });
}

void FieldTraits<ClickHandler>::Copy(ClickHandler& dst, const ClickHandler& src, CloneContext& ctx) {
    FieldTraits<Ref<GameObject>>::Copy(dst.target, src.target, ctx);
    dst.component = src.component;
    dst.method = src.method;
}

}  // namespace eng
