// The guards of the player's states: hazard surfaces and pending hits hurt the player and enter
// the hurt and blast states, the flight hazard's countdown, exits taken or held back by the story
// (the event areas that replace them), the push, spin and carry surfaces, the flight switches with
// the items each mode keeps, and the spring support. The states' entries, the blasts' effects and
// the item models run for real: the tests read the state entered, the effect objects made from
// their planted templates and the item models in the part slots.
#include "game/section03/player_guards.h"

#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/effect_creators.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_collision.h"
#include "game/section03/player_state_steps.h"
#include "player_item_models.h"
#include "player_room_fixture.h"
#include "runtime/native_hooks/world_module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

namespace player_guards_test {

using namespace game::section03;
using section03_test::float_bits;
namespace player_globals = section03_test::player_globals;

constexpr std::uint32_t kArea = 0x80690000;
constexpr std::uint32_t kObjectWorks = 0x80680000;

class PlayerGuardTest : public section03_test::PlayerRoomTest {
protected:
    PlayerGuardTest() {
        stand_in(game::section01::fn::velm_event_flag_test, [this](std::uint8_t*, guest_context* c) {
            c->r[reg::v0] = flags.count(GuestArgs{rdram, c}.u32(0));
        });
        stand_in(game::section01::fn::velm_event_flag_set, [this](std::uint8_t*, guest_context* c) {
            flags.insert(GuestArgs{rdram, c}.u32(0));
        });
        // The blasts' three effects: one object each, of a kind of its own, with the item models'
        // model; their sprite scripts have a frame.
        for (const auto& [list, kind] :
             {std::pair{effect_template::kListD, kBlastEffectD}, std::pair{effect_template::kListE, kBlastEffectE},
              std::pair{effect_template::kListF, kBlastEffectF}}) {
            const std::uint16_t halfwords[] = {object_description::kObject,
                                               kind,
                                               object_description::kModels,
                                               1,
                                               static_cast<std::uint16_t>(section03_test::PlayerItemModels::kModelItem),
                                               object_description::kObjectEnd,
                                               object_description::kListEnd};
            for (std::uint32_t i = 0; i < std::size(halfwords); ++i) {
                mem.set_u16(list + 2 * i, halfwords[i]);
            }
        }
        for (const std::uint32_t script : {effect_template::kSpriteD, effect_template::kSpriteE}) {
            game::section00::velm_sprite_anim_script{mem, script}.delays = kSpriteDelays;
        }
        mem.fill(kSpriteDelays, 1, 8);
        mem.set_u32(velm_world_globals::kCurrentArea, kArea);
        place_player(11.0f, -22.0f, 33.0f);
        mem.set_f32(kBlastEffectScales + 4 * section03_test::kTestCharacter, 1.75f);
        // Sounds are refused: playing one needs the sound system.
        mem.set_u32(game::section00::kSoundOff, 1);
        for (std::uint32_t level = 0; level < 5; ++level) {
            mem.set_s8(player_tables::kFreeStates + level, static_cast<std::int8_t>(1 + level));
        }
        mem.set_u32(player_globals::kPartyPair, kParty);
        game::section01::velm_character_record{mem, section03_test::kTestCharacter}.maximum_health = 8;
    }
    static constexpr std::uint32_t kParty = 0x80692000;
    static constexpr std::int8_t kHealth = 5;
    void set_health(std::int8_t health) const { mem.set_s8(kParty + 1, health); }
    std::int8_t health() const { return mem.s8(kParty + 1); }

    void contact(std::int32_t code, bool standing) const {
        mem.set_s32(player_globals::kContactCode, code);
        mem.set_u32(player_globals::kProbeFlags, standing ? player_globals::kProbeGround : 0);
    }
    // The item models the flight switches keep or drop.
    const section03_test::PlayerItemModels item_models{rdram, &ctx, kPlayerRecord};

