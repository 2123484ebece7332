#pragma once
// Specialises a parsed SPIR-V module without a compiler: the given specialisation constants become
// ordinary constants, integer and boolean expressions over them are folded, branches and switches
// on folded values keep one path, and the blocks and values nothing needs any more are removed.
// The record is only read and the scratch lists live per thread, so any number of threads may
// specialise from one record at once.

#include <cstdint>
#include <vector>

#include "prism/shaders/spirv_shader.h"

namespace Prism {

struct SpecConstant {
    uint32_t specId = 0;
    std::vector<uint32_t> values;
};

struct SpirvOptimizer {
    // False with a message on the error stream when the module cannot be specialised; `out` is
    // then incomplete. Without removeDeadCode only the constants are patched.
    static bool optimize(const SpirvShader& shader, const SpecConstant* constants, uint32_t constantCount,
                         std::vector<uint32_t>& out, bool removeDeadCode);
};

}  // namespace Prism
