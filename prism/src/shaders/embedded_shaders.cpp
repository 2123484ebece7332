#include "prism/shaders/embedded_shaders.h"

#include <algorithm>
#include <array>

#include "bicubicScaleCS.h"
#include "boxFilterCS.h"
#include "changesClearCS.h"
#include "changesDrawColorPS.h"
#include "changesDrawDepthPS.h"
#include "colorToDepthMS2PS.h"
#include "colorToDepthMS4PS.h"
#include "colorToDepthMS8PS.h"
#include "colorToDepthPS.h"
#include "composePS.h"
#include "coverageRestoreMSPS.h"
#include "coverageRestorePS.h"
#include "depthToColorMS2PS.h"
#include "depthToColorMS4PS.h"
#include "depthToColorMS8PS.h"
#include "depthToColorPS.h"
#include "fullscreenVS.h"
#include "gBufferRasterPS.h"
#include "histogramAverageCS.h"
#include "histogramClearCS.h"
#include "histogramSetCS.h"
#include "idleWorkCS.h"
#include "luminanceHistogramCS.h"
#include "postProcessPS.h"
#include "ramReadChangesCS.h"
#include "ramReadFullCS.h"
#include "ramWriteColorCS.h"
#include "ramWriteDepthCS.h"
#include "ramWriteDepthMSCS.h"
#include "reinterpretCS.h"
#include "resolveMS2PS.h"
#include "resolveMS4PS.h"
#include "resolveMS8PS.h"
#include "rspModifyCS.h"
#include "rspProcessCS.h"
#include "rspSmoothNormalCS.h"
#include "rspVertexTestZCS.h"
#include "rspVertexTestZMSCS.h"
#include "rspWorldCS.h"
#include "textureCopyPS.h"
#include "textureDecodeCS.h"
#include "textureFilterCS.h"
#include "videoInterfacePS.h"
#include "videoInterfacePixelScalingPS.h"

