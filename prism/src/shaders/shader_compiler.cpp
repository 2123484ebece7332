#include "prism/shaders/shader_compiler.h"

#include <shaderc/shaderc.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace Prism {

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

struct OptionsDeleter {
    void operator()(shaderc_compile_options_t options) const { shaderc_compile_options_release(options); }
};
struct ResultDeleter {
    void operator()(shaderc_compilation_result_t result) const { shaderc_result_release(result); }
};

}  // namespace

ShaderCompiler::ShaderCompiler() : compiler_(shaderc_compiler_initialize()) {
    if (compiler_ == nullptr)
        fprintf(stderr, "shaderc_compiler_initialize failed.\n");
}

ShaderCompiler::~ShaderCompiler() {
    if (compiler_ != nullptr)
        shaderc_compiler_release(compiler_);
}

void ShaderCompiler::compile(const std::string& source, const std::string& entryPoint, const std::string& targetProfile,
                             rhi::RenderShaderFormat format, std::vector<uint8_t>& blob) const {
    blob.clear();
    if (format != rhi::RenderShaderFormat::SPIRV || compiler_ == nullptr)
        return;
    std::unique_ptr<shaderc_compile_options, OptionsDeleter> options(shaderc_compile_options_initialize());
    shaderc_compile_options_set_source_language(options.get(), shaderc_source_language_hlsl);
    // Buffers keep the DirectX packing rules the generated code is written for.
    shaderc_compile_options_set_hlsl_offsets(options.get(), true);
    shaderc_shader_kind kind;
    if (startsWith(targetProfile, "vs")) {
        kind = shaderc_vertex_shader;
        shaderc_compile_options_set_invert_y(options.get(), true);
    } else if (startsWith(targetProfile, "ps")) {
        kind = shaderc_fragment_shader;
    } else if (startsWith(targetProfile, "cs")) {
        kind = shaderc_compute_shader;
    } else {
        throw std::runtime_error("Shader compilation error: no SPIR-V stage for target " + targetProfile);
    }
    // shaderc needs a source name to place its messages.
    std::unique_ptr<shaderc_compilation_result, ResultDeleter> result(shaderc_compile_into_spv(
        compiler_, source.data(), source.size(), kind, "generated.hlsl", entryPoint.c_str(), options.get()));
    if (shaderc_result_get_compilation_status(result.get()) != shaderc_compilation_status_success) {
        const char* message = shaderc_result_get_error_message(result.get());
        if (message == nullptr || *message == '\0')
            throw std::runtime_error("Failed to get shader compiler error");
        throw std::runtime_error(std::string("Shader compilation error: ") + message);
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(shaderc_result_get_bytes(result.get()));
    blob.assign(bytes, bytes + shaderc_result_get_length(result.get()));
}

void ShaderCompiler::link(const std::string&, const std::string&, const std::vector<const std::vector<uint8_t>*>&,
                          const std::vector<std::string>&, std::vector<uint8_t>& blob) const {
    blob.clear();
}

}  // namespace Prism
