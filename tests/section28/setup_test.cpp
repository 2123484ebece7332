// The battle's set-up: the actors with their records, resources and random draws, the shadows,
// the portraits, the half icons, the arena and the camera's first view.
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/game_heap.h"
#include "game/section00/process_slots.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "game/section28/frame.h"
#include "game/section28/pending.h"
#include "game/section28/scene_setup.h"
#include "section28_fixture.h"
#include "test_support/sound_recorder.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace setup_test {

using namespace section28_test;
namespace s0 = game::section00;
namespace fn = game::section28::fn;
using s0::velm_object_record;

constexpr std::uint32_t kHeap = 0x80600000;
constexpr std::uint32_t kHeapBytes = 0x40000;
// The actor's description: kind 1 one id, kind 2 two, kind 3 none, kind 4 one.
constexpr std::int16_t kDescription[] = {40, -1, 41, 42, -1, -1, 43, -1};
constexpr std::int16_t kOffsets[6] = {100, 200, 300, 400, 500, 600};

class SceneSetup : public Section28Test {
protected:
    SceneSetup() {
        call(velm_heap_init, {kHeap, kHeapBytes});
        for (std::uint32_t c = 0; c < 6; ++c) {
            mem.set_s16(s28::kCharacterResourceOffsets + 2 * c, kOffsets[c]);
        }
        for (std::uint32_t n = 0; n < std::size(kDescription); ++n) {
            mem.set_s16(s28::kActorResources + 2 * n, kDescription[n]);
        }
        next_asset_ = 40;
    }
    // The actor's four resources of the description, for character c; the asset records.
    std::array<std::uint32_t, 4> plant_actor(std::uint32_t c) {
        return {plant_item(40 + kOffsets[c], true), plant_item(41 + kOffsets[c]), plant_item(42 + kOffsets[c]),
                plant_item(43 + kOffsets[c])};
    }
    // Everything the set-up list loads, for these characters of players 0..3.
    void plant_battle_items(const std::array<std::uint32_t, 4>& characters) {
        for (std::uint32_t p = 0; p < 4; ++p) {
            const std::uint32_t c = characters[p];
            mem.set_u32(s28::kCharacterChoices + 4 * p, c);
            plant_actor(c);
            for (std::uint32_t k = 0; k < 5; ++k) {
                plant_item(static_cast<std::int32_t>(2727 + 7 * c + k));
            }
        }
        plant_item(775, true);
        plant_item(2965, true);
        plant_item(2565);
        plant_item(2566);
    }
    // The framework's loads of its own pictures.
    void battle_stand_ins() {
        stand_ins({game::section20::fn::velm_minigame_message_setup, game::section20::fn::velm_minigame_timer_setup,
                   game::section20::fn::velm_minigame_session_start});
    }
    void plant_battle(const std::array<std::uint32_t, 4>& characters) {
        plant_battle_items(characters);
        battle_stand_ins();
    }
    velm_object_record object(std::uint32_t n) const { return {mem, s0::objects::kArray + 204 * n}; }
    std::vector<std::uint16_t> resource_list(std::uint32_t n, std::uint32_t kind) const {
        const velm_object_record o = object(n);
        std::vector<std::uint16_t> entries;
        for (std::uint32_t e = 0; e < o.list_count(kind); ++e) {
            entries.push_back(mem.u16(o.list(kind) + 2 * e));
        }
        return entries;
    }
};

