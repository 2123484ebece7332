#pragma once
// The fields of the texel words the game's images hold, so code that reads a texel names its
// channels instead of shifting them out by hand.

#include "formats/bit_field.h"

namespace formats::texel {

// A 16-bit RGBA texel: five bits each of red, green and blue from the top, one bit of coverage.
struct Rgba5551 {
    using Red = BitField<11, 5>;
    using Green = BitField<6, 5>;
    using Blue = BitField<1, 5>;
    using Alpha = BitField<0, 1>;
};

}  // namespace formats::texel
