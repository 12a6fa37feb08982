/*
 * Connects a block's configured polygon to the renderer that draws it. Start, InitByShapeId and
 * InitByVertices all go through InitFromPolygonSource, which picks the source, checks it and hands
 * a VertShape to the renderer. A piece of a cut enters through InternalInitFromShape instead, and
 * the flags set there stop a later Start from replacing its shape with the configured one. Resize
 * may come before initialisation: the factor is kept in currentScale and applied once a shape
 * exists. Contour lines follow the shape, so they are redrawn after it changes.
 */
#include "game/shapes/PolygonRendererBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/common/DataError.h"
#include "game/shapes/PolygonCheck.h"
#include "game/shapes/ShapeLibrary.h"

namespace game {

// The variable exists so that its initialiser runs during static initialisation and registers the
// names. The pairs are written by hand, so a new enumerator needs its own entry here.
[[maybe_unused]] static const bool kEnumsRegistered = [] {
    eng::RegisterEnum<VertShape::eResizeType>(
        {{"RESIZE_TYPE_NORMAL", VertShape::eResizeType::RESIZE_TYPE_NORMAL},
         {"RESIZE_TYPE_X_ONLY", VertShape::eResizeType::RESIZE_TYPE_X_ONLY},
         {"RESIZE_TYPE_Y_ONLY", VertShape::eResizeType::RESIZE_TYPE_Y_ONLY}});
    eng::RegisterEnum<VertShape::eResizeCenter>(
        {{"RESIZE_FROM_CENTER", VertShape::eResizeCenter::RESIZE_FROM_CENTER},
         {"RESIZE_FROM_BOTTOM", VertShape::eResizeCenter::RESIZE_FROM_BOTTOM},
         {"RESIZE_FROM_TOP", VertShape::eResizeCenter::RESIZE_FROM_TOP},
         {"RESIZE_FROM_LEFT", VertShape::eResizeCenter::RESIZE_FROM_LEFT},
         {"RESIZE_FROM_RIGHT", VertShape::eResizeCenter::RESIZE_FROM_RIGHT}});
    using S = PolygonRendererBehaviour::PolygonSource;
    eng::RegisterEnum<S>({{"ShapeId", S::ShapeId},
                          {"Vector", S::Vector},
                          {"PolygonCollider2D", S::PolygonCollider2D},
                          {"InternalVertShape", S::InternalVertShape}});
    return true;
}();

ICEFALL_REFLECT(PolygonRendererBehaviour, eng::Behaviour) {
    using P = PolygonRendererBehaviour;
    // Run-time state such as currentScale, initialized and dontReinitialize is not registered, so
    // it is not part of the component's reflected data.
    type.Field("resizeType", &P::resizeType)
        .Field("resizeCenter", &P::resizeCenter)
        .Field("polygonSource", &P::polygonSource)
        .Field("shapeID", &P::shapeID)
        .Field("pivot", &P::pivot)
        .Field("syncedCollider", &P::syncedCollider)
        .Field("vertices", &P::vertices)
        .Field("specifyAreaWhenFullScale", &P::specifyAreaWhenFullScale)
        .Field("areaWhenFullScale", &P::areaWhenFullScale)
        .Field("textureMask", &P::textureMask)
        .Field("physicFromShape", &P::physicFromShape)
        .Field("jaggedEdges", &P::jaggedEdges)
        .Field("jaggedEdgesSeed", &P::jaggedEdgesSeed)
        .Field("jaggedEdgesPattern", &P::jaggedEdgesPattern)
        .Field("showContourLine", &P::showContourLine)
        .Field("contourLinePrefab", &P::contourLinePrefab)
        .Field("contourLineJunctionPrefab", &P::contourLineJunctionPrefab);
}

void PolygonRendererBehaviour::Start() {
    InitFromPolygonSource();
    // Shape() is null when the source had no points, and then there is no contour to draw.
    if (showContourLine && Shape()) {
        contourLines.Init(&gameObject(), contourLinePrefab, contourLineJunctionPrefab);
        contourLines.ReCreateContourLines(*Shape());
    }
}

void PolygonRendererBehaviour::Slice(eng::Vector2 start, eng::Vector2 end, eng::GameObject* childLeft,
                                     eng::GameObject* childRight) {
    if (polygonRenderer) polygonRenderer->Slice(start, end, childLeft, childRight);
}

// The source kind and the ID are set first because InitFromPolygonSource reads them. On a piece of
// a cut they change but the shape stays, as that method returns at once.
void PolygonRendererBehaviour::InitByShapeId(const std::string& ShapeId) {
    polygonSource = PolygonSource::ShapeId;
    shapeID = ShapeId;
    InitFromPolygonSource();
}

void PolygonRendererBehaviour::InitByVertices(const std::vector<eng::Vector2>& verticesList) {
    vertices = verticesList;
    polygonSource = PolygonSource::Vector;
    InitFromPolygonSource();
}

void PolygonRendererBehaviour::InitFromPolygonSource() {
    // Both flags are needed to stop here: an ordinary block may be initialised again and gets a
    // new shape each time, while a piece of a cut keeps the half it was given.
    if (dontReinitialize && initialized) return;
    initialized = true;
    if (!polygonRenderer) polygonRenderer = std::make_unique<game::PolygonRenderer>(&gameObject());

    const std::string record = "GameObject '" + DataError::Excerpt(name()) + "'";
    if (jaggedEdges && jaggedEdgesSeed < 0) {
        // Positions along a profile start at 0.
        throw DataError(record + ": PolygonRendererBehaviour.jaggedEdgesSeed must be 0 or more, not " +
                            std::to_string(jaggedEdgesSeed),
                        "", record, "PolygonRendererBehaviour.jaggedEdgesSeed",
                        std::to_string(jaggedEdgesSeed));
    }
    std::vector<eng::Vector2> source;
    // Where a refused outline was written.
    std::string file;
    // Errors name the place where the outline was written, which can differ from the object that
    // uses it. The cases below change this record when the points come from the library or from a
    // collider.
    std::string sourceRecord = record;
    std::string field;
    switch (polygonSource) {
        case PolygonSource::ShapeId: {
            const ShapeDef* def = ShapeLibrary::Instance().getShapeById(shapeID);
            if (!def) {
                // The lookup names the catalogue it searched.
                throw DataError("Invalid shape ID: " + DataError::Excerpt(shapeID), ShapeLibrary::FILE_NAME,
                                record, "PolygonRendererBehaviour.shapeID", shapeID);
            }
            source = def->vertices;
            file = ShapeLibrary::FILE_NAME;
            sourceRecord = ShapeLibrary::RecordOf(shapeID);
            field = "vert";
            break;
        }
        case PolygonSource::PolygonCollider2D:
            // A missing or empty collider is no error: source stays empty and the method ends at
            // the test after the switch.
            if (eng::PolygonCollider2D* c = syncedCollider.get(); c && c->GetTotalPointCount() > 0) {
                source = c->points();
                sourceRecord = "GameObject '" + DataError::Excerpt(c->gameObject().name) + "'";
                field = "PolygonCollider2D.points";
            }
            break;
        // InternalVertShape also ends up here when no cut has supplied a shape, and then falls
        // back on the component's own vertices.
        default:
            source = vertices;
            field = "PolygonRendererBehaviour.vertices";
            break;
    }
    // Returning here leaves the renderer without a shape, or with its earlier one on a repeated
    // call. Other methods therefore test Shape() and not just the renderer pointer.
    if (source.empty()) {
        eng::Log::Debug("Cannot get mesh vertices for game object '" + name() + "'.");
        return;
    }
    if (const std::string problem = PolygonCheck::Problem(source); !problem.empty()) {
        const std::string where = file.empty() ? sourceRecord : file + ": " + sourceRecord;
        // For the component's own vertices both records are equal and the suffix is dropped, as in
        // "GameObject 'Crate': PolygonRendererBehaviour.vertices has 2 distinct corners; a block
        // needs at least 3". For a library shape the text starts with the file and ends with the
        // object using it.
        const std::string user = sourceRecord == record ? "" : " (used by " + record + ")";
        throw DataError(where + ": " + field + " " + problem + user, file, sourceRecord, field);
    }
    VertShape shape = specifyAreaWhenFullScale ? VertShape(source, areaWhenFullScale) : VertShape(source);
    polygonRenderer->Init(std::move(shape), 1.0, resizeType, resizeCenter, textureMask, physicFromShape,
                          syncedCollider.get(), jaggedEdges, jaggedEdgesPattern, jaggedEdgesSeed);
    // Applies a factor that Resize stored before this point. At exactly 1 the call returns at
    // once; any other factor builds the mesh a second time.
    polygonRenderer->SetScale(currentScale);
}

// Makes this component show a finished shape, normally one half of a cut, bypassing the configured
// source and its checks. The collider is made to follow the shape whatever the component's setting
// was, since the old outline no longer fits.
void PolygonRendererBehaviour::InternalInitFromShape(VertShape shape) {
    dontReinitialize = true;
    initialized = true;
    physicFromShape = true;
    polygonSource = PolygonSource::InternalVertShape;
    if (!polygonRenderer) polygonRenderer = std::make_unique<game::PolygonRenderer>(&gameObject());
    // Read before the shape is moved away in the call below. Passing the shape's own factor to
    // Init keeps the piece at its present size instead of bringing it to factor 1.
    const double factor = shape.ResizeFactor();
    polygonRenderer->Init(std::move(shape), factor, resizeType, resizeCenter, textureMask, true,
                          syncedCollider.get(), jaggedEdges, jaggedEdgesPattern, jaggedEdgesSeed);
    if (showContourLine) RecreateContour();
}

void PolygonRendererBehaviour::Resize(double value) {
    // Stored before the early returns, so that a factor given too soon is not lost.
    currentScale = value;
    if (!polygonRenderer) return;
    // Initialisation may have failed (unknown shape, no vertices): there is nothing to resize.
    VertShape* shape = Shape();
    if (!shape) return;
    // The old factor must be taken before SetScale changes the shape. Listeners are told even when
    // the factor stays the same, with equal old and new values, and they run before the contour is
    // redrawn.
    const double old = shape->ResizeFactor();
    polygonRenderer->SetScale(value);
    if (!ResizeEvent.empty()) {
        ResizeEventArgs args{shape, old, shape->ResizeFactor(), resizeType, resizeCenter};
        ResizeEvent.Raise(*this, args);
    }
    if (showContourLine) RecreateContour();
}

// Re-bases the shape if there is one. Without a renderer this is logged, and with a renderer but
// no shape it is skipped silently; in all three cases the override is recorded and the event
// raised.
void PolygonRendererBehaviour::AttachScaleToCurrentSize(double scaleOverride_) {
    if (polygonRenderer && Shape()) {
        polygonRenderer->AttachScaleToCurrentSize(scaleOverride_);
    } else if (!polygonRenderer) {
        eng::Log::Debug(
            "Trying to attach a scale to a current size, but the polygon object has not been initialized "
            "yet!");
    }
    scaleOverride = scaleOverride_;
    isThereAScaleOverride = true;
    if (!OverrideCurrentSizeEvent.empty()) {
        OverrideCurrentSizeEventArgs args{scaleOverride_};
        OverrideCurrentSizeEvent.Raise(*this, args);
    }
}

void PolygonRendererBehaviour::RecreateContour() {
    if (!Shape()) return;
    // Init is repeated here because a piece of a cut can arrive before its own Start has set up
    // the contour lines.
    contourLines.Init(&gameObject(), contourLinePrefab, contourLineJunctionPrefab);
    contourLines.ReCreateContourLines(*Shape());
}

}  // namespace game
