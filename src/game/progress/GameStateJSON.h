#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/progress/FlagMap.h"

namespace game {

// A saved game's text that cannot be read back: the message names the field and why.
class GameStateFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The saved game's record, one compact JSON object whose keys come in this order:
//   {"version":100,"currentLevel":"FunMammothIntro","dateFirstLaunch":0,
//    "allUnblockedLevels":"{\"FunMammothIntro\":true}","allCompletedLevels":"{}",
//    "currentHatID":null,"allUnblockedHats":"{}"}
// The three maps are JSON object texts of their own, stored as string values (so a save written
// by the earlier edition reads back unchanged). Keys the record does not know are ignored; a
// missing key leaves its field at the default (0, none).
struct GameStateJSON {
    std::optional<std::int64_t> version;  // none when the text has no "version"
    std::optional<std::string> currentLevel;
    // Milliseconds; carried as 64-bit so a real time survives, written back as it was read.
    std::int64_t dateFirstLaunch = 0;
    std::optional<std::string> allUnblockedLevels;
    std::optional<std::string> allCompletedLevels;
    std::optional<std::string> currentHatID;
    std::optional<std::string> allUnblockedHats;

    // The compact text, keys in the order above, none written as null. Throws
    // GameStateFormatError for text that is not UTF-8 (it could not be read back).
    std::string Serialize() const;

    // The outer object of a saved text: GameStateFormatError when the text is not one JSON
    // object (bounded in size and depth before it is walked).
    static nlohmann::json ParseObject(std::string_view text);
    // "version" alone, read first so a save of another format is told apart from a broken one.
    // GameStateFormatError when present but not a whole number.
    static std::optional<std::int64_t> ReadVersion(const nlohmann::json& object);
    // Every field, checked for its kind; GameStateFormatError names the first bad one.
    static GameStateJSON FromObject(const nlohmann::json& object);

    // One map as its JSON object text: identifiers in the map's order, values true or false.
    static std::string SerializeFlags(const FlagMap& flags);
    // The text of one map back; `field` names it in the error ("allCompletedLevels": ...).
    // A missing text, null, anything but an object of true/false values is an error.
    static FlagMap ParseFlags(const std::optional<std::string>& text, std::string_view field);
};

}  // namespace game
