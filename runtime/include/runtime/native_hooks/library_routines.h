#pragma once
// Native hooks of library routines of section 0: the image blocks and the controllers' input samples.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_LIBRARY_ROUTINES(X)                                          \
    /* a0 image block; on true v0 the replacement's pixels. */                         \
    /* Alias: velm_native_localized_image_pixels, which fills it. */                   \
    X(velm_native_image_block_pixels, Test, game_default::nothing, "localized assets") \
    X(velm_native_record_input_sample, Rdram, game_default::nothing, "native input samples")

VELM_NATIVE_HOOKS_LIBRARY_ROUTINES(VELM_DECLARE_NATIVE_HOOK)

// The input samples' name of the pad-update slot.
inline constexpr auto& velm_native_input_sample = velm_native_record_input_sample;
