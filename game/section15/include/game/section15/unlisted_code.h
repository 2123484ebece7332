#pragma once
// Section 15's code that no function of its job tables covers yet (test_support::UnlistedCode): the
// section's definition test takes each span as covered and fails on any other gap.

// guest address, size, what the span holds
#define VELM_SECTION15_UNLISTED_CODE(X) \
    X(0x80223A14, 0x18, "the words between kind 340's behaviour and kind 330's sprite script")