TEST_F(SceneSetup, EachPlayersActorStandsInItsCornerWithItsRecordsAndResources) {
    struct Case {
        std::uint32_t character;
        float yaw_before, x, z, yaw;
        std::uint32_t computer;
    };
    // Start yaws worked out by hand: the corner's turn added and wrapped into [0, 360).
    const Case cases[4] = {{2, 330.0f, -301.0f, -301.0f, 15.0f, 0},
                           {5, 10.0f, 301.0f, -301.0f, 325.0f, 7},
                           {0, 100.0f, -301.0f, 301.0f, 235.0f, 0},
                           {4, 90.5f, 301.0f, 301.0f, 315.5f, 1}};
    mem.set_s16(s0::kRandomState, 0x1234);
    mem.set_u32(s28::kMinigameOption, 0);
    for (std::uint32_t p = 0; p < 4; ++p) {
        const Case& c = cases[p];
        next_asset_ = 40 + 10 * p;
        const auto [model, second, third, fourth] = plant_actor(c.character);
        mem.set_u32(s28::kComputerFlags + 4 * p, c.computer);
        object(p).rotation_y = c.yaw_before;
        mem.set_u16(s0::kPadHeld + 2 * p, 0x8000);
        mem.set_u16(s0::kPadNewlyPressed + 2 * p, 0x4000);
        mem.set_s8(s0::kPadStickX + p, 44);
        mem.set_s8(s0::kPadStickY + p, -44);
        player(p).throw_request = 9;
        call(velm_s28_player_setup, {p, c.character});

        SCOPED_TRACE(p);
        const velm_object_record o = object(p);
        EXPECT_EQ(o.view_x, c.x);
        EXPECT_EQ(o.view_z, c.z);
        EXPECT_EQ(o.view_y, 0.0f);
        EXPECT_EQ(mem.f32(o.address() + 0x9C), c.x);
        EXPECT_EQ(mem.f32(o.address() + 0xA4), c.z);
        EXPECT_EQ(o.rotation_y, c.yaw);
        EXPECT_EQ(mem.s32(o.address() + 0x94), 1);
        const s28::velm_s28_object_work w{mem, mem.u32(o.address() + 0x98)};
        EXPECT_GE(w.address(), kHeap);
        EXPECT_EQ(w.heading, c.yaw);
        EXPECT_EQ(w.hit_points, 6);
        EXPECT_EQ(w.hit_state, 1);
        EXPECT_EQ(w.action, 1);
        EXPECT_EQ(w.character, static_cast<std::int32_t>(c.character));
        EXPECT_EQ(w.player, static_cast<std::int32_t>(p));
        EXPECT_EQ(resource_list(p, 1), (std::vector<std::uint16_t>{static_cast<std::uint16_t>(model)}));
        EXPECT_EQ(resource_list(p, 2),
                  (std::vector<std::uint16_t>{static_cast<std::uint16_t>(second), static_cast<std::uint16_t>(third),
                                              0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}));
        EXPECT_EQ(resource_list(p, 3), (std::vector<std::uint16_t>(4, 0xFFFF)));
        EXPECT_EQ(resource_list(p, 4), (std::vector<std::uint16_t>{static_cast<std::uint16_t>(fourth)}));
        const s28::velm_s28_player_state r = player(p);
        EXPECT_EQ(r.character, static_cast<std::int16_t>(c.character));
        EXPECT_EQ(r.computer, static_cast<std::int16_t>(c.computer));
        EXPECT_EQ(r.knock_out_time, 1800);
        EXPECT_EQ(r.throw_request, 0);
        EXPECT_EQ(mem.u16(s0::kPadHeld + 2 * p), 0);
        EXPECT_EQ(mem.u16(s0::kPadNewlyPressed + 2 * p), 0);
        EXPECT_EQ(mem.u8(s0::kPadStickX + p), 0);
        EXPECT_EQ(mem.u8(s0::kPadStickY + p), 0);
    }
    // From the seed 0x1234 the generator gives 13, 1, 212, 3, 355, 2, 200, 0 for the ranges
    // 360, 5, 360, 5, ...: heading first, then the throw count, player by player.
    const float headings[4] = {13.0f, 212.0f, 355.0f, 200.0f};
    const std::int32_t counts[4] = {1, 3, 2, 0};
    for (std::uint32_t p = 0; p < 4; ++p) {
        EXPECT_EQ(player(p).desired_heading, headings[p]) << p;
        EXPECT_EQ(player(p).throw_count, counts[p]) << p;
    }
}

TEST_F(SceneSetup, TheOptionMakesTheThrowCountsStartBelowTwo) {
    mem.set_s16(s0::kRandomState, 0x1234);
    mem.set_u32(s28::kMinigameOption, 3);
    plant_actor(1);
    // From the seed 0x1234 the ranges 360, 2, 360, 2 give 13, 0, 212, 1.
    const std::int32_t counts[2] = {0, 1};
    for (std::uint32_t p = 0; p < 2; ++p) {
        call(velm_s28_player_setup, {p, 1});
        EXPECT_EQ(player(p).throw_count, counts[p]) << p;
    }
    EXPECT_EQ(player(1).desired_heading, 212.0f);
}

TEST_F(SceneSetup, ARunLongerThanItsSlotsLoadsOnlyWhatTheSlotsHold) {
    // Kind 1 has one slot: its second id is read over, and kind 2 starts after the -1.
    const std::int16_t description[] = {40, 44, -1, 41, -1, -1, -1};
    for (std::uint32_t n = 0; n < std::size(description); ++n) {
        mem.set_s16(s28::kActorResources + 2 * n, description[n]);
    }
    const std::uint32_t model = plant_item(40 + kOffsets[3], true);
    const std::uint32_t second = plant_item(41 + kOffsets[3]);
    call(velm_s28_player_setup, {1, 3});
    EXPECT_EQ(resource_list(1, 1), (std::vector<std::uint16_t>{static_cast<std::uint16_t>(model)}));
    EXPECT_EQ(resource_list(1, 2)[0], second);
}

