#include "game/section00/kernel_native_hooks.h"

namespace game::section00 {

namespace {
KernelNativeHooks g_hooks;
}

void install_kernel_native_hooks(const KernelNativeHooks& hooks) { g_hooks = hooks; }
const KernelNativeHooks& kernel_native_hooks() { return g_hooks; }

namespace native_site {

bool test(KernelNativeHooks::Test hook, std::uint8_t* rdram, guest_context* ctx) {
    return hook != nullptr && hook(rdram, ctx);
}

void run(KernelNativeHooks::Site hook, std::uint8_t* rdram, guest_context* ctx) {
    if (hook != nullptr) {
        hook(rdram, ctx);
    }
}

}  // namespace native_site

}  // namespace game::section00
