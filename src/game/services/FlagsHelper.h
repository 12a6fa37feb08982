#pragma once

#include <map>
#include <string>
#include <string_view>

namespace game {

// String-named flags for level data: commands carry a flag that must be set and a
// negative flag that must not be.
class FlagsHelper {
  public:
    // Name -> value, filled by Init on first use.
    static inline std::map<std::string, bool, std::less<>> flags;
    static inline bool initialized = false;

    static void Init();
    // An empty `flag` stands for `defaultVal`; an unknown one counts as not set. An empty
    // or unknown `nflag` is ignored.
    static bool Available(bool defaultVal, std::string_view flag, std::string_view nflag);
};

}  // namespace game
