#pragma once
// A 4x4 transform taken apart into rotation, scale, skew, translation and perspective and put
// back together, and the interpolation of the parts between two frames. Row vectors: row 3
// holds the translation, column 3 the perspective terms.

#include <array>
#include <cstdint>

#include "prism/matrix.h"

namespace Prism {

struct DecomposedTransform {
    alignas(16) Vector4 rotation{};  // quaternion (x, y, z, w)
    alignas(16) Vector4 scale{};
    // x: row 2 against row 1, y: row 2 against row 0, z: row 1 against row 0, each over the
    // sheared row's scale.
    alignas(16) Vector4 skew{};
    alignas(16) Vector4 translation{};
    alignas(16) Vector4 perspective{};
    uint8_t flipped = 0;  // the upper 3x3 part was mirrored; scales and rows were negated
    uint8_t valid = 0;

    // Clears the record and fills it; valid tells whether the matrix could be taken apart.
    void decompose(const Matrix4& m);
};

// Fails for m(3,3) near zero (a pure perspective projection) and a singular upper part.
bool decomposeMatrix(const Matrix4& m, Vector4& rotation, Vector4& scale, Vector4& skew, Vector4& translation,
                     Vector4& perspective, bool& flipped);
Matrix4 composeMatrix(const Vector4& rotation, const Vector4& scale, const Vector4& skew, const Vector4& translation,
                      const Vector4& perspective);
// Parts whose flag is off take the current record's value.
DecomposedTransform interpolateDecomposed(const DecomposedTransform& previous, const DecomposedTransform& current,
                                          float weight, bool position, bool rotation, bool scale, bool skew,
                                          bool perspective, bool sineWeighted);

// Element-wise interpolation of the upper 3x3 part, row 3 and column 3, each by its flag.
Matrix4 lerpMatrixParts(const Matrix4& previous, const Matrix4& current, bool position, bool rotation, bool perspective,
                        float weight);
Matrix4 lerpMatrix(const Matrix4& previous, const Matrix4& current, float weight);
float matrixDistance(const Matrix4& a, const Matrix4& b);

Vector4 vectorAcos(const Vector4& v);
Vector4 vectorSin(const Vector4& v);

}  // namespace Prism
