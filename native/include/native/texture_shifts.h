#pragma once
// Scroll detection between a flip-book's images: whether the next image is the current one moved
// by whole texels with wrap-around, and for an animation that scrolls through all its images, the
// travel of its whole cycle, so a native frame can draw it smoothly across image changes.

#include "native/texture_frames.h"

#include <cstdint>

namespace velm::native_session {

// The passing move nearest to none; of equally near ones the first in the scan order.
NativeTextureShift native_texture_find_shift(std::uint8_t* rdram, const NativeImageInfo& a, const NativeImageInfo& b);
// The same through the shift cache, which keeps 512 pairs across frames and checks them by hash.
NativeTextureShift native_texture_frame_shift(std::uint8_t* rdram, const NativeImageInfo& a, const NativeImageInfo& b);
NativeScrollLayout native_texture_scroll_layout(std::uint8_t* rdram, std::uint32_t frame_list, std::uint32_t delay_list,
                                                std::uint32_t image_table);

}  // namespace velm::native_session
