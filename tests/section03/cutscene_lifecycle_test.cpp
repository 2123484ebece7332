// A cutscene's life on a synthetic cartridge: the start from the area number, the load of the
// script into the game heap, the update's order (tracks, actors, camera controllers), the end that
// gives the world camera back, the reset, and the scripts the load refuses.
#include "game/section03/cutscene_lifecycle.h"
#include "cutscene_fixture.h"
#include "cutscene_script_file.h"
#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/functions.h"
#include "game/section01/functions.h"
#include "game/section03/functions.h"
#include "game/section03/pending.h"
#include "runtime/native_hooks/world_module.h"
#include "runtime/os_calls.h"
#include "test_support/cartridge.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace cutscene_lifecycle_test {

using namespace game::section03;
using game::section00::velm_camera;
using section03_test::cutscene_script_file;
using section03_test::CutsceneTest;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;
namespace s0 = game::section00;

// A heap of the cutscene's own, clear of the objects' one, so a test can make it too small.
constexpr std::uint32_t kCutsceneHeap = 0x80800000;
constexpr std::uint32_t kScriptRom = 0x120000;
constexpr std::int32_t kArea = 353;

// What the native hooks were told, for the hooks a test installs (plain functions, no captures).
std::pair<std::uint32_t, std::uint32_t> identified;
std::vector<std::uint32_t> boundaries;

class LifecycleTest : public CutsceneTest {
protected:
    LifecycleTest() {
        call(velm_heap_init, {kCutsceneHeap, 0x80000});
        mem.set_u32(s0::kCartridgeHandleWord, call(pi_handle_create_runtime).v0());
        call(message_queue_create_runtime, {s0::kRomDmaReplyQueue, s0::kRomDmaReplyBuffer, 1});
        stand_in(fn1::velm_message_set_source);
        stand_in(fn1::velm_window_anims_clear_all);
        stand_in(fn1::velm_text_slots_clear_all);
    }

    // The script of cutscene kArea on the cartridge, its table entry in the world's data.
    std::uint32_t plant_script(const std::vector<std::uint8_t>& file) {
        cartridge.put(kScriptRom, file);
        cartridge.install();
        plant_entry(kScriptRom, kScriptRom + static_cast<std::uint32_t>(file.size()));
        return static_cast<std::uint32_t>(file.size());
    }
    void plant_entry(std::uint32_t start, std::uint32_t end) const {
        const std::uint32_t entry = kCutsceneTable + 8u * static_cast<std::uint32_t>(kArea - kFirstCutsceneArea);
        mem.set_u32(entry, start);
        mem.set_u32(entry + 4, end);
    }
    void start() { call(velm_cutscene_start, {static_cast<std::uint32_t>(kArea)}); }
    void update() { call(velm_cutscene_update); }
    bool running() const { return mem.s32(kCutsceneRunning) != 0; }

    std::vector<test_support::RecordedCall> calls_of(std::uint32_t address) const {
        std::vector<test_support::RecordedCall> seen;
        for (const auto& c : calls.calls()) {
            if (c.address == address) {
                seen.push_back(c);
            }
        }
        return seen;
    }

    velm_cutscene_camera_controller controller(std::int32_t c) const {
        return velm_cutscene_camera_controllers{mem, kCutsceneControllers}[static_cast<std::uint32_t>(c)];
    }
    velm_cutscene_actor actor(std::int32_t n) const {
        return velm_cutscene_actors{mem, kCutsceneActors}[static_cast<std::uint32_t>(n)];
    }
    velm_camera camera(std::int32_t c) const {
        return velm_camera{mem, kCameraRecords + kCameraRecordSize * static_cast<std::uint32_t>(c)};
    }

    test_support::Cartridge cartridge;
};

