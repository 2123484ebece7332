#pragma once
// Native hooks of the menu overlay's screens (section 2): the boot screen's arming of the frame gate
// under which the native road may present it between ticks.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_MENU_SCREENS(X) \
    X(velm_native_mark_scene_image, Rdram, game_default::nothing, "native session")

VELM_NATIVE_HOOKS_MENU_SCREENS(VELM_DECLARE_NATIVE_HOOK)
