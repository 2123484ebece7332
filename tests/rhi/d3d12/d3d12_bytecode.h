// Two tiny shaders in the older Direct3D bytecode (shader model 4.0), assembled here token by
// token: Wine's vkd3d reads this bytecode only (it reports shader model 5.1), and no compiler for
// either bytecode is on the machine. The vertex shader passes a float4 POSITION and a float4 COLOR
// through; the pixel shader writes the interpolated colour.
#pragma once

#include <cstdint>
#include <vector>

namespace rhi::test {

std::vector<uint8_t> colorVertexShader();
std::vector<uint8_t> colorPixelShader();
// A compute shader (shader model 5.0) of 4x2x1 threads that does nothing.
std::vector<uint8_t> emptyComputeShader();

}  // namespace rhi::test
