#pragma once
// Section 3's code that no function of its job tables covers yet (test_support::UnlistedCode): the
// section's definition test takes each span as covered and fails on any other gap.

#include "game/section03/addresses.h"

// Each of the 27 two-instruction functions that answer 0 (velm_return_zero) is followed by two
// words that no function of the list covers.
#define VELM_SECTION03_AFTER_ZERO_ROUTINE "the two words after a two-instruction zero function"

// guest address, size, what the span holds
#define VELM_SECTION03_UNLISTED_CODE(X)                                                         \
    X(0x801D177C, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D178C, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D1A3C, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D1E1C, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D2104, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D2114, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D2124, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D2134, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D2824, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D2998, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D3830, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D3840, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D39EC, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D3C00, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D4750, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D4850, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D4860, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D4870, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D4880, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D4890, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D48A0, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D48B0, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D48C0, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D48D0, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D48E0, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D48F0, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(0x801D4900, 0x8, VELM_SECTION03_AFTER_ZERO_ROUTINE)                                       \
    X(game::section03::kKind80FrameRoutine, 0x1C, "kind 80's per-frame routine")                \
    X(0x801F36D8, 0x1930, "the in-world screens' second share, before its menu cursor release") \
    X(0x801F502C, 0xA9C, "the in-world screens' second share, up to screen B's update")
