#pragma once
// Section 28's code that no function of its job tables covers (test_support::UnlistedCode): the
// section's definition test takes each span as covered and fails on any other gap.

// guest address, size, what the span holds
#define VELM_SECTION28_UNLISTED_CODE(X) X(0x801C3CB4, 0x8, "an empty routine that nothing calls")
