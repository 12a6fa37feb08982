#pragma once

#include <optional>

namespace eng {

// The kind of device the game runs on, as far as the game treats them differently (where an
// earlier generation of the game left its save, for one). iPhone and iPad are one kind.
enum class DevicePlatform {
    Android,
    IPhone,
    Other,
};

class DevicePlatforms {
  public:
    // The device's kind from SDL's platform name, or the kind set with SetOverride.
    static DevicePlatform Current();
    // From SDL's platform name: "Android", "iOS"; anything else is Other.
    static DevicePlatform FromPlatformName(const char* name);
    // Tests pretend to be another device; std::nullopt restores the device's own.
    static void SetOverride(std::optional<DevicePlatform> platform);
    static const char* NameOf(DevicePlatform platform);
    // The platform's own name as SDL gives it ("Linux", "Windows", "Mac OS X", "Android",
    // "iOS", "Emscripten", ...), what a crash report names as its system. Under an override
    // the overridden kind's name ("Android", "iOS"); an Other override keeps the real name
    // unless that is Android or iOS, then "Unknown".
    static const char* Name();
};

}  // namespace eng