TEST_F(LifecycleTest, TheLoadCopiesTheScriptAndPointsEachTrackAtItsStream) {
    const auto file = cutscene_script_file({{47, 1, 0}, {}, {48, 1, 0}}, 0x30);
    const std::uint32_t size = plant_script(file);
    start();
    ASSERT_TRUE(running());
    const std::uint32_t block = mem.u32(kCutsceneScriptBlock);
    ASSERT_NE(block, 0u);
    EXPECT_EQ(mem.u32(kCutsceneScript), block);
    EXPECT_EQ(ram.read_bytes(block, size), file);
    EXPECT_EQ(track(0).stream, block + 0x24);
    EXPECT_EQ(track(0).finished, 0);
    EXPECT_EQ(track(1).finished, 1) << "no stream in the header";
    EXPECT_EQ(track(2).stream, block + 0x2A);
    for (std::int32_t n = 0; n < kCutsceneTrackCount; ++n) {
        EXPECT_EQ(track(n).number, n);
    }
    const auto source = calls_of(fn1::velm_message_set_source);
    ASSERT_EQ(source.size(), 1u);
    EXPECT_EQ(source[0].args[0], block + 0x30);
    EXPECT_EQ(source[0].args[1], block);
}

TEST_F(LifecycleTest, TheLoadClearsTheEffectHandlesAndNamesTheScriptToTheNativeLayer) {
    for (std::uint32_t i = 0; i < kCutsceneEffectSlots; ++i) {
        mem.set_s16(kCutsceneEffectHandles + 2 * i, static_cast<std::int16_t>(i + 3));
    }
    identified = {};
    velm_native_cutscene_script_identify.install([](std::uint32_t s, std::uint32_t e) { identified = {s, e}; });
    const std::uint32_t size = plant_script(cutscene_script_file({{1, 0}}, 0));
    start();
    EXPECT_EQ(identified.first, kScriptRom);
    EXPECT_EQ(identified.second, kScriptRom + size);
    for (std::uint32_t i = 0; i < kCutsceneEffectSlots; ++i) {
        EXPECT_EQ(mem.s16(kCutsceneEffectHandles + 2 * i), 0) << i;
    }
}

TEST_F(LifecycleTest, AScriptWithNoStreamsEndsInTheFirstUpdate) {
    plant_script(cutscene_script_file({}, 0));
    camera(0).target_x = 5.0f;
    camera(0).target_y = -6.0f;
    camera(0).target_z = 7.0f;
    start();
    ASSERT_TRUE(running());
    update();
    EXPECT_FALSE(running());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(float{camera(0).target_x}), 0u)
        << "controller 0 was never attached: the world camera's target becomes 0, 0, 0";
    EXPECT_EQ(std::bit_cast<std::uint32_t>(float{camera(0).target_y}), 0u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(float{camera(0).target_z}), 0u);
    EXPECT_EQ(calls_of(fn1::velm_window_anims_clear_all).size(), 1u);
    EXPECT_EQ(calls_of(fn1::velm_text_slots_clear_all).size(), 1u);
}

// Two tracks: one flips toggle A, waits two frames and ends; the other flips B and ends.
TEST_F(LifecycleTest, AScriptRunsFromStartToEndAndGivesTheWorldCameraBackItsTarget) {
    plant_script(cutscene_script_file({{47, 1, 2, 2, 1, 0}, {}, {48, 1, 0}}, 0));
    start();
    const std::uint32_t block = mem.u32(kCutsceneScriptBlock);
    // As command 24 leaves it on attaching controller 0 to the world camera.
    controller(0).saved_target_x = 1.5f;
    controller(0).saved_target_y = -2.25f;
    controller(0).saved_target_z = 300.0f;
    controller(0).state = 7;
    controller(0).in_use = 1;
    update();
    EXPECT_EQ(toggle_a(), 1);
    EXPECT_EQ(toggle_b(), 1);
    for (int frame = 2; frame <= 4; ++frame) {
        update();
        EXPECT_TRUE(running()) << frame;
    }
    EXPECT_EQ(track(2).finished, 1);
    update();
    EXPECT_FALSE(running()) << "frame 5 starts track 0 on its 0";
    EXPECT_EQ(float{camera(0).target_x}, 1.5f);
    EXPECT_EQ(float{camera(0).target_y}, -2.25f);
    EXPECT_EQ(float{camera(0).target_z}, 300.0f);
    EXPECT_EQ(ram.read_bytes(kCutsceneControllers, 4 * velm_cutscene_camera_controller::kSize),
              std::vector<std::uint8_t>(4 * velm_cutscene_camera_controller::kSize, 0));
    EXPECT_EQ(toggle_a(), 0) << "the end resets the toggles";
    EXPECT_EQ(call(velm_heap_alloc, {64}).v0(), block) << "the script's block went back to the heap";
}

