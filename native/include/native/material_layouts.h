#pragma once
// Colour cycles drawn between two of their images: a flip-book whose images show one picture in
// different colours becomes one index image of at most 16 colour sequences (median cut) and one
// palette per image, and any fraction between two images is a palette between theirs.

#include "native/texture_frames.h"

#include <cstdint>

namespace velm::native_session {

NativeLayoutEntry native_material_build_layout(std::uint8_t* rdram, std::uint32_t frame_list, std::uint32_t delay_list,
                                               std::uint32_t image_table);
// A 4-bit texture at the arena's top for fraction x between position k's image and the next:
// low 32 bits the texels' address, high 32 bits the palette's; 0 when nothing was written.
std::uint64_t native_material_layout_palette(std::uint8_t* rdram, const NativeLayoutEntry& entry, std::uint32_t k,
                                             double x, std::uint32_t palette_bytes);
// a + (b - a) e as the palette mix takes it: exact at both ends, never past b.
double native_material_lerp(double a, double b, double e);

}  // namespace velm::native_session