    // The effect objects of `kind` in the pool, in slot order.
    std::vector<std::uint32_t> effects_of(std::uint16_t kind) const {
        std::vector<std::uint32_t> found;
        for (std::int32_t slot = kFirstWorldObjectSlot; slot < kPoolSlots; ++slot) {
            const velm_object_record r{mem, object_record_address(slot)};
            if (r.state != velm_object_record::kFree && velm_object_work{mem, r.work}.kind == kind) {
                found.push_back(r.address());
            }
        }
        return found;
    }
    static constexpr std::uint16_t kBlastEffectD = 402, kBlastEffectE = 403, kBlastEffectF = 404;
    static constexpr std::uint32_t kSpriteDelays = 0x803D0000;

    std::set<std::uint32_t> flags;
};

struct ContactCase {
    const char* what;
    std::int32_t code;
    bool standing;
    std::int16_t hit;
    std::uint32_t mode;
    std::uint32_t result;
    std::int8_t health;
    std::int32_t state;  // 1: none entered
    bool stops;
    std::int16_t hit_after;
};

TEST_F(PlayerGuardTest, HazardSurfacesAndPendingHitsHurtThePlayerAndEnterTheirStates) {
    // The blasts' states 37, 40 and 43, the pit fall 51, the hurt state on the ground 35.
    const ContactCase cases[] = {
        {"blast A, ready", 250, true, 1, 0, 1, kHealth - 1, 37, false, 10000},
        {"blast B under protection", 243, true, 5, 0, 1, kHealth, 40, false, 10000},
        {"blast C after the protection", 248, true, 31, 0, 1, kHealth - 1, 43, false, 10000},
        {"blast C with hits off", 248, true, 0, 1, 1, kHealth, 43, false, 10000},
        {"a blast surface not stood on", 243, false, 1, 0, 0, kHealth, 1, false, 1},
        {"a pit", 249, true, 1, 1, 1, kHealth - 1, 51, false, 1},
        {"a pit with hits off stops the update", 249, true, 0, 0, 1, kHealth, 1, true, 0},
        {"a pending hit", 0, true, 10000, 0, 1, kHealth, 35, false, 10000},
        {"the other pending hit", 0, false, 10001, 0, 1, kHealth, 35, false, 10001},
        {"a pending hit in mode 1", 0, true, 10000, 1, 0, kHealth, 1, false, 10000},
        {"a hit without reaction", 0, true, 10002, 0, 0, kHealth, 1, false, 1},
        {"protection", 0, true, 7, 0, 0, kHealth, 1, false, 7},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.what);
        contact(c.code, c.standing);
        work().hit_state = c.hit;
        player().state = 1;
        params().float_mode = 1;
        params().update_stop = 0;
        set_health(kHealth);
        EXPECT_EQ(call(velm_player_contact_guard, {c.mode}).v0(), c.result);
        EXPECT_EQ(health(), c.health);
        EXPECT_EQ(player().state, c.state);
        EXPECT_EQ(params().update_stop, c.stops ? 1 : 0);
        EXPECT_EQ(work().hit_state, c.hit_after);
        EXPECT_EQ(params().float_mode, c.state != 1 ? 0 : 1) << "a state change ends the float";
    }
}

TEST_F(PlayerGuardTest, TheBlastsEffectsAppearAtThePlayerWithTheCharactersScale) {
    contact(250, true);
    work().hit_state = 1;
    call(velm_player_contact_guard, {0});
    contact(243, true);
    call(velm_player_contact_guard, {0});
    work().hit_state = 10000;
    params().delayed_hit = 1;
    contact(0, true);
    call(velm_player_contact_guard, {0});
    for (const std::uint16_t kind : {kBlastEffectD, kBlastEffectE, kBlastEffectF}) {
        SCOPED_TRACE(kind);
        const auto made = effects_of(kind);
        ASSERT_EQ(made.size(), 1u);
        const velm_object_record effect{mem, made[0]};
        EXPECT_EQ((std::vector<float>{effect.x, effect.y, effect.z}), (std::vector<float>{11.0f, -22.0f, 33.0f}));
        if (kind == kBlastEffectE) {
            EXPECT_EQ(float_bits(effect.scale_y), float_bits(1.75f)) << "blast B's effect takes the character's scale";
        }
    }
}

