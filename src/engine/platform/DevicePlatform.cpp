/*
 * Works out the device kind by matching SDL's platform name, unless an override is set. Current
 * and Name both consult that one override, so the kind and the name agree, and a change shows from
 * the next call on.
 */
#include "engine/platform/DevicePlatform.h"

#include <SDL.h>

#include <cstring>

namespace eng {

namespace {
std::optional<DevicePlatform> overridden;
}

DevicePlatform DevicePlatforms::FromPlatformName(const char* name) {
    if (name == nullptr) return DevicePlatform::Other;
    if (std::strcmp(name, "Android") == 0) return DevicePlatform::Android;
    if (std::strcmp(name, "iOS") == 0) return DevicePlatform::IPhone;
    return DevicePlatform::Other;
}

DevicePlatform DevicePlatforms::Current() {
    if (overridden) return *overridden;
    return FromPlatformName(SDL_GetPlatform());
}

void DevicePlatforms::SetOverride(std::optional<DevicePlatform> platform) {
    overridden = platform;
}

const char* DevicePlatforms::Name() {
    const char* real = SDL_GetPlatform();
    if (real == nullptr || *real == '\0') real = "Unknown";
    if (!overridden) return real;
    switch (*overridden) {
        case DevicePlatform::Android:
            return "Android";
        case DevicePlatform::IPhone:
            return "iOS";
        case DevicePlatform::Other:
            break;
    }
    // An Other override must not yield a name that maps back to a phone: a real "Android" becomes
    // "Unknown", while "Linux" stays.
    return FromPlatformName(real) == DevicePlatform::Other ? real : "Unknown";
}

const char* DevicePlatforms::NameOf(DevicePlatform platform) {
    switch (platform) {
        case DevicePlatform::Android:
            return "Android";
        case DevicePlatform::IPhone:
            return "iPhone/iPad";
        case DevicePlatform::Other:
            return "other";
    }
    // Reached only by a value outside the enumerators.
    return "other";
}

}  // namespace eng
