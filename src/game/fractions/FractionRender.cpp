/*
 * Shows a block's fraction with sprites and fits them to the block's shape. Init does the whole
 * job and runs again on each update: it finds the parent block, reads the value, switches on a
 * question mark, a unit digit or two rows of digits, then positions and scales the display. The
 * fit measures the sprites that are active, so the glyphs must be chosen before the scale is
 * computed. Visibility works through sprite colour and is independent of which slots are active.
 * The destroyed flag, set in OnDestroy, turns later calls to the updating, scaling and pulsing
 * methods into no-ops.
 */
#include "game/fractions/FractionRender.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/fractions/PolyRenderFractionRenderInfo.h"
#include "game/services/RendererExtensions.h"

namespace game {

[[maybe_unused]] static const bool kPassToChildrenRegistered =
    eng::RegisterEnum<FractionRender::PassToChildren>(
        {{"PassToNone", FractionRender::PassToChildren::PassToNone},
         {"PassToAll", FractionRender::PassToChildren::PassToAll},
         {"PassToOne", FractionRender::PassToChildren::PassToOne}});

ICEFALL_REFLECT(FractionRender, eng::Behaviour) {
    using R = FractionRender;
    type.Field("numeratorImages", &R::numeratorImages)
        .Field("denominatorImages", &R::denominatorImages)
        .Field("fractionUnitImage", &R::fractionUnitImage)
        .Field("questionMarkImage", &R::questionMarkImage)
        .Field("fractionBarImage", &R::fractionBarImage)
        .Field("fractionBehaviour", &R::fractionBehaviour)
        .Field("numbers", &R::numbers)
        .Field("additionalFractionScale", &R::additionalFractionScale)
        .Field("passScaleToChildren", &R::passScaleToChildren);
}

namespace {

// An unset slot is skipped, so a display without, say, a question mark still works. The slot's
// whole game object is switched, not just its renderer.
void SetOn(const eng::Ref<eng::SpriteRenderer>& image, bool on) {
    if (eng::SpriteRenderer* sr = image.get()) sr->gameObject().SetActive(on);
}

// Extents are half sizes, hence the doubling. A slot with no sprite counts as zero width and takes
// no room in its row.
float SpriteWidth(const eng::SpriteRenderer& sr) {
    return sr.sprite ? sr.sprite->bounds().extents.x * 2.0f : 0.0f;
}

}  // namespace

// Records the first denominator digit's material colour before any pulse can run.
// StopDenominatorAnimation later puts this one colour back on every denominator digit, and it
// stays white if there is no first digit or material.
void FractionRender::Awake() {
    if (!denominatorImages.empty()) {
        if (eng::SpriteRenderer* first = denominatorImages[0].get(); first && first->sharedMaterial()) {
            initialDenominatorColor = first->sharedMaterial()->color;
        }
    }
}

void FractionRender::Start() {
    Init();
}

void FractionRender::OnDestroy() {
    destroyed = true;
}

std::vector<int> FractionRender::DecomposeNumberInDigits(int value) {
    std::vector<int> digits;
    // Digits come out lowest first and are reversed afterwards: 120 yields 0, 2, 1 and then 1, 2,
    // 0. The sign is dropped, and the 64-bit type also holds the magnitude of the smallest int.
    for (long long v = std::llabs(value); v > 0; v /= 10)
        digits.push_back(static_cast<int>(v % 10));
    std::reverse(digits.begin(), digits.end());
    return digits;
}

// Can be called repeatedly. Without a parent block, a polygon or a shape it returns before
// changing anything, so the display keeps its previous state.
void FractionRender::Init() {
    if (destroyed) return;
    eng::Transform* parent = transform().parent();
    FractionBehaviours* owner = parent ? parent->gameObject().GetComponent<FractionBehaviours>() : nullptr;
    PolygonRendererBehaviour* poly =
        parent ? parent->gameObject().GetComponentInChildren<PolygonRendererBehaviour>(true) : nullptr;
    if (!owner || !poly || !poly->Shape()) {
        eng::Log::Debug("FractionRender on '" + name() + "' has no block fraction or shape to show");
        return;
    }
    // Rebuilt on every call so that position and scale follow the block's present shape, for
    // instance after its value has resized the polygon.
    info = std::make_unique<PolyRenderFractionRenderInfo>(owner->transform(), *poly->Shape(),
                                                          owner->MasterFractionHolderDef.scaleAlgo);
    // The value and the rotation flag may come from another block through fractionBehaviour, but
    // the shape, the scale algorithm and the display options are still those of the parent block.
    FractionBehaviours* source = fractionBehaviour ? fractionBehaviour.get() : owner;
    if (source->rotateFraction) transform().localRotation = -90.0f;

    const std::optional<Fraction> fraction = source->GetFraction();
    if (!fraction) return;
    // Kept so that switching the fixed text scale on or off can refit the display without reading
    // the block again.
    lastFractionValue = fraction->Number();
    const FractionHolderDef& def = owner->MasterFractionHolderDef;
    const double value = fraction->Number();
    // The question mark wins over both other forms. Otherwise, with replaceFractionByUnits set,
    // 4/2 has the value 2.0, equals its floor and shows as "2", while 3/2 is 1.5 and keeps its two
    // rows.
    if (def.hideWithQuestionMark) {
        ShowQuestionMark();
    } else if (def.replaceFractionByUnits && value == std::floor(value)) {
        ShowUnit(value);
    } else {
        ShowFraction(fraction->Numerator(), fraction->Denominator());
    }
    SetFractionPosition();
    SetFractionScale(value);
}

void FractionRender::UpdateFraction() {
    if (!destroyed) Init();
}

void FractionRender::ShowQuestionMark() {
    SetOn(questionMarkImage, true);
    SetOn(fractionUnitImage, false);
    for (const auto& img : numeratorImages)
        SetOn(img, false);
    for (const auto& img : denominatorImages)
        SetOn(img, false);
    SetOn(fractionBarImage, false);
}

void FractionRender::ShowUnit(double value) {
    // Init passes only values equal to their floor, so rounding here merely converts the type.
    const int n = static_cast<int>(std::lround(value));
    std::vector<int> digits = DecomposeNumberInDigits(n);
    // A whole number of 0 decomposes into no digits; it is still shown, as "0".
    if (digits.empty()) digits.push_back(0);
    SetOn(questionMarkImage, false);
    SetOn(fractionUnitImage, true);
    for (const auto& img : numeratorImages)
        SetOn(img, false);
    for (const auto& img : denominatorImages)
        SetOn(img, false);
    SetOn(fractionBarImage, false);
    if (digits.size() > 1)
        throw std::runtime_error(
            "FractionRender does not handle displaying multiple digits for Unit display yet!");
    if (eng::SpriteRenderer* unit = fractionUnitImage.get()) SetDigit(*unit, digits[0]);
}

void FractionRender::SetDigit(eng::SpriteRenderer& image, int digit) {
    // A digit with no matching entry in numbers leaves the slot's current sprite as it is.
    if (digit >= 0 && static_cast<std::size_t>(digit) < numbers.size()) image.sprite = numbers[digit];
}

void FractionRender::ShowFraction(int numerator, int denominator) {
    std::vector<int> num = DecomposeNumberInDigits(numerator);
    const std::vector<int> den = DecomposeNumberInDigits(denominator);
    // A zero numerator (a block emptied by a subtraction) still reads "0", not a blank row.
    if (num.empty()) num.push_back(0);
    // Tested before any slot is touched, so a value with too many digits leaves the glyphs already
    // showing unchanged.
    if (num.size() > numeratorImages.size() || den.size() > denominatorImages.size()) {
        eng::Log::Debug("Too many digits in the fraction to render: " + std::to_string(numerator) + " / " +
                        std::to_string(denominator));
        return;
    }
    SetOn(questionMarkImage, false);
    SetOn(fractionUnitImage, false);
    SetOn(fractionBarImage, true);

    auto fillRow = [this](const std::vector<eng::Ref<eng::SpriteRenderer>>& slots,
                          const std::vector<int>& digits) {
        float width = 0.0f;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            eng::SpriteRenderer* sr = slots[i].get();
            if (!sr) continue;
            // Slots fill from the front and spare ones are switched off: with three slots, 12 uses
            // the first two and hides the third.
            const bool on = i < digits.size();
            sr->gameObject().SetActive(on);
            if (!on) continue;
            SetDigit(*sr, digits[i]);
            // Added only after SetDigit, because the width depends on the sprite just assigned.
            width += SpriteWidth(*sr);
        }
        return width;
    };
    const float numWidth = fillRow(numeratorImages, num);
    const float denWidth = fillRow(denominatorImages, den);

