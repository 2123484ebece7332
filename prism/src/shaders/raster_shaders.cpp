#include "prism/shaders/raster_shaders.h"

#include <array>

#include "rasterBoundedTexturesMSPS.h"
#include "rasterBoundedTexturesPS.h"
#include "rasterFlatBoundedTexturesMSPS.h"
#include "rasterFlatBoundedTexturesPS.h"
#include "rasterFlatMSPS.h"
#include "rasterFlatPS.h"
#include "rasterFlatPrimitiveDepthBoundedTexturesMSPS.h"
#include "rasterFlatPrimitiveDepthBoundedTexturesPS.h"
#include "rasterFlatPrimitiveDepthMSPS.h"
#include "rasterFlatPrimitiveDepthPS.h"
#include "rasterFlatPrimitiveDepthSeparateAlphaBoundedTexturesMSPS.h"
#include "rasterFlatPrimitiveDepthSeparateAlphaBoundedTexturesPS.h"
#include "rasterFlatPrimitiveDepthSeparateAlphaMSPS.h"
#include "rasterFlatPrimitiveDepthSeparateAlphaPS.h"
#include "rasterFlatSeparateAlphaBoundedTexturesMSPS.h"
#include "rasterFlatSeparateAlphaBoundedTexturesPS.h"
#include "rasterFlatSeparateAlphaMSPS.h"
#include "rasterFlatSeparateAlphaPS.h"
#include "rasterFlatVS.h"
#include "rasterMSPS.h"
#include "rasterPS.h"
#include "rasterPostBlendNoiseAddPS.h"
#include "rasterPostBlendNoiseNegativeSubtractPS.h"
#include "rasterPostBlendNoiseSubtractPS.h"
#include "rasterPrimitiveDepthBoundedTexturesMSPS.h"
#include "rasterPrimitiveDepthBoundedTexturesPS.h"
#include "rasterPrimitiveDepthMSPS.h"
#include "rasterPrimitiveDepthPS.h"
#include "rasterPrimitiveDepthSeparateAlphaBoundedTexturesMSPS.h"
#include "rasterPrimitiveDepthSeparateAlphaBoundedTexturesPS.h"
#include "rasterPrimitiveDepthSeparateAlphaMSPS.h"
#include "rasterPrimitiveDepthSeparateAlphaPS.h"
#include "rasterSeparateAlphaBoundedTexturesMSPS.h"
#include "rasterSeparateAlphaBoundedTexturesPS.h"
#include "rasterSeparateAlphaMSPS.h"
#include "rasterSeparateAlphaPS.h"
#include "rasterUberBoundedTexturesMSPS.h"
#include "rasterUberBoundedTexturesPS.h"
#include "rasterUberMSPS.h"
#include "rasterUberPS.h"
#include "rasterUberSeparateAlphaBoundedTexturesMSPS.h"
#include "rasterUberSeparateAlphaBoundedTexturesPS.h"
#include "rasterUberSeparateAlphaMSPS.h"
#include "rasterUberSeparateAlphaPS.h"
#include "rasterUberVS.h"
#include "rasterVS.h"

namespace Prism {

namespace {

template <size_t N>
constexpr std::span<const uint32_t> words(const uint32_t (&array)[N]) {
    return {array, N};
}

const std::array<std::span<const uint32_t>, static_cast<size_t>(RasterShaderId::Count)> kRasterShaders{
    words(rasterUberVS),
    words(rasterVS),
    words(rasterFlatVS),
    words(rasterPostBlendNoiseAddPS),
    words(rasterPostBlendNoiseSubtractPS),
    words(rasterPostBlendNoiseNegativeSubtractPS),
    words(rasterUberPS),
    words(rasterUberMSPS),
    words(rasterUberBoundedTexturesPS),
    words(rasterUberBoundedTexturesMSPS),
    words(rasterUberSeparateAlphaPS),
    words(rasterUberSeparateAlphaMSPS),
    words(rasterUberSeparateAlphaBoundedTexturesPS),
    words(rasterUberSeparateAlphaBoundedTexturesMSPS),
    words(rasterPS),
    words(rasterMSPS),
    words(rasterBoundedTexturesPS),
    words(rasterBoundedTexturesMSPS),
    words(rasterSeparateAlphaPS),
    words(rasterSeparateAlphaMSPS),
    words(rasterSeparateAlphaBoundedTexturesPS),
    words(rasterSeparateAlphaBoundedTexturesMSPS),
    words(rasterPrimitiveDepthPS),
    words(rasterPrimitiveDepthMSPS),
    words(rasterPrimitiveDepthBoundedTexturesPS),
    words(rasterPrimitiveDepthBoundedTexturesMSPS),
    words(rasterPrimitiveDepthSeparateAlphaPS),
    words(rasterPrimitiveDepthSeparateAlphaMSPS),
    words(rasterPrimitiveDepthSeparateAlphaBoundedTexturesPS),
    words(rasterPrimitiveDepthSeparateAlphaBoundedTexturesMSPS),
    words(rasterFlatPS),
    words(rasterFlatMSPS),
    words(rasterFlatBoundedTexturesPS),
    words(rasterFlatBoundedTexturesMSPS),
    words(rasterFlatSeparateAlphaPS),
    words(rasterFlatSeparateAlphaMSPS),
    words(rasterFlatSeparateAlphaBoundedTexturesPS),
    words(rasterFlatSeparateAlphaBoundedTexturesMSPS),
    words(rasterFlatPrimitiveDepthPS),
    words(rasterFlatPrimitiveDepthMSPS),
    words(rasterFlatPrimitiveDepthBoundedTexturesPS),
    words(rasterFlatPrimitiveDepthBoundedTexturesMSPS),
    words(rasterFlatPrimitiveDepthSeparateAlphaPS),
    words(rasterFlatPrimitiveDepthSeparateAlphaMSPS),
    words(rasterFlatPrimitiveDepthSeparateAlphaBoundedTexturesPS),
    words(rasterFlatPrimitiveDepthSeparateAlphaBoundedTexturesMSPS),
};

// Each group of pixel programs lists the families, then the texture bindings, then the sample
// counts, in the order the build makes them.
RasterShaderId pixelShaderOf(RasterShaderId first, const RasterPixelTarget& target) {
    const uint32_t offset =
        (target.dualSourceBlending ? 0u : 4u) + (target.boundedTextures ? 2u : 0u) + (target.multisampled ? 1u : 0u);
    return static_cast<RasterShaderId>(static_cast<uint32_t>(first) + offset);
}

}  // namespace

std::span<const uint32_t> rasterShaderSpirv(RasterShaderId id) { return kRasterShaders.at(static_cast<size_t>(id)); }

RasterShaderId ubershaderPixelShader(const RasterPixelTarget& target) {
    return pixelShaderOf(RasterShaderId::UberPS, target);
}

RasterShaderId specialisationVertexShader(bool flatColor) {
    return flatColor ? RasterShaderId::FlatVS : RasterShaderId::VS;
}

RasterShaderId specialisationPixelShader(bool flatColor, bool primitiveDepth, const RasterPixelTarget& target) {
    if (primitiveDepth) {
        return pixelShaderOf(flatColor ? RasterShaderId::FlatPrimitiveDepthPS : RasterShaderId::PrimitiveDepthPS,
                             target);
    }
    return pixelShaderOf(flatColor ? RasterShaderId::FlatPS : RasterShaderId::PS, target);
}

}  // namespace Prism
