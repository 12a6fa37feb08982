// Over the shipped scenes: in every scene with travel nodes, the nodes are numbered 0, 1, ...
// n with no number twice and none missing. The mammoth finds its next node by number, so a gap
// ends its way early and a duplicate sends it to whichever copy was made last.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr const char* NODE_TEMPLATE = "traveler/TravelNode";

// The node numbers of `object` and everything below it: an object is a node when it carries a
// TravelNode or is made from the node template (whose number is 0 unless the scene sets it).
void CollectNodeIds(const json& object, std::vector<int>& ids) {
    if (!object.is_object()) return;
    bool node = object.value("template", "") == NODE_TEMPLATE;
    int id = 0;
    if (const auto components = object.find("components");
        components != object.end() && components->is_array()) {
        for (const json& component : *components) {
            if (!component.is_object() || component.value("type", "") != "TravelNode") continue;
            node = true;
            id = component.value("nodeId", 0);
        }
    }
    if (node) ids.push_back(id);
    if (const auto children = object.find("children"); children != object.end() && children->is_array()) {
        for (const json& child : *children)
            CollectNodeIds(child, ids);
    }
}

// What is wrong with a scene's numbers, "" when nothing.
std::string NumberingFault(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0 && ids[i] == ids[i - 1]) return "node " + std::to_string(ids[i]) + " twice";
        if (ids[i] != static_cast<int>(i)) return "no node " + std::to_string(i);
    }
    return "";
}

std::vector<int> NodeIdsOf(const std::string& text) {
    const json scene = json::parse(text, nullptr, true, true);
    std::vector<int> ids;
    if (const auto objects = scene.find("objects"); objects != scene.end() && objects->is_array()) {
        for (const json& object : *objects)
            CollectNodeIds(object, ids);
    }
    return ids;
}

TEST(TravelNodeIds, TheCheckFindsGapsAndDuplicates) {
    struct Case {
        const char* scene;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"objects": [{"template": "traveler/TravelNode"},
                         {"template": "traveler/TravelNode", "components": [{"type": "TravelNode", "nodeId": 1}]}]})",
         ""},
        {R"({"objects": [{"components": [{"type": "TravelNode", "nodeId": 0}]},
                         {"components": [{"type": "TravelNode", "nodeId": 2}]}]})",
         "no node 1"},
        {R"({"objects": [{"template": "traveler/TravelNode"}, {"name": "Path", "children": [
                         {"template": "traveler/TravelNode"}]}]})",
         "node 0 twice"},
        {R"({"objects": [{"components": [{"type": "TravelNode", "nodeId": 1}]}]})", "no node 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberingFault(NodeIdsOf(c.scene)), c.fault) << c.scene;
}

TEST(TravelNodeIds, EveryShippedLevelNumbersItsNodesFromZeroWithoutGapsOrDuplicates) {
    const std::filesystem::path scenes =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "assets" /
        "scenes";
    ASSERT_TRUE(std::filesystem::is_directory(scenes)) << scenes;
    std::map<std::string, std::size_t> withNodes;
    for (const auto& entry : std::filesystem::directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::vector<int> ids = NodeIdsOf(text.str());
        if (ids.empty()) continue;
        withNodes[entry.path().stem().string()] = ids.size();
        EXPECT_EQ(NumberingFault(ids), "") << entry.path();
    }
    // The first level has its three nodes; the check must have seen it.
    EXPECT_EQ(withNodes["FunMammothIntro"], 3u);
}

}  // namespace
