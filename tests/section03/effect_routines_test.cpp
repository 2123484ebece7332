// The effects' per-frame routines on a created effect: each ends its effect when the model's
// animation has ended, after its count of ticks or when the player leaves the states that show it,
// pulses, swells or shrinks its model on the way, and first offers the tick to the native enemy
// layer under its own address. Expected scales from effect_steps.py.
#include "game/section03/effect_routines.h"
#include "../section00/trig_constants.h"
#include "game/section00/model_instance.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_update.h"
#include "game/section03/world_globals.h"
#include "object_world_fixture.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/player.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace effect_routines_test {

using namespace game::section03;
using game::section00::velm_model_instance;
using section03_test::bits;
using section03_test::ObjectWorldTest;

struct Entry {
    bool gate;  // the gate, else the enemy update hook
    std::uint32_t vram, rom;
    guest_func routine;
    bool operator==(const Entry&) const = default;
};
std::vector<Entry> g_entries;
bool g_handled = false;
std::vector<std::uint32_t> g_sampled;
// The equation sites met, and the value the hook puts in place of the one at a chosen site.
std::vector<std::uint32_t> g_equation_sites;
std::uint32_t g_replaced_site = 0;
float g_replacement = 0.0f;

class EffectRoutineTest : public ObjectWorldTest {
protected:
    EffectRoutineTest() {
        g_entries.clear();
        g_sampled.clear();
        g_handled = false;
        g_equation_sites.clear();
        g_replaced_site = 0;
        velm_native_enemy_update_gate.install(
            [](std::uint8_t*, guest_context*, std::uint32_t vram, std::uint32_t rom, guest_func routine) {
                g_entries.push_back({true, vram, rom, routine});
                return g_handled;
            });
        velm_native_enemy_update.install(
            [](std::uint8_t*, guest_context*, std::uint32_t vram, std::uint32_t rom, guest_func routine) {
                g_entries.push_back({false, vram, rom, routine});
                return g_handled;
            });
        velm_native_enemy_equation_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) {
            g_equation_sites.push_back(site);
            if (site == g_replaced_site) {
                guest_set_fpr_s(c, 0, g_replacement);
            }
        });
        section00_test::plant_trig_constants(mem);
        mem.set_f64(kSwellRadians, std::numbers::pi / 180.0);
        mem.set_f64(kSwellApproachShare, 0.3);
        mem.set_f64(kSwellShrinkShare, 0.07);
        velm_native_sample_model_animation.install(
            [](std::uint8_t*, guest_context* c) { g_sampled.push_back(static_cast<std::uint32_t>(c->r[reg::a0])); });
        mem.set_u32(kPlayerObject, object_record_address(1));
        make_effect();
    }
    // A fresh effect as the current object: a released one has no model left to test.
    void make_effect() {
        effect = create_group(list(objects({object(9)})), 1.0f, 2.0f, 3.0f, 0.0f);
        mem.set_u32(kCurrentObject, effect);
        mem.set_u32(kCurrentWork, record(slot()).work);
    }
    std::int32_t slot() const { return slot_of(effect); }
    velm_model_instance model() const { return {mem, record(slot()).part_handle(0)}; }
    void end_animation(bool ended) const {
        model().flags = static_cast<std::uint8_t>(ended ? velm_model_instance::kEnded : 0);
    }
    bool released() const { return record(slot()).state == 0; }
    std::uint32_t part_scale() const { return bits(model().opacity); }
    void scale_record(float scale) const {
        record(slot()).scale_x = scale;
        record(slot()).scale_y = scale;
        record(slot()).scale_z = scale;
    }

    std::uint32_t effect = 0;
};

