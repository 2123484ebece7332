#pragma once
// A loaded projection that contains the camera's view split into a view estimate and a
// projection estimate, and the small camera functions the inspector's free camera uses.

#include <array>
#include <cstdint>

#include "prism/matrix.h"

namespace Prism {

using AffineMatrix = std::array<Vector4, 3>;

// V x P reproduces M for a rigid view times a standard perspective projection; a matrix that
// cannot be split gives V = identity and P = M.
void splitProjection(const Matrix4& m, Matrix4& view, Matrix4& projection);
// Neither a pure perspective (m(3,3) = 0) nor a pure orthographic projection (m(3,3) = 1).
bool projectionIncludesView(const Matrix4& m);
float projectionNearPlane(const Matrix4& m);
float projectionFarPlane(const Matrix4& m);
float projectionFovY(const Matrix4& m);
AffineMatrix affineRotationY(float angle);
AffineMatrix affineRotationX(float angle);
Matrix4 translationMatrix(const Vector4& t);
// (u, v) with p = q + u (r - q) + v (s - q).
std::array<float, 2> barycentricCoordinates(const std::array<float, 2>& p, const std::array<float, 2>& q,
                                            const std::array<float, 2>& r, const std::array<float, 2>& s);
// A linear congruential step; the result lies in [0, 1).
float nextRandomFloat(uint32_t& state);

}  // namespace Prism