namespace Prism {

namespace {

constexpr std::array<EmbeddedShader, static_cast<size_t>(ShaderId::Count)> kShaders = {{
    {ShaderId::FullscreenVS, "fullscreenVS", "VSMain", fullscreenVS, sizeof(fullscreenVS)},
    {ShaderId::BoxFilterCS, "boxFilterCS", "CSMain", boxFilterCS, sizeof(boxFilterCS)},
    {ShaderId::IdleWorkCS, "idleWorkCS", "CSMain", idleWorkCS, sizeof(idleWorkCS)},
    {ShaderId::ChangesClearCS, "changesClearCS", "CSMain", changesClearCS, sizeof(changesClearCS)},
    {ShaderId::RamReadChangesCS, "ramReadChangesCS", "CSMain", ramReadChangesCS, sizeof(ramReadChangesCS)},
    {ShaderId::RamReadFullCS, "ramReadFullCS", "CSMain", ramReadFullCS, sizeof(ramReadFullCS)},
    {ShaderId::RamWriteColorCS, "ramWriteColorCS", "CSMain", ramWriteColorCS, sizeof(ramWriteColorCS)},
    {ShaderId::RamWriteDepthCS, "ramWriteDepthCS", "CSMain", ramWriteDepthCS, sizeof(ramWriteDepthCS)},
    {ShaderId::RamWriteDepthMSCS, "ramWriteDepthMSCS", "CSMain", ramWriteDepthMSCS, sizeof(ramWriteDepthMSCS)},
    {ShaderId::TextureDecodeCS, "textureDecodeCS", "CSMain", textureDecodeCS, sizeof(textureDecodeCS)},
    {ShaderId::TextureCopyPS, "textureCopyPS", "PSMain", textureCopyPS, sizeof(textureCopyPS)},
    {ShaderId::VideoInterfacePS, "videoInterfacePS", "PSMain", videoInterfacePS, sizeof(videoInterfacePS)},
    {ShaderId::VideoInterfacePixelScalingPS, "videoInterfacePixelScalingPS", "PSMain", videoInterfacePixelScalingPS,
     sizeof(videoInterfacePixelScalingPS)},
    {ShaderId::CoverageRestorePS, "coverageRestorePS", "PSMain", coverageRestorePS, sizeof(coverageRestorePS)},
    {ShaderId::CoverageRestoreMSPS, "coverageRestoreMSPS", "PSMain", coverageRestoreMSPS, sizeof(coverageRestoreMSPS)},
    {ShaderId::ChangesDrawColorPS, "changesDrawColorPS", "PSMain", changesDrawColorPS, sizeof(changesDrawColorPS)},
    {ShaderId::ChangesDrawDepthPS, "changesDrawDepthPS", "PSMain", changesDrawDepthPS, sizeof(changesDrawDepthPS)},
    {ShaderId::DepthToColorPS, "depthToColorPS", "PSMain", depthToColorPS, sizeof(depthToColorPS)},
    {ShaderId::ColorToDepthPS, "colorToDepthPS", "PSMain", colorToDepthPS, sizeof(colorToDepthPS)},
    {ShaderId::DepthToColorMS2PS, "depthToColorMS2PS", "PSMain", depthToColorMS2PS, sizeof(depthToColorMS2PS)},
    {ShaderId::DepthToColorMS4PS, "depthToColorMS4PS", "PSMain", depthToColorMS4PS, sizeof(depthToColorMS4PS)},
    {ShaderId::DepthToColorMS8PS, "depthToColorMS8PS", "PSMain", depthToColorMS8PS, sizeof(depthToColorMS8PS)},
    {ShaderId::ColorToDepthMS2PS, "colorToDepthMS2PS", "PSMain", colorToDepthMS2PS, sizeof(colorToDepthMS2PS)},
    {ShaderId::ColorToDepthMS4PS, "colorToDepthMS4PS", "PSMain", colorToDepthMS4PS, sizeof(colorToDepthMS4PS)},
    {ShaderId::ColorToDepthMS8PS, "colorToDepthMS8PS", "PSMain", colorToDepthMS8PS, sizeof(colorToDepthMS8PS)},
    {ShaderId::ResolveMS2PS, "resolveMS2PS", "PSMain", resolveMS2PS, sizeof(resolveMS2PS)},
    {ShaderId::ResolveMS4PS, "resolveMS4PS", "PSMain", resolveMS4PS, sizeof(resolveMS4PS)},
    {ShaderId::ResolveMS8PS, "resolveMS8PS", "PSMain", resolveMS8PS, sizeof(resolveMS8PS)},
    {ShaderId::BicubicScaleCS, "bicubicScaleCS", "CSMain", bicubicScaleCS, sizeof(bicubicScaleCS)},
    {ShaderId::ComposePS, "composePS", "PSMain", composePS, sizeof(composePS)},
    {ShaderId::GBufferRasterPS, "gBufferRasterPS", "PSMain", gBufferRasterPS, sizeof(gBufferRasterPS)},
    {ShaderId::ReinterpretCS, "reinterpretCS", "CSMain", reinterpretCS, sizeof(reinterpretCS)},
    {ShaderId::TextureFilterCS, "textureFilterCS", "CSMain", textureFilterCS, sizeof(textureFilterCS)},
    {ShaderId::HistogramAverageCS, "histogramAverageCS", "CSMain", histogramAverageCS, sizeof(histogramAverageCS)},
    {ShaderId::HistogramClearCS, "histogramClearCS", "CSMain", histogramClearCS, sizeof(histogramClearCS)},
    {ShaderId::HistogramSetCS, "histogramSetCS", "CSMain", histogramSetCS, sizeof(histogramSetCS)},
    {ShaderId::LuminanceHistogramCS, "luminanceHistogramCS", "CSMain", luminanceHistogramCS,
     sizeof(luminanceHistogramCS)},
    {ShaderId::PostProcessPS, "postProcessPS", "PSMain", postProcessPS, sizeof(postProcessPS)},
    {ShaderId::RspModifyCS, "rspModifyCS", "CSMain", rspModifyCS, sizeof(rspModifyCS)},
    {ShaderId::RspProcessCS, "rspProcessCS", "CSMain", rspProcessCS, sizeof(rspProcessCS)},
    {ShaderId::RspSmoothNormalCS, "rspSmoothNormalCS", "CSMain", rspSmoothNormalCS, sizeof(rspSmoothNormalCS)},
    {ShaderId::RspVertexTestZCS, "rspVertexTestZCS", "CSMain", rspVertexTestZCS, sizeof(rspVertexTestZCS)},
    {ShaderId::RspVertexTestZMSCS, "rspVertexTestZMSCS", "CSMain", rspVertexTestZMSCS, sizeof(rspVertexTestZMSCS)},
    {ShaderId::RspWorldCS, "rspWorldCS", "CSMain", rspWorldCS, sizeof(rspWorldCS)},
}};

}  // namespace

std::span<const EmbeddedShader> embeddedShaders() { return kShaders; }

const EmbeddedShader& embeddedShader(ShaderId id) { return kShaders[static_cast<size_t>(id)]; }

ShaderBytes shaderBytes(ShaderId id, rhi::RenderShaderFormat format) {
    if (format != rhi::RenderShaderFormat::SPIRV) {
        return {};
    }
    const EmbeddedShader& shader = embeddedShader(id);
    return {shader.spirv, shader.spirvBytes};
}

bool shaderSetEmbedded(rhi::RenderShaderFormat format) {
    // The raster shaders are embedded in the same formats as the fixed ones.
    return std::all_of(kShaders.begin(), kShaders.end(),
                       [format](const EmbeddedShader& shader) { return shaderBytes(shader.id, format).size != 0; });
}

}  // namespace Prism
