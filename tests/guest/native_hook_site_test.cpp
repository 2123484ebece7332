// A hook site writes the registers a native hook reads and reads back what it replaced; the
// callee-saved ones it wrote are as the function found them once the site ends. A slot without an
// installed hook answers its game default.
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks.h"

#include <gtest/gtest.h>

namespace {

TEST(NativeHookSite, WritesAndReadsBackByNameAndPutsCalleeSavedRegistersBack) {
    guest_context ctx;
    guest_context_clear(&ctx);
    ctx.r[reg::s0] = 0x1111;
    ctx.r[reg::a1] = 0x2222;
    {
        NativeHookSite site{&ctx};
        site.s0 = 0x80123456u;
        site.a1 = 0u - 0x12328u;
        EXPECT_EQ(ctx.r[reg::s0], guest_sext32(0x80123456u));
        ctx.r[reg::a1] = guest_sext32(0x80400000u);  // what a hook leaves
        EXPECT_EQ(static_cast<std::uint32_t>(site.a1), 0x80400000u);
    }
    EXPECT_EQ(ctx.r[reg::s0], 0x1111u);
    EXPECT_EQ(ctx.r[reg::a1], guest_sext32(0x80400000u)) << "argument registers stay as the hook left them";
}

TEST(NativeHookSlots, AnInstalledHookTakesThePlaceOfTheDefaultUntilUninstalled) {
    EXPECT_TRUE(velm_native_slot_gate(nullptr, nullptr));
    velm_native_slot_gate.install([](std::uint8_t*, guest_context*) { return false; });
    EXPECT_TRUE(velm_native_slot_gate.installed());
    EXPECT_FALSE(velm_native_slot_gate(nullptr, nullptr));
    uninstall_native_hooks();
    EXPECT_TRUE(velm_native_slot_gate(nullptr, nullptr));
    EXPECT_EQ(native_localization_languages().size(), 1u);
    EXPECT_EQ(native_time_current_slice(), nullptr);
}

}  // namespace
