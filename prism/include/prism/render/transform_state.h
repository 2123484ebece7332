#pragma once
// What of a matched transform may be interpolated between the previous and the current game
// frame, and the decompositions of its last two matrices.

#include <cstdint>

#include "prism/render/matrix_decomposition.h"

namespace Prism {

// Transform group modes of one part.
enum TransformMode : uint8_t { TransformModeOff = 0, TransformModeOn = 1, TransformModeAuto = 2 };

struct TransformState {
    DecomposedTransform decomposed[2];
    alignas(16) Vector4 lastTranslationDelta{};
    uint8_t currentSlot = 0;
    uint8_t interpolatePosition = 0;
    uint8_t interpolateRotation = 0;
    uint8_t interpolateScale = 0;
    uint8_t interpolateSkew = 0;
    uint8_t interpolatePerspective = 0;
    uint8_t useDecomposition = 1;
    uint32_t previousIndex = 0;
    uint8_t matched = 0;

    // Automatic mode interpolates a step unless it is a jump: long once divided by its cosine to
    // the last step, and ten or more times the last step.
    void updatePositionMode(const Matrix4& previous, const Matrix4& current, uint8_t mode);
    void updateRotationModes(const Matrix4& previous, const Matrix4& current, uint8_t rotationMode, uint8_t scaleMode,
                             uint8_t skewMode);
    void updatePerspectiveMode(const Matrix4& previous, const Matrix4& current, uint8_t mode);
    // The current matrix's decomposition goes into the other slot (or that slot is cleared).
    void pushDecomposition(const Matrix4& current, bool decompose);
    Matrix4 interpolate(float weight, const Matrix4& previous, const Matrix4& current, bool sineWeighted) const;
};

}  // namespace Prism