    if (eng::SpriteRenderer* bar = fractionBarImage.get()) {
        const float barWidth = SpriteWidth(*bar);
        // Stretches the bar to the wider row: rows of 0.6 and 1.0 over a bar sprite 0.5 wide give
        // an x scale of 2. The test avoids dividing by zero when the bar has no sprite.
        if (barWidth > 0.0f)
            bar->transform().localScale = {std::max(numWidth, denWidth) / barWidth, 1.0f, 1.0f};
    }

    auto layoutRow = [](const std::vector<eng::Ref<eng::SpriteRenderer>>& slots, std::size_t shown,
                        float width) {
        // Centres the row on x = 0 by stepping half a width before and after each digit. Widths
        // 0.4 and 0.6 start at -0.5, put the digits at -0.3 and 0.2 and end at 0.5. Each digit
        // keeps its own y.
        float x = -width / 2.0f;
        for (std::size_t i = 0; i < shown && i < slots.size(); ++i) {
            eng::SpriteRenderer* sr = slots[i].get();
            if (!sr) continue;
            const float w = SpriteWidth(*sr);
            x += w / 2.0f;
            eng::Transform& t = sr->transform();
            t.localPosition = {x, t.localPosition.y, 0.0f};
            x += w / 2.0f;
        }
    };
    layoutRow(numeratorImages, num.size(), numWidth);
    layoutRow(denominatorImages, den.size(), denWidth);
}

