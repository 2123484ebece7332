// A minigame update written on the recording layer, recorded by the real recorder and presented
// by the native minigame program at 144 frames per second over 20 ticks per second: at each
// presented time the moved values are the per-step maths at that fraction of the tick, at each
// tick guest RAM holds the game's own values bit for bit, and the recorder never meets a stale
// shadow on the way.
#include "native/minigame_program.h"
#include "native/minigame_recorder.h"
#include "native/minigame_section_home.h"

#include "game/minigame_recording.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_messages.h"
#include "game/section21/addresses.h"
#include "minigame_scene.h"
#include "recompiler/instruction.h"
#include "runtime/native_hooks/minigames.h"
#include "test_support/minigame_shadow_check.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace minigame_layer_end_to_end_test {

using namespace velm::native_time;
// The hook registry's slots of these names are global: the file calls the native functions.
using velm::native_time::native_minigame_activate;
using velm::native_time::native_minigame_frame;
using velm::native_time::native_minigame_source_update;
using namespace game::recording;

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// The hooks' clock.
std::int64_t g_now = 0;

// Section 21's row: the update at 0x801CACAC; its data a block of the overlay.
constexpr std::uint32_t kData = 0x801C4000;
constexpr std::uint32_t kX = kData;
constexpr std::uint32_t kSpeed = kData + 4;
constexpr std::uint32_t kDecay = kData + 8;
constexpr std::uint32_t kCounter = kData + 12;
constexpr std::uint32_t kRate = kData + 16;

// speed := speed x decay; x := x + speed; counter := counter + rate, each a tracked store.
void synthetic_update(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r{
        rdram, ctx, velm::native_time::native_minigame_section_home(game::section21::kRomAddress)->routines[0].section,
        velm::native_time::native_minigame_section_home(game::section21::kRomAddress)->routines[0].update};
    r.update_entry();
    const Gpr data = r.let(reg::a0, r.lui(reg::a0, formats::mips::high(kData)) + formats::mips::low(kData));
    Single speed = r.lwc1(6, 4, data);
    const Single decay = r.lwc1(8, 8, data);
    speed = speed * decay;
    r.swc1(speed, 4, data, {1});
    Single x = r.lwc1(4, 0, data);
    x = x + speed;
    r.swc1(x, 0, data, {1});
    Single counter = r.lwc1(10, 12, data);
    const Single rate = r.lwc1(12, 16, data);
    counter = counter + rate;
    r.swc1(counter, 12, data, {1});
    r.update_return([] {});
}

// A minigame's update that steps the framework's countdown and message, as the minigames do: the
// countdown's step is instrumented, the message step is not (its call reports flag 0).
void framework_update(std::uint8_t* rdram, guest_context* ctx) {
    namespace s20 = game::section20;
    RecordedRoutine r{
        rdram, ctx, velm::native_time::native_minigame_section_home(game::section21::kRomAddress)->routines[0].section,
        velm::native_time::native_minigame_section_home(game::section21::kRomAddress)->routines[0].update};
    r.update_entry();
    r.frame(24);
    r.save(reg::ra, 20);
    r.call(s20::fn::velm_minigame_timer_step, velm_minigame_timer_step, CallFlag::kept);
    r.call(s20::fn::velm_minigame_message_step, velm_minigame_message_step, CallFlag::dropped);
    r.reload(reg::ra, 20);
    r.update_return([&] { r.release(24); });
}

class LayerEndToEnd : public native_test::MinigameScene {
protected:
    void SetUp() override {
        shadows.emplace();
        velm_native_minigame_call.install(native_minigame_call);
        velm_native_minigame_recording_boundary.install(
            [](std::uint8_t* rdram, guest_context* ctx, std::uint32_t section, std::uint32_t routine,
               std::uint32_t flag) { native_minigame_recording_boundary(rdram, ctx, section, routine, flag, g_now); });
    }
    void TearDown() override {
        shadows.reset();
        velm_native_minigame_call.uninstall();
        velm_native_minigame_recording_boundary.uninstall();
        MinigameScene::TearDown();
    }

    // What the recorder found stale while it recorded.
    std::optional<test_support::MinigameShadowCheck> shadows;

    // The tick's fraction at a presented time, as the program measures it (divider 3).
    static double fraction(std::int64_t now, std::int64_t boundary) {
        return std::min(1.0, static_cast<double>(now - boundary) * 60.0 / (3.0 * 1e9));
    }
};

// Each step as the recorder's maths says: the speed a power of the decay per tick, the counter
// the rate's sum over the ticks (its Newton series), each as an offset from the recorded value.
float decayed(float recorded, float decay, double t) {
    const double base = recorded;
    const double power = base * std::pow(static_cast<double>(decay), t);
    const double offset = base + (power - base);
    return static_cast<float>(base + (offset - base));
}
float stepped(float recorded, float rate, double t) {
    const double base = recorded;
    const double sum = (t + 1.0) * static_cast<double>(rate) - static_cast<double>(rate);
    const double accumulated = base + sum;
    const double offset = base + (accumulated - base);
    return static_cast<float>(base + (offset - base));
}

