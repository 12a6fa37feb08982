#pragma once

// How each kind of editor-set value is read from a file and copied into a clone. A new
// kind of field (a sprite, a sound clip) specialises FieldTraits<T> with
//   static void Read(const nlohmann::json&, T&, ReadContext&);
//   static void Copy(T& dst, const T& src, CloneContext&);
// Types without a specialisation are nested records registered with ICEFALL_REFLECT.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/CloneContext.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/SharedAsset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace eng {

const char* JsonKindName(const nlohmann::json& value);
// The kind of a value and a bounded quote of it, for error texts: "a string \"three\"".
std::string DescribeJson(const nlohmann::json& value);

// A number for a float (`asFloat`) or double field: finite once stored as that type and
// inside the range of the field being read (ReadContext::numberRange), else a load error
// quoting the value. 1e39 fits a double but is infinity as a float, so it fails for floats.
double ReadCheckedNumber(const nlohmann::json& v, bool asFloat, ReadContext& ctx);
// A whole number within [min, max] (the type's limits, narrowed by a stated range); a value
// with a fraction or beyond the limits fails. Unsigned values in the file never wrap.
long long ReadCheckedInteger(const nlohmann::json& v, long long min, long long max, ReadContext& ctx);

template <class T, class Enable = void>
struct FieldTraits {
    // A nested record: a JSON object of its registered fields.
    static void Read(const nlohmann::json& value, T& out, ReadContext& ctx) {
        const TypeInfo* info = TypeRegistry::Find<T>();
        if (!info) ctx.Fail("type " + Demangle(typeid(T).name()) + " is not registered");
        if (!value.is_object())
            ctx.Fail(std::string("expected an object (") + info->name + "), got " + JsonKindName(value));
        TypeRegistry::ReadFields(*info, &out, value, ctx);
    }
    static void Copy(T& dst, const T& src, CloneContext& ctx) {
        dst = src;
        if (const TypeInfo* info = TypeRegistry::Find<T>()) TypeRegistry::CopyFields(*info, &dst, &src, ctx);
    }
};

// Plain values copy as they are.
template <class T>
struct PlainCopy {
    static void Copy(T& dst, const T& src, CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<bool> : PlainCopy<bool> {
    static void Read(const nlohmann::json& v, bool& out, ReadContext& ctx) {
        if (!v.is_boolean()) ctx.Fail(std::string("expected a boolean, got ") + JsonKindName(v));
        out = v.get<bool>();
    }
};

template <>
struct FieldTraits<int> : PlainCopy<int> {
    static void Read(const nlohmann::json& v, int& out, ReadContext& ctx) {
        out = static_cast<int>(
            ReadCheckedInteger(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), ctx));
    }
};

template <>
struct FieldTraits<float> : PlainCopy<float> {
    static void Read(const nlohmann::json& v, float& out, ReadContext& ctx) {
        out = static_cast<float>(ReadCheckedNumber(v, /*asFloat=*/true, ctx));
    }
};

template <>
struct FieldTraits<double> : PlainCopy<double> {
    static void Read(const nlohmann::json& v, double& out, ReadContext& ctx) {
        out = ReadCheckedNumber(v, /*asFloat=*/false, ctx);
    }
};

template <>
struct FieldTraits<std::string> : PlainCopy<std::string> {
    static void Read(const nlohmann::json& v, std::string& out, ReadContext& ctx) {
        if (!v.is_string()) ctx.Fail(std::string("expected a string, got ") + JsonKindName(v));
        out = v.get<std::string>();
    }
};

// Reads n numbers from [a, b, ...] or {"x": a, "y": b, ...}; missing object keys keep
// their current value. Each is checked like a float field (finite, in the field's range).
void ReadNumbers(const nlohmann::json& v, float* out, const char* const* keys, std::size_t required,
                 std::size_t n, ReadContext& ctx, const char* what);

template <>
struct FieldTraits<Vector2> : PlainCopy<Vector2> {
    static void Read(const nlohmann::json& v, Vector2& out, ReadContext& ctx) {
        static constexpr const char* kKeys[] = {"x", "y"};
        float f[2] = {out.x, out.y};
        ReadNumbers(v, f, kKeys, 2, 2, ctx, "a Vector2 ([x, y] or {\"x\", \"y\"})");
        out = {f[0], f[1]};
    }
};

template <>
struct FieldTraits<Vector3> : PlainCopy<Vector3> {
    static void Read(const nlohmann::json& v, Vector3& out, ReadContext& ctx) {
        static constexpr const char* kKeys[] = {"x", "y", "z"};
        float f[3] = {out.x, out.y, v.is_array() ? 0.0f : out.z};
        ReadNumbers(v, f, kKeys, 2, 3, ctx, "a Vector3 ([x, y, z] or {\"x\", \"y\", \"z\"})");
        out = {f[0], f[1], f[2]};
    }
};

template <>
struct FieldTraits<Color> : PlainCopy<Color> {
    // [r, g, b(, a)], {"r", "g", "b", "a"} in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static void Read(const nlohmann::json& v, Color& out, ReadContext& ctx);
};

// Member names of an enum, registered once with RegisterEnum.
template <class E>
struct EnumNames {
    static std::vector<std::pair<std::string, E>>& table() {
        static std::vector<std::pair<std::string, E>> names;
        return names;
    }
};

template <class E>
bool RegisterEnum(std::initializer_list<std::pair<const char*, E>> members) {
    auto& t = EnumNames<E>::table();
    for (const auto& [name, value] : members)
        t.emplace_back(name, value);
    return true;
}

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
    static void Read(const nlohmann::json& v, E& out, ReadContext& ctx) {
        const auto& names = EnumNames<E>::table();
        if (!v.is_string()) ctx.Fail(std::string("expected an enum member name, got ") + DescribeJson(v));
        const auto& s = v.get_ref<const std::string&>();
        std::string known;
        for (const auto& [name, value] : names) {
            if (name == s) {
                out = value;
                return;
            }
            known += (known.empty() ? "" : ", ") + name;
        }
        ctx.Fail("unknown member '" + ClipText(s) + "' of " + Demangle(typeid(E).name()) +
                 " (one of: " + known + ")");
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(const nlohmann::json& v, std::vector<T>& out, ReadContext& ctx) {
        if (!v.is_array()) ctx.Fail(std::string("expected a list, got ") + JsonKindName(v));
        // Sized first and read in place: references resolved later write into the elements.
        out.clear();
        out.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            PathScope at(ctx, i);
            FieldTraits<T>::Read(v[i], out[i], ctx);
        }
    }
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, CloneContext& ctx) {
        dst.clear();
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i)
            FieldTraits<T>::Copy(dst[i], src[i], ctx);
    }
};

