#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Bounds.h"
#include "engine/render/ILineGapSource.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/IPrepareSliceableComponent.h"
#include "game/fractions/IFractionRenderInfo.h"

namespace game {

class FractionBehaviours;

// Draws a block's fraction on the block: numerator digits over a bar over denominator
// digits, one digit for a whole number, or a question mark. A child of the block; it sits
// at the centre of mass of the block's shape, scaled to the largest size that fits inside.
// Lines on the block (guide lines, the slice line) break around it, so no line ever runs
// through a digit or between two.
class FractionRender : public eng::Behaviour, public IPrepareSliceableComponent, public eng::ILineGapSource {
  public:
    enum class PassToChildren : std::int32_t {
        PassToNone = 0,  // pieces start with additionalFractionScale 1
        PassToAll = 1,   // every generation of pieces keeps it
        PassToOne = 2,   // the pieces of the next cut keep it, later cuts reset it
    };

    static constexpr float SCALE_TO_SIZE = 1.2f;
    static constexpr float PULSE_TIME = 2.0f;  // seconds
    static constexpr const char* DENOM_TWEEN_NAME_PREFIX = "GrwDenom";
    static constexpr const char* DENOM_COLOR_TWEEN_NAME_PREFIX = "ColDenom";
    // Seconds before a pulse starts.
    static constexpr float PULSE_DELAY = 0.01f;

    // Editor-set (the block's template).
    std::vector<eng::Ref<eng::SpriteRenderer>> numeratorImages;
    std::vector<eng::Ref<eng::SpriteRenderer>> denominatorImages;
    eng::Ref<eng::SpriteRenderer> fractionUnitImage;
    eng::Ref<eng::SpriteRenderer> questionMarkImage;
    eng::Ref<eng::SpriteRenderer> fractionBarImage;
    eng::Ref<FractionBehaviours> fractionBehaviour;
    std::vector<std::shared_ptr<eng::Sprite>> numbers;
    float additionalFractionScale = 1.0f;
    PassToChildren passScaleToChildren = PassToChildren::PassToNone;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init();
    void UpdateFraction();
    // Opaque white or fully transparent on the sprite of every direct child that has one and on
    // every digit, bar, unit and question-mark slot wherever it sits.
    void SetVisible(bool visible);
    void UseFixedFractionText(float scale);
    void StopUsingFixedFractionTextScale();
    void PulseDenominator(eng::Color pulseColor);
    void StopAllDenominatorAnimations();
    void StopDenominatorAnimation(eng::SpriteRenderer& denomRenderer);
    void PrepareSlice() override;

    // Most significant first; 0 gives an empty list.
    static std::vector<int> DecomposeNumberInDigits(int value);

    bool Destroyed() const { return destroyed; }
    bool HasCustomFractionScale() const { return hasCustomFractionScale; }
    // The display's box in its own space, from its active sprites (after the last fitting).
    eng::Bounds CurrentBounds() const;
    // The box of the ink of the digits, bar, unit or question mark showing now (not faded
    // out), in the display's own frame and carried into the world; nothing while none shows.
    void AppendLineGaps(float margin, std::vector<eng::LineGapQuad>& out) const override;
    // World units kept clear around the display beyond a line's half width: its outline.
    static constexpr float LINE_CLEARANCE = 0.04f;

  private:
    void ShowQuestionMark();
    void ShowUnit(double value);
    void ShowFraction(int numerator, int denominator);
    void SetFractionPosition();
    void SetFractionScale(double fractionValue);
    void SetDigit(eng::SpriteRenderer& image, int digit);
    std::string PulseName(const char* prefix) const;

    std::unique_ptr<IFractionRenderInfo> info;
    bool hasCustomFractionScale = false;
    float customFractionScale = 1.0f;
    eng::Color initialDenominatorColor = eng::Color::white();
    double lastFractionValue = 1.0;
    bool destroyed = false;
};

}  // namespace game
