#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/CloneContext.h"
#include "engine/core/Object.h"
#include "engine/core/ReadContext.h"

namespace eng {

class Component;
class SharedAsset;

// One editor-set field: how to read it from a file and how to copy it into a clone.
// `owner` is the Object* of components and assets, and the record itself for records.
struct FieldInfo {
    std::string name;
    std::function<void(void* owner, const nlohmann::json& value, ReadContext& ctx)> read;
    std::function<void(void* dst, const void* src, CloneContext& ctx)> copy;
    // The sane range of the field's numbers (and of each number inside its value); none
    // means WORLD_RANGE for floating-point numbers and the type's limits for integers.
    std::optional<NumberRange> range;
};

enum class TypeKind { Component, Asset, Record };

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::optional<std::type_index> base;  // resolved on use: registration order is free
    TypeKind kind = TypeKind::Record;
    std::function<std::unique_ptr<Object>()> create;  // empty for abstract types and records
    std::vector<FieldInfo> fields;
    std::vector<std::pair<std::string, std::function<void(Object&)>>> methods;
    // Methods that take one whole number (a digit key's digit, an index), given in scene data.
    std::vector<std::pair<std::string, std::function<void(Object&, int)>>> intMethods;
};

template <class T>
class TypeBuilder;

// The table of reflected types: components, shared assets and nested records. Level files
// are read through it, clones copied through it, and methods called by name through it.
class TypeRegistry {
  public:
    template <class T, class Base = void>
    static bool Register(std::string name, void (*build)(TypeBuilder<T>&));

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    static const TypeInfo* BaseOf(const TypeInfo& info);
    // The registered type of an object's dynamic type, or null.
    static const TypeInfo* Of(const Object& object);
    // `info` is, or derives from, the type named `name`.
    static bool IsA(const TypeInfo& info, std::string_view name);
    static const FieldInfo* FindField(const TypeInfo& info, std::string_view name);
    static const std::function<void(Object&)>* FindMethod(const TypeInfo& info, std::string_view name);
    static const std::function<void(Object&, int)>* FindIntMethod(const TypeInfo& info,
                                                                  std::string_view name);

    // Reads every key of `fields` except those in `skip`; an unknown key is an error.
    static void ReadFields(const TypeInfo& info, void* owner, const nlohmann::json& fields, ReadContext& ctx,
                           std::initializer_list<std::string_view> skip = {});
    // Copies every field, the base classes' first.
    static void CopyFields(const TypeInfo& info, void* dst, const void* src, CloneContext& ctx);

    // The name used in messages for a C++ type: its registered name or its demangled name.
    static std::string NameOf(std::type_index type);

  private:
    static TypeInfo& Add(TypeInfo info);
};

std::string Demangle(const char* mangledName);

}  // namespace eng