TEST_F(EffectRoutineTest, EachRoutineEndsItsEffectByItsOwnRule) {
    struct Case {
        const char* what;
        std::uint32_t routine;
        std::int32_t player_state;
        bool ended;
        bool released;
    };
    const Case cases[] = {
        {"until the animation ends: running", fn::velm_effect_update_until_anim_end, 0, false, false},
        {"pulse: running", fn::velm_effect_update_pulse, 0, false, false},
        {"pulse: ended", fn::velm_effect_update_pulse, 0, true, true},
        {"until the animation ends: ended", fn::velm_effect_update_until_anim_end, 0, true, true},
        {"animation once: running", fn::velm_effect_update_anim_once, 0, false, false},
        {"animation once: ended", fn::velm_effect_update_anim_once, 0, true, true},
        {"follow the player: running", fn::velm_effect_update_follow_player, 0, false, false},
        {"follow the player: ended", fn::velm_effect_update_follow_player, 0, true, true},
        {"while state 46", fn::velm_effect_update_while_player_state_46, 46, true, false},
        {"while state 47", fn::velm_effect_update_while_player_state_46, 47, true, false},
        {"state 48 ends it", fn::velm_effect_update_while_player_state_46, 48, false, true},
        {"state 45 ends it", fn::velm_effect_update_while_player_state_46, 45, false, true},
        {"the empty routine", fn::velm_object_update_none, 0, true, false},
        // The world module's empty spawn and contact routines, just before it (kind 556 names
        // them): not the middle of the routine before them.
        {"the empty spawn routine", 0x801E5D74, 0, true, false},
        {"the empty contact routine", 0x801E5D7C, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_effect();
        work(slot()).first_call = 1;
        record(1).state = c.player_state;
        end_animation(c.ended);
        call().call_at(c.routine);
        EXPECT_EQ(released(), c.released);
    }
}

TEST_F(EffectRoutineTest, TheAnimationTestIsSampledWithTheModel) {
    const std::uint32_t model_address = model().address();
    work(slot()).first_call = 1;
    for (const std::uint32_t routine : {fn::velm_effect_update_until_anim_end, fn::velm_effect_update_pulse,
                                        fn::velm_effect_update_anim_once, fn::velm_effect_update_follow_player}) {
        call().call_at(routine);
    }
    EXPECT_EQ(g_sampled, std::vector<std::uint32_t>(4, model_address));
}

TEST_F(EffectRoutineTest, TheFirstCallIsMarked) {
    work(slot()).first_call = 0;
    call(velm_effect_update_until_anim_end);
    EXPECT_EQ(work(slot()).first_call, 1);
}

TEST_F(EffectRoutineTest, TheFollowingEffectStandsAtThePlayersCopiedPlace) {
    mem.set_f32(kPlayerCopyX, -5.5f);
    mem.set_f32(kPlayerCopyY, 6.25f);
    mem.set_f32(kPlayerCopyZ, 7.75f);
    record(1).x = 100.0f;  // the record itself is not what the effect follows
    work(slot()).first_call = 1;
    call(velm_effect_update_follow_player);
    EXPECT_EQ(bits(record(slot()).x), bits(-5.5f));
    EXPECT_EQ(bits(record(slot()).y), bits(6.25f));
    EXPECT_EQ(bits(record(slot()).z), bits(7.75f));
}

TEST_F(EffectRoutineTest, TheEnemyLayerIsOfferedEachTickAndMayTakeItOver) {
    struct Case {
        bool gate;
        std::uint32_t vram;
        guest_func routine;
    };
    const Case cases[] = {
        {true, fn::velm_effect_update_until_anim_end, velm_effect_update_until_anim_end},
        {false, fn::velm_effect_update_pulse, velm_effect_update_pulse},
        {false, fn::velm_effect_update_swell, velm_effect_update_swell},
        {false, fn::velm_effect_update_anim_once, velm_effect_update_anim_once},
        {true, fn::velm_effect_update_shrink, velm_effect_update_shrink},
        {true, fn::velm_effect_update_follow_player, velm_effect_update_follow_player},
        {true, fn::velm_effect_update_while_player_state_46, velm_effect_update_while_player_state_46},
        {false, fn::velm_object_update_none, velm_object_update_none},
    };
    g_handled = true;
    record(1).state = 0;
    end_animation(true);
    model().opacity = 0.625f;
    for (const Case& c : cases) {
        g_entries.clear();
        work(slot()).first_call = 0;
        work(slot()).counter[0] = 80;
        call().call_at(c.vram);
        EXPECT_EQ(g_entries, (std::vector<Entry>{{c.gate, c.vram, 0x70A50, c.routine}})) << std::hex << c.vram;
        EXPECT_EQ(part_scale(), bits(0.625f));
        EXPECT_EQ(work(slot()).counter[0], 80);
        EXPECT_FALSE(released());
        EXPECT_EQ(work(slot()).first_call, 0) << "a handled tick leaves the effect to the native layer";
    }
    EXPECT_TRUE(g_sampled.empty());
}

TEST_F(EffectRoutineTest, ThePulseFollowsTheAnimationTimeUpAndBack) {
    struct Case {
        float time;
        std::uint32_t scale;
        std::uint8_t scaled;
    };
    const Case cases[] = {
        {0.0f, bits(0.0f), 1},  {12.0f, bits(0.5f), 1}, {23.5f, 0x3F7AAAAB, 1},
        {24.0f, bits(1.0f), 0}, {36.0f, bits(0.5f), 1}, {47.25f, bits(0.03125f), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        model().time = c.time;
        call(velm_effect_update_pulse);
        EXPECT_EQ(part_scale(), c.scale);
        EXPECT_EQ(work(slot()).scaled, c.scaled);
        EXPECT_FALSE(released());
    }
}

TEST_F(EffectRoutineTest, TheSwellClosesOnItsTargetThenShrinksAndEndsOnItsEighteenthTick) {
    struct Tick {
        std::int16_t counter;
        std::uint32_t part_scale, record_scale;
    };
    // From record scale 0.4 toward 1.25: eleven ticks of approach, then the shrink.
    const Tick ticks[] = {
        {5, 0x3F7F06BD, 0x3F27AE15},  {10, 0x3F7C1C6D, 0x3F556042}, {15, 0x3F7746F2, 0x3F755CFB},
        {20, 0x3F708FB6, 0x3F85E08B}, {25, 0x3F6803CB, 0x3F8DB6C8}, {30, 0x3F5DB3D8, 0x3F933326},
        {35, 0x3F51B3F3, 0x3F970A34}, {40, 0x3F441B7D, 0x3F99BA58}, {45, 0x3F3504F3, 0x3F9B9C0A},
        {50, 0x3F248DBB, 0x3F9CED3A}, {55, 0x3F12D5E8, 0x3F9DD942}, {60, 0x3EFFFFFF, 0x3F92A60F},
        {65, 0x3ED8616B, 0x3F8772DC}, {70, 0x3EAF1D44, 0x3F787F52}, {75, 0x3E8483EF, 0x3F6218EC},
        {80, 0x3E31D0D7, 0x3F4BB286}, {85, 0x3DB27EBE, 0x3F354C20},
    };
    scale_record(0.4f);
    work(slot()).target_scale = 1.25f;
    work(slot()).first_call = 0;
    work(slot()).counter[0] = 33;  // the first tick starts the count at 0
    work(slot()).hit_flash = 1;
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.counter);
        call(velm_effect_update_swell);
        ASSERT_FALSE(released());
        EXPECT_EQ(work(slot()).first_call, 1);
        EXPECT_EQ(work(slot()).counter[0], t.counter);
        EXPECT_EQ(part_scale(), t.part_scale);
        EXPECT_EQ(bits(record(slot()).scale_x), t.record_scale);
        EXPECT_EQ(bits(record(slot()).scale_y), t.record_scale);
        EXPECT_EQ(bits(record(slot()).scale_z), t.record_scale);
        EXPECT_EQ(work(slot()).hit_flash, t.counter >= 81 ? 0 : 1);
    }
    call(velm_effect_update_swell);
    EXPECT_TRUE(released());
}

