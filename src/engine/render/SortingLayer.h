#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace eng {

// The named layers renderers sort by, drawn in list order (later layers on top). The game
// defines its own list at start-up; the default one ends with "UILayer", where canvases draw.
class SortingLayer {
  public:
    static const std::vector<std::string>& layers();
    // Replaces the list; it must name "Default" once. std::invalid_argument otherwise.
    static void Define(std::vector<std::string> names);
    static void ResetToDefault();
    // Index in drawing order, or -1 for an unknown name.
    static int GetLayerValueFromName(std::string_view name);
    static std::string LayerList();
};

// A renderer's sorting layer as level data: its name, checked against the list.
struct SortingLayerName {
    std::string value = "Default";
    bool operator==(const SortingLayerName&) const = default;
};

template <>
struct FieldTraits<SortingLayerName> : PlainCopy<SortingLayerName> {
    static void Read(const nlohmann::json& v, SortingLayerName& out, ReadContext& ctx);
};

}  // namespace eng