TEST_F(PlayerGuardTest, APendingHitEntersTheHurtStateOfTheModeAndTheHazardCountdownCostsTwo) {
    struct Case {
        const char* what;
        std::int16_t hit, countdown;
        std::uint8_t flight, delayed;
        bool airborne;
        std::int32_t state;
        std::int8_t health;
        std::int16_t countdown_after;
    };
    // The delayed hit 46, the hit in flight 48, in the air 32, on the ground 35.
    const Case cases[] = {
        {"delayed", 10000, 0, 1, 1, true, 46, kHealth, 0},
        {"in flight", 10001, 0, 1, 0, true, 48, kHealth, 0},
        {"in the air", 10000, 0, 0, 0, true, 32, kHealth, 0},
        {"on the ground", 10000, 0, 0, 0, false, 35, kHealth, 0},
        {"the countdown runs out in flight", 1, 1, 1, 0, false, 48, kHealth - 2, 1200},
        {"and on the ground", 20, 1, 0, 1, true, 35, kHealth - 2, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_health(kHealth);
        contact(0, false);
        work().hit_state = c.hit;
        params().hazard_countdown = c.countdown;
        params().flight_mode = c.flight;
        params().delayed_hit = c.delayed;
        set_airborne(c.airborne);
        player().state = 1;
        EXPECT_EQ(call(velm_player_contact_guard, {0}).v0(), 1u);
        EXPECT_EQ(player().state, c.state);
        EXPECT_EQ(health(), c.health);
        EXPECT_EQ(params().hazard_countdown, c.countdown_after);
        EXPECT_EQ(work().hit_state, c.countdown != 0 ? 10000 : c.hit);
    }
    // With hits off the countdown does nothing.
    work().hit_state = 0;
    params().hazard_countdown = 1;
    EXPECT_EQ(call(velm_player_contact_guard, {0}).v0(), 0u);
    EXPECT_EQ(params().hazard_countdown, 1);
}

struct ExitCase {
    std::int16_t area;
    std::uint8_t exit;
    std::set<std::uint32_t> flags;
    std::int32_t result;
};

TEST_F(PlayerGuardTest, TheStoryHoldsExitsBackWithTheEventAreaToGoToInstead) {
    const ExitCase cases[] = {
        {189, 6, {}, 357},
        {189, 6, {40}, -1},
        {189, 6, {123}, -1},
        {189, 5, {}, -1},
        {153, 0, {1}, 352},
        {153, 0, {1, 3}, -1},
        {153, 0, {}, -1},
        {169, 0, {}, 356},
        {169, 0, {17}, -1},
        {187, 1, {}, 364},
        {187, 1, {122}, -1},
        {252, 2, {}, 358},
        {252, 2, {90}, -1},
        {236, 1, {}, 365},
        {236, 1, {123}, -1},
        {270, 0, {}, 366},
        {270, 0, {124}, -1},
        {303, 1, {}, 368},
        {303, 1, {126}, -1},
        {303, 0, {}, -1},
        {150, 11, {4, 5, 6, 7}, -2},
        {150, 11, {126, 4, 5, 6, 7, 8}, -2},
        {150, 12, {}, -1},
        {151, 6, {}, -1},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area << " exit " << int{c.exit});
        flags = c.flags;
        game::section00::velm_game_state{mem}.current_area_number = c.area;
        mem.set_s32(player_globals::kExitNumber, 0x7700 | c.exit);  // only the low byte counts
        EXPECT_EQ(call(velm_player_exit_message).s_v0(), c.result);
        EXPECT_EQ(flags.count(9), 0u);
    }
    flags = {4, 5, 6, 7, 8};
    game::section00::velm_game_state{mem}.current_area_number = 150;
    mem.set_s32(player_globals::kExitNumber, 3);
    EXPECT_EQ(call(velm_player_exit_message).s_v0(), kExitTaken);
    EXPECT_EQ(flags.count(9), 1u) << "the area's exits open";
}

