// The mode's entry on a synthetic cartridge, in the order of its steps, on each course and mode
// argument; and the actor as the entry makes it, for each character the game state may hold.
#include "game/section24/entry.h"
#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/collision.h"
#include "game/section00/controller_tables.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_pictures.h"
#include "game/section20/minigame_scene.h"
#include "game/section24/actor_setup.h"
#include "game/section24/actor_states.h"
#include "game/section24/drawing.h"
#include "game/section24/game_setup.h"
#include "game/section24/ground_marks.h"
#include "game/section24/hud_face.h"
#include "game/section24/screen_images.h"
#include "game/section24/target_setup.h"
#include "game/section24/update_process.h"
#include "runtime/native_hooks.h"
#include "runtime/os_calls.h"
#include "section24_fixture.h"
#include "test_support/cartridge.h"
#include "test_support/minigame_run.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace entry_test {

using namespace game::section24;
namespace s0 = game::section00;
namespace s3 = game::section03;
namespace s20 = game::section20;

using Addresses = std::vector<std::uint32_t>;

constexpr std::uint32_t kBodyBase = 4000;
constexpr std::uint32_t kFaceBase = 4100;
constexpr std::uint32_t kFirstTableItem = 3001;
constexpr std::uint32_t kHeldModel = 550;

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Character c's tables: its body at 4000 + 40c, its six images and 17 animations 1..23 items on,
// its seven faces from 4100 + 10c.
class Setup : public section24_test::Section24Test {
protected:
    static constexpr std::uint32_t kTable0Offsets = 0x80071B80;
    static constexpr std::uint32_t kTable0Base = 0x1C5DE0;
    static constexpr std::uint32_t kTable50Offsets = 0x80074C68;
    static constexpr std::uint32_t kTable50Base = 0x56FC40;

    Setup() {
        for (std::uint32_t c = 0; c < 6; ++c) {
            mem.set_u32(kBodyItems + 4 * c, kBodyBase + 40 * c);
            mem.set_u32(kFaceItems + 4 * c, kFaceBase + 10 * c);
        }
        for (std::uint32_t i = 0; i < kImageCount; ++i) {
            mem.set_u16(kImageOffsets + 2 * i, static_cast<std::uint16_t>(1 + i));
        }
        for (std::uint32_t i = 0; i < kAnimationCount; ++i) {
            mem.set_u16(kAnimationOffsets + 2 * i, static_cast<std::uint16_t>(7 + i));
        }
        // The normal face's sprite script: one picture for four ticks.
        test_support::plant_sprite_scripts(mem, {kNormalFace}, {{1, 4}});
        mem.set_f32(kActorStart, -31.5f);
        mem.set_f32(kActorStart + 4, 2.25f);
        mem.set_f32(kActorStart + 8, 7.0f);
        cartridge.install();
        mem.set_u32(s0::kCartridgeHandleWord, call(pi_handle_create_runtime).v0());
        call(message_queue_create_runtime, {s0::kRomDmaReplyQueue, s0::kRomDmaReplyBuffer, 1});
    }
    // An empty block of 16 bytes as item n of ROM table 0 or 50.
    void put_item(std::uint32_t offsets, std::uint32_t base, std::uint32_t n) {
        const auto offset = [](std::uint32_t k) { return (k % 0x1000) * 0x20; };
        mem.set_u32(offsets + 4 * n, offset(n));
        mem.set_u32(offsets + 4 * (n + 1), offset(n + 1));
        cartridge.put_item(base + offset(n), 0, std::vector<std::uint8_t>(0x10, 0), 0x10);
    }
    void put_items(std::uint32_t first, std::uint32_t end) {
        for (std::uint32_t n = first; n < end; ++n) {
            put_item(kTable0Offsets, kTable0Base, n);
        }
    }
    // The ids of the loaded items, in the order they were first loaded.
    std::vector<std::int32_t> loaded() const {
        std::vector<std::int32_t> ids;
        for (std::uint32_t i = 0; s0::asset_records(mem)[i].data != 0; ++i) {
            ids.push_back(s0::asset_records(mem)[i].id);
        }
        return ids;
    }
    std::int32_t item_in(const s0::velm_object_record& o, std::uint32_t kind, std::uint32_t entry) const {
        return s0::asset_records(mem)[static_cast<std::uint32_t>(mem.s16(o.list(kind) + 2 * entry))].id;
    }
    // The character's items in the order its creation loads them.
    static std::vector<std::int32_t> actor_items(std::uint32_t c) {
        const std::int32_t body = static_cast<std::int32_t>(kBodyBase + 40 * c);
        std::vector<std::int32_t> items{body, static_cast<std::int32_t>(kHeldModel)};
        for (std::int32_t i = 1; i <= 23; ++i) {
            items.push_back(body + i);
        }
        for (std::int32_t i = 0; i < 7; ++i) {
            items.push_back(static_cast<std::int32_t>(kFaceBase + 10 * c) + i);
        }
        return items;
    }

