#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "game/common/LazyLibrary.h"
#include "game/fractions/FractionDef.h"

namespace game {

// The fraction templates of "Xml/fractions": for each template name, the values a block's
// pieces may take. Loaded once, on first use; its lists never change afterwards.
class FractionsDB {
  public:
    using Definitions = std::map<std::string, FractionDef, std::less<>>;

    static constexpr std::string_view RESOURCE_NAME = "Xml/fractions";
    static constexpr std::string_view FILE_NAME = "Xml/fractions.xml";
    static constexpr std::string_view LOW_FRACTION_VALUES_ID = "low_fraction_values";

    // The game's database, loaded whole from the shipped asset on the first call. A load
    // that fails throws and stores nothing, so the next call tries again and reports the
    // same error rather than answering from a half-filled database.
    static FractionsDB& Instance();

    // Reads the asset through the game's resources. A missing asset throws
    // eng::AssetNotFoundError; a malformed one DataError naming the file, the template and
    // the attribute.
    static FractionsDB LoadFromResources();
    // Builds a database from XML text; `fileName` is only used in error messages.
    static FractionsDB FromXml(std::string_view xmlText, std::string_view fileName = FILE_NAME);

    // A new list of the template's values (the values themselves are shared). An empty id
    // means the default template; an unknown one throws DataError.
    SharedFractionDataList getAllowedFractionDataByID(std::string_view id,
                                                      bool allowSmallFractionValuesOnSplit) const;

    const std::string& DefaultID() const { return defaultID; }
    // How errors name a template of the file: "FractionObjectTemplate ID=\"16_denom\"".
    static std::string RecordOf(std::string_view id);
    const Definitions& AllDefinitions() const { return definitions; }

    // Behind Instance(); tests reset it when they change the asset folder.
    static LazyLibrary<FractionsDB> instance;

  private:
    FractionsDB() = default;

    const FractionDef& Find(std::string_view id) const;
    void AddLowFractionValues(FractionDataList& values) const;

    Definitions definitions;
    std::string defaultID;
};

}  // namespace game
