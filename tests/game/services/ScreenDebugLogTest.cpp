/*
 * Drives the on-screen log component through the engine's real log calls and checks which entries
 * it keeps and what it displays. Each test writes a template file, instantiates it, logs messages
 * and then compares the stored entries with the text shown. The switch in the template decides
 * whether the component listens and whether its canvas stays visible.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "game/services/ScreenDebugLog.h"
#include "support/TempAssetRoot.h"

namespace game {
namespace {

// The canvas starts enabled, so finding it disabled later proves that the component turned it off.
// The values "root" and "text" refer to the ids in the same template and must match them.
std::string LogTemplate(bool enabled) {
    return std::string(R"({
  "name": "ScreenLog",
  "components": [
    { "type": "RectTransform" },
    { "type": "Canvas", "enabled": true },
    { "type": "ScreenDebugLog", "enableLogToScreen": )") +
           (enabled ? "true" : "false") + R"(, "debugLogCanvas": "root", "debugLogText": "text" }
  ],
  "id": "root",
  "children": [ { "id": "text", "name": "Text", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ]
})";
}

class ScreenDebugLogTest : public ::testing::Test {
  protected:
    // The file must be written before instantiation, which looks it up by the path below templates
    // and without the extension.
    ScreenDebugLog* Make(bool enabled) {
        assets_.Write("templates/test/ScreenLog.json", LogTemplate(enabled));
        eng::GameObject* go = eng::InstantiateTemplate("test/ScreenLog");
        return go->GetComponent<ScreenDebugLog>();
    }
    // Declared before the runtime so that it is built first and destroyed last, outliving the
    // objects made from its files.
    testsupport::TempAssetRoot assets_;
    eng::Runtime runtime_;
};

TEST_F(ScreenDebugLogTest, KeepsTheLatest31EntriesWithTheirTypeNames) {
    ScreenDebugLog* screenLog = Make(true);
    ASSERT_TRUE(screenLog->debugLogCanvas->enabled());
    for (int i = 0; i < 40; ++i)
        eng::Log::Debug("line " + std::to_string(i));
    eng::Log::Warning("careful");
    eng::Log::Error("broken");
    eng::Log::Exception("game::FractionException: 1/0", "  at here()\n");

    ASSERT_EQ(screenLog->messages.size(), 31u);
    EXPECT_EQ(screenLog->messages.front(), "Log: line 12");
    EXPECT_EQ(screenLog->messages[28], "Warning: careful");
    EXPECT_EQ(screenLog->messages[29], "Error: broken");
    // Message and stack trace are joined by four spaces; the other two come from the trace itself,
    // whose line break is kept.
    EXPECT_EQ(screenLog->messages[30], "Exception: game::FractionException: 1/0      at here()\n");
    std::string expected;
    for (const std::string& entry : screenLog->messages)
        expected += entry + "\n";
    EXPECT_EQ(screenLog->debugLogText->text, expected);
}

TEST_F(ScreenDebugLogTest, OffItHidesItsCanvasAndListensToNothing) {
    ScreenDebugLog* screenLog = Make(false);
    EXPECT_FALSE(screenLog->debugLogCanvas->enabled());
    eng::Log::Debug("unheard");
    EXPECT_TRUE(screenLog->messages.empty());
}

TEST_F(ScreenDebugLogTest, GoingAwayItStopsListeningAndHidesItsCanvas) {
    ScreenDebugLog* screenLog = Make(true);
    // Fetched before the component is destroyed, since its fields cannot be read afterwards.
    // Canvas and text are separate components and outlive it.
    eng::Canvas* canvas = screenLog->debugLogCanvas.get();
    eng::Text* text = screenLog->debugLogText.get();
    eng::Log::Debug("before");
    eng::Object::DestroyImmediate(screenLog);
    EXPECT_FALSE(canvas->enabled());
    eng::Log::Debug("after");
    EXPECT_EQ(text->text, "Log: before\n");
}

}  // namespace
}  // namespace game
