#include "prism/render/transform_state.h"

#include <algorithm>
#include <cmath>

namespace Prism {

namespace {

float length3(const Vector4& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

Vector4 hamilton(const Vector4& a, const Vector4& b) {
    const float x1 = a[0], y1 = a[1], z1 = a[2], w1 = a[3];
    const float x2 = b[0], y2 = b[1], z2 = b[2], w2 = b[3];
    return {w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2, w1 * y2 - x1 * z2 + y1 * w2 + z1 * x2,
            w1 * z2 + x1 * y2 - y1 * x2 + z1 * w2, w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2};
}

float absDot(const Vector4& a, const Vector4& b) {
    return std::fabs(a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]);
}

}  // namespace

void TransformState::updatePositionMode(const Matrix4& previous, const Matrix4& current, uint8_t mode) {
    if (mode != TransformModeAuto) {
        interpolatePosition = mode == TransformModeOn;
        lastTranslationDelta = {};
        return;
    }
    Vector4 d;
    for (int i = 0; i < 4; i++) {
        d[i] = current[3][i] - previous[3][i];
    }
    const float len = length3(d);
    const float dLength = std::max(len, 1e-6f);
    const float h = std::max(length3(lastTranslationDelta), 1e-6f);
    float cosine = 0.0f;
    for (int i = 0; i < 3; i++) {
        cosine += (d[i] / dLength) * (lastTranslationDelta[i] / h);
    }
    const float e = len / std::max(cosine, 1e-6f);
    interpolatePosition = e < 5.0f || e / h < 10.0f;
    lastTranslationDelta = d;
}

void TransformState::updateRotationModes(const Matrix4&, const Matrix4&, uint8_t rotationMode, uint8_t scaleMode,
                                         uint8_t skewMode) {
    interpolateScale = scaleMode == TransformModeOn;
    interpolateSkew = skewMode == TransformModeOn;
    if (rotationMode == TransformModeAuto) {
        interpolateRotation = 1;
        interpolateScale = interpolateScale || scaleMode == TransformModeAuto;
        interpolateSkew = interpolateSkew || skewMode == TransformModeAuto;
    } else {
        interpolateRotation = rotationMode == TransformModeOn;
    }
}

void TransformState::updatePerspectiveMode(const Matrix4&, const Matrix4&, uint8_t mode) {
    interpolatePerspective = mode == TransformModeOn;
}

void TransformState::pushDecomposition(const Matrix4& current, bool decompose) {
    const uint8_t next = currentSlot ^ 1;
    if (decompose) {
        decomposed[next].decompose(current);
    } else {
        decomposed[next] = DecomposedTransform{};
    }
    currentSlot = next;
    useDecomposition = decompose;
}

Matrix4 TransformState::interpolate(float weight, const Matrix4& previous, const Matrix4& current,
                                    bool sineWeighted) const {
    const DecomposedTransform& older = decomposed[currentSlot ^ 1];
    const DecomposedTransform& newer = decomposed[currentSlot];
    if (!useDecomposition || !older.valid || !newer.valid) {
        return lerpMatrixParts(previous, current, interpolatePosition, interpolateRotation, interpolatePerspective,
                               weight);
    }
    DecomposedTransform p = older;
    if (older.flipped != newer.flipped) {
        // A change of mirroring flips two scale signs; the half turn about the third axis that
        // brings the rotations closest keeps the interpolation from spinning around.
        static constexpr Vector4 halfTurns[3] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        float best = absDot(p.rotation, newer.rotation);
        for (int axis = 0; axis < 3; axis++) {
            const Vector4 candidate = hamilton(older.rotation, halfTurns[axis]);
            const float closeness = absDot(candidate, newer.rotation);
            if (closeness > best) {
                best = closeness;
                p.rotation = candidate;
                p.scale = older.scale;
                for (int i = 0; i < 3; i++) {
                    if (i != axis) {
                        p.scale[i] = -p.scale[i];
                    }
                }
            }
        }
    }
    const DecomposedTransform d =
        interpolateDecomposed(p, newer, weight, interpolatePosition, interpolateRotation, interpolateScale,
                              interpolateSkew, interpolatePerspective, sineWeighted);
    return composeMatrix(d.rotation, d.scale, d.skew, d.translation, d.perspective);
}

}  // namespace Prism
