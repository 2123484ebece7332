#pragma once
// The game's image blocks as the native texture frames read them: the header decoded and checked,
// a texel's colour, and a hash of the image's bytes; each remembered for the open frame.

#include "native/texture_frames.h"

#include <cstdint>

namespace velm::native_session {

NativeImageInfo native_texture_decode_image(std::uint8_t* rdram, std::uint32_t address);
// Whether two decoded images' blocks also agree in the high half of the palette-count word, which
// the decoded form leaves out.
bool native_texture_same_palette_word(std::uint8_t* rdram, const NativeImageInfo& a, const NativeImageInfo& b);
// Through the frame's image cache while a frame is open for this guest RAM.
NativeImageInfo native_texture_image_info(std::uint8_t* rdram, std::uint32_t address);
std::uint64_t native_texture_hash_image(std::uint8_t* rdram, const NativeImageInfo& info);
// Through the frame's hash cache, keyed by the block address.
std::uint64_t native_texture_image_hash(std::uint8_t* rdram, const NativeImageInfo& info);
// Kind 5: the palette colour of the texel's index; other kinds: the texel's byte.
std::uint16_t native_texture_texel_colour(std::uint8_t* rdram, const NativeImageInfo& info, std::uint32_t x,
                                          std::uint32_t y);
// The image of an asset record, through the image cache; invalid for an index outside the table.
NativeImageInfo native_texture_asset_image(std::uint8_t* rdram, std::int32_t asset);

}  // namespace velm::native_session