    test_support::Cartridge cartridge{0x600000};
};

struct ActorCase {
    const char* name;
    std::int32_t asked;
    std::uint32_t plays;
};

class ActorCreate : public Setup, public ::testing::WithParamInterface<ActorCase> {};

// The actor of the chosen character (the first for one outside the tables): its three resource
// lists, its two models, its seven faces, standing at the start facing 180 with the
// view point there; its record cleared but for state -1, the character and the shadow's scale; and
// its controller's words cleared, the other controllers' left.
TEST_P(ActorCreate, MakesTheCharactersActorAtTheStart) {
    const ActorCase& c = GetParam();
    call(velm_heap_init, {0x80390000, 0x40000});
    put_items(kBodyBase + 40 * c.plays, kBodyBase + 40 * c.plays + 24);
    put_items(kFaceBase + 10 * c.plays, kFaceBase + 10 * c.plays + 7);
    put_items(kHeldModel, kHeldModel + 1);
    cartridge.install();
    for (std::uint32_t pad = 0; pad < 2; ++pad) {
        mem.set_u16(s0::kPadHeld + 2 * pad, 0x8000);
        mem.set_u16(s0::kPadNewlyPressed + 2 * pad, 0x4000);
        mem.set_u8(s0::kPadStickX + pad, 30);
        mem.set_u8(s0::kPadStickY + pad, 0xE2);
    }
    for (std::uint32_t word = kActorRecord; word < kActorRecordEnd; word += 4) {
        mem.set_u32(word, 0xA5A5A5A5u);
    }
    call(velm_s24_actor_create, {1, static_cast<std::uint32_t>(c.asked)});

    EXPECT_EQ(loaded(), actor_items(c.plays));
    const s0::velm_object_record o = object(kActorSlot);
    EXPECT_EQ(o.state, 1);
    ASSERT_EQ(o.list_count(1), 2u);
    ASSERT_EQ(o.list_count(3), 6u);
    ASSERT_EQ(o.list_count(2), 17u);
    const std::int32_t body = static_cast<std::int32_t>(kBodyBase + 40 * c.plays);
    EXPECT_EQ(item_in(o, 1, 0), body);
    EXPECT_EQ(item_in(o, 1, 1), 550);
    EXPECT_EQ(item_in(o, 3, 5), body + 6);
    EXPECT_EQ(item_in(o, 2, 0), body + 7);
    EXPECT_EQ(item_in(o, 2, 16), body + 23);
    for (std::uint32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(s0::asset_records(mem)[mem.u32(kFaceImages + 4 * i)].id,
                  static_cast<std::int32_t>(kFaceBase + 10 * c.plays + i));
    }
    EXPECT_NE(o.part_handle(0), 0u);
    EXPECT_NE(o.part_handle(1), 0u);

    EXPECT_EQ(bits(o.x), bits(-31.5f));
    EXPECT_EQ(bits(o.y), bits(2.25f));
    EXPECT_EQ(bits(o.z), bits(7.0f));
    EXPECT_EQ(bits(mem.f32(s3::kViewPointX)), bits(-31.5f));
    EXPECT_EQ(bits(mem.f32(s3::kViewPointY)), bits(2.25f));
    EXPECT_EQ(bits(mem.f32(s3::kViewPointZ)), bits(7.0f));
    EXPECT_EQ(bits(o.rotation_y), bits(180.0f));
    EXPECT_EQ(actor().character, static_cast<std::int32_t>(c.plays));
    EXPECT_EQ(actor().state, -1);
    EXPECT_EQ(bits(actor().shadow_scale), bits(2.0f));
    EXPECT_EQ(actor().speed.get(), 0.0f);

    EXPECT_EQ(mem.u16(s0::kPadHeld), 0u);
    EXPECT_EQ(mem.u16(s0::kPadNewlyPressed), 0u);
    EXPECT_EQ(mem.u8(s0::kPadStickX), 0u);
    EXPECT_EQ(mem.u8(s0::kPadStickY), 0u);
    EXPECT_EQ(mem.u16(s0::kPadHeld + 2), 0x8000u);
    EXPECT_EQ(mem.u8(s0::kPadStickY + 1), 0xE2u);
}

