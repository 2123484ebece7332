#include "prism/shaders/raster_shaders.h"

#include <array>

#include "rasterFlatMSPS.h"
#include "rasterFlatPS.h"
#include "rasterFlatSeparateAlphaMSPS.h"
#include "rasterFlatSeparateAlphaPS.h"
#include "rasterFlatVS.h"
#include "rasterMSPS.h"
#include "rasterPS.h"
#include "rasterSeparateAlphaMSPS.h"
#include "rasterSeparateAlphaPS.h"
#include "rasterUberBoundedTexturesPS.h"
#include "rasterUberMSPS.h"
#include "rasterUberPS.h"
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
    words(rasterUberPS),
    words(rasterUberMSPS),
    words(rasterUberSeparateAlphaPS),
    words(rasterUberSeparateAlphaMSPS),
    words(rasterUberBoundedTexturesPS),
    words(rasterVS),
    words(rasterFlatVS),
    words(rasterPS),
    words(rasterMSPS),
    words(rasterFlatPS),
    words(rasterFlatMSPS),
    words(rasterSeparateAlphaPS),
    words(rasterSeparateAlphaMSPS),
    words(rasterFlatSeparateAlphaPS),
    words(rasterFlatSeparateAlphaMSPS),
};

}  // namespace

std::span<const uint32_t> rasterShaderSpirv(RasterShaderId id) { return kRasterShaders.at(static_cast<size_t>(id)); }

RasterShaderId ubershaderPixelShader(bool dualSourceBlending, uint32_t sampleCount) {
    const bool multisampled = sampleCount > 1;
    if (dualSourceBlending) {
        return multisampled ? RasterShaderId::UberMSPS : RasterShaderId::UberPS;
    }
    return multisampled ? RasterShaderId::UberSeparateAlphaMSPS : RasterShaderId::UberSeparateAlphaPS;
}

}  // namespace Prism
