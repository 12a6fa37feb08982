#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace game {

// The debug message panel (debug test mode only): a field listing the log, a button that
// slides the panel in wide (More) or tucks it mostly off screen (Less), and a button that
// raises an injected error to try the crash reporter.
class DebugMessageReportMenuController : public eng::Behaviour {
  public:
    enum class ShowState { ShowMore = 0, ShowNormal = 1, ShowLess = 2 };

    static constexpr float SHOW_MORE_RATIO = 3.0f;
    // Canvas units the panel moves right when tucked away.
    static constexpr float SHOWLESS_TRANSLATION_X = 90.0f;

    eng::Ref<eng::RectTransform> panelRectTransform;
    eng::Ref<eng::RectTransform> moreButton;
    std::vector<eng::Ref<eng::RectTransform>> resizeWhenMore;
    eng::Ref<eng::InputField> messagesReport;

    ShowState state = ShowState::ShowNormal;
    float showLessTranslationX = 0.0f;
    float showMoreTranslationX = 0.0f;

    void Start() override;
    void ShowMore();
    void ShowLess();
    // Raises InjectedException.
    void InjectException();

  private:
    void MovePanel(float dx);
    void ResizeWidths(float factor);
};

}  // namespace game