TEST_F(LifecycleTest, TheUpdateStepsTheTracksThenEveryActorInUseThenTheControllers) {
    finish_all_tracks();
    give_track(3, {1, 1, 1});
    mem.set_s32(kCutsceneRunning, 1);
    for (const std::int32_t n : {0, 41, 42}) {
        actor(n).in_use = n != 42 ? 1 : 0;
        actor(n).object = object_record_address(300 + n);
        const velm_object_record object{mem, actor(n).object};
        object.work = 0x80460000 + 0x100u * static_cast<std::uint32_t>(n);
        object.part_handle(0) = 0x80470000 + 0x100u * static_cast<std::uint32_t>(n);
        actor(n).counter[0] = 3;
    }
    controller(2).in_use = 1;
    controller(2).state = 3;
    controller(2).counter[0] = 5;
    controller(2).value[12] = 7.5f;  // the offset's x
    boundaries.clear();
    velm_native_cutscene_source_boundary.install(
        [](std::uint8_t*, guest_context*, std::uint32_t kind) { boundaries.push_back(kind); });
    update();
    EXPECT_EQ(mem.u32(s0::kProgressWord), 160u);
    EXPECT_EQ(boundaries, std::vector<std::uint32_t>{2});
    EXPECT_EQ(actor(0).counter[0], 2) << "the actors in use are stepped";
    EXPECT_EQ(actor(41).counter[0], 2);
    EXPECT_EQ(actor(42).counter[0], 3) << "a free actor is not";
    EXPECT_EQ(controller(2).counter[0], 4) << "the controller's counters ticked";
    EXPECT_EQ(float{camera(2).target_x}, 7.5f) << "looking at an actor, the camera's target is the offset";
    EXPECT_EQ(controller(3).counter[0], 0) << "a free controller is not stepped";
    EXPECT_TRUE(running()) << "track 3 is still live";
}

// Every channel of controller 1 moves by its speed; which of them the frame moves, and what the
// camera record receives, tells which steps the state ran.
TEST_F(LifecycleTest, EachControllerStateRunsItsSteps) {
    struct Case {
        std::int16_t state;
        bool target, angles, eye, distance, offset;
    };
    const Case cases[] = {
        {0, true, true, false, true, false},    {1, true, false, true, false, false},
        {2, true, true, false, true, true},     {3, true, false, true, false, true},
        {4, false, false, false, false, false}, {-1, false, false, false, false, false},
    };
    actor(6).in_use = 1;
    actor(6).value[0] = 100.0f;
    actor(6).value[1] = 200.0f;
    actor(6).value[2] = 300.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const velm_cutscene_camera_controller& k = controller(1);
        k.in_use = 1;
        k.state = c.state;
        k.followed_actor = 6;
        for (std::uint32_t i = 0; i < 15; ++i) {
            k.value[i] = 10.0f + static_cast<float>(i);
            k.speed[i] = 1.0f;
            k.counter[i] = 5;
        }
        mem.fill(camera(1).address(), 0x11, 52);
        call(velm_cutscene_cameras_step);
        const auto moved = [&](std::uint32_t channel) { return k.value[3 * channel] != 10.0f + 3.0f * channel; };
        EXPECT_EQ(moved(0), c.target);
        EXPECT_EQ(moved(1), c.angles);
        EXPECT_EQ(moved(2), c.eye);
        EXPECT_EQ(moved(3), c.distance);
        EXPECT_EQ(moved(4), c.offset);
        EXPECT_EQ(k.counter[14], 4) << "the counters tick in every state";
        const bool follows = c.state == 2 || c.state == 3;
        if (c.target) {
            EXPECT_EQ(float{camera(1).target_x}, follows ? float{k.value[12]} : 0.0f);
            EXPECT_EQ(float{k.value[0]}, follows ? 100.0f : 11.0f);
        }
        if (c.angles) {
            EXPECT_EQ(float{camera(1).yaw}, float{k.value[4]});
            EXPECT_EQ(float{camera(1).distance}, float{k.value[9]});
        }
        if (c.eye) {
            EXPECT_EQ(float{camera(1).eye_z}, k.value[8] - k.value[2]);
        }
        if (c.state > 3 || c.state < 0) {
            EXPECT_EQ(mem.u32(camera(1).address()), 0x11111111u) << "the camera is left alone";
        }
    }
}

