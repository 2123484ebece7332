#pragma once
// The one registry of native hooks: every entry point of the native subsystems (simulation and
// presentation, enemy motion, localized assets and draw distance) that built code calls, and the
// two services those subsystems' callers reach across the same seam (the shell's connected
// players, the runtime's soft reset). Each is a slot named after the hook, with the hook's
// signature and its game default: the result the game has outside the native mode. The translated
// game, the runtime and the shell call a hook by its own name (`velm_native_slot_gate(rdram, ctx)`);
// each native subsystem installs its own slots at program start, and app/src/program_entry.cpp
// calls every installer. tests/app lists the slots still empty: the hooks of subsystems not built
// yet.
//
// The slots are declared in groups by the code that calls them, runtime/native_hooks/<group>.h
// (the game loop, the process slots, the player, the shell, ...), and a caller includes only the
// groups it calls. This header gathers every group, for what walks all slots: putting them back to
// their defaults and listing them. A new hook joins by one line in its caller's group; a new group
// joins by its include and its line below.
//
// A site that hands a hook registers writes them with NativeHookSite (runtime/native_hook_site.h).

#include "runtime/native_hooks/camera.h"
#include "runtime/native_hooks/cheats.h"
#include "runtime/native_hooks/frame_build.h"
#include "runtime/native_hooks/game_heap.h"
#include "runtime/native_hooks/game_loop.h"
#include "runtime/native_hooks/library_routines.h"
#include "runtime/native_hooks/localization.h"
#include "runtime/native_hooks/menu_screens.h"
#include "runtime/native_hooks/minigames.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/native_programs.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/object_parts.h"
#include "runtime/native_hooks/overlay_tracking.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/preview_services.h"
#include "runtime/native_hooks/process_slots.h"
#include "runtime/native_hooks/projectiles.h"
#include "runtime/native_hooks/save_screen.h"
#include "runtime/native_hooks/scheduler.h"
#include "runtime/native_hooks/screen_layers.h"
#include "runtime/native_hooks/shell.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/sound.h"
#include "runtime/native_hooks/spawner.h"
#include "runtime/native_hooks/windows_and_text.h"
#include "runtime/native_hooks/world_module.h"

#include <vector>

// name, signature, game default, the subsystem that fills the slot: every group.
#define VELM_NATIVE_HOOKS(X)              \
    VELM_NATIVE_HOOKS_GAME_LOOP(X)        \
    VELM_NATIVE_HOOKS_SCHEDULER(X)        \
    VELM_NATIVE_HOOKS_PROCESS_SLOTS(X)    \
    VELM_NATIVE_HOOKS_FRAME_BUILD(X)      \
    VELM_NATIVE_HOOKS_MODELS(X)           \
    VELM_NATIVE_HOOKS_GAME_HEAP(X)        \
    VELM_NATIVE_HOOKS_OBJECT_PARTS(X)     \
    VELM_NATIVE_HOOKS_SCREEN_LAYERS(X)    \
    VELM_NATIVE_HOOKS_LIBRARY_ROUTINES(X) \
    VELM_NATIVE_HOOKS_SOUND(X)            \
    VELM_NATIVE_HOOKS_WINDOWS_AND_TEXT(X) \
    VELM_NATIVE_HOOKS_CHEATS(X)           \
    VELM_NATIVE_HOOKS_WORLD_MODULE(X)     \
    VELM_NATIVE_HOOKS_SPAWNER(X)          \
    VELM_NATIVE_HOOKS_SIMULATION_TIME(X)  \
    VELM_NATIVE_HOOKS_CAMERA(X)           \
    VELM_NATIVE_HOOKS_PLAYER(X)           \
    VELM_NATIVE_HOOKS_OBJECT_LIBRARY(X)   \
    VELM_NATIVE_HOOKS_PROJECTILES(X)      \
    VELM_NATIVE_HOOKS_OVERLAY_TRACKING(X) \
    VELM_NATIVE_HOOKS_SAVE_SCREEN(X)      \
    VELM_NATIVE_HOOKS_SHELL(X)            \
    VELM_NATIVE_HOOKS_LOCALIZATION(X)     \
    VELM_NATIVE_HOOKS_NATIVE_PROGRAMS(X)  \
    VELM_NATIVE_HOOKS_MENU_SCREENS(X)     \
    VELM_NATIVE_HOOKS_MINIGAMES(X)        \
    VELM_NATIVE_HOOKS_PREVIEW_SERVICES(X)

// Back to every default: for tests that run several cases in one process.
inline void uninstall_native_hooks() {
#define VELM_UNINSTALL_NATIVE_HOOK(hook, signature, game_default_function, served_by) hook.uninstall();
    VELM_NATIVE_HOOKS(VELM_UNINSTALL_NATIVE_HOOK)
#undef VELM_UNINSTALL_NATIVE_HOOK
}

// Every slot of the registry, for the test that lists the empty ones.
inline std::vector<HookSlotInfo> native_hook_slots() {
    std::vector<HookSlotInfo> slots;
#define VELM_LIST_NATIVE_HOOK(hook, signature, game_default_function, served_by) \
    slots.push_back({hook.name(), hook.subsystem(), hook.installed()});
    VELM_NATIVE_HOOKS(VELM_LIST_NATIVE_HOOK)
#undef VELM_LIST_NATIVE_HOOK
    return slots;
}
