#include "runtime/mods/events.h"
#include "runtime/mods/hooks.h"
#include "runtime/sections.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace runtime::mods;

std::vector<int> g_ran;
std::vector<std::uint64_t> g_seen_v0;

// A callback that records itself and then scribbles over the registers it was given.
template <int N>
void recording(std::uint8_t*, guest_context* ctx) {
    g_ran.push_back(N);
    g_seen_v0.push_back(ctx->r[reg::a0]);
    ctx->r[reg::a0] = 0xDEAD;
    ctx->r[reg::v0] = 0xBEEF;
    ctx->f[0].u64 = 0;
}

guest_context sample_context() {
    guest_context ctx;
    guest_context_clear(&ctx);
    for (unsigned i = 1; i < 32; ++i) {
        ctx.r[i] = 0x1000 + i;
        ctx.f[i].u64 = 0x2000 + i;
    }
    return ctx;
}

bool same_registers(const guest_context& a, const guest_context& b) { return guest_registers_equal(a, b); }

// Mods at order positions 0, 1, 2 are mod indices 2, 0, 1.
constexpr std::size_t kPositions[] = {1, 2, 0};

class Hooks : public testing::Test {
protected:
    Hooks() {
        g_ran.clear();
        g_seen_v0.clear();
        clear_hooks();
        resize_hook_slot_table(2);
        set_hook_slot_at_return(1, true);
        for (const std::uint64_t slot : {0u, 1u}) {
            add_hook(slot, 0, recording<1>);
            add_hook(slot, 2, recording<0>);
            add_hook(slot, 1, recording<2>);
        }
        sort_hooks(kPositions);
    }
};

TEST_F(Hooks, EntryHooksRunInTheModOrderReturnHooksInReverse) {
    guest_context ctx = sample_context();
    run_hook(nullptr, &ctx, 0);
    EXPECT_EQ(g_ran, (std::vector<int>{0, 1, 2}));
    g_ran.clear();
    run_hook(nullptr, &ctx, 1);
    EXPECT_EQ(g_ran, (std::vector<int>{2, 1, 0}));
}

TEST_F(Hooks, EveryHookStartsFromTheHookedRegistersAndNoneSurvives) {
    const guest_context before = sample_context();
    guest_context ctx = before;
    run_hook(nullptr, &ctx, 1);
    EXPECT_TRUE(same_registers(ctx, before));
    EXPECT_EQ(g_seen_v0, (std::vector<std::uint64_t>(3, before.r[reg::a0])));
}

std::uint64_t g_returned;
const char* g_getter;

void read_return(std::uint8_t* rdram, guest_context* ctx) {
    runtime::find_base_export(g_getter)(rdram, ctx);
    g_returned = ctx->r[reg::v0];
}

struct GetterCase {
    const char* name;
    std::uint64_t v0;
    std::uint64_t expected;
};

class ReturnGetters : public testing::TestWithParam<GetterCase> {};

