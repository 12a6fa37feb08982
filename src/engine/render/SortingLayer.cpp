/*
 * Keeps one list of layer names for the whole process, in which a name's position is its place in
 * the drawing order. Level data is checked against the list in force when it is read, so a game's
 * own layers must be defined before a level that uses them. An index from before a Define or
 * ResetToDefault may stand for another layer afterwards.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <stdexcept>

namespace eng {
namespace {

std::vector<std::string> DefaultLayers() {
    return {"Background", "Default", "Foreground", "UILayer"};
}

std::vector<std::string>& Layers() {
    static std::vector<std::string> layers = DefaultLayers();
    return layers;
}

}  // namespace

const std::vector<std::string>& SortingLayer::layers() {
    return Layers();
}

void SortingLayer::Define(std::vector<std::string> names) {
    // Both checks come before the list is touched, so a rejected call leaves the previous layers
    // in place.
    if (std::count(names.begin(), names.end(), "Default") != 1) {
        throw std::invalid_argument("The sorting layers must name \"Default\" exactly once");
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (std::count(names.begin(), names.end(), names[i]) != 1)
            throw std::invalid_argument("Sorting layer \"" + names[i] + "\" is named twice");
    }
    Layers() = std::move(names);
}

void SortingLayer::ResetToDefault() {
    Layers() = DefaultLayers();
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    const auto& l = Layers();
    auto it = std::find(l.begin(), l.end(), name);
    // With the default list, "Default" gives 1 and "UILayer" gives 3.
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

std::string SortingLayer::LayerList() {
    std::string list;
    for (const auto& n : Layers())
        list += (list.empty() ? "" : ", ") + n;
    return list;
}

void FieldTraits<SortingLayerName>::Read(const nlohmann::json& v, SortingLayerName& out, ReadContext& ctx) {
    if (!v.is_string()) ctx.Fail(std::string("expected a sorting layer name, got ") + JsonKindName(v));
    const auto& name = v.get_ref<const std::string&>();
    if (SortingLayer::GetLayerValueFromName(name) < 0) {
        ctx.Fail("unknown sorting layer '" + name + "' (one of: " + SortingLayer::LayerList() + ")");
    }
    out.value = name;
}

}  // namespace eng
