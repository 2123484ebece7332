#pragma once
// Section 24's code that no function of its job tables covers yet (test_support::UnlistedCode): the
// section's definition test takes each span as covered and fails on any other gap.

#include "game/section24/addresses.h"

// guest address, size, what the span holds
#define VELM_SECTION24_UNLISTED_CODE(X) \
    X(0x801C3D40, 0x28C, "the showcase model, its draw, the empty routine and the camera set-up and controls")
