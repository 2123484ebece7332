#pragma once
// Replacement images made into GPU textures: the texture is created, the image bytes go into an
// upload buffer and one copy per mip level is recorded. The texture is left in the copy-destination
// layout; the upload thread moves it to shader reads when it registers it.

#include <memory>
#include <string>

#include "prism/packs/low_mip_cache.h"
#include "prism/packs/replacement_image.h"
#include "prism/textures/cached_texture.h"

namespace Prism {

// What a replacement image may be on `device`: no edge beyond the device's largest texture nor
// kMaxReplacementEdge (a device that states no largest texture is held to the latter).
ReplacementLimits replacementLimits(const rhi::RenderDevice& device);

// `uploadBuffer` receives the bytes and must live until the recorded copies have run.
std::unique_ptr<CachedTexture> uploadReplacement(rhi::RenderDevice* device, rhi::RenderCommandList* list,
                                                 const DecodedReplacement& image,
                                                 std::unique_ptr<rhi::RenderBuffer>& uploadBuffer);

// Null when the bytes are no replacement image this renderer can show on `device`; `refusal` then
// says why.
std::unique_ptr<CachedTexture> decodeAndUploadReplacement(rhi::RenderDevice* device, rhi::RenderCommandList* list,
                                                          const std::uint8_t* bytes, std::size_t size,
                                                          std::unique_ptr<rhi::RenderBuffer>& uploadBuffer,
                                                          std::string& refusal);

// A low-mip image whose levels lie in `fileBuffer`, the whole low-mip file as uploaded.
std::unique_ptr<CachedTexture> uploadLowMip(rhi::RenderDevice* device, rhi::RenderCommandList* list,
                                            const LowMipEntry& entry, const rhi::RenderBuffer& fileBuffer);

}  // namespace Prism