void FractionRender::SetFractionPosition() {
    if (!info) return;
    const eng::Vector2 c = info->FractionCenterPosition();
    transform().localPosition = {c.x, c.y, 0.0f};
}

eng::Bounds FractionRender::CurrentBounds() const {
    // Starting from zero means the box always contains the display's origin: sprites spanning x
    // 0.2 to 0.5 give a box from 0 to 0.5.
    eng::Vector3 lo{0.0f, 0.0f, 0.0f};
    eng::Vector3 hi{0.0f, 0.0f, 0.0f};
    for (eng::SpriteRenderer* sr : gameObject().GetComponentsInChildren<eng::SpriteRenderer>()) {
        if (!sr->isActiveAndEnabled() || !sr->sprite) continue;
        for (const eng::Vector3& corner : RendererExtensions::GetCorners(sr->sprite->bounds(), true)) {
            // Goes through world space because a sprite may sit several levels down, with
            // transforms of its own between it and the display.
            const eng::Vector3 p = transform().InverseTransformPoint(sr->transform().TransformPoint(corner));
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0.0f};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0.0f};
        }
    }
    return eng::Bounds::FromMinMax(lo, hi);
}

void FractionRender::AppendLineGaps(float margin, std::vector<eng::LineGapQuad>& out) const {
    if (destroyed || !isActiveAndEnabled()) return;
    const eng::Transform& t = transform();
    const eng::Vector3 origin = t.TransformPoint(eng::Vector3::zero());
    // World units per unit of the display's own frame (its scale is uniform).
    const float unit = (t.TransformPoint({1.0f, 0.0f, 0.0f}) - origin).magnitude();
    // Written as a negated comparison so that NaN is refused too. The padding below divides by
    // unit, so a display collapsed to almost no size adds no gap.
    if (!(unit > 1e-6f) || !std::isfinite(unit)) return;
    bool any = false;
    eng::Vector3 lo{0.0f, 0.0f, 0.0f};
    eng::Vector3 hi{0.0f, 0.0f, 0.0f};
    for (eng::SpriteRenderer* sr : gameObject().GetComponentsInChildren<eng::SpriteRenderer>()) {
        // A faded-out display (hidden, or no digits in this level) leaves lines whole.
        if (!sr->isActiveAndEnabled() || !sr->sprite || sr->color.a < 0.05f) continue;
        // The glyphs' own ink, not their cells: a "1" in a wide cell keeps the line beside it.
        for (const eng::Vector3& corner : RendererExtensions::GetCorners(sr->sprite->InkBounds(), true)) {
            const eng::Vector3 p = t.InverseTransformPoint(sr->transform().TransformPoint(corner));
            // The box starts at the first visible corner, not at the origin as in CurrentBounds,
            // so the gap covers only the ink and not the empty space towards the pivot.
            if (!any) {
                lo = hi = p;
                any = true;
            }
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0.0f};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0.0f};
        }
    }
    if (!any) return;
    // The clearance is given in world units but applied in the display's frame: a margin of 0.06
    // plus 0.04 at unit 0.5 gives a pad of 0.2, which is 0.1 again in the world.
    const float pad = (std::max(margin, 0.0f) + LINE_CLEARANCE) / unit;
    const eng::Vector3 corners[4] = {{lo.x - pad, lo.y - pad, 0.0f},
                                     {hi.x + pad, lo.y - pad, 0.0f},
                                     {hi.x + pad, hi.y + pad, 0.0f},
                                     {lo.x - pad, hi.y + pad, 0.0f}};
    eng::LineGapQuad quad;
    for (std::size_t k = 0; k < 4; ++k) {
        // Each corner is transformed separately, so the gap turns with a rotated block instead of
        // growing into an upright box.
        const eng::Vector3 w = t.TransformPoint(corners[k]);
        quad[k] = {w.x, w.y};
    }
    out.push_back(quad);
}