TEST_F(LayerEndToEnd, PresentedAt144HzTheMovedValuesFollowThePerStepMathsAndEachTickIsTheGames) {
    run_routine(game::section21::kRomAddress);
    const GuestMemory mem = ram.mem();
    // The game's own steps, in single precision.
    float x = 10.25f;
    float speed = 8.5f;
    const float decay = 0.75f;
    float counter = 3.0f;
    const float rate = 1.25f;
    mem.set_f32(kX, x);
    mem.set_f32(kSpeed, speed);
    mem.set_f32(kDecay, decay);
    mem.set_f32(kCounter, counter);
    mem.set_f32(kRate, rate);
    g_now = kTickStart;
    native_minigame_activate(ram.rdram(), g_now, 3);

    constexpr int kTicks = 6;
    constexpr std::int64_t kFrame = 1'000'000'000 / 144;
    std::int64_t presented = kTickStart;
    int frames = 0;
    for (int tick = 0; tick < kTicks; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        const std::int64_t tick_time = kTickStart + tick * kTick;
        g_now = tick_time;
        native_minigame_source_update(ram.rdram(), tick_time);
        synthetic_update(ram.rdram(), &ctx);
        speed = speed * decay;
        x = x + speed;
        counter = counter + rate;
        ASSERT_EQ(mem.u32(kX), bits(x));
        ASSERT_EQ(mem.u32(kSpeed), bits(speed));
        ASSERT_EQ(mem.u32(kCounter), bits(counter));
        const float next_x = x + speed * decay;
        float last_x = x;
        while (presented < tick_time + kTick) {
            if (presented > tick_time) {
                SCOPED_TRACE(testing::Message() << "frame at " << presented - tick_time << " ns");
                native_minigame_frame(ram.rdram(), &ctx, presented);
                const double t = fraction(presented, tick_time);
                EXPECT_EQ(mem.u32(kSpeed), bits(decayed(speed, decay, t)));
                EXPECT_EQ(mem.u32(kCounter), bits(stepped(counter, rate, t)));
                // The position moves on toward the next tick's, never back.
                EXPECT_GE(mem.f32(kX), last_x);
                EXPECT_LE(mem.f32(kX), next_x);
                last_x = mem.f32(kX);
                ++frames;
            }
            presented += kFrame;
        }
        // A frame presented at the next tick's time shows that tick's values before it runs.
        native_minigame_frame(ram.rdram(), &ctx, tick_time + kTick);
        EXPECT_EQ(mem.u32(kX), bits(next_x));
        EXPECT_EQ(mem.u32(kSpeed), bits(speed * decay));
        EXPECT_EQ(mem.u32(kCounter), bits(counter + rate));
    }
    EXPECT_GE(frames, 7 * kTicks - 1);
    EXPECT_EQ(shadows->rejected(), std::vector<std::string>{});
}

// The framework's fades step by whole units once a tick: the recorder moves no integer between
// ticks, so every presented frame shows the tick's value, and each tick the game's.
TEST_F(LayerEndToEnd, TheFrameworksFadesShowEachTicksValueAtEveryPresentedTime) {
    namespace s20 = game::section20;
    run_routine(game::section21::kRomAddress);
    const GuestMemory mem = ram.mem();
    std::int32_t timer_fade = 95;
    std::int32_t message_alpha = 255;
    std::int32_t message_time = 40;
    mem.set_s32(s20::kTimerState, 2);
    mem.set_s32(s20::kTimerFade, timer_fade);
    mem.set_s32(s20::kMessage, 3);
    mem.set_s32(s20::kMessageAlpha, message_alpha);
    mem.set_s32(s20::kMessageTime, message_time);
    g_now = kTickStart;
    native_minigame_activate(ram.rdram(), g_now, 3);
    constexpr std::int64_t kFrame = 1'000'000'000 / 144;
    for (int tick = 0; tick < 4; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        const std::int64_t tick_time = kTickStart + tick * kTick;
        g_now = tick_time;
        native_minigame_source_update(ram.rdram(), tick_time);
        framework_update(ram.rdram(), &ctx);
        timer_fade -= 10;
        message_alpha -= 10;
        message_time -= 1;
        ASSERT_EQ(mem.s32(s20::kTimerFade), timer_fade);
        ASSERT_EQ(mem.s32(s20::kMessageAlpha), message_alpha);
        ASSERT_EQ(mem.s32(s20::kMessageTime), message_time);
        for (std::int64_t presented = tick_time + kFrame; presented <= tick_time + kTick; presented += kFrame) {
            native_minigame_frame(ram.rdram(), &ctx, presented);
            EXPECT_EQ(mem.s32(s20::kTimerFade), timer_fade);
            EXPECT_EQ(mem.s32(s20::kMessageAlpha), message_alpha);
        }
    }
    EXPECT_GT(shadows->recorded_steps(), 4 * 10) << "the countdown's steps were recorded";
    EXPECT_EQ(shadows->rejected(), std::vector<std::string>{});
}

}  // namespace minigame_layer_end_to_end_test
