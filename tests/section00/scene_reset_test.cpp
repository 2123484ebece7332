// Scene reset order, game-mode bytes, controller repeat timing and the two rectangle builders'
// display-list words.
#include "game/section00/scene_reset.h"
#include "game/section00/addresses.h"
#include "game/section00/draw_state.h"
#include "game/section00/image_parts.h"
#include "game/section00/pool_models.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rumble.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sprite_anims.h"
#include "runtime/native_hooks/models.h"
#include "runtime/os_calls.h"
#include "section00_fixture.h"
#include "test_support/guest_functions.h"

#include <array>

namespace {

using namespace section00_test;
using namespace game::section00;

// The part stores the reset empties, each with a cursor the test sets aside from zero.
const PartTable* const kPartStores[] = {&kPart6Table,      &kPart7Table,     &kPart8Table,
                                        &kSpriteAnimTable, &kImagePartTable, &kPoolModelTable};

// How many part stores have their cursor back at 0.
std::size_t stores_reset(const GuestMemory& mem) {
    std::size_t n = 0;
    for (const PartTable* table : kPartStores) {
        n += mem.u32(table->cursor) == 0 ? 1 : 0;
    }
    return n;
}

// What the scene reset's managers saw of the part stores, for the one test that asks; the hook
// slot takes a plain function, so its turns reach the test's record through this pointer.
struct ManagerTurns {
    test_support::CallRecorder recorder;
    std::vector<std::size_t> stores_at_turn;
    guest_func draw_state_turn = nullptr;
};
ManagerTurns* g_turns = nullptr;

TEST_F(Section00Test, SceneResetRunsEveryManagerInOrderAndClearsTheCounters) {
    // The rumble reset asks each port for its pak and the draw-state reset tells the model
    // simulation; both note how many part stores were already emptied when their turn came.
    ManagerTurns turns;
    g_turns = &turns;
    test_support::CallRecorder& recorder = turns.recorder;
    const std::vector<std::size_t>& stores_at_turn = turns.stores_at_turn;
    turns.draw_state_turn = recorder.recording(fn::velm_draw_state_reset);
    velm_native_model_animation_hook.install([](std::uint8_t* r, guest_context* c, std::uint32_t site) {
        if (site == fn::velm_draw_state_reset) {
            g_turns->stores_at_turn.push_back(stores_reset(GuestMemory{r}));
            g_turns->draw_state_turn(r, c);
        }
    });
    const std::uint32_t kPakProbe = runtime::os_call_address<controller_pak_probe_runtime>;
    test_support::add_guest_function(kPakProbe, recorder.recording(kPakProbe, [](std::uint8_t* r, guest_context* c) {
        g_turns->stores_at_turn.push_back(stores_reset(GuestMemory{r}));
        guest_return(c, 1);
    }));
    for (const PartTable* table : kPartStores) {
        mem.set_u32(table->cursor, 9);
    }
    const velm_asset_record asset = asset_records(mem)[7];
    asset.id = 5;
    const velm_object_record object{mem, objects::record(9)};
    object.asset = 3;
    for (const std::uint32_t word : {kDrawPassSwitch, kUpdatePassSwitch}) {
        mem.set_u32(word, 0);
    }
    for (const std::uint32_t word : {kRetracesTotal, kGameStepsRun, kSceneInputWord0, kSceneInputWord1}) {
        mem.set_u32(word, 77);
    }
    call().call(velm_scene_reset_managers);

    const std::vector<std::uint32_t> order{fn::velm_draw_state_reset, kPakProbe, kPakProbe, kPakProbe, kPakProbe};
    std::vector<std::uint32_t> called;
    for (const auto& recorded : recorder.calls()) {
        called.push_back(recorded.address);
    }
    EXPECT_EQ(called, order);
    // The draw state goes before the part stores, which all go before the rumble.
    EXPECT_EQ(stores_at_turn, (std::vector<std::size_t>{0, 6, 6, 6, 6}));
    EXPECT_EQ(asset.id, kNoAssetId) << "the asset table was cleared";
    EXPECT_EQ(object.asset, -1) << "the object table was reset";
    for (std::size_t i = 0; i < std::size(kViewLightParams); ++i) {
        EXPECT_EQ(mem.u8(kViewLightParams[i]), (std::array<std::uint8_t, 6>{0, 0, 0, 10, 42, 120})[i]) << i;
    }
    EXPECT_EQ(mem.u32(kDrawPassSwitch), 1u);
    EXPECT_EQ(mem.u32(kUpdatePassSwitch), 1u);
    for (const std::uint32_t word : {kRetracesTotal, kGameStepsRun, kSceneInputWord0, kSceneInputWord1}) {
        EXPECT_EQ(mem.u32(word), 0u) << std::hex << word;
    }
    for (std::uint32_t r = 0; r < kSceneRecordCount; ++r) {
        const std::uint32_t record = kSceneRecords + kSceneRecordSize * r;
        for (std::uint32_t offset = 0; offset < kSceneRecordSize; offset += 4) {
            const float expected = offset == 0x14 || offset == 0x30 ? 1000.0f : offset == 0x28 ? 1.0f : 0.0f;
            EXPECT_EQ(mem.f32(record + offset), expected) << r << " +" << offset;
        }
    }
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::sp]), kStackTop);
}

