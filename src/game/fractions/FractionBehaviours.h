#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/common/ISplitteableComponent.h"
#include "game/fractions/FractionHolder.h"
#include "game/fractions/FractionHolderDef.h"
#include "game/fractions/IFractionInitializer.h"
#include "game/shapes/PolygonRendererBehaviour.h"

namespace game {

class FractionRender;

// Gives a block its fraction: sizes the polygon to the value (area = value x full-scale
// area), keeps the display in step and shares the value between the pieces of a cut by
// their areas.
class FractionBehaviours : public eng::Behaviour, public ISplitteableComponent, public IFractionInitializer {
  public:
    // Editor-set (nbSlices too, so that a piece carries its ancestors' count).
    eng::Ref<PolygonRendererBehaviour> meshRender;
    bool displayFraction = true;
    bool rotateFraction = false;
    FractionHolderDef MasterFractionHolderDef;
    std::vector<eng::Ref<eng::GameObject>> fractionSubRenders;
    std::uint32_t nbSlices = 0;

    void Awake() override;
    void OnDestroy() override;

    // None once the block is being destroyed.
    std::optional<Fraction> GetFraction() const;
    void UpdateFraction(const Fraction& fraction);
    void InitFraction(const FractionHolderDef& f) override;
    void UseFixedFractionTextScale(float scale);
    void StopUsingFixedFractionTextScale();

    void Split(eng::GameObject* left, eng::GameObject* right) override;
    void CleanupBeforeSplit(eng::GameObject* left, eng::GameObject* right) override;
    void AfterSplit(eng::GameObject* otherGO) override;

    bool Destroyed() const { return destroyed; }
    // The slice count as level data stores it (a clone copies it like any editor field).
    int NbSlicesValue() const { return static_cast<int>(nbSlices); }
    // A negative count is refused (DataError), never wrapped to a huge one.
    void SetNbSlicesValue(int value);

  private:
    // Builds the holder of `def`, a definition written in level data or handed in by another
    // component, or throws DataError naming this object and the field: terms outside
    // 0..MAX_TERM (numerator) or 1..MAX_TERM (denominator), a template that does not exist,
    // or a starting value that is 0 or above the template's values once snapped. The messages
    // of the fraction rules are kept as they stand.
    FractionHolder CheckedHolder(const FractionHolderDef& def) const;
    void Apply(FractionHolder holder);
    void Init();
    void InternalInitAfterSplit(const Fraction& fraction);
    void RemoveSubRendersIfNeeded(FractionBehaviours& piece);
    FractionRender* FindRender() const;

    std::optional<FractionHolder> masterFractionHolder;
    bool destroyed = false;
};

}  // namespace game