void FractionRender::SetFractionScale(double fractionValue) {
    if (!attached() || !IsAlive()) return;
    eng::Transform& t = transform();
    // A fixed scale bypasses the fit and additionalFractionScale alike, and it survives later Init
    // calls until StopUsingFixedFractionTextScale clears it.
    if (hasCustomFractionScale) {
        t.localScale = {customFractionScale, customFractionScale, 1.0f};
        return;
    }
    // Reset before measuring, so that the scale left by the previous fit does not enter the new
    // one.
    t.localScale = {1.0f, 1.0f, 1.0f};
    if (!info) return;
    const eng::Bounds current = CurrentBounds();
    const eng::Bounds best = info->CalcMaxBoundingBox(t, current);
    float scale = 0.0f;
    const eng::Vector3 cs = current.size();
    const eng::Vector3 bs = best.size();
    if (bs.x > 0.0f && bs.y > 0.0f && cs.x > 0.0f && cs.y > 0.0f) {
        // The smaller ratio keeps both dimensions inside: a best box of 2 by 1 around a current
        // box of 1 by 0.8 gives ratios 2 and 1.25, so the scale is 1.25.
        scale = std::min(bs.x / cs.x, bs.y / cs.y);
    } else {
        eng::Log::Debug("Could not find a fraction scale for game object " + name());
        // A block's area is proportional to its value, so lengths follow the square root: a value
        // of 0.25 gives a scale of 0.5.
        scale = static_cast<float>(std::sqrt(fractionValue));
    }
    scale *= additionalFractionScale;
    t.localScale = {scale, scale, 1.0f};
}

void FractionRender::SetVisible(bool visible) {
    if (destroyed) return;
    // Only the colour changes and the objects stay active, so a hidden display can still be
    // updated and fitted. AppendLineGaps recognises it by its low alpha.
    const eng::Color c = visible ? eng::Color{1.0f, 1.0f, 1.0f, 1.0f} : eng::Color{0.0f, 0.0f, 0.0f, 0.0f};
    for (eng::Transform* child : transform().children()) {
        // Not every child is a sprite (effects, markers): those are left alone.
        if (auto* sr = child->gameObject().GetComponent<eng::SpriteRenderer>()) sr->color = c;
    }
    // Digit slots may sit in a group of their own (the numerator that flies over in an
    // addition); they are the display all the same.
    auto paint = [&c](const eng::Ref<eng::SpriteRenderer>& slot) {
        if (eng::SpriteRenderer* sr = slot.get()) sr->color = c;
    };
    for (const auto& slot : numeratorImages)
        paint(slot);
    for (const auto& slot : denominatorImages)
        paint(slot);
    paint(fractionUnitImage);
    paint(questionMarkImage);
    paint(fractionBarImage);
}