TEST_F(Section00Test, GameModeBytes) {
    call().call(velm_game_mode_bytes_init);
    for (std::uint32_t mode = 0; mode < kGameModeCount; ++mode) {
        mem.set_u32(kGameMode, mode);
        EXPECT_EQ(call().call(velm_game_mode_get_arg).v0(), 1u) << mode;
    }
    call().arg(35).arg(0x1F7).call(velm_game_mode_set);
    EXPECT_EQ(mem.u32(kGameMode), 35u);
    EXPECT_EQ(call().call(velm_game_mode_get_arg).v0(), 0xF7u);  // the low byte, read unsigned
}

class PadRepeatTest : public Section00Test {
protected:
    // One game step of controller n: what is newly pressed and held, then the repeat update.
    std::uint16_t step(std::uint32_t n, std::uint16_t pressed, std::uint16_t held, std::uint16_t entered = 0,
                       std::uint16_t held_directions = 0) {
        mem.set_u16(kPadNewlyPressed + 2 * n, pressed);
        mem.set_u16(kPadHeld + 2 * n, held);
        mem.set_u16(kPadStickNewlyEntered + 2 * n, entered);
        mem.set_u16(kPadStickHeld + 2 * n, held_directions);
        call().call(velm_pad_repeat_update_all);
        return mem.u16(kPadRepeatOutput + 2 * n);
    }
};

TEST_F(PadRepeatTest, PressReportedAtOnceThenNothingForEightCallsThenEveryCall) {
    call().call(velm_pad_repeat_reset);
    std::vector<std::uint16_t> reported{step(2, 0x8000, 0x8000)};
    for (int i = 0; i < 12; ++i) {
        reported.push_back(step(2, 0, 0x8000));
    }
    const std::vector<std::uint16_t> expected = {0x8000, 0, 0, 0, 0, 0, 0, 0, 0, 0x8000, 0x8000, 0x8000, 0x8000};
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(step(2, 0, 0), 0);
}

TEST_F(PadRepeatTest, StickDirectionsJoinTheOutputWithTheirDpadBitsOnly) {
    call().call(velm_pad_repeat_reset);
    EXPECT_EQ(step(0, 0x0010, 0x0010, 0xF0FF, 0xF0FF), 0x0010 | (0x0F00 & 0xF0FF));
    call().call(velm_pad_repeat_reset);
    EXPECT_EQ(step(1, 0, 0, 0x0800, 0x0800), 0x0800);
}

class RectangleTest : public Section00Test {
protected:
    static constexpr std::uint32_t kList = 0x80200000;
    RectangleTest() { mem.set_u32(kDisplayListPointer, kList); }
    std::vector<std::uint32_t> words(std::size_t commands) const { return ram.read_words(kList, 2 * commands); }
};

TEST_F(RectangleTest, FilledRectangleWithItsFrame) {
    call().arg(10).arg(20).arg(110).arg(60).arg(0x1280).call(velm_draw_filled_rect);
    const auto fill = [](std::uint32_t l, std::uint32_t t, std::uint32_t r, std::uint32_t b) {
        return std::vector<std::uint32_t>{0xF6000000u | r << 14 | b << 2, l << 14 | t << 2};
    };
    std::vector<std::uint32_t> expected = {0xE7000000, 0,          0xE3000A01, 0,          0xD9C0F9FB,
                                           0,          0xD9FFFFFF, 0x00200404, 0xFCFFFFFF, 0xFFFDF6FB,
                                           0xE200001C, 0x00504240, 0xFA000000, 0x80};
    for (const auto& part : {fill(10, 20, 110, 60)}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    expected.insert(expected.end(), {0xE200001C, 0x0F0A4000, 0xFA000000, 0xFFFFFFFF});
    for (const auto& part :
         {fill(10, 20, 110, 21), fill(10, 59, 110, 60), fill(10, 20, 11, 60), fill(109, 20, 110, 60)}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(words(14), expected);
    EXPECT_EQ(mem.u32(kDisplayListPointer), kList + 0x70);
}

TEST_F(RectangleTest, CoordinatesWrapAtTenBits) {
    call().arg(1024 + 5).arg(2048 + 6).arg(1030 - 1024 + 1024).arg(7).arg(0).call(velm_draw_filled_rect);
    const auto w = words(8);
    EXPECT_EQ(w[14], 0xF6000000u | 6u << 14 | 7u << 2);
    EXPECT_EQ(w[15], 5u << 14 | 6u << 2);
}

TEST_F(RectangleTest, ScreenFrame) {
    call().call(velm_draw_screen_frame);
    const std::vector<std::uint32_t> expected = {0xE7000000, 0,          0xE3000A01, 0,          0xD9C0F9FB, 0,
                                                 0xD9FFFFFF, 0x00200404, 0xFCFFFFFF, 0xFFFDF6FB, 0xE200001C, 0x00552048,
                                                 0xFA000000, 0xFFFFFFFF, 0xF64AC040, 0x0005403C, 0xF64AC384, 0x00054380,
                                                 0xF6054380, 0x00050040, 0xF64B0380, 0x004AC040};
    EXPECT_EQ(words(11), expected);
    EXPECT_EQ(mem.u32(kDisplayListPointer), kList + 88);
}

}  // namespace