TEST_F(EffectRoutineTest, TheSwellsStoresGoThroughTheEquationHook) {
    struct Case {
        std::int16_t counter_before;
        std::uint32_t first_site;
        std::uint32_t replaced_site;
        std::uint32_t x, z, y;  // bits after the hook's 2.5 at the replaced site
    };
    // 0.5 + (1.5 - 0.5) x 0.3 = 0.8 in approach; 0.5 - 1.5 x 0.07 = 0.395 in the shrink.
    const Case cases[] = {
        {5, site::kSwellApproachSite, site::kSwellApproachSite, bits(2.5f), bits(2.5f), bits(2.5f)},
        {60, site::kSwellShrinkSite, site::kSwellScaleZSite, 0x3ECA3D71, bits(2.5f), bits(2.5f)},
        {60, site::kSwellShrinkSite, site::kSwellScaleYSite, 0x3ECA3D71, 0x3ECA3D71, bits(2.5f)},
        {5, site::kSwellApproachSite, 0, 0x3F4CCCCD, 0x3F4CCCCD, 0x3F4CCCCD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replaced_site);
        scale_record(0.5f);
        work(slot()).target_scale = 1.5f;
        work(slot()).first_call = 1;
        work(slot()).counter[0] = c.counter_before;
        g_equation_sites.clear();
        g_replaced_site = c.replaced_site;
        g_replacement = 2.5f;
        call(velm_effect_update_swell);
        EXPECT_EQ(g_equation_sites,
                  (std::vector<std::uint32_t>{c.first_site, site::kSwellScaleZSite, site::kSwellScaleYSite}));
        EXPECT_EQ(bits(record(slot()).scale_x), c.x);
        EXPECT_EQ(bits(record(slot()).scale_z), c.z);
        EXPECT_EQ(bits(record(slot()).scale_y), c.y);
    }
}

