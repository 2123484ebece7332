#pragma once
// Two images of a flip-book mixed texel by texel into a new texture at the frame's arena top, for
// the room scenery's animations that neither scroll nor cycle colours.

#include "native/texture_frames.h"

#include <cstdint>

namespace velm::native_session {

// Low 32 bits the texels' address, high 32 bits the palette's (0 for a byte per texel); 0 when
// the images cannot be mixed or nothing was written; B's own addresses from fraction 1 on.
std::uint64_t native_texture_blend_pair(std::uint8_t* rdram, const NativeImageInfo& a, const NativeImageInfo& b,
                                        double x);

// For the three room-scenery sequences of `frames` images whose images share one palette merged
// from all of them: the mix of A and B mapped into that palette. Same result form.
std::uint64_t native_texture_shared_palette_blend(std::uint8_t* rdram, const NativeImageInfo& a,
                                                  const NativeImageInfo& b, std::uint32_t frame_list,
                                                  std::uint32_t image_table, std::uint32_t frames, double x);

}  // namespace velm::native_session
