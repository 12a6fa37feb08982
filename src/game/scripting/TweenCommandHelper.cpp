#include "game/scripting/TweenCommandHelper.h"

#include <cstddef>
#include <stdexcept>

#include "engine/core/JsonDocument.h"
#include "engine/tween/EaseType.h"

namespace game {

std::string TweenCommandHelper::EnsureValidEaseType(const std::string& easeType) {
    return easeType.empty() ? std::string(DEFAULT_EASETYPE) : easeType;
}

void TweenCommandHelper::CheckEaseType(std::string_view easeType) {
    eng::EaseType ease;
    if (easeType.empty() || eng::Ease::TryFromName(easeType, ease)) return;
    std::size_t count = 0;
    const eng::EaseType* all = eng::Ease::All(count);
    std::string known;
    for (std::size_t i = 0; i < count; ++i)
        known += (i ? ", " : "") + std::string(eng::Ease::NameOf(all[i]));
    throw std::invalid_argument("no ease type '" + eng::ClipText(easeType) + "' (one of: " + known + ")");
}

}  // namespace game