struct SurfaceCase {
    const char* what;
    std::int32_t code;
    bool standing;
    std::uint32_t exit_table;
    std::int32_t state;
    std::uint32_t result;
    std::int32_t state_after;
};

TEST_F(PlayerGuardTest, SurfacesTakeExitsAndPushSpinOrCarryThePlayer) {
    // The exit state 59, the push 61, the spin 60, the carried state 62.
    const SurfaceCase cases[] = {
        {"an exit stood on", 241, true, 0x80691000, 1, 1, 59},
        {"the other exit code", 252, true, 0x80691000, 1, 1, 59},
        {"an exit not stood on", 241, false, 0x80691000, 1, 0, 1},
        {"an area without exits", 241, true, 0, 1, 0, 1},
        {"the flight start exits in the air", 242, false, 0x80691000, 1, 1, 59},
        {"a push surface", 244, true, 0, 1, 1, 61},
        {"a push surface not stood on", 244, false, 0, 1, 0, 1},
        {"a spin surface, in the air too", 245, false, 0, 1, 1, 60},
        {"already spinning", 245, true, 0, 60, 0, 60},
        {"a carrying surface", 246, true, 0, 1, 1, 62},
        {"already carried", 246, true, 0, 62, 0, 62},
        {"carried only when standing", 246, false, 0, 1, 0, 1},
        {"a blast is the contact guard's", 250, true, 0x80691000, 1, 0, 1},
        {"a code below the table", 240, true, 0x80691000, 1, 0, 1},
        {"slippery", 253, true, 0x80691000, 1, 0, 1},
    };
    game::section00::velm_game_state{mem}.current_area_number = 1;
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        contact(c.code, c.standing);
        mem.set_s32(player_globals::kGroundParam, 3);
        velm_area_exits{mem, kArea}.exit_table = c.exit_table;
        player().state = c.state;
        work().heading = 10.0f;
        EXPECT_EQ(call(velm_s3_core_801C2E94).v0(), c.result);
        EXPECT_EQ(player().state, c.state_after);
        if (c.code == 244 && c.result == 1) {
            EXPECT_EQ(work().heading, 135.0f) << "the parameter in eighths of a turn";
        }
        if (c.code == 241 && c.result == 1) {
            EXPECT_EQ(mem.s32(player_globals::kExitNumber), 3);
        }
    }
}

std::uint32_t g_push_site = 0;

TEST_F(PlayerGuardTest, ARefusedExitOrTheSurfacesOffByteLeaveThePlayerAndThePreviewMayStartThePush) {
    velm_area_exits{mem, kArea}.exit_table = 0x80691000;
    game::section00::velm_game_state{mem}.current_area_number = 150;
    mem.set_s32(player_globals::kGroundParam, 4);
    contact(241, true);
    player().state = 1;
    EXPECT_EQ(call(velm_s3_core_801C2E94).v0(), 0u) << "refused without a message";
    EXPECT_EQ(player().state, 1);

    game::section00::velm_game_state{mem}.current_area_number = 1;
    mem.set_u8(0x801B36BA, 1);  // the game state's surfaces-off byte
    EXPECT_EQ(call(velm_s3_core_801C2E94).v0(), 0u);
    mem.set_u8(0x801B36BA, 0);

    velm_native_preview_hook.install([](std::uint8_t*, guest_context*, std::uint32_t site) {
        g_push_site = site;
        return 1;
    });
    contact(244, true);
    EXPECT_EQ(call(velm_s3_core_801C2E94).v0(), 1u);
    EXPECT_EQ(g_push_site, site::kPushSurfaceSite);
    EXPECT_EQ(player().state, 1) << "the preview started the push";
    EXPECT_EQ(work().heading, 180.0f);
}

