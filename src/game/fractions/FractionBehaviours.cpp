/*
 * Gives a block its fraction and keeps the polygon's size and the displayed text in step with it.
 * MasterFractionHolderDef is the editable definition and masterFractionHolder the live value built
 * from it, empty until a definition has been accepted. Awake and InitFraction pass the definition
 * through CheckedHolder and then Apply, which stores the holder, resizes the polygon and sets the
 * text's visibility. On a cut, Split shares the value by area and writes it into both halves, and
 * AfterSplit counts the cut and may hide the text. Once OnDestroy has set the destroyed flag,
 * these steps return without doing anything.
 */
#include "game/fractions/FractionBehaviours.h"

#include "engine/core/Reflect.h"
#include "game/common/DataError.h"
#include "game/common/FloatHelper.h"
#include "game/fractions/FractionException.h"
#include "game/fractions/FractionRender.h"
#include "game/fractions/FractionsDB.h"
#include "game/shapes/VerticeHelper.h"

namespace game {

// The bool exists only so that its initialiser runs and registers the names at static
// initialisation; its value is not used.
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

// nbSlices is exposed as an int property rather than a plain field, so that a value set by
// reflection passes the sign check in SetNbSlicesValue.
ICEFALL_REFLECT(FractionBehaviours, eng::Behaviour) {
    using F = FractionBehaviours;
    type.Field("meshRender", &F::meshRender)
        .Field("displayFraction", &F::displayFraction)
        .Field("rotateFraction", &F::rotateFraction)
        .Field("MasterFractionHolderDef", &F::MasterFractionHolderDef)
        .Field("fractionSubRenders", &F::fractionSubRenders)
        .Property<int>("nbSlices", &F::NbSlicesValue, &F::SetNbSlicesValue);
}

// CheckedHolder runs before Apply is entered, so a refused definition leaves masterFractionHolder
// empty: GetFraction then returns nothing, and UpdateFraction and Split do nothing. The DataError
// is passed on unchanged after the text is hidden.
void FractionBehaviours::Awake() {
    if (destroyed) return;
    try {
        Apply(CheckedHolder(MasterFractionHolderDef));
    } catch (const DataError&) {
        // The block holds no value: its display must not show the template's digits as one.
        if (FractionRender* render = FindRender()) render->SetVisible(false);
        throw;
    }
}

void FractionBehaviours::SetNbSlicesValue(int value) {
    // Must precede the cast below, which would turn -1 into 4294967295 cuts.
    if (value < 0) {
        const std::string record = "GameObject '" + DataError::Excerpt(name()) + "'";
        throw DataError(
            record + ": FractionBehaviours.nbSlices must be 0 or more, not " + std::to_string(value), "",
            record, "FractionBehaviours.nbSlices", std::to_string(value));
    }
    nbSlices = static_cast<std::uint32_t>(value);
}

// Builds a holder from a definition without touching this block, so callers can still back out.
// The checks go from cheap to derived: the written terms, the construction itself, the template's
// values, then the snapped starting value. A FractionException or DataError raised by the
// construction is rethrown as a DataError that names this GameObject and the field at fault.
FractionHolder FractionBehaviours::CheckedHolder(const FractionHolderDef& def) const {
    const std::string record = "GameObject '" + DataError::Excerpt(name()) + "'";
    const auto fail = [&](const std::string& field, const std::string& message, const std::string& value) {
        throw DataError(message, "", record, "FractionBehaviours.MasterFractionHolderDef." + field, value);
    };
    const auto describe = [&](const std::string& field, const std::string& detail) {
        return record + ": FractionBehaviours.MasterFractionHolderDef." + field + " " + detail;
    };
    const auto checkTerm = [&](const char* field, std::int32_t term, std::int32_t lowest) {
        if (term >= lowest && term <= FractionData::MAX_TERM) return;
        fail(field,
             describe(field, "is " + std::to_string(term) + "; it must lie between " +
                                 std::to_string(lowest) + " and " + std::to_string(FractionData::MAX_TERM)),
             std::to_string(term));
    };
    // A zero denominator keeps the rule's own message.
    if (def.den != 0) checkTerm("den", def.den, 1);
    // A numerator of 0 passes here; the test on the snapped starting value further down decides
    // about it.
    checkTerm("num", def.num, 0);

    // The optional lets the construction sit inside the try while the holder lives on after it.
    std::optional<FractionHolder> holder;
    try {
        holder.emplace(def);
    } catch (const FractionException& e) {
        // The DataError that fail throws leaves the function directly: a handler does not catch
        // what a sibling handler of the same try throws. The value is written as num/den because
        // either term may be the cause.
        fail(def.den == 0 ? "den" : "num", e.what(), std::to_string(def.num) + "/" + std::to_string(def.den));
    } catch (const DataError& e) {
        // An unknown template: the lookup names the catalogue it searched.
        throw DataError(e.what(), e.fileName(), record,
                        "FractionBehaviours.MasterFractionHolderDef.fractionTemplateID",
                        std::string(def.GetFractionTemplateString()));
    }
    // The template may hold values no block can carry: a negative one sorts before 0, so
    // the smallest piece a cut may leave becomes 0 and the display draws it without its sign.
    for (const FractionDataPtr& value : *holder->GetFraction().AcceptableValues()) {
        // The whole template is tested, not just the starting value, because later cuts and sums
        // can snap to other values in it. The first value out of range ends the loop with an error
        // that names the template's record rather than the block's field.
        if (value->Numerator() >= 0 && value->Numerator() <= FractionData::MAX_TERM &&
            value->Denominator() >= 1 && value->Denominator() <= FractionData::MAX_TERM)
            continue;
        const std::string templateRecord = FractionsDB::RecordOf(def.GetFractionTemplateString());
        const std::string written =
            std::to_string(value->Numerator()) + "/" + std::to_string(value->Denominator());
        throw DataError(std::string(FractionsDB::FILE_NAME) + ": " + templateRecord + ": the value " +
                            written + " cannot be carried by a block (" + record +
                            "): a numerator lies between 0 and " + std::to_string(FractionData::MAX_TERM) +
                            ", a denominator between 1 and " + std::to_string(FractionData::MAX_TERM),
                        std::string(FractionsDB::FILE_NAME), templateRecord, "Fraction", written);
    }
    // A block of value 0 has no area: it could not be seen, touched or cut.
    if (!FloatHelper::Higher(holder->GetFraction().Number(), 0.0)) {
        // Reached by 0/4, and also by 1/100 in a template of quarters, whose nearest value is 0.
        // The message therefore quotes the terms as written beside the snapped result.
        const std::string written = std::to_string(def.num) + "/" + std::to_string(def.den);
        fail("num",
             describe("num", "gives the starting value " + written +
                                 ", which is 0 once snapped to the "
                                 "template's values; a block holds more than 0"),
             written);
    }
    // The move is needed: returning *holder alone would copy, since it is not a plain local
    // variable.
    return std::move(*holder);
}

// The holder is stored first because the resize reads the value back from it. A block without a
// polygon or a text child still takes the value. Visibility is reset to displayFraction each time,
// which undoes an earlier hiding.
void FractionBehaviours::Apply(FractionHolder holder) {
    if (destroyed) return;
    masterFractionHolder.emplace(std::move(holder));
    if (PolygonRendererBehaviour* poly = meshRender.get())
        poly->Resize(masterFractionHolder->GetFraction().Number());
    if (FractionRender* render = FindRender()) render->SetVisible(displayFraction);
}

void FractionBehaviours::OnDestroy() {
    destroyed = true;
}

// Searched again on each call rather than cached, so callers must handle null each time.
FractionRender* FractionBehaviours::FindRender() const {
    return gameObject().GetComponentInChildren<FractionRender>(true);
}

// Rebuilds the live value from the definition without CheckedHolder, so a FractionException from
// the holder reaches the caller as it is.
void FractionBehaviours::Init() {
    if (destroyed) return;
    Apply(FractionHolder(MasterFractionHolderDef));
}

// Returns a copy, or nothing when no definition has been accepted yet or the block is destroyed.
std::optional<Fraction> FractionBehaviours::GetFraction() const {
    if (destroyed || !masterFractionHolder) return std::nullopt;
    return masterFractionHolder->GetFraction();
}

// Replaces the live value and leaves MasterFractionHolderDef alone, so a later Init would return
// to the definition's num and den. The holder changes before the polygon and the text, so code
// they run that asks for the fraction gets the new one. The sub-renders are destroyed as the last
// step.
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
    // Checked before anything changes: a refused definition leaves the block as it was.
    FractionHolder holder = CheckedHolder(f);
    MasterFractionHolderDef = f;
    Apply(std::move(holder));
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

// Called on the block being cut, with its two halves. Areas of 4 and 12 give the left half a share
// of 4 / 16 = 0.25, so a block worth 1 becomes 1/4 and 3/4 where the template has those values. If
// a half lacks its polygon, shape or FractionBehaviours, the call returns before changing either
// one.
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
    // Both values are already computed here, so writing the first half cannot affect the second,
    // even if one half is this block. Element 0 belongs to the left because the share was taken
    // from areaLeft.
    leftFraction->InternalInitAfterSplit(fractions[0]);
    rightFraction->InternalInitAfterSplit(fractions[1]);
    RemoveSubRendersIfNeeded(*leftFraction);
    RemoveSubRendersIfNeeded(*rightFraction);
}

