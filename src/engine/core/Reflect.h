#pragma once

// Registration of reflected types: components, shared assets and nested records.

#include <stdexcept>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // An editor-set field; its default is the member's initial value in T.
    template <class M, class Owner>
    TypeBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](void* owner, const nlohmann::json& value, ReadContext& ctx) {
            FieldTraits<M>::Read(value, Self(owner).*member, ctx);
        };
        f.copy = [member](void* dst, const void* src, CloneContext& ctx) {
            FieldTraits<M>::Copy(Self(dst).*member, Self(const_cast<void*>(src)).*member, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field behind a getter and a setter (for members whose change has effects).
    template <class V, class G, class S>
    TypeBuilder& Property(std::string name, G getter, S setter) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [setter](void* owner, const nlohmann::json& value, ReadContext& ctx) {
            std::decay_t<V> v{};
            FieldTraits<std::decay_t<V>>::Read(value, v, ctx);
            (Self(owner).*setter)(v);
        };
        f.copy = [getter, setter](void* dst, const void* src, CloneContext&) {
            (Self(dst).*setter)((Self(const_cast<void*>(src)).*getter)());
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The sane range of the field just added, e.g.
    //   type.Field("scale", &T::scale).Range(SCALE_RANGE);
    //   type.Field("volume", &T::volume).Range(0.0, 1.0);
    // It holds for every number of the field's value (each component of a vector, each
    // element of a list); nested records keep their own fields' ranges. Without it a float
    // or double must lie within WORLD_RANGE, an integer within its type.
    TypeBuilder& Range(NumberRange range) {
        if (info_.fields.empty() || !(range.min <= range.max))
            throw std::logic_error("Range() of " + info_.name + " needs a field before it and min <= max");
        info_.fields.back().range = range;
        return *this;
    }
    TypeBuilder& Range(double min, double max) { return Range(NumberRange{min, max}); }

    // A method that level data, animation events, Invoke and buttons may call by name.
    template <class Owner>
    TypeBuilder& Method(std::string name, void (Owner::*method)()) {
        static_assert(std::is_base_of_v<Owner, T> && std::is_base_of_v<Object, T>);
        info_.methods.emplace_back(std::move(name), [method](Object& o) { (static_cast<T&>(o).*method)(); });
        return *this;
    }

    // The same for a method taking one whole number, which the caller passes (a button's
    // "argument" in scene data).
    template <class Owner>
    TypeBuilder& Method(std::string name, void (Owner::*method)(int)) {
        static_assert(std::is_base_of_v<Owner, T> && std::is_base_of_v<Object, T>);
        info_.intMethods.emplace_back(std::move(name),
                                      [method](Object& o, int arg) { (static_cast<T&>(o).*method)(arg); });
        return *this;
    }

  private:
    static T& Self(void* owner) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T&>(*static_cast<Object*>(owner));
        } else {
            return *static_cast<T*>(owner);
        }
    }
    TypeInfo& info_;
};

template <class T, class Base>
bool TypeRegistry::Register(std::string name, void (*build)(TypeBuilder<T>&)) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = std::type_index(typeid(T));
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>);
        info.base = std::type_index(typeid(Base));
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        info.kind = TypeKind::Component;
        Component::DescribeClass<T>();
    } else if constexpr (std::is_base_of_v<SharedAsset, T>) {
        info.kind = TypeKind::Asset;
    } else {
        info.kind = TypeKind::Record;
    }
    if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>) {
        info.create = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
    }
    TypeInfo& added = Add(std::move(info));
    if (build) {
        TypeBuilder<T> builder(added);
        build(builder);
    }
    return true;
}

}  // namespace eng

#define ICEFALL_CONCAT_INNER(a, b) a##b
#define ICEFALL_CONCAT(a, b) ICEFALL_CONCAT_INNER(a, b)

// Registers a type once, at start-up, from its .cpp file, under its unqualified name:
//   ICEFALL_REFLECT(MyBehaviour, eng::Behaviour) {
//       type.Field("speed", &MyBehaviour::speed).Method("Jump", &MyBehaviour::Jump);
//   }
// Use it inside the type's namespace. The second argument is the registered base whose
// fields and methods the type inherits (void for none). The registrar is a static object:
// in a static library it only runs if its object file is linked, so a library whose types
// are found by name only must be linked whole (or call TypeRegistry::Register itself from
// a function the program calls, as Engine::RegisterBuiltInTypes does).
#define ICEFALL_REFLECT(T, BASE)                                                                \
    static void ICEFALL_CONCAT(icefallReflect_, __LINE__)(::eng::TypeBuilder<T> & type);        \
    [[maybe_unused]] static const bool ICEFALL_CONCAT(icefallRegistered_, __LINE__) =           \
        ::eng::TypeRegistry::Register<T, BASE>(#T, &ICEFALL_CONCAT(icefallReflect_, __LINE__)); \
    static void ICEFALL_CONCAT(icefallReflect_, __LINE__)([[maybe_unused]] ::eng::TypeBuilder<T> & type)
