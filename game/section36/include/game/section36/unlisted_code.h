#pragma once
// Section 36's code that no function of its job tables covers yet (test_support::UnlistedCode): the
// section's definition test takes each span as covered and fails on any other gap.

// guest address, size, what the span holds
#define VELM_SECTION36_UNLISTED_CODE(X) \
    X(0x8021D6D0, 0x2050, "the routines of the creature's minions, parts, projectiles and effects (kinds 436-445)")
