/*
 * Keeps the reader's place in a JSON file as a stack of path segments and turns a failure into an
 * exception carrying that place. The path is built only when asked for, so Fail has to run while
 * the segments of the bad value are still pushed. Inline assets read their fields through this
 * same context, so their errors continue the path of the place that defines them.
 */
#include "engine/core/ReadContext.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/JsonDocument.h"

namespace eng {

// The base is initialised before the members, so the message is built before file and jsonPath are
// moved from.
SceneLoadError::SceneLoadError(std::string file, std::string jsonPath, const std::string& reason)
    : std::runtime_error(file + ": " + (jsonPath.empty() ? std::string("(top level)") : jsonPath) + ": " +
                         reason),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      reason_(reason) {}

std::string ReadContext::path() const {
    std::string p;
    bool afterName = false;
    for (const Segment& s : segments_) {
        if (afterName) {
            p += ": ";
        } else if (!p.empty() && (s.text.empty() || s.text.front() != '[')) {
            p += '.';
        }
        p += s.text;
        afterName = s.named;
    }
    return p;
}

void ReadContext::Push(std::string_view key) {
    segments_.push_back({ClipText(key), false});
}

void ReadContext::NameLastSegment(std::string_view name) {
    // The first name given to a segment stays; with no segment there is nothing to name.
    if (segments_.empty() || segments_.back().named) return;
    segments_.back().text += " \"" + ClipText(name) + "\"";
    segments_.back().named = true;
}

void ReadContext::Fail(const std::string& reason) const {
    throw SceneLoadError(file_, path(), reason);
}

std::shared_ptr<SharedAsset> ReadContext::Resolver::InlineAsset(const nlohmann::json& definition,
                                                                ReadContext& at) {
    return at.CreateAsset(definition);
}

std::shared_ptr<SharedAsset> ReadContext::CreateAsset(const nlohmann::json& definition) {
    if (!definition.is_object())
        Fail(std::string("expected an asset definition with a \"type\", got ") + JsonKindName(definition));
    auto type = definition.find("type");
    if (type == definition.end()) Fail("missing \"type\" of the shared asset defined here");
    const TypeInfo* info = nullptr;
    {
        // Errors about the type name end in "type"; the scope closes before the fields are read,
        // so their paths do not.
        PathScope at(*this, "type");
        if (!type->is_string()) Fail(std::string("expected a type name, got ") + JsonKindName(*type));
        const std::string& typeName = type->get_ref<const std::string&>();
        info = TypeRegistry::Find(typeName);
        if (!info) Fail("unknown asset type '" + ClipText(typeName) + "'");
        if (info->kind != TypeKind::Asset) Fail("'" + info->name + "' is not a shared asset type");
        if (!info->create) Fail("'" + info->name + "' cannot be created (abstract type)");
    }
    // The downcast relies on the kind check above: Register gives TypeKind::Asset only to types
    // derived from SharedAsset.
    std::shared_ptr<SharedAsset> asset(static_cast<SharedAsset*>(info->create().release()));
    // Field readers get a void* and cast it back to Object* first, so exactly that base pointer
    // must be passed.
    TypeRegistry::ReadFields(*info, static_cast<Object*>(asset.get()), definition, *this, {"type"});
    return asset;
}

std::string ReadContext::IdOf(const nlohmann::json& value) const {
    if (value.is_string()) return value.get<std::string>();
    // An unsigned read as signed would wrap (18446744073709551615 would be id "-1").
    if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
    // Also true for unsigned numbers, hence tested second. The number -7 and the string "-7" give
    // the same id, while 7.0 is a float and fails.
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    Fail(std::string("expected an id (string or integer), got ") + DescribeJson(value));
}

}  // namespace eng
