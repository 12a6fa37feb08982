#include "game/fractions/FractionsDB.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "engine/scene/Resources.h"
#include "game/common/DataError.h"
#include "game/common/FloatHelper.h"
#include "game/common/LibraryXml.h"
#include "game/common/XmlExtensions.h"

namespace game {

LazyLibrary<FractionsDB> FractionsDB::instance{&FractionsDB::LoadFromResources};

namespace {

std::string TemplateRecord(std::string_view id) {
    return "FractionObjectTemplate ID=\"" + DataError::Excerpt(id) + "\"";
}

// The faults of one file. Their messages read "<file>: <detail>", or "<file>: <template>:
// <detail>" inside a template, where `field` is the part of the template the detail is about.
class LoadError {
  public:
    explicit LoadError(std::string_view fileName) : fileName(fileName) {}

    [[noreturn]] void Throw(const std::string& detail, const std::string& field) const {
        throw DataError(fileName + ": " + detail, fileName, "", field);
    }
    [[noreturn]] void ThrowInTemplate(std::string_view id, const std::string& detail,
                                      const std::string& field, const std::string& value = {}) const {
        const std::string record = TemplateRecord(id);
        throw DataError(fileName + ": " + record + ": " + detail, fileName, record, field, value);
    }

  private:
    std::string fileName;
};

std::int32_t ReadTerm(const pugi::xml_node& fraction, const char* attributeName, std::string_view templateId,
                      int position, const LoadError& error) {
    const std::string where =
        "Fraction " + std::to_string(position) + ": attribute \"" + attributeName + "\"";
    const pugi::xml_attribute attribute = fraction.attribute(attributeName);
    if (!attribute) error.ThrowInTemplate(templateId, where + " is missing", where);
    try {
        return XmlExtensions::GetIntAttribute(fraction, attributeName, 0);
    } catch (const DataError&) {
        error.ThrowInTemplate(
            templateId, where + " is not a whole number: \"" + DataError::Excerpt(attribute.value()) + "\"",
            where, attribute.value());
    }
}

FractionDef ReadTemplate(const pugi::xml_node& node, std::string_view id, const LoadError& error) {
    const pugi::xml_node pretty = node.child("PrettyFractions");
    if (!pretty) error.ThrowInTemplate(id, "no PrettyFractions element", "PrettyFractions");

    FractionDef def;
    bool hasZero = false;
    bool hasOne = false;
    int position = 0;
    for (const pugi::xml_node& fraction : pretty.children("Fraction")) {
        ++position;
        const std::int32_t num = ReadTerm(fraction, "num", id, position, error);
        const std::int32_t den = ReadTerm(fraction, "den", id, position, error);
        if (den == 0) {
            const std::string where = "Fraction " + std::to_string(position) + ": attribute \"den\"";
            error.ThrowInTemplate(id, where + " is 0; a denominator cannot be 0", where, "0");
        }
        auto value = std::make_shared<const FractionData>(num, den);
        hasZero = hasZero || value->Number() == 0.0;
        hasOne = hasOne || value->Number() == 1.0;
        def.AcceptableValues.push_back(std::move(value));
    }
    // Every list starts at 0 and holds 1: a split's smallest piece is index 1.
    if (!hasZero)
        def.AcceptableValues.insert(def.AcceptableValues.begin(), std::make_shared<const FractionData>(0, 1));
    if (!hasOne) def.AcceptableValues.push_back(std::make_shared<const FractionData>(1, 1));
    // By plain value; values that are equal (1/3 and 2/6) keep the file's order. A tolerant
    // comparison here would not be a strict weak order.
    std::stable_sort(
        def.AcceptableValues.begin(), def.AcceptableValues.end(),
        [](const FractionDataPtr& a, const FractionDataPtr& b) { return a->Number() < b->Number(); });
    return def;
}

std::int64_t ReducedDenominator(const FractionData& value) {
    const std::int64_t n = value.Numerator();
    const std::int64_t d = value.Denominator();
    return std::abs(d / std::gcd(n, d));
}

bool IsPowerOfTwoAboveOne(std::int64_t x) {
    return x >= 2 && (x & (x - 1)) == 0;
}

}  // namespace

std::string FractionsDB::RecordOf(std::string_view id) {
    return TemplateRecord(id);
}

FractionsDB& FractionsDB::Instance() {
    return instance.Get();
}

FractionsDB FractionsDB::LoadFromResources() {
    const auto text = eng::Resources::TryLoadText(RESOURCE_NAME);
    if (!text) throw eng::AssetNotFoundError("Cannot find asset file", std::string(FILE_NAME));
    return FromXml(*text, FILE_NAME);
}

FractionsDB FractionsDB::FromXml(std::string_view xmlText, std::string_view fileName) {
    const LoadError error(fileName);
    LibraryXml::CheckDocumentSize(xmlText, fileName);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xmlText.data(), xmlText.size());
    if (!parsed) {
        const std::string where = "offset " + std::to_string(parsed.offset);
        error.Throw(std::string("not a valid XML document: ") + parsed.description() + " at " + where, where);
    }
    LibraryXml::CheckNesting(doc, fileName);

