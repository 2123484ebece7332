#pragma once
// The shell's own parts that others call across a seam, reached through slots as the native hooks
// are (runtime/hook_slot.h): the PC menu, which comes with the renderer that draws it, and the
// autosave setting (app/autosave.h installs it). Until the menu arrives its defaults are a menu that
// is never open and takes no input.

#include "app/input_state.h"
#include "runtime/hook_slot.h"

#include <vector>

namespace app {

// name, signature, game default, the subsystem that fills the slot
#define VELM_SHELL_HOOKS(X)                                                                          \
    /* The menu's input gate: zeroes what the game may not see; true when the game gets no input. */ \
    X(pc_menu_filter_input, bool(InputSnapshot&), game_default::nothing, "PC menu")                  \
    X(pc_menu_is_open, bool(), game_default::nothing, "PC menu")                                     \
    X(pc_menu_capture_active, bool(), game_default::nothing, "PC menu")                              \
    X(pc_menu_take_exit_request, bool(), game_default::nothing, "PC menu")                           \
    /* In the renderer's frame: the navigation feed, then the drawing pass. */                       \
    X(pc_menu_feed_navigation, void(), game_default::nothing, "PC menu")                             \
    X(pc_menu_draw, void(), game_default::nothing, "PC menu")                                        \
    /* The autosave setting, which the settings set. */                                              \
    X(autosave_set_enabled, void(bool), game_default::nothing, "autosave")

#define VELM_DECLARE_SHELL_HOOK(hook, signature, game_default_function, served_by) \
    inline constinit HookSlot<signature> hook{#hook, served_by, game_default_function};
VELM_SHELL_HOOKS(VELM_DECLARE_SHELL_HOOK)
#undef VELM_DECLARE_SHELL_HOOK

// Back to every default: for tests that run several cases in one process.
inline void uninstall_shell_hooks() {
#define VELM_UNINSTALL_SHELL_HOOK(hook, signature, game_default_function, served_by) hook.uninstall();
    VELM_SHELL_HOOKS(VELM_UNINSTALL_SHELL_HOOK)
#undef VELM_UNINSTALL_SHELL_HOOK
}

inline std::vector<HookSlotInfo> shell_hook_slots() {
    std::vector<HookSlotInfo> slots;
#define VELM_LIST_SHELL_HOOK(hook, signature, game_default_function, served_by) \
    slots.push_back({hook.name(), hook.subsystem(), hook.installed()});
    VELM_SHELL_HOOKS(VELM_LIST_SHELL_HOOK)
#undef VELM_LIST_SHELL_HOOK
    return slots;
}

}  // namespace app