TEST_F(PlayerGuardTest, ASpringSupportOfTheSameKindThrowsThePlayerUp) {
    struct Case {
        const char* what;
        std::int32_t slot, captured_kind, kind, state;
        std::uint32_t result;
    };
    const Case cases[] = {
        {"a spring", 44, 519, 519, 1, 1},
        {"no support", -1, 519, 519, 1, 0},
        {"the support is gone", 44, 519, 519, 0, 0},
        {"the slot now holds another kind", 44, 519, 300, 1, 0},
        {"a support of another kind", 44, 300, 300, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().state = 1;
        const velm_object_record support{mem, object_record_address(44)};
        support.state = c.state;
        support.work = kObjectWorks;
        const velm_object_work support_work{mem, kObjectWorks};
        support_work.kind = static_cast<std::int16_t>(c.kind);
        support_work.counter[0] = 0;
        params().support_slot = c.slot;
        params().support_kind = c.captured_kind;
        params().high_jump = 0;
        contact(0, true);
        EXPECT_EQ(call(velm_s3_core_801C2E94).v0(), c.result);
        const bool sprung = c.result == 1;
        EXPECT_EQ(player().state, sprung ? 8 : 1) << "the jump";
        EXPECT_EQ(params().high_jump, sprung ? 1 : 0);
        EXPECT_EQ(support_work.counter[0], sprung ? 1 : 0);
    }
}

TEST_F(PlayerGuardTest, FlightSwitchesKeepTheItemsOfTheNewModeAndRunTheHazardCountdownInFlight) {
    struct Case {
        std::int32_t item;
        bool kept_in_flight, kept_on_ground;
    };
    const Case cases[] = {{3, false, true}, {9, true, false},  {10, true, false}, {11, true, true},
                          {12, true, true}, {13, false, true}, {0, false, true}};
    const game::section00::velm_game_state state{mem};
    // Every item but item 0, the one a dropped item leaves, shows a model in slot 1.
    const auto show = [&](std::int32_t item) {
        item_models.give_item(0, false, false);
        item_models.give_item(item, item != 0, false);
        call(velm_player_model_apply_parts, {kPlayerRecord, static_cast<std::uint32_t>(item)});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        show(c.item);
        state.current_item = c.item;
        params().flight_mode = 1;
        params().hazard_countdown = 5;
        EXPECT_EQ(call(velm_player_flight_enter_guard).v0(), 1u);
        EXPECT_EQ(state.current_item, c.kept_in_flight ? c.item : 0);
        EXPECT_EQ(params().hazard_countdown, 1200);
        EXPECT_EQ(player().state, player_state::kFlightStand);
        EXPECT_EQ(item_models.holds_model(1), c.kept_in_flight && c.item != 0) << "dropped items lose their look";
        EXPECT_EQ(work().sound_channel[0], 0xFF) << "the switch's sound was asked for";
        EXPECT_EQ(call(velm_player_flight_leave_guard).v0(), 0u);

        show(c.item);
        state.current_item = c.item;
        params().flight_mode = 0;
        EXPECT_EQ(call(velm_player_flight_enter_guard).v0(), 0u);
        EXPECT_EQ(call(velm_player_flight_leave_guard).v0(), 1u);
        EXPECT_EQ(state.current_item, c.kept_on_ground ? c.item : 0);
        EXPECT_EQ(params().hazard_countdown, 0);
        EXPECT_EQ(player().state, player_state::kStanding);
        EXPECT_EQ(item_models.holds_model(1), c.kept_on_ground && c.item != 0);
    }
    params().hazard_off = 1;
    params().hazard_countdown = 0;
    call(velm_player_hazard_restart);
    EXPECT_EQ(params().hazard_countdown, 0) << "held at 0 while the countdown is off";
}

}  // namespace player_guards_test
