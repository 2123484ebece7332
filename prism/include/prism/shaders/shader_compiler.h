#pragma once
// Compiles generated HLSL at run time. On Windows the compiler is the DirectX shader compiler
// (dxcompiler.dll, loaded with its validator before set-up, application/dynamic_libraries.h),
// which compiles to DXIL or SPIR-V and links DXIL libraries. Elsewhere shaders are SPIR-V and the
// compiler is shaderc (glslang's HLSL front end); there is no DirectX shader compiler, so DXIL
// compilation and DXIL library linking yield no bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "rhi/render_types.h"

#ifdef _WIN32
namespace Prism::dxc {
struct Compiler;
struct OperationResult;
struct Utils;
}  // namespace Prism::dxc
#else
struct shaderc_compiler;
#endif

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
    // Linking DXIL libraries needs the DirectX shader compiler: no bytes without it.
    void link(const std::string& entryPoint, const std::string& targetProfile,
              const std::vector<const std::vector<uint8_t>*>& libraries, const std::vector<std::string>& names,
              std::vector<uint8_t>& blob) const;

#ifdef _WIN32
    // Returns when the operation succeeded; otherwise throws std::runtime_error with
    // "Shader compilation error: " and the compiler's text, or "Failed to get shader compiler
    // error" when that text cannot be read.
    static void checkResult(dxc::OperationResult* result);
#endif

private:
#ifdef _WIN32
    dxc::Compiler* compiler_ = nullptr;
    dxc::Utils* utils_ = nullptr;
#else
    shaderc_compiler* compiler_ = nullptr;
#endif
};

}  // namespace Prism
