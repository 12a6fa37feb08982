#include "engine/core/ReadContext.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/JsonDocument.h"

namespace eng {

SceneLoadError::SceneLoadError(std::string file, std::string jsonPath, const std::string& reason)
    : std::runtime_error(file + ": " + (jsonPath.empty() ? std::string("(top level)") : jsonPath) + ": " +
                         reason),
      file_(std::move(file)),
      jsonPath_(std::move(jsonPath)),
      reason_(reason) {}

std::string ReadContext::path() const {
    std::string p;
    for (const std::string& s : segments_) {
        if (!p.empty() && s.front() != '[') p += '.';
        p += s;
    }
    return p;
}

void ReadContext::Push(std::string_view key) {
    segments_.push_back(ClipText(key));
}

void ReadContext::Fail(const std::string& reason) const {
    throw SceneLoadError(file_, path(), reason);
}

std::string ReadContext::IdOf(const nlohmann::json& value) const {
    if (value.is_string()) return value.get<std::string>();
    // An unsigned read as signed would wrap (18446744073709551615 would be id "-1").
    if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    Fail(std::string("expected an id (string or integer), got ") + DescribeJson(value));
}

}  // namespace eng