    // Filled locally and handed out only when the whole file has been read.
    FractionsDB db;
    const std::vector<pugi::xml_node> defaults = LibraryXml::FindAllElements(doc, "DefaultTemplate");
    if (!defaults.empty()) db.defaultID = defaults.front().attribute("ID").value();
    for (const pugi::xml_node& node : LibraryXml::FindAllElements(doc, "FractionObjectTemplate")) {
        const std::string id = node.attribute("ID").value();
        // A later template of the same ID replaces the earlier one.
        db.definitions.insert_or_assign(id, ReadTemplate(node, id, error));
    }
    return db;
}

const FractionDef& FractionsDB::Find(std::string_view id) const {
    const auto found = definitions.find(id);
    if (found == definitions.end()) {
        throw DataError("Unable to find the fraction template ID: " + DataError::Excerpt(id),
                        std::string(FILE_NAME), TemplateRecord(id), "ID");
    }
    return found->second;
}

SharedFractionDataList FractionsDB::getAllowedFractionDataByID(std::string_view id,
                                                               bool allowSmallFractionValuesOnSplit) const {
    if (id.empty()) id = defaultID;
    auto values = std::make_shared<FractionDataList>(Find(id).AcceptableValues);
    if (allowSmallFractionValuesOnSplit) AddLowFractionValues(*values);
    return values;
}

// Small pieces on request: a block whose definition allows it may be cut into pieces
// smaller than its template's smallest value S, taken from "low_fraction_values". Only
// S's own family joins: a low value is added when it lies below S (by more than 0.001),
// above 0, and its denominator in lowest terms is S's times 2, 4, 8... So quarters may go
// down to eighths and sixteenths and thirds to sixths and twelfths, never to fifths. The
// added values sit, ascending, between the leading 0 and S; the list keeps its one 0 and its 1.
void FractionsDB::AddLowFractionValues(FractionDataList& values) const {
    const auto smallest = std::find_if(values.begin(), values.end(),
                                       [](const FractionDataPtr& v) { return v->Number() > 0.0; });
    if (smallest == values.end()) return;
    const double smallestNumber = (*smallest)->Number();
    const std::int64_t smallestDenominator = ReducedDenominator(**smallest);

    FractionDataList added;
    for (const FractionDataPtr& low : Find(LOW_FRACTION_VALUES_ID).AcceptableValues) {
        if (!FloatHelper::Higher(low->Number(), 0.0) || !FloatHelper::Lower(low->Number(), smallestNumber))
            continue;
        const std::int64_t denominator = ReducedDenominator(*low);
        if (denominator % smallestDenominator != 0) continue;
        if (!IsPowerOfTwoAboveOne(denominator / smallestDenominator)) continue;
        added.push_back(low);
    }
    values.insert(smallest, added.begin(), added.end());
}

}  // namespace game