void FractionRender::UseFixedFractionText(float scale) {
    if (destroyed) return;
    hasCustomFractionScale = true;
    customFractionScale = scale;
    // Applied at once rather than at the next update. The stored value matters only to the
    // fallback scale in SetFractionScale.
    SetFractionScale(lastFractionValue);
}

void FractionRender::StopUsingFixedFractionTextScale() {
    if (destroyed) return;
    hasCustomFractionScale = false;
    customFractionScale = 1.0f;
    SetFractionScale(lastFractionValue);
}

// Starting and stopping a pulse must both build the name here, or the stop would not find its
// tween. The ID belongs to the display, so its digits share a name and are told apart by the
// object passed along with it.
std::string FractionRender::PulseName(const char* prefix) const {
    return prefix + std::to_string(gameObject().GetInstanceID());
}

void FractionRender::PulseDenominator(eng::Color pulseColor) {
    if (destroyed) return;
    for (const auto& ref : denominatorImages) {
        eng::SpriteRenderer* sr = ref.get();
        if (!sr) continue;
        eng::GameObject& go = sr->gameObject();
        if (eng::Tweens::IsTweening(go)) continue;  // a running pulse is not restarted
        // Restores scale, rotation and colour first, so the new pulse starts from the resting
        // state. It comes before the activity test, so hidden digits are reset as well.
        StopDenominatorAnimation(*sr);
        if (!go.activeInHierarchy()) continue;
        eng::Tweens::PunchScale(
            go, {SCALE_TO_SIZE, SCALE_TO_SIZE, 0.0f},
            eng::TweenArgs{}.Name(PulseName(DENOM_TWEEN_NAME_PREFIX)).Delay(PULSE_DELAY).Time(PULSE_TIME));
        // Limited to the RGB channels because alpha is what SetVisible uses to hide a digit.
        eng::Tweens::ColorFrom(go, {pulseColor.r, pulseColor.g, pulseColor.b, 1.0f},
                               eng::TweenArgs{}
                                   .Name(PulseName(DENOM_COLOR_TWEEN_NAME_PREFIX))
                                   .Delay(PULSE_DELAY)
                                   .Time(PULSE_TIME),
                               eng::ColorChannels::Rgb);
    }
}

// Stops both tweens before restoring the resting values, so that a running pulse cannot write over
// them. Alpha is carried over, which keeps a hidden digit hidden.
void FractionRender::StopDenominatorAnimation(eng::SpriteRenderer& denomRenderer) {
    eng::GameObject& go = denomRenderer.gameObject();
    eng::Tweens::StopByName(go, PulseName(DENOM_TWEEN_NAME_PREFIX));
    eng::Tweens::StopByName(go, PulseName(DENOM_COLOR_TWEEN_NAME_PREFIX));
    // Local, not world: on a rotated block (or a display turned by -90 degrees) the digit
    // must keep turning with its parent.
    denomRenderer.transform().localRotation = 0.0f;
    denomRenderer.transform().localScale = {1.0f, 1.0f, 1.0f};
    if (denomRenderer.sharedMaterial()) denomRenderer.material().color = initialDenominatorColor;
    // The colour pulse tints the sprite itself: a pulse stopped half-way must not leave it tinted.
    denomRenderer.color = {1.0f, 1.0f, 1.0f, denomRenderer.color.a};
}

void FractionRender::StopAllDenominatorAnimations() {
    if (destroyed) return;
    for (const auto& ref : denominatorImages) {
        if (eng::SpriteRenderer* sr = ref.get()) StopDenominatorAnimation(*sr);
    }
}

void FractionRender::PrepareSlice() {
    if (destroyed) return;
    // With PassToOne and a scale of 1.5, the first call only lowers the mode to PassToNone and
    // keeps 1.5; the next call then resets it to 1. PassToAll matches neither branch and keeps its
    // scale through every cut.
    if (passScaleToChildren == PassToChildren::PassToOne) {
        passScaleToChildren = PassToChildren::PassToNone;
    } else if (passScaleToChildren == PassToChildren::PassToNone) {
        additionalFractionScale = 1.0f;
    }
    // Brings the digits back to rest before the cut, so that no half-finished pulse scale or tint
    // remains on them.
    StopAllDenominatorAnimations();
}

}  // namespace game
