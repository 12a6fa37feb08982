/*
 * Sets a line's two end points and stretches its texture by whole repetitions. Start does all the
 * work once, so later changes to the fields have no effect on the drawn line.
 */
#include "game/blocks/InlineBehaviour.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

namespace game {

ICEFALL_REFLECT(InlineBehaviour, eng::Behaviour) {
    type.Field("lineRenderer", &InlineBehaviour::lineRenderer)
        .Field("start", &InlineBehaviour::start)
        .Field("end", &InlineBehaviour::end)
        .Field("lineSegmentWidth", &InlineBehaviour::lineSegmentWidth);
}

namespace {

// The line renderer draws one quad per repetition: a line across the whole level at the
// default width needs well under this.
constexpr int MAX_REPEATS = 1024;

}  // namespace

int InlineBehaviour::TextureRepeats(float length, float segmentWidth) {
    // A length of 2 at width 0.75 gives 2.67, cut to 2 repetitions. The range is checked before
    // the cast because converting a double too large for int is undefined.
    const double repeats = static_cast<double>(length) / static_cast<double>(segmentWidth);
    if (!std::isfinite(repeats) || repeats < 1.0) return 1;
    return repeats >= MAX_REPEATS ? MAX_REPEATS : static_cast<int>(repeats);
}

void InlineBehaviour::Start() {
    eng::LineRenderer* line = lineRenderer.get();
    if (!line) {
        eng::Log::Error(gameObject().name + ": InlineBehaviour.lineRenderer is not set; no line is drawn");
        return;
    }
    line->SetPositions({start, end});
    const eng::Material* shared = line->sharedMaterial();
    if (!shared) return;
    if (!(lineSegmentWidth > 0.0f) || !std::isfinite(lineSegmentWidth))
        eng::Log::Error(
            gameObject().name +
            ": InlineBehaviour.lineSegmentWidth must be a positive number; the texture is drawn once");
    // Depth is left out: only x and y count towards the length.
    const float length = std::hypot(end.x - start.x, end.y - start.y);
    // Zero, negative and NaN widths fail this test. An infinite width passes it, but gives 0
    // repetitions, which TextureRepeats raises to 1.
    const int repeats = lineSegmentWidth > 0.0f ? TextureRepeats(length, lineSegmentWidth) : 1;
    // Scaling the shared material would change the other lines that use it.
    std::shared_ptr<eng::Material> own = shared->Instantiate();
    own->name = line->gameObject().name + "_Material";
    own->SetTextureScale("_MainTex", {static_cast<float>(repeats), 1.0f});
    line->SetSharedMaterial(std::move(own));
}

}  // namespace game
