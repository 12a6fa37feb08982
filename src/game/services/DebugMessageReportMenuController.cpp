/*
 * Slides and resizes the debug panel between three states and throws a test exception on demand.
 * Start works out the two offsets, and ShowMore and ShowLess each go one state at a time, undoing
 * a step with the opposite offset and factor.
 */
#include "game/services/DebugMessageReportMenuController.h"

#include "engine/core/Reflect.h"
#include "game/common/InjectedException.h"

namespace game {

ICEFALL_REFLECT(DebugMessageReportMenuController, eng::Behaviour) {
    type.Field("panelRectTransform", &DebugMessageReportMenuController::panelRectTransform)
        .Field("moreButton", &DebugMessageReportMenuController::moreButton)
        .Field("resizeWhenMore", &DebugMessageReportMenuController::resizeWhenMore)
        .Field("messagesReport", &DebugMessageReportMenuController::messagesReport)
        .Method("ShowMore", &DebugMessageReportMenuController::ShowMore)
        .Method("ShowLess", &DebugMessageReportMenuController::ShowLess)
        .Method("InjectException", &DebugMessageReportMenuController::InjectException);
}

void DebugMessageReportMenuController::Start() {
    showLessTranslationX = SHOWLESS_TRANSLATION_X;
    // Wide, the panel is three times as wide: it moves left by twice its width to stay on screen.
    showMoreTranslationX = panelRectTransform ? -2.0f * panelRectTransform->rect().width : 0.0f;
}

void DebugMessageReportMenuController::ShowMore() {
    switch (state) {
        case ShowState::ShowNormal:
            // From x = 0 and width 200, this gives x = -400 and triples the listed widths;
            // ShowLess adds 400 and divides by three again.
            MovePanel(showMoreTranslationX);
            ResizeWidths(SHOW_MORE_RATIO);
            state = ShowState::ShowMore;
            break;
        case ShowState::ShowLess:
            MovePanel(-showLessTranslationX);
            state = ShowState::ShowNormal;
            break;
        // Already at the widest state, so another press must not move the panel again.
        case ShowState::ShowMore:
            break;
    }
}

void DebugMessageReportMenuController::ShowLess() {
    switch (state) {
        case ShowState::ShowNormal:
            MovePanel(showLessTranslationX);
            state = ShowState::ShowLess;
            break;
        case ShowState::ShowMore:
            MovePanel(-showMoreTranslationX);
            ResizeWidths(1.0f / SHOW_MORE_RATIO);
            state = ShowState::ShowNormal;
            break;
        case ShowState::ShowLess:
            break;
    }
}

void DebugMessageReportMenuController::InjectException() {
    // CrashHandler recognises this type by its name and builds no report for it.
    throw InjectedException();
}

void DebugMessageReportMenuController::MovePanel(float dx) {
    if (panelRectTransform) panelRectTransform->anchoredPosition.x += dx;
}

void DebugMessageReportMenuController::ResizeWidths(float factor) {
    for (const auto& rect : resizeWhenMore) {
        // Empty entries in the list are skipped.
        if (rect) rect->sizeDelta.x *= factor;
    }
}

}  // namespace game