TEST_F(EffectRoutineTest, TheShrinkTakesTenTicksFromFullSizeAndEndsOnTheEleventh) {
    const float steps[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
    scale_record(2.0f);
    work(slot()).first_call = 0;
    work(slot()).counter[0] = 7;  // the first tick starts the count at 0
    const std::uint32_t block = record(slot()).work;
    for (std::int16_t tick = 1; tick <= 10; ++tick) {
        SCOPED_TRACE(tick);
        call(velm_effect_update_shrink);
        ASSERT_FALSE(released());
        EXPECT_EQ(bits(record(slot()).scale_x), bits(0.5f)) << "the record is halved once";
        EXPECT_EQ(bits(record(slot()).scale_y), bits(0.5f));
        EXPECT_EQ(bits(record(slot()).scale_z), bits(0.5f));
        EXPECT_EQ(part_scale(), bits(steps[tick - 1]));
        EXPECT_EQ(work(slot()).scaled, tick == 1 ? 0 : 1);
        EXPECT_EQ(work(slot()).counter[0], tick);
        EXPECT_EQ(g_equation_sites.size(), static_cast<std::size_t>(tick));
    }
    call(velm_effect_update_shrink);
    EXPECT_TRUE(released());
    const velm_object_work freed{mem, block};
    EXPECT_EQ(freed.counter[0], 10) << "the count stays at its end";
    EXPECT_EQ(g_equation_sites, std::vector<std::uint32_t>(10, site::kShrinkPartScaleSite));
}

TEST_F(EffectRoutineTest, TheShrinksScaleIsTheOneTheEquationHookLeaves) {
    work(slot()).first_call = 1;
    work(slot()).counter[0] = 4;
    g_replaced_site = site::kShrinkPartScaleSite;
    g_replacement = 0.125f;
    call(velm_effect_update_shrink);
    EXPECT_EQ(part_scale(), bits(0.125f));
    EXPECT_EQ(work(slot()).counter[0], 5);
}

}  // namespace effect_routines_test
