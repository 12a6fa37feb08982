/*
 * Checks the error dialog by building it from a small JSON template inside a running engine and
 * reading the result back from the scene. The fixture replaces the back button's source with a
 * flag the tests flip, and frames are run by hand so that input and destruction take effect at
 * known points. The last test also swaps the URL opener to see which pages would have been opened.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/platform/Endpoints.h"
#include "engine/platform/IUrlOpener.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Text.h"
#include "game/common/BackButton.h"
#include "game/services/CrashReportDialogController.h"
#include "game/services/ErrorMessageDialogController.h"
#include "game/services/TransformExtensions.h"
#include "support/TempAssetRoot.h"
#include "support/UrlRecorder.h"

namespace game {
namespace {

// SetSource is given a plain function, which cannot capture a fixture member, so its answer sits
// in this variable and SetUp clears it for the next test.
bool backDown = false;
bool BackDown() {
    return backDown;
}

using RecordingOpener = testsupport::UrlRecorder;

class ErrorMessageDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        assets_.Write("templates/test/ErrorDialog.json", R"({
  "name": "ErrorDialog",
  "components": [ { "type": "RectTransform" }, { "type": "ErrorMessageDialogController" } ],
  "children": [ { "name": "Card", "children": [
    { "name": "ErrorDetailsTxt", "components": [ { "type": "RectTransform" }, { "type": "Text", "text": "Something went wrong." } ] } ] } ]
})");
        runtime_.UseVirtualClock();
        backDown = false;
        BackButton::SetSource(&BackDown);
    }
    // The button source and the endpoints are static settings that outlive the fixture, so they
    // are put back here.
    void TearDown() override {
        BackButton::SetSource(nullptr);
        eng::Endpoints::SetForTests(std::nullopt, std::nullopt);
    }
    ErrorMessageDialogController* Open() {
        return eng::InstantiateTemplate("test/ErrorDialog")->GetComponent<ErrorMessageDialogController>();
    }
    static std::string Details(const ErrorMessageDialogController& dialog) {
        return TransformExtensions::FindDeepChild(&dialog.transform(), "ErrorDetailsTxt")
            ->gameObject()
            .GetComponent<eng::Text>()
            ->text;
    }
    // Passing true counts inactive dialogs too; the back button test relies on this when it
    // expects 2 with one of them hidden.
    static std::size_t OpenDialogs() {
        return eng::GameObject::FindObjectsOfType<ErrorMessageDialogController>(true).size();
    }

    testsupport::TempAssetRoot assets_;
    eng::Runtime runtime_;
    eng::LogCapture log_;
};

TEST_F(ErrorMessageDialogTest, InitShowsTheMessageAndAnEmptyOneKeepsTheTemplates) {
    ErrorMessageDialogController* dialog = Open();
    dialog->Init("");
    EXPECT_EQ(Details(*dialog), "Something went wrong.");
    dialog->Init("The save could not be read.");
    EXPECT_EQ(Details(*dialog), "The save could not be read.");
}

TEST_F(ErrorMessageDialogTest, TheBackButtonClosesItOnlyWhileItIsShown) {
    ErrorMessageDialogController* hidden = Open();
    hidden->gameObject().SetActive(false);
    Open();
    runtime_.RunFrame();
    ASSERT_EQ(OpenDialogs(), 2u);
    // Both dialogs exist, but just the active one may answer the press: the count falls from 2 to
    // 1 and the one left is the hidden one.
    backDown = true;
    runtime_.RunFrame();
    EXPECT_EQ(OpenDialogs(), 1u);
    EXPECT_FALSE(hidden->gameObject().activeSelf());
}

TEST_F(ErrorMessageDialogTest, MoreInfoOpensNothingWithoutTheGateAndCloseDestroysIt) {
    std::vector<std::string> opened;
    auto previous = eng::Application::SetUrlOpener(std::make_unique<RecordingOpener>(opened));
    eng::Endpoints::SetForTests(std::nullopt, std::string("https://support.example/help"));
    ErrorMessageDialogController* dialog = Open();
    runtime_.RunFrame();
    dialog->OnMoreInfo();
    runtime_.RunFrame();
    // The recorder writes into the local vector, so the earlier opener is put back before that
    // vector goes out of scope.
    eng::Application::SetUrlOpener(std::move(previous));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(log_.Count(eng::LogSeverity::Debug, SUPPORT_PAGE_NEEDS_GATE), 1);
    EXPECT_EQ(OpenDialogs(), 1u);
    dialog->OnCloseDialog();
    runtime_.RunFrame();
    EXPECT_EQ(OpenDialogs(), 0u);
}

}  // namespace
}  // namespace game