TEST_F(SceneSetup, AnExhaustedHeapEndsWithTheRoutinesName) {
    call(velm_heap_init, {kHeap, 64});
    EXPECT_DEATH(call(velm_s28_player_setup, {0, 0}),
                 "Game heap exhausted: no block of 244 bytes for velm_s28_player_setup's actor");
}

TEST_F(SceneSetup, TheShadowTakesTheActorsPlaceAndTheCharactersSize) {
    struct Case {
        std::int16_t character;
        std::uint32_t scale_bits;  // 0: the record's own scale stays
    };
    const Case cases[] = {{0, 0x3FD33333}, {1, 0x3FA66666}, {3, 0x3FA66666}, {4, 0x40000000},
                          {5, 0x3FD33333}, {6, 0},          {-1, 0}};
    object(2).view_x = -123.5f;
    object(2).view_z = 77.25f;
    plant_item(775, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        const velm_object_record shadow = object(65 + 2);
        shadow.scale_x = 0.75f;
        shadow.scale_z = 0.5f;
        player(2).character = c.character;
        call(velm_s28_mini_801C7444, {2});
        EXPECT_EQ(shadow.view_x, -123.5f);
        EXPECT_EQ(shadow.view_z, 77.25f);
        EXPECT_EQ(shadow.view_y, 5.0f);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(shadow.scale_x)),
                  c.scale_bits != 0 ? c.scale_bits : std::bit_cast<std::uint32_t>(0.75f));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(shadow.scale_z)),
                  c.scale_bits != 0 ? c.scale_bits : std::bit_cast<std::uint32_t>(0.5f));
    }
}

TEST_F(SceneSetup, ThePortraitSetIsTheCharactersFiveItems) {
    std::array<std::uint32_t, 5> assets{};
    for (std::uint32_t k = 0; k < 5; ++k) {
        assets[k] = plant_item(static_cast<std::int32_t>(2741 + k));  // character 2
    }
    player(3).character = 2;
    call(velm_s28_mini_801C4F88, {3, s28::player_state_address(3)});
    for (std::uint32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(mem.u32(s28::kPortraitItems + 20 * 3 + 4 * k), assets[k]) << k;
    }
    // A character past the sets loads nothing.
    mem.set_u32(s28::kPortraitItems + 20 * 1, 0xABCD);
    player(1).character = 6;
    call(velm_s28_mini_801C4F88, {1, s28::player_state_address(1)});
    EXPECT_EQ(mem.u32(s28::kPortraitItems + 20 * 1), 0xABCDu);
}

TEST_F(SceneSetup, TheLifeRowStartsWithItsHalfIconsAndImages) {
    const std::uint32_t even = plant_item(2565);
    const std::uint32_t odd = plant_item(2566);
    for (std::uint32_t e = 0; e < 8; ++e) {
        mem.set_s8(s28::kLifeRows + 8 * 2 + e, 9);
    }
    call(velm_s28_life_icons_setup, {2});
    EXPECT_EQ(mem.u16(s28::kLifeIconImages + 8), even);
    EXPECT_EQ(mem.u16(s28::kLifeIconImages + 10), odd);
    const std::int8_t expected[8] = {2, 1, 0, -1, 9, 9, 9, 9};
    for (std::uint32_t e = 0; e < 8; ++e) {
        EXPECT_EQ(mem.s8(s28::kLifeRows + 16 + e), expected[e]) << e;
    }
}

TEST_F(SceneSetup, TheArenaAndTheCameraTakeTheirStartValues) {
    const std::uint32_t arena = plant_item(2965, true);
    call(velm_s28_arena_setup);
    EXPECT_EQ(resource_list(4, 1), (std::vector<std::uint16_t>{static_cast<std::uint16_t>(arena)}));
    EXPECT_EQ(object(4).view_y, 25.0f);
    EXPECT_EQ(mem.s32(object(4).address() + 0x94), 1);
    for (std::uint32_t offset = 0; offset < 0x34; offset += 4) {
        mem.set_u32(s28::kCamera + offset, 0x11110000 + offset);
    }
    call(velm_s28_camera_setup, {0});
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected{{0x00, std::bit_cast<std::uint32_t>(-300.0f)},
                                                                        {0x04, std::bit_cast<std::uint32_t>(100.0f)},
                                                                        {0x08, std::bit_cast<std::uint32_t>(390.0f)},
                                                                        {0x0C, 0x1111000C},
                                                                        {0x18, std::bit_cast<std::uint32_t>(6.0f)},
                                                                        {0x1C, std::bit_cast<std::uint32_t>(315.0f)},
                                                                        {0x20, 0},
                                                                        {0x2C, 0x1111002C},
                                                                        {0x30, std::bit_cast<std::uint32_t>(480.0f)}};
    for (const auto& [offset, word] : expected) {
        EXPECT_EQ(mem.u32(s28::kCamera + offset), word) << offset;
    }
}

