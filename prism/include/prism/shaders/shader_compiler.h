#pragma once
// Compiles generated HLSL at run time. On this platform shaders are SPIR-V and the compiler is
// shaderc (glslang's HLSL front end); there is no DirectX shader compiler, so DXIL compilation and
// DXIL library linking yield no bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "rhi/render_types.h"

struct shaderc_compiler;

namespace Prism {

class ShaderCompiler {
public:
    // Prints one line to the error stream when the compiler cannot be created; every compilation
    // then yields no bytes.
    ShaderCompiler();
    ~ShaderCompiler();
    ShaderCompiler(const ShaderCompiler&) = delete;
    ShaderCompiler& operator=(const ShaderCompiler&) = delete;

    // The target profile names the stage by its first letters ("vs_6_3", "ps_6_3", "cs_6_3"); a
    // vertex shader's y axis is inverted to Vulkan's. Throws std::runtime_error with
    // "Shader compilation error: " and the compiler's text when the source does not compile.
    // Thread-safe: the compiler object is shared, the options are made per call.
    void compile(const std::string& source, const std::string& entryPoint, const std::string& targetProfile,
                 rhi::RenderShaderFormat format, std::vector<uint8_t>& blob) const;
    // Linking DXIL libraries needs the DirectX shader compiler: always no bytes here.
    void link(const std::string& entryPoint, const std::string& targetProfile,
              const std::vector<const std::vector<uint8_t>*>& libraries, const std::vector<std::string>& names,
              std::vector<uint8_t>& blob) const;

private:
    shaderc_compiler* compiler_ = nullptr;
};

}  // namespace Prism
