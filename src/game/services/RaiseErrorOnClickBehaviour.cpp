/*
 * Throws one of two exception types, both carrying the message field; neither method returns, and
 * the type is the only difference, so that is what a catcher has to tell them apart by.
 */
#include "game/services/RaiseErrorOnClickBehaviour.h"

#include "engine/core/Reflect.h"
#include "game/common/InjectedException.h"
#include "game/common/OperationNotSupportedException.h"

namespace game {

ICEFALL_REFLECT(RaiseErrorOnClickBehaviour, eng::Behaviour) {
    type.Field("message", &RaiseErrorOnClickBehaviour::message)
        .Method("RaiseInjectedError", &RaiseErrorOnClickBehaviour::RaiseInjectedError)
        .Method("RaiseError", &RaiseErrorOnClickBehaviour::RaiseError);
}

void RaiseErrorOnClickBehaviour::RaiseInjectedError() {
    throw InjectedException(message);
}

void RaiseErrorOnClickBehaviour::RaiseError() {
    throw OperationNotSupportedException(message);
}

}  // namespace game
