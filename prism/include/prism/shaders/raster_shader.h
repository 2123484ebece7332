#pragma once
// A specialised raster shader: the raster programs with one shader description made constant, so
// that the driver's compiler can strip what the draw does not need, in a pipeline of the
// description's fixed-function state. Without a pipeline (specialisation failed) its description
// keeps drawing with the ubershader.

#include <cstdint>
#include <memory>
#include <vector>

#include "prism/draw_call.h"
#include "prism/shaders/multisampling.h"
#include "prism/shaders/raster_shaders.h"
#include "prism/shaders/spirv_shader.h"
#include "rhi/render_interface.h"

namespace Prism {

// The parsed modules a device's specialised shaders start from: the vertex modules without and
// with the flat colour, and the pixel modules of the device's family and texture binding without
// and with the flat colour, without and with the primitive's depth, single-sample and
// multisampled.
class RasterSpecialisationModules {
public:
    // False (with the parser's message) when an embedded module does not parse; specialising
    // then fails for every description.
    bool parse(const RasterPixelTarget& target);
    bool parsed() const { return parsed_; }
    const SpirvShader& vertex(bool flatColor) const { return vertex_[flatColor ? 1 : 0]; }
    const SpirvShader& pixel(bool flatColor, bool primitiveDepth, bool multisampled) const {
        return pixel_[flatColor ? 1 : 0][primitiveDepth ? 1 : 0][multisampled ? 1 : 0];
    }

private:
    SpirvShader vertex_[2];
    SpirvShader pixel_[2][2][2];
    bool parsed_ = false;
};

// Whether the description's depth is the primitive's (other-mode L's depth source select) rather
// than the rasterised one: only then does its pixel program write depth.
bool usesPrimitiveDepth(const ShaderDescription& description);

// The description's vertex and pixel programs specialised from the modules, as the driver gets
// them (SPIR-V words); false when the modules are not parsed or a program cannot be specialised.
bool specialiseRasterPrograms(const ShaderDescription& description, const RasterSpecialisationModules& modules,
                              bool multisampled, std::vector<uint32_t>& vertexWords, std::vector<uint32_t>& pixelWords);

// What every specialised shader of a device is built with.
struct RasterShaderContext {
    rhi::RenderDevice* device = nullptr;
    const rhi::RenderPipelineLayout* pipelineLayout = nullptr;
    rhi::RenderShaderFormat shaderFormat = rhi::RenderShaderFormat::SPIRV;
    Multisampling multisampling;
    const RasterSpecialisationModules* modules = nullptr;
};

class RasterShader {
public:
    // Specialises on the calling thread. A failure prints
    // "Raster shader optimization failed; retaining ubershader.\n" and leaves the pipeline null.
    RasterShader(const ShaderDescription& description, const RasterShaderContext& context);
    // A shader without a pipeline, kept for a description whose build failed.
    explicit RasterShader(const ShaderDescription& description) : description(description) {}

    ShaderDescription description;
    std::unique_ptr<rhi::RenderPipeline> pipeline;
};

}  // namespace Prism
