#pragma once
// Section 27's code that no function of its job tables covers (test_support::UnlistedCode): the
// section's definition test takes each span as covered and fails on any other gap.

// guest address, size, what the span holds
#define VELM_SECTION27_UNLISTED_CODE(X) \
    X(0x801C3700, 0x8C, "the object draw the minigames of sections 25 to 29 carry at this address")