TEST_P(ReturnGetters, ExtendTheSavedResult) {
    register_hook_return_exports();
    clear_hooks();
    resize_hook_slot_table(1);
    set_hook_slot_at_return(0, true);
    add_hook(0, 0, read_return);
    guest_context ctx = sample_context();
    ctx.r[reg::v0] = GetParam().v0;
    g_getter = GetParam().name;
    run_hook(nullptr, &ctx, 0);
    EXPECT_EQ(g_returned, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Hooks, ReturnGetters,
                         testing::Values(GetterCase{"runtimehook_get_return_s16", 0x8000, 0xFFFFFFFFFFFF8000ull},
                                         GetterCase{"runtimehook_get_return_u16", 0xFFFF8000, 0x8000},
                                         GetterCase{"runtimehook_get_return_s8", 0x1FF, 0xFFFFFFFFFFFFFFFFull},
                                         GetterCase{"runtimehook_get_return_u8", 0x1FF, 0xFF},
                                         GetterCase{"runtimehook_get_return_u32", 0x80000000, 0xFFFFFFFF80000000ull},
                                         GetterCase{"runtimehook_get_return_ptr", 0x123456780000ABCDull, 0xABCD}),
                         [](const auto& info) {
                             return std::string(info.param.name).substr(sizeof("runtimehook_get_return_") - 1);
                         });

guest_context g_floats;

void read_wide_results(std::uint8_t* rdram, guest_context* ctx) {
    ctx->f[0].u64 = 0;
    for (const char* name : {"runtimehook_get_return_s64", "runtimehook_get_return_float"}) {
        runtime::find_base_export(name)(rdram, ctx);
    }
    g_floats = *ctx;
    ctx->f[0].u64 = 0;
    runtime::find_base_export("runtimehook_get_return_double")(rdram, ctx);
    g_floats.f[2] = ctx->f[0];
}

TEST(HookReturns, SixtyFourBitFloatAndDoubleResults) {
    register_hook_return_exports();
    clear_hooks();
    resize_hook_slot_table(1);
    add_hook(0, 0, read_wide_results);
    guest_context ctx = sample_context();
    ctx.r[reg::v0] = 0x00000001FFFFFFFEull;
    ctx.r[reg::v1] = 0x7;
    ctx.f[0].d = 2.5;
    run_hook(nullptr, &ctx, 0);
    EXPECT_EQ(g_floats.r[reg::v0], 0xFFFFFFFFFFFFFFFEull);
    EXPECT_EQ(g_floats.r[reg::v1], 0x7u);
    EXPECT_EQ(g_floats.f[0].u32l, ctx.f[0].u32l);
    EXPECT_EQ(g_floats.f[0].u32h, 0u);  // a float result leaves the upper half alone
    EXPECT_EQ(g_floats.f[2].d, 2.5);
}

// A hook that calls a hooked function: the inner run has its own saved registers, and afterwards
// the outer hook's getters see the outer ones again.
std::vector<std::uint64_t> g_nested;

void inner_hook(std::uint8_t* rdram, guest_context* ctx) {
    runtime::find_base_export("runtimehook_get_return_s32")(rdram, ctx);
    g_nested.push_back(ctx->r[reg::v0]);
}

void outer_hook(std::uint8_t* rdram, guest_context* ctx) {
    guest_context inner = *ctx;
    inner.r[reg::v0] = 22;
    run_hook(rdram, &inner, 1);
    runtime::find_base_export("runtimehook_get_return_s32")(rdram, ctx);
    g_nested.push_back(ctx->r[reg::v0]);
}

TEST(HookNesting, InnerRunsStackOnTheSameThread) {
    register_hook_return_exports();
    clear_hooks();
    resize_hook_slot_table(2);
    add_hook(0, 0, outer_hook);
    add_hook(1, 0, inner_hook);
    guest_context ctx = sample_context();
    ctx.r[reg::v0] = 11;
    run_hook(nullptr, &ctx, 0);
    EXPECT_EQ(g_nested, (std::vector<std::uint64_t>{22, 11}));
}

TEST(HookSlots, OutOfRangeEndsTheProgram) {
    clear_hooks();
    resize_hook_slot_table(2);
    guest_context ctx = sample_context();
    EXPECT_EXIT(run_hook(nullptr, &ctx, 2), testing::ExitedWithCode(1), "hook slot out of bounds");
    clear_hooks();
    EXPECT_EQ(hook_slot_count(), 0u);
    EXPECT_EXIT(run_hook(nullptr, &ctx, 0), testing::ExitedWithCode(1), "hook slot out of bounds");
}

class Events : public testing::Test {
protected:
    Events() {
        g_ran.clear();
        g_seen_v0.clear();
        clear_event_callbacks();
        resize_event_table(2);
        register_event_callback(0, 1, recording<2>);  // position 2
        register_event_callback(0, 0, recording<1>);  // position 1
        register_event_callback(0, 2, recording<0>);  // position 0
        sort_event_callbacks(kPositions);
    }
};

TEST_F(Events, CallbacksRunAscendingEachFromTheTriggersRegisters) {
    const guest_context before = sample_context();
    guest_context ctx = before;
    runtime_trigger_event(nullptr, &ctx, 0);
    EXPECT_EQ(g_ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(g_seen_v0, (std::vector<std::uint64_t>(3, before.r[reg::a0])));
    EXPECT_TRUE(same_registers(ctx, before));
}

TEST_F(Events, EventWithoutCallbacksChangesNothing) {
    const guest_context before = sample_context();
    guest_context ctx = before;
    runtime_trigger_event(nullptr, &ctx, 1);
    EXPECT_TRUE(g_ran.empty());
    EXPECT_TRUE(same_registers(ctx, before));
}

TEST_F(Events, OutOfRangeEndsTheProgram) {
    guest_context ctx = sample_context();
    EXPECT_EXIT(runtime_trigger_event(nullptr, &ctx, 2), testing::ExitedWithCode(1), "event index out of bounds");
    clear_event_callbacks();
    EXPECT_EQ(event_count(), 0u);
}

}  // namespace