const ActorCase kActorCases[] = {
    {"First", 0, 0},
    {"Last", 5, 5},
    {"PastTheTablesPlaysTheFirst", 6, 0},
    {"NegativePlaysTheFirst", -1, 0},
};
INSTANTIATE_TEST_SUITE_P(Characters, ActorCreate, ::testing::ValuesIn(kActorCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EntryCase {
    const char* name;
    std::int32_t course;
    std::uint8_t mode_argument;
    std::int32_t scene;  // -1: none set up
    std::int32_t mesh;
};

class Entry : public Setup, public ::testing::WithParamInterface<EntryCase> {
protected:
    Entry() {
        stand_ins({s0::fn::velm_voice_open, s0::fn::velm_voice_set_dictionary, s20::fn::velm_minigame_fog_set,
                   s20::fn::velm_minigame_session_start, s20::fn::velm_minigame_timer_setup,
                   s20::fn::velm_minigame_large_digits2_load});
        stand_in(s20::fn::velm_minigame_scene_setup, [this](std::uint8_t*, guest_context* c) {
            scene_item = mem.s32(static_cast<std::uint32_t>(c->r[reg::sp]) + 16);
        });
        stand_in(s20::fn::velm_minigame_fog_set, [this](std::uint8_t*, guest_context* c) {
            const std::uint32_t sp = static_cast<std::uint32_t>(c->r[reg::sp]);
            fog_range = {mem.u32(sp + 16), mem.u32(sp + 20)};
        });
        // Open ground everywhere.
        stand_in(s0::fn::velm_collision_query_height, [this](std::uint8_t*, guest_context*) {
            mem.set_f32(s0::collision::kGroundResult, 0.0f);
            mem.set_u32(s0::collision::kGroundResult + 0x14, kOpenGround);
            mem.set_u32(s0::collision::kStatus, 0);
        });
        // A song is playing, on no player: a music request is remembered and starts nothing.
        s0::velm_sound_slot{mem, s0::kSequenceSlots}.handle = 0x31;
        velm_native_remember_music_request.install(
            [](std::uint8_t*, guest_context* c) { music().push_back(static_cast<std::uint32_t>(c->r[reg::a0])); });
        music().clear();
        mem.set_u16(s0::kRandomState, 0x5A3C);
        put_items(kBodyBase + 40 * 2, kBodyBase + 40 * 2 + 24);
        put_items(kFaceBase + 20, kFaceBase + 27);
        for (const std::uint32_t item : {550u, 775u, 2853u, 2854u, 2855u, 2856u, 1390u, 1391u, 1392u, 553u, 554u, 2857u,
                                         2858u, 551u, 1269u, 1270u}) {
            put_items(item, item + 1);
        }
        for (std::uint32_t i = 0; i < 16; ++i) {
            mem.set_u32(kBurstImageItems + 4 * i, kFirstTableItem + 7 * i);
            put_items(kFirstTableItem + 7 * i, kFirstTableItem + 7 * i + 1);
        }
        for (std::uint32_t i = 0; i < 2; ++i) {
            mem.set_u32(kVoiceIconItems + 4 * i, 2870 + i);
            mem.set_u32(kBannerItems + 4 * i, 2872 + i);
        }
        put_items(2870, 2874);
        for (const std::uint32_t mesh : {101u, 92u}) {
            put_item(kTable50Offsets, kTable50Base, mesh);
        }
        cartridge.install();
    }
    static std::vector<std::uint32_t>& music() {
        static std::vector<std::uint32_t> requests;
        return requests;
    }
    std::int32_t scene_item = -1;
    std::pair<std::uint32_t, std::uint32_t> fog_range;
};

// The entry's steps in their order: the scene opened with its two processes, the voice unit's
// dictionary, the game set-up, the course's scene and mesh, the actor and its shadow, each target
// and its mark, the hit and impact effects, the camera, the fog, the screen images, the music, the
// session, the preloads and the timer (the calls the test stands in, and the items as loaded). Either mode argument starts the same game.
TEST_P(Entry, RunsItsStepsInOrder) {
    const EntryCase& c = GetParam();
    constexpr std::uint32_t kFreeEnd = 0x80360000;
    mem.set_u32(s0::kFramebufferA, kFreeEnd);
    mem.set_u32(s0::kGameMode, 5);
    mem.set_u8(s0::kGameModeBytes + 5, c.mode_argument);
    s0::velm_game_state state{mem};
    state.minigame_player_character(0) = 2;
    state.minigame_option_a = c.course;
    mem.set_s32(kLeaveCountdown, 7);
    call(velm_s24_entry);

    EXPECT_EQ(mem.u32(s0::kRetracesPerStep), 3u);
    EXPECT_EQ(mem.u32(s0::kSceneMemoryTop), kVariablesEnd);
    EXPECT_EQ(mem.u32(s0::kHeapSize), kFreeEnd - kVariablesEnd);
    EXPECT_EQ(static_cast<std::uint32_t>(s0::process_slots(mem)[0].entry), fn::velm_s24_mini_801C94D0);
    EXPECT_EQ(static_cast<std::uint32_t>(s0::process_slots(mem)[1].entry), fn::velm_s24_draw_process);
    EXPECT_EQ(mem.s32(kLeaveCountdown), 0);
    EXPECT_EQ(mem.s32(kPhase), 0);
    EXPECT_EQ(mem.s32(kPhaseTimer), 20);
    EXPECT_EQ(mem.s32(kCommandWord), -1);
    EXPECT_EQ(mem.s32(kCourse), c.course);

    Addresses expected{s0::fn::velm_voice_open, s0::fn::velm_voice_set_dictionary};
    if (c.scene >= 0) {
        expected.push_back(s20::fn::velm_minigame_scene_setup);
    }
    expected.insert(expected.end(), {s20::fn::velm_minigame_fog_set, s20::fn::velm_minigame_large_digits2_load,
                                     s20::fn::velm_minigame_session_start, s20::fn::velm_minigame_timer_setup});
    Addresses order;
    for (const std::uint32_t address : called_addresses()) {
        if (address != s0::fn::velm_collision_query_height) {
            order.push_back(address);
        }
    }
    EXPECT_EQ(order, expected);
    const auto dictionary = calls_of(s0::fn::velm_voice_set_dictionary);
    ASSERT_EQ(dictionary.size(), 1u);
    EXPECT_EQ(dictionary[0].args[0], 0x801C9C64u);
    EXPECT_EQ(dictionary[0].args[1], 45u);
    if (c.scene >= 0) {
        const auto scene = calls_of(s20::fn::velm_minigame_scene_setup);
        EXPECT_EQ(scene[0].args, (std::array<std::uint32_t, 4>{100, 400, 500, 50}));
        EXPECT_EQ(scene_item, c.scene);
    }
    const auto fog = calls_of(s20::fn::velm_minigame_fog_set);
    ASSERT_EQ(fog.size(), 1u);
    EXPECT_EQ(fog[0].args, (std::array<std::uint32_t, 4>{0, 0, 0, 255}));
    EXPECT_EQ(fog_range, (std::pair<std::uint32_t, std::uint32_t>{980, 1000}));
    EXPECT_EQ(music(), (std::vector<std::uint32_t>{27}));

    // The items in the order first loaded: the course's mesh, the actor's, the shadow's (the marks'
    // too), then the targets' and the effects', the screen images' and last the preloads.
    std::vector<std::int32_t> front;
    if (c.mesh >= 0) {
        front.push_back(500000 + c.mesh);
    }
    const std::vector<std::int32_t> actor_loads = actor_items(2);
    front.insert(front.end(), actor_loads.begin(), actor_loads.end());
    front.push_back(775);
    std::vector<std::int32_t> back{2857, 2858, 553, 554, 2863, 2816, 2870, 2871, 2872, 2873, 551, 1269, 1270};
    for (std::uint32_t i = 0; i < 16; ++i) {
        back.push_back(static_cast<std::int32_t>(kFirstTableItem + 7 * i));
    }
    const std::vector<std::int32_t> ids = loaded();
    ASSERT_GE(ids.size(), front.size() + back.size());
    EXPECT_EQ(std::vector<std::int32_t>(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(front.size())), front);
    EXPECT_EQ(std::vector<std::int32_t>(ids.end() - static_cast<std::ptrdiff_t>(back.size()), ids.end()), back);

    // The actor at its start facing 180, controller 0 cleared, no command yet; every target placed;
    // the camera at its start view.
    EXPECT_EQ(actor().character, 2);
    EXPECT_EQ(actor().state, -1);
    EXPECT_EQ(bits(object(kActorSlot).rotation_y), bits(180.0f));
    EXPECT_EQ(bits(object(kActorSlot).x), bits(-31.5f));
    EXPECT_EQ(object(kShadowSlot).state, 1);
    for (std::uint32_t slot = kFirstItem; slot < kItemEnd; ++slot) {
        EXPECT_NE(object(slot).state, 0) << slot;
        EXPECT_NE(object(slot + kTargetMarkOffset).state, 0) << slot;
    }
    EXPECT_EQ(bits(s0::velm_camera{mem, s0::kSceneRecords}.distance), bits(1000.0f));
}

const EntryCase kEntryCases[] = {
    {"FirstCourse", 0, 1, 100, 101},
    {"SecondCourse", 1, 0, 91, 92},
    {"AnyOtherCourseSetsUpNoScenery", 2, 3, -1, -1},
};
INSTANTIATE_TEST_SUITE_P(Courses, Entry, ::testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace entry_test