TEST_F(LifecycleTest, TheOrbitStateGivesTheCameraBackItsUpVectorOnceWhenAsked) {
    controller(0).in_use = 1;
    controller(0).state = 0;
    controller(0).saved_up_x = 0.25f;
    controller(0).saved_up_y = 0.5f;
    controller(0).saved_up_z = -0.75f;
    controller(0).up_restore = 1;
    call(velm_cutscene_cameras_step);
    EXPECT_EQ(float{camera(0).up_x}, 0.25f);
    EXPECT_EQ(float{camera(0).up_y}, 0.5f);
    EXPECT_EQ(float{camera(0).up_z}, -0.75f);
    EXPECT_EQ(controller(0).up_restore, 0);
    camera(0).up_y = 1.0f;
    call(velm_cutscene_cameras_step);
    EXPECT_EQ(float{camera(0).up_y}, 1.0f);
}

TEST_F(LifecycleTest, TheResetLeavesEveryActorFreeWithNoOwnerAndNoGrow) {
    give_track(4, {47, 1});
    const std::uint32_t stream = track(4).stream;
    mem.set_s32(kCutsceneRunning, 1);
    mem.set_s32(kCutsceneToggleA, 1);
    mem.set_s32(kCutsceneToggleB, 1);
    mem.set_s16(kCutsceneSkipUsed, 1);
    actor(59).in_use = 1;
    actor(59).owner = 3;
    controller(3).in_use = 1;
    call(velm_cutscene_reset);
    EXPECT_FALSE(running());
    EXPECT_EQ(toggle_a(), 0);
    EXPECT_EQ(toggle_b(), 0);
    EXPECT_EQ(mem.s16(kCutsceneSkipUsed), 0);
    EXPECT_EQ(controller(3).in_use, 0);
    for (std::int32_t n = 0; n < kCutsceneActorCount; ++n) {
        EXPECT_EQ(actor(n).in_use, 0) << n;
        EXPECT_EQ(actor(n).owner, kNoOwner) << n;
        EXPECT_EQ(float{actor(n).grow_scale}, kNoGrow) << n;
    }
    EXPECT_EQ(track(4).stream, stream) << "the tracks are left as they are";
}

// The game took the table entry and the heap block on trust; a refused script leaves the cutscene
// idle and copies nothing anywhere.
TEST_F(LifecycleTest, TheLoadRefusesAScriptItCannotPlaceAndStaysIdle) {
    struct Case {
        const char* what;
        std::uint32_t start;
        std::uint32_t end;
        std::uint32_t heap_size;
    };
    const std::uint32_t size = plant_script(cutscene_script_file({{1, 0}}, 0));
    for (const Case& c : {Case{"ends before it begins", kScriptRom + 8, kScriptRom, 0x80000},
                          Case{"empty", kScriptRom, kScriptRom, 0x80000},
                          Case{"past any script's size", kScriptRom, kScriptRom + kMaxCutsceneScriptSize + 2, 0x80000},
                          Case{"no room in the heap", kScriptRom, kScriptRom + size, 0x20}}) {
        call(velm_heap_init, {kCutsceneHeap, c.heap_size});
        mem.set_s32(kCutsceneRunning, 0);
        mem.set_u32(kCutsceneScriptBlock, 0x5A5A5A5A);
        ram.clear(0x80000000, 0x100);
        plant_entry(c.start, c.end);
        start();
        EXPECT_FALSE(running()) << c.what;
        EXPECT_EQ(mem.u32(kCutsceneScriptBlock), 0x5A5A5A5Au) << c.what;
        EXPECT_EQ(ram.read_bytes(0x80000000, 0x100), std::vector<std::uint8_t>(0x100, 0)) << c.what;
    }
    EXPECT_TRUE(calls_of(fn1::velm_message_set_source).empty());
}

TEST_F(LifecycleTest, ATrackWhoseStreamLiesOutsideItsScriptIsLeftOut) {
    auto file = cutscene_script_file({{47, 1, 0}, {48, 1, 0}}, 0);
    file[7] = 0xF0;  // track 1's offset: 0x000000F0, past the file's end
    plant_script(file);
    start();
    ASSERT_TRUE(running());
    EXPECT_EQ(track(1).finished, 1);
    update();
    EXPECT_EQ(toggle_a(), 1);
    EXPECT_EQ(toggle_b(), 0);
}

}  // namespace cutscene_lifecycle_test
