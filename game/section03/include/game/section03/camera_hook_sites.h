#pragma once
// The camera's native hook sites (hook_sites.h): the per-frame update's two preview sites, in the
// order the update meets them.

#include "game/section03/functions.h"

// name, site key, hook, routine
#define VELM_SECTION03_CAMERA_HOOK_SITES(X)                                       \
    /* Nonzero: the preview handled the camera buttons and the 3/4 switch. */     \
    X(kCameraButtonsSite, 0x801DBD7C, velm_native_preview_hook, velm_s3_801DBD58) \
    /* Nonzero: the preview ran the mode routine. */                              \
    X(kCameraModeRoutineSite, 0x801DBE84, velm_native_preview_hook, velm_s3_801DBD58)
