// The effects' per-frame routines on a created effect: each ends its effect when the model's
// animation has ended or when the player leaves the states that show it, after offering the tick
// to the native enemy layer under its own address.
#include "game/section03/effect_routines.h"
#include "game/section00/model_instance.h"
#include "game/section03/object_update.h"
#include "game/section03/world_globals.h"
#include "object_world_fixture.h"
#include "runtime/native_hooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace game::section03;
using game::section00::velm_model_instance;
using section03_test::bits;
using section03_test::ObjectWorldTest;

struct Entry {
    std::uint32_t vram, rom;
    guest_func routine;
    bool operator==(const Entry&) const = default;
};
std::vector<Entry> g_entries;
bool g_handled = false;
std::vector<std::uint32_t> g_sampled;

class EffectRoutineTest : public ObjectWorldTest {
protected:
    EffectRoutineTest() {
        g_entries.clear();
        g_sampled.clear();
        g_handled = false;
        for (auto* slot : {&velm_native_enemy_update_gate, &velm_native_enemy_update}) {
            slot->install([](std::uint8_t*, guest_context*, std::uint32_t vram, std::uint32_t rom, guest_func routine) {
                g_entries.push_back({vram, rom, routine});
                return g_handled;
            });
        }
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
    for (const std::uint32_t routine : {fn::velm_effect_update_until_anim_end, fn::velm_effect_update_anim_once,
                                        fn::velm_effect_update_follow_player}) {
        call().call_at(routine);
    }
    EXPECT_EQ(g_sampled, std::vector<std::uint32_t>(3, model_address));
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
        std::uint32_t vram;
        guest_func routine;
    };
    const Case cases[] = {
        {fn::velm_effect_update_until_anim_end, velm_effect_update_until_anim_end},
        {fn::velm_effect_update_anim_once, velm_effect_update_anim_once},
        {fn::velm_effect_update_follow_player, velm_effect_update_follow_player},
        {fn::velm_effect_update_while_player_state_46, velm_effect_update_while_player_state_46},
        {fn::velm_object_update_none, velm_object_update_none},
    };
    g_handled = true;
    record(1).state = 0;
    end_animation(true);
    for (const Case& c : cases) {
        g_entries.clear();
        work(slot()).first_call = 0;
        call().call_at(c.vram);
        EXPECT_EQ(g_entries, (std::vector<Entry>{{c.vram, 0x70A50, c.routine}})) << std::hex << c.vram;
        EXPECT_FALSE(released());
        EXPECT_EQ(work(slot()).first_call, 0) << "a handled tick leaves the effect to the native layer";
    }
    EXPECT_TRUE(g_sampled.empty());
}

}  // namespace
