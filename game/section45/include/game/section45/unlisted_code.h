#pragma once
// Section 45's code that no function of its job tables covers yet (test_support::UnlistedCode): the
// section's definition test takes each span as covered and fails on any other gap.

#include "game/section45/addresses.h"

// guest address, size, what the span holds
#define VELM_SECTION45_UNLISTED_CODE(X)                                                       \
    X(game::section45::kRamAddress, game::section45::kCodeEnd - game::section45::kRamAddress, \
      "the doors' routines, none translated yet")
