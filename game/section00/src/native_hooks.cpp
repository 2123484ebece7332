#include "game/section00/native_hooks.h"

namespace game::section00 {

namespace {
NativeHooks g_hooks;
}

void install_native_hooks(const NativeHooks& hooks) { g_hooks = hooks; }
const NativeHooks& native_hooks() { return g_hooks; }

}  // namespace game::section00
