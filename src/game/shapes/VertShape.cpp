#include "game/shapes/VertShape.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"
#include "game/common/FloatHelper.h"
#include "game/common/UnitArea.h"
#include "game/common/Vector2Extensions.h"
#include "game/shapes/VerticeHelper.h"
#include "game/shapes/b2MatLib.h"

namespace game {

namespace {

// Points closer than this (squared distance) are the same point.
constexpr float kSamePointSqrDistance = 1e-10f;

// Shortest text that reads back as the same float, exponent written "E-06".
std::string FloatText(float value) {
    std::string text = eng::DecimalText::ShortestGeneral(value);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

}  // namespace

VertShape::VertShape(std::vector<Vector2> verticesToClone) : vertices(std::move(verticesToClone)) {
    currentArea = b2MatLib::getArea(vertices);
    initialArea = currentArea;
}

VertShape::VertShape(const std::vector<Vector2>& verticesToClone, double desiredArea) {
    initialArea = b2MatLib::getArea(verticesToClone);
    double area = initialArea;
    if (FloatHelper::AreEqual(desiredArea, initialArea)) {
        vertices = VerticeHelper::CloneVertices(verticesToClone);
    } else {
        vertices = VerticeHelper::ResizeVerticesToArea(verticesToClone, desiredArea, center,
                                                       desiredAreaResizeFactor);
        initialArea = desiredArea;
        // The declared area, not a recomputation: the shape starts at exactly factor 1.
        area = desiredArea;
    }
    currentArea = area;
}

void VertShape::SetResizeFactor(double value) {
    initialArea = currentArea / value;
    currentResizeFactor = value;
}

Vector2 VertShape::GetCenter() const {
    return b2MatLib::getErroneousCenterOfVertices(vertices);
}

Vector2 VertShape::GetResizeCenter(eResizeCenter resizeCenterType) const {
    switch (resizeCenterType) {
        case eResizeCenter::RESIZE_FROM_CENTER:
            return b2MatLib::getErroneousCenterOfVertices(vertices);
        case eResizeCenter::RESIZE_FROM_BOTTOM:
            return b2MatLib::getCenterBottomOfVertices(vertices);
        case eResizeCenter::RESIZE_FROM_TOP:
            return b2MatLib::getCenterTopOfVertices(vertices);
        case eResizeCenter::RESIZE_FROM_LEFT:
            return b2MatLib::getCenterLeftOfVertices(vertices);
        case eResizeCenter::RESIZE_FROM_RIGHT:
            return b2MatLib::getCenterRightOfVertices(vertices);
    }
    throw std::runtime_error("Unknown resize center type: " +
                             std::to_string(static_cast<std::int32_t>(resizeCenterType)));
}

Vector2 VertShape::Resize(double factor, eResizeType type, eResizeCenter resizeCenterType) {
    resizeType = type;
    resizeCenter = GetResizeCenter(resizeCenterType);
    double ratio = 1.0;
    switch (type) {
        case eResizeType::RESIZE_TYPE_NORMAL:
            // A uniform scale by r multiplies the area by r squared.
            ratio = VerticeHelper::GetEffectiveResizeRatio(factor, currentArea, initialArea);
            break;
        case eResizeType::RESIZE_TYPE_X_ONLY:
        case eResizeType::RESIZE_TYPE_Y_ONLY:
            // A one-axis scale multiplies the area by r.
            ratio = factor / currentResizeFactor;
            break;
    }
    vertices = ResizeVerticesHelper(ratio, vertices);
    currentArea = b2MatLib::getArea(vertices);
    currentResizeFactor = currentArea / initialArea;
    return resizeCenter;
}

std::vector<Vector2> VertShape::ResizeVerticesHelper(double effectiveResizeRatio,
                                                     const std::vector<Vector2>& verticesToResize) const {
    switch (resizeType) {
        case eResizeType::RESIZE_TYPE_NORMAL:
            return VerticeHelper::ResizeVertices(verticesToResize, effectiveResizeRatio, resizeCenter);
        case eResizeType::RESIZE_TYPE_X_ONLY:
            return VerticeHelper::ResizeVerticesX(verticesToResize, effectiveResizeRatio, resizeCenter);
        case eResizeType::RESIZE_TYPE_Y_ONLY:
            return VerticeHelper::ResizeVerticesY(verticesToResize, effectiveResizeRatio, resizeCenter);
    }
    return verticesToResize;
}

Vector2 VertShape::ResizeVerticeFromShapeResizeCenter(Vector2 vert, double sizeRatio) const {
    // An area ratio: a uniform scale takes its square root, a one-axis scale is the ratio
    // itself (doubling the width doubles the area), so guide points stay on the shape.
    const double ratio = resizeType == eResizeType::RESIZE_TYPE_NORMAL
                             ? VerticeHelper::GetEffectiveResizeRatio(1.0, 1.0, sizeRatio)
                             : sizeRatio;
    return ResizeVerticesHelper(ratio, std::vector<Vector2>{vert})[0];
}

Vector2 VertShape::ResizeVerticeLikeDesiredAreaResizeIfNeeded(Vector2 vert) const {
    if (FloatHelper::AreEqual(desiredAreaResizeFactor, 1.0)) return vert;
    return b2MatLib::getVectorBetweenPoints(center, vert, desiredAreaResizeFactor);
}

bool VertShape::Split(Vector2 startPointInLocalWorldVec, Vector2 stopPointInLocalWorldVec,
                      std::vector<VertShape>& vertShapes) const {
    std::vector<Vector2> verticesShape1;
    std::vector<Vector2> verticesShape2;
    if (!VerticeHelper::SplitVertices(vertices, startPointInLocalWorldVec, stopPointInLocalWorldVec,
                                      verticesShape1, verticesShape2)) {
        return false;
    }
    // The two halves are the last two entries, whatever the list held before: a caller that
    // reuses a list must not have its earlier shapes rescaled.
    const std::size_t first = vertShapes.size();
    if (vertShapes.capacity() < first + 2) vertShapes.reserve(first + 2 > 2 * first ? first + 2 : 2 * first);
    vertShapes.emplace_back(std::move(verticesShape1));
    vertShapes.emplace_back(std::move(verticesShape2));
    for (std::size_t i = first; i < first + 2; ++i) {
        // Each half's full scale becomes the unit area: its factor is its area in units.
        vertShapes[i].SetResizeFactor(vertShapes[i].Area() / SLICE_FRACTION_UNIT_AREA);
    }
    return true;
}

bool VertShape::CheckVerticesState() const {
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        for (std::size_t j = i + 1; j < vertices.size(); ++j) {
            if (Vector2Extensions::SqrDistance(vertices[i], vertices[j]) < kSamePointSqrDistance) {
                eng::Log::Debug("VertShape.CheckVerticesState(): Vertice found more than once: " +
                                FloatText(vertices[i].x) + ", " + FloatText(vertices[i].y));
                return false;
            }
        }
    }
    return true;
}

}  // namespace game