// The draws of the whole set-up are the players' own, in player order: from the seed 0x1234 the
// ranges 360, 5, 360, 5, ... give 13, 1, 212, 3, 355, 2, 200, 0.
TEST_F(SceneSetup, TheSetUpListMakesEveryPlayersObjectsInOrderAndStartsTheIntro) {
    plant_battle({3, 0, 5, 2});
    mem.set_s16(s0::kRandomState, 0x1234);
    mem.set_u32(s28::kLeaveCountdown, 9);
    set_phase(4, 3);
    mem.set_s16(s28::kDrawFlag, 1);
    call(velm_s28_setup_list);
    const float corners[4][2] = {{-301.0f, -301.0f}, {301.0f, -301.0f}, {-301.0f, 301.0f}, {301.0f, 301.0f}};
    const std::int16_t characters[4] = {3, 0, 5, 2};
    const float headings[4] = {13.0f, 212.0f, 355.0f, 200.0f};
    const std::int32_t counts[4] = {1, 3, 2, 0};
    for (std::uint32_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(player(p).character, characters[p]);
        EXPECT_EQ(player(p).desired_heading, headings[p]);
        EXPECT_EQ(player(p).throw_count, counts[p]);
        // The shadow is made after its actor stands in the corner.
        EXPECT_EQ(object(65 + p).view_x, corners[p][0]);
        EXPECT_EQ(object(65 + p).view_z, corners[p][1]);
        EXPECT_EQ(mem.s8(s28::kLifeRows + 8 * p), 2);
        EXPECT_NE(mem.u32(s28::kPortraitItems + 20 * p), 0u);
    }
    EXPECT_EQ(object(4).view_y, 25.0f);
    EXPECT_EQ(mem.f32(s28::kCamera + 0x1C), 315.0f);
    EXPECT_EQ(mem.u32(s28::kLeaveCountdown), 0u);
    EXPECT_EQ(phase(), s28::kPhaseIntro);
    EXPECT_EQ(phase_timer(), 40);
    EXPECT_EQ(mem.s16(s28::kDrawFlag), 0);
    const std::vector<std::uint32_t> called = called_addresses();
    EXPECT_EQ(std::vector<std::uint32_t>(called.end() - 2, called.end()),
              (std::vector<std::uint32_t>{0x801BB4EC, 0x801BB7D4}));
}

TEST_F(SceneSetup, TheEntryInstallsTheProcessesAndPutsTheHeapBehindTheVariables) {
    battle_stand_ins();
    // The entry resets the scene's managers first; the items are planted where the fog is set,
    // between that reset and the set-up.
    static std::array<std::uint32_t, 2> fog_range;
    stand_in(game::section20::fn::velm_minigame_fog_set, [this](std::uint8_t* rdram, guest_context* c) {
        const std::uint32_t sp = static_cast<std::uint32_t>(c->r[reg::sp]);
        fog_range = {GuestMemory{rdram}.u32(sp + 0x10), GuestMemory{rdram}.u32(sp + 0x14)};
        next_asset_ = 40;
        plant_battle_items({1, 1, 4, 0});
    });
    mem.set_u32(s0::kFramebufferA, 0x80380000);
    test_support::SoundRecorder sounds{mem};
    call(velm_s28_entry);
    EXPECT_EQ(sounds.take(), (std::vector{test_support::HeardSound::music(9)}));
    EXPECT_EQ(mem.u32(s0::kRetracesPerStep), 3u);
    EXPECT_EQ(s0::process_slots(mem)[0].entry, 0x801C7EF4u);
    EXPECT_EQ(s0::process_slots(mem)[1].entry, 0x801C8270u);
    EXPECT_EQ(mem.u32(s0::kPendingSwitch), 1u) << "no release of the scene";
    // The overlay's variables end at 0x801C8AD0, already a multiple of 16.
    EXPECT_EQ(mem.u32(s0::kSceneMemoryTop), 0x801C8AD0u);
    EXPECT_EQ(mem.u32(s0::kHeapSize), 0x80380000u - 0x801C8AD0u);
    // The actors' work blocks come from that heap.
    const std::uint32_t work = mem.u32(object(0).address() + 0x98);
    EXPECT_GE(work, 0x801C8AD0u);
    EXPECT_LT(work, 0x80380000u);
    EXPECT_EQ(phase_timer(), 40);
    EXPECT_EQ(called_addresses().back(), 0x801BC828u) << "the session starts last";
    for (const test_support::RecordedCall& c : calls.calls()) {
        if (c.address == game::section20::fn::velm_minigame_fog_set) {
            EXPECT_EQ(c.args, (std::array<std::uint32_t, 4>{255, 255, 255, 255}));
            EXPECT_EQ(fog_range, (std::array<std::uint32_t, 2>{995, 1000}));
        }
    }
}

}  // namespace setup_test
