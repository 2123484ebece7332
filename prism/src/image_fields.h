#pragma once
// The fields of a set-image command (texture, color image), which the RSP's pass-through and the
// RDP's own handler both decode.

#include "prism/display_list_command.h"

#include "formats/display_list.h"

#include <cstdint>

namespace Prism {

struct ImageFields {
    std::uint8_t fmt;
    std::uint8_t siz;
    std::uint16_t width;
};

inline ImageFields imageFields(const DisplayListCommand& c) {
    using F = formats::gbi::Image;
    return {static_cast<std::uint8_t>(F::Format::of(c)), static_cast<std::uint8_t>(F::Size::of(c)),
            static_cast<std::uint16_t>(F::WidthLessOne::of(c) + 1)};
}

}  // namespace Prism
