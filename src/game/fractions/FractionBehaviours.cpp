#include "game/fractions/FractionBehaviours.h"

#include "engine/core/Reflect.h"
#include "game/fractions/FractionRender.h"
#include "game/shapes/VerticeHelper.h"

namespace game {

[[maybe_unused]] static const bool kFractionEnumsRegistered = [] {
    eng::RegisterEnum<FractionScaleAlgoType>({{"DEFAULT", FractionScaleAlgoType::DEFAULT},
                                              {"POLY_RAYCAST", FractionScaleAlgoType::POLY_RAYCAST},
                                              {"POLY_INTERSECT", FractionScaleAlgoType::POLY_INTERSECT}});
    using T = FractionHolderDef::FractionTemplateID;
    eng::RegisterEnum<T>({{"LegacyDefault", T::LegacyDefault},
                          {"LowFractionValues", T::LowFractionValues},
                          {"SimpleBaseTwo", T::SimpleBaseTwo},
                          {"Reduced16Denom", T::Reduced16Denom},
                          {"Reduced15Denom", T::Reduced15Denom},
                          {"Reduced12Denom", T::Reduced12Denom},
                          {"Denom21", T::Denom21},
                          {"Denom16", T::Denom16},
                          {"Denom14", T::Denom14},
                          {"Denom12", T::Denom12},
                          {"Denom9", T::Denom9},
                          {"Denom8", T::Denom8},
                          {"Denom6", T::Denom6},
                          {"Reduced6Denom", T::Reduced6Denom},
                          {"Denom5", T::Denom5},
                          {"Denom4", T::Denom4},
                          {"Denom3", T::Denom3},
                          {"BigFractions", T::BigFractions},
                          {"Reduced4Denom", T::Reduced4Denom},
                          {"Denom10", T::Denom10},
                          {"Reduced10Denom", T::Reduced10Denom},
                          {"Reduced8Denom", T::Reduced8Denom}});
    return true;
}();

ICEFALL_REFLECT(FractionHolderDef, void) {
    using D = FractionHolderDef;
    type.Field("num", &D::num)
        .Field("den", &D::den)
        .Field("nbSlicesToInvisibility", &D::nbSlicesToInvisibility)
        .Field("replaceFractionByUnits", &D::replaceFractionByUnits)
        .Field("allowSmallFractionValuesOnSplit", &D::allowSmallFractionValuesOnSplit)
        .Field("rotationOffsetInDegrees", &D::rotationOffsetInDegrees)
        .Field("hideWithQuestionMark", &D::hideWithQuestionMark)
        .Field("extraScale", &D::extraScale)
        .Field("scaleAlgo", &D::scaleAlgo)
        .Field("fractionTemplateID", &D::fractionTemplateID);
}

ICEFALL_REFLECT(FractionBehaviours, eng::Behaviour) {
    using F = FractionBehaviours;
    type.Field("meshRender", &F::meshRender)
        .Field("displayFraction", &F::displayFraction)
        .Field("rotateFraction", &F::rotateFraction)
        .Field("MasterFractionHolderDef", &F::MasterFractionHolderDef)
        .Field("fractionSubRenders", &F::fractionSubRenders)
        .Property<int>("nbSlices", &F::NbSlicesValue, &F::SetNbSlicesValue);
}

void FractionBehaviours::Awake() {
    Init();
}

void FractionBehaviours::OnDestroy() {
    destroyed = true;
}

FractionRender* FractionBehaviours::FindRender() const {
    return gameObject().GetComponentInChildren<FractionRender>(true);
}

void FractionBehaviours::Init() {
    if (destroyed) return;
    masterFractionHolder.emplace(MasterFractionHolderDef);
    if (PolygonRendererBehaviour* poly = meshRender.get())
        poly->Resize(masterFractionHolder->GetFraction().Number());
    if (FractionRender* render = FindRender()) render->SetVisible(displayFraction);
}

std::optional<Fraction> FractionBehaviours::GetFraction() const {
    if (destroyed || !masterFractionHolder) return std::nullopt;
    return masterFractionHolder->GetFraction();
}

void FractionBehaviours::UpdateFraction(const Fraction& fraction) {
    if (destroyed || !masterFractionHolder) return;
    masterFractionHolder->UpdateFraction(fraction);
    if (PolygonRendererBehaviour* poly = meshRender.get()) poly->Resize(fraction.Number());
    if (FractionRender* render = FindRender(); render && !render->Destroyed()) render->Init();
    for (const auto& sub : fractionSubRenders) {
        if (eng::GameObject* go = sub.get()) eng::Object::Destroy(go);
    }
}

void FractionBehaviours::InitFraction(const FractionHolderDef& f) {
    if (destroyed) return;
    MasterFractionHolderDef = f;
    Init();
}

void FractionBehaviours::UseFixedFractionTextScale(float scale) {
    if (destroyed) return;
    if (FractionRender* render = FindRender(); render && !render->Destroyed())
        render->UseFixedFractionText(scale);
}

void FractionBehaviours::StopUsingFixedFractionTextScale() {
    if (destroyed) return;
    if (FractionRender* render = FindRender(); render && !render->Destroyed())
        render->StopUsingFixedFractionTextScale();
}

void FractionBehaviours::Split(eng::GameObject* left, eng::GameObject* right) {
    if (destroyed || !masterFractionHolder || !left || !right) return;
    auto* leftPoly = left->GetComponentInChildren<PolygonRendererBehaviour>(true);
    auto* rightPoly = right->GetComponentInChildren<PolygonRendererBehaviour>(true);
    if (!leftPoly || !rightPoly || !leftPoly->Shape() || !rightPoly->Shape()) return;
    const double areaLeft = leftPoly->Shape()->Area();
    const double areaRight = rightPoly->Shape()->Area();
    auto* leftFraction = left->GetComponent<FractionBehaviours>();
    auto* rightFraction = right->GetComponent<FractionBehaviours>();
    if (!leftFraction || !rightFraction) return;
    // Throws FractionException for a piece that would be too small: the cut is cancelled
    // before anything here changes.
    const auto fractions = masterFractionHolder->GetFraction().Split(areaLeft / (areaLeft + areaRight));
    leftFraction->InternalInitAfterSplit(fractions[0]);
    rightFraction->InternalInitAfterSplit(fractions[1]);
    RemoveSubRendersIfNeeded(*leftFraction);
    RemoveSubRendersIfNeeded(*rightFraction);
}

void FractionBehaviours::CleanupBeforeSplit(eng::GameObject*, eng::GameObject*) {}

void FractionBehaviours::InternalInitAfterSplit(const Fraction& fraction) {
    if (destroyed) return;
    MasterFractionHolderDef.num = fraction.Numerator();
    MasterFractionHolderDef.den = fraction.Denominator();
    if (PolygonRendererBehaviour* poly = meshRender.get()) poly->AttachScaleToCurrentSize(fraction.Number());
    Init();
}

void FractionBehaviours::RemoveSubRendersIfNeeded(FractionBehaviours& piece) {
    if (destroyed || piece.fractionSubRenders.empty()) return;
    auto* poly = piece.gameObject().GetComponentInChildren<PolygonRendererBehaviour>(true);
    if (!poly || !poly->Shape()) return;
    const auto& verts = poly->Shape()->Vertices();
    std::vector<eng::GameObject*> outside;
    for (const auto& sub : piece.fractionSubRenders) {
        eng::GameObject* go = sub.get();
        if (!go) continue;
        const eng::Vector3 p = go->transform().localPosition;
        if (!VerticeHelper::IsPointInsideShape(verts, {p.x, p.y}, false)) outside.push_back(go);
    }
    for (eng::GameObject* go : outside) {
        std::erase_if(piece.fractionSubRenders, [go](const auto& r) { return r.get() == go; });
        eng::Object::Destroy(go);
    }
}

void FractionBehaviours::AfterSplit(eng::GameObject*) {
    if (destroyed) return;
    ++nbSlices;
    const std::int64_t threshold = MasterFractionHolderDef.nbSlicesToInvisibility;
    if (threshold != 0 && static_cast<std::int64_t>(nbSlices) >= threshold) {
        if (FractionRender* render = FindRender()) render->SetVisible(false);
    }
}

}  // namespace game