// A reference to an object, or to a component (or interface) on it, by the object's id.
template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(const nlohmann::json& v, Ref<T>& out, ReadContext& ctx) {
        out.reset();
        if (v.is_null()) return;
        const std::string id = ctx.IdOf(v);
        if (!ctx.resolver()) ctx.Fail("object references are not allowed here (object id '" + id + "')");
        ctx.resolver()->DeferObject(id, ctx, [&out, id](GameObject& go) -> std::string {
            if constexpr (std::is_same_v<T, GameObject>) {
                out = &go;
            } else {
                T* target = go.GetComponent<T>();
                if (!target) {
                    return "object '" + id + "' has no component of type " +
                           TypeRegistry::NameOf(std::type_index(typeid(T)));
                }
                out = target;
            }
            return {};
        });
    }
    static void Copy(Ref<T>& dst, const Ref<T>& src, CloneContext& ctx) {
        T* target = src.get();
        if (!target) {
            dst.reset();
            return;
        }
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<const Object*>(target);
        }
        if (Object* copy = ctx.Remap(object)) {
            dst = Ref<T>(dynamic_cast<T*>(copy));
        } else {
            dst = src;
        }
    }
};

// A shared asset by its id in the file's "assets" table, or defined in place as
// {"type": ..., fields}; clones share it.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<T>& out, ReadContext& ctx) {
        out.reset();
        if (v.is_null()) return;
        if (v.is_object()) {
            std::shared_ptr<SharedAsset> asset =
                ctx.resolver() ? ctx.resolver()->InlineAsset(v, ctx) : ctx.CreateAsset(v);
            out = std::dynamic_pointer_cast<T>(asset);
            if (!out) {
                PathScope at(ctx, "type");
                ctx.Fail("the shared asset defined here is a " + TypeNameOf(*asset) + ", not a " +
                         TypeRegistry::NameOf(std::type_index(typeid(T))));
            }
            return;
        }
        const std::string id = ctx.IdOf(v);
        std::shared_ptr<SharedAsset> asset = ctx.resolver() ? ctx.resolver()->FindAsset(id) : nullptr;
        if (!asset) ctx.Fail("no shared asset with id '" + id + "' in \"assets\"");
        out = std::dynamic_pointer_cast<T>(asset);
        if (!out) {
            ctx.Fail("shared asset '" + id + "' is a " + TypeNameOf(*asset) + ", not a " +
                     TypeRegistry::NameOf(std::type_index(typeid(T))));
        }
    }
    static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, CloneContext&) { dst = src; }
};

}  // namespace eng
