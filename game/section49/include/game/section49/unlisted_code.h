#pragma once
// Section 49's code that no function of its job tables covers yet (test_support::UnlistedCode): the
// section's definition test takes each span as covered and fails on any other gap.

// guest address, size, what the span holds
#define VELM_SECTION49_UNLISTED_CODE(X) X(0x801B3770, 0x28, "the code before the debug menu's first page")