void FractionBehaviours::CleanupBeforeSplit(eng::GameObject*, eng::GameObject*) {}

// The piece's terms go into its definition first, because Init rebuilds the holder from there; the
// template and the other settings stay as the piece has them. AttachScaleToCurrentSize has to come
// before Init, which ends in a Resize, so that it still sees the size left by the cut.
void FractionBehaviours::InternalInitAfterSplit(const Fraction& fraction) {
    if (destroyed) return;
    MasterFractionHolderDef.num = fraction.Numerator();
    MasterFractionHolderDef.den = fraction.Denominator();
    if (PolygonRendererBehaviour* poly = meshRender.get()) poly->AttachScaleToCurrentSize(fraction.Number());
    Init();
}

// Keeps the sub-renders whose position lies inside the piece's outline and destroys the others.
// Positions are compared with the polygon's vertices as they are, without a transform, so both
// must use the same local space. The destroyed flag tested is that of the block being cut, not the
// piece's.
void FractionBehaviours::RemoveSubRendersIfNeeded(FractionBehaviours& piece) {
    if (destroyed || piece.fractionSubRenders.empty()) return;
    auto* poly = piece.gameObject().GetComponentInChildren<PolygonRendererBehaviour>(true);
    if (!poly || !poly->Shape()) return;
    const auto& verts = poly->Shape()->Vertices();
    // Collected first and removed afterwards, because erasing from fractionSubRenders inside the
    // loop over it would invalidate the iteration.
    std::vector<eng::GameObject*> outside;
    for (const auto& sub : piece.fractionSubRenders) {
        eng::GameObject* go = sub.get();
        if (!go) continue;
        const eng::Vector3 p = go->transform().localPosition;
        if (!VerticeHelper::IsPointInsideShape(verts, {p.x, p.y}, false)) outside.push_back(go);
    }
    for (eng::GameObject* go : outside) {
        // Taken off the list before the object is destroyed, so the piece keeps no handle to it.
        std::erase_if(piece.fractionSubRenders, [go](const auto& r) { return r.get() == go; });
        eng::Object::Destroy(go);
    }
}

// Has to run after Split has initialised the halves: their Init ends in Apply, which would set the
// visibility back to displayFraction. With a threshold of 3 the text disappears at the third cut;
// 0 turns the hiding off.
void FractionBehaviours::AfterSplit(eng::GameObject*) {
    if (destroyed) return;
    ++nbSlices;
    const std::int64_t threshold = MasterFractionHolderDef.nbSlicesToInvisibility;
    // Compared as signed 64-bit numbers, so neither the unsigned counter nor the threshold wraps.
    // Using >= rather than == hides the text again at each later cut, should something have shown
    // it in between.
    if (threshold != 0 && static_cast<std::int64_t>(nbSlices) >= threshold) {
        if (FractionRender* render = FindRender()) render->SetVisible(false);
    }
}

}  // namespace game
