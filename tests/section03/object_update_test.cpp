// The per-tick object update: grow-in and shrink-out, the kinds' per-frame routines with the
// current words set, frozen and released objects, the hit flash, the movement with its slice
// scaling and the preview's answers, the animation, and the sites in the order the update meets
// them; the default contact routine and the destroy wrapper.
#include "game/section03/object_update.h"
#include "game/section00/addresses.h"
#include "game/section03/world_globals.h"

#include "game/section03/hook_sites.h"
#include "object_frame_fixture.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace object_update_test {

using namespace game::section03;
using section03_test::bits;

constexpr std::int32_t kSlot = 47;
// A drop class that drops nothing.
constexpr std::uint8_t kNoDropClass = 3;

class ObjectUpdateTest : public section03_test::ObjectFrameTest {
protected:
    ObjectUpdateTest() {
        mem.set_u32(game::section03::kPlayerObject, object_record_address(1));
        mem.set_f64(kGrowStep, 0.25);
    }
    void run() { call(velm_objects_update); }
    // A context left by the last spawn, distinct in each field.
    void plant_spawn_context() const {
        const velm_spawn_context context{mem, kSpawnContext};
        context.kind = 12;
        context.x = 340;
        context.y = -25;
        context.spawn_point = 9;
    }
    std::vector<std::int16_t> spawn_context() const {
        const velm_spawn_context context{mem, kSpawnContext};
        return {context.kind, context.x, context.y, context.spawn_point};
    }
    std::size_t calls_to(std::uint32_t address) const {
        const auto called = called_addresses();
        return static_cast<std::size_t>(std::count(called.begin(), called.end(), address));
    }
};

struct GrowCase {
    const char* name;
    std::int8_t mode;
    std::uint32_t scale_bits;
    double step;
    std::uint32_t expected_scale_bits;
    std::int8_t expected_mode;
};

TEST_F(ObjectUpdateTest, GrowInAndShrinkOutStepTheScaleInDoubleAndClampIt) {
    const GrowCase cases[] = {
        {"grow", 1, bits(0.5f), 0.25, bits(0.75f), 1},
        {"grow reaching 1", 1, bits(0.875f), 0.25, bits(1.0f), 0},
        {"grow already at 1", 1, bits(1.0f), 0.25, bits(1.0f), 0},
        // Rounded once from the double sum; a float step would give 0x3DCECD03
        // (tests/section03/single_precision_steps.py).
        {"grow in double", 1, 0x3A800D6C, 0.1, 0x3DCECD02, 1},
        {"shrink", 2, bits(0.5f), 0.25, bits(0.25f), 2},
        {"shrink past 0", 2, bits(0.125f), 0.25, bits(0.0f), 2},
        {"shrink at 0", 2, bits(0.0f), 0.25, bits(0.0f), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto block = place(kSlot);
        block.grow_mode = c.mode;
        block.grow_scale = std::bit_cast<float>(c.scale_bits);
        block.scaled = 0;
        mem.set_f64(kGrowStep, c.step);
        run();
        EXPECT_EQ(bits(block.grow_scale), c.expected_scale_bits);
        EXPECT_EQ(block.grow_mode, c.expected_mode);
        EXPECT_EQ(block.scaled, 1);
        EXPECT_EQ(bits(model(kSlot).opacity), c.expected_scale_bits) << "part 0 scaled by the fade";
    }
}

TEST_F(ObjectUpdateTest, WithoutAFadeTheScaledMarkClearsUnlessAnEventDrivesTheObject) {
    const auto free_running = place(kSlot, 5);
    free_running.scaled = 1;
    const auto driven = place(kSlot + 1, 6);
    driven.scaled = 1;
    driven.per_frame_off = 1;
    driven.velocity_x = 2.5f;
    record(kSlot + 1).x = 10.0f;
    model(kSlot + 1).time = 10.0f;
    run();
    EXPECT_EQ(free_running.scaled, 0);
    EXPECT_EQ(driven.scaled, 1);
    EXPECT_EQ(calls_to(routine_of(5)), 1u);
    EXPECT_EQ(calls_to(routine_of(6)), 0u) << "a driven object runs no routine";
    EXPECT_EQ(record(kSlot + 1).x, 12.5f) << "but still moves";
    EXPECT_EQ(model(kSlot + 1).time, 13.0f) << "and animates";
}

TEST_F(ObjectUpdateTest, EachKindsRoutineRunsWithTheCurrentWordsAndFrozenOrFreeSlotsAreSkipped) {
    std::vector<std::uint32_t> seen;
    place(30, 7);
    place(31, 8).frozen = 1;
    record(31).x = 4.0f;
    work(31).velocity_x = 1.0f;
    place(599, 9);
    for (std::int16_t kind : {7, 8, 9}) {
        stand_in(routine_of(kind), [&](std::uint8_t*, guest_context*) {
            seen.push_back(mem.u32(kCurrentObject));
            seen.push_back(mem.u32(kCurrentWork));
        });
    }
    run();
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{object_record_address(30), work(30).address(),
                                                object_record_address(599), work(599).address()}));
    EXPECT_EQ(record(31).x, 4.0f) << "a frozen object is not moved";
    EXPECT_EQ(mem.u32(kCurrentObject), 0u);
    EXPECT_EQ(mem.u32(kCurrentWork), work(599).address()) << "the last work word stays";
    EXPECT_EQ(mem.u32(game::section00::kProgressWord), kProgressObjectsUpdate);
}

TEST_F(ObjectUpdateTest, AnObjectItsRoutineReleasedIsNeitherFlashedMovedNorAnimated) {
    const auto block = place(kSlot, 11);
    block.hit_flash = 9;
    block.velocity_y = 3.0f;
    record(kSlot).y = 1.0f;
    model(kSlot).time = 10.0f;
    model(kSlot).colour_mode = 0x77;
    stand_in(routine_of(11), [&](std::uint8_t*, guest_context*) { record(kSlot).state = 0; });
    run();
    EXPECT_EQ(block.hit_flash, 9);
    EXPECT_EQ(record(kSlot).y, 1.0f);
    EXPECT_EQ(model(kSlot).time, 10.0f);
    EXPECT_EQ(model(kSlot).colour_mode, 0x77);
}

TEST_F(ObjectUpdateTest, TheTickStartsWithThePlayersCopiesAndTheSpawnContextReset) {
    const auto player = record(1);
    player.x = 1.5f;
    player.y = -2.25f;
    player.z = 3.75f;
    player.rotation_y = 271.0f;
    plant_spawn_context();
    run();
    EXPECT_EQ(mem.f32(kPlayerCopyX), 1.5f);
    EXPECT_EQ(mem.f32(kPlayerCopyY), -2.25f);
    EXPECT_EQ(mem.f32(kPlayerCopyZ), 3.75f);
    EXPECT_EQ(mem.f32(kPlayerCopyHeading), 271.0f);
    EXPECT_EQ(spawn_context(), (std::vector<std::int16_t>{0, 0, 0, -1})) << "no spawn point's objects";
}

struct FlashCase {
    std::int16_t counter;
    std::int16_t expected_counter;
    std::uint8_t expected_first;  // 0x77: no colour set
};

TEST_F(ObjectUpdateTest, TheHitFlashTogglesTheFirstColourByteAndEndsOnZero) {
    const FlashCase cases[] = {{30, 29, 0}, {29, 28, 2}, {3, 2, 0}, {2, 1, 0}, {1, 1, 0x77}, {0, 0, 0x77}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        const auto block = place(kSlot);
        block.hit_flash = c.counter;
        model(kSlot).colour_mode = 0x77;
        model(kSlot).red = 0x11;
        run();
        EXPECT_EQ(block.hit_flash, c.expected_counter);
        EXPECT_EQ(model(kSlot).colour_mode, c.expected_first);
        EXPECT_EQ(model(kSlot).red, c.expected_first == 0x77 ? 0x11 : 255);
    }
}

TEST_F(ObjectUpdateTest, TheHitFlashStepsOnlyInTheSliceThatEndsTheTickAndNotForADrivenEnemy) {
    const auto block = place(kSlot);
    velm_native_slice_ends_source_tick.install([] { return false; });
    block.hit_flash = 10;
    run();
    EXPECT_EQ(block.hit_flash, 10);
    velm_native_slice_ends_source_tick.uninstall();
    velm_native_enemy_object_is_driven.install([](std::uint8_t*) { return true; });
    run();
    EXPECT_EQ(block.hit_flash, 10);
}

TEST_F(ObjectUpdateTest, MovementAddsTheVelocityAndInsideASliceScalesEachComponent) {
    const auto block = place(kSlot);
    const auto object = record(kSlot);
    object.x = 100.0f;
    object.y = 200.0f;
    object.z = 300.0f;
    block.velocity_x = 1.5f;
    block.velocity_y = -6.0f;
    block.velocity_z = 10.0f;
    run();
    EXPECT_EQ(object.x, 101.5f);
    EXPECT_EQ(object.y, 194.0f);
    EXPECT_EQ(object.z, 310.0f);

    static std::uint32_t owner;
    velm_native_in_continuous_slice.install([] { return true; });
    velm_native_slice_scale_float.install([](float v) { return v * 0.5f; });
    velm_native_slice_increment.install([](float v, std::uint32_t o) {
        owner = o;
        return v * 0.25f;
    });
    run();
    EXPECT_EQ(object.x, 102.25f);
    EXPECT_EQ(object.y, 192.5f);
    EXPECT_EQ(object.z, 315.0f);
    EXPECT_EQ(owner, block.velocity_y.address()) << "the vertical step's owner is the work's +0x14";
}

TEST_F(ObjectUpdateTest, ThePreviewAnswersAPositionComponentWithF0PlusF2) {
    const auto block = place(kSlot);
    const auto object = record(kSlot);
    object.x = 100.0f;
    object.y = 200.0f;
    object.z = 300.0f;
    block.velocity_x = 1.5f;
    block.velocity_y = -6.0f;
    block.velocity_z = 10.0f;
    static std::vector<float> seen;
    seen.clear();
    velm_native_in_continuous_slice.install([] { return true; });
    velm_native_slice_scale_float.install([](float v) { return v * 0.5f; });
    velm_native_preview_hook.install([](std::uint8_t*, guest_context* ctx, std::uint32_t site) -> std::int32_t {
        if (site != site::kObjectMoveYSite) {
            return 0;
        }
        seen = {guest_fpr_s(ctx, 0), guest_fpr_s(ctx, 2)};
        guest_set_fpr_s(ctx, 0, 250.0f);
        guest_set_fpr_s(ctx, 2, 0.5f);
        return 1;
    });
    run();
    EXPECT_EQ(seen, (std::vector<float>{200.0f, -6.0f})) << "f0 the position, f2 the velocity";
    EXPECT_EQ(object.x, 100.75f);
    EXPECT_EQ(object.y, 250.5f);
    EXPECT_EQ(object.z, 305.0f);
}

TEST_F(ObjectUpdateTest, AnAnimationStepOfZeroAdvancesByThreeAndAnyOtherIsTheStep) {
    const float steps[][2] = {{0.0f, 13.0f}, {2.5f, 12.5f}, {-1.5f, 8.5f}};
    for (const auto& [step, expected] : steps) {
        SCOPED_TRACE(step);
        const auto block = place(kSlot);
        block.animation_step = step;
        model(kSlot).time = 10.0f;
        run();
        EXPECT_EQ(model(kSlot).time, expected);
    }
}

TEST_F(ObjectUpdateTest, TheUpdateMeetsThePreviewSitesInItsOrder) {
    place(30).grow_mode = 1;
    work(30).grow_scale = 0.875f;
    static std::vector<std::uint32_t> sites;
    sites.clear();
    velm_native_in_continuous_slice.install([] { return true; });
    velm_native_preview_hook.install([](std::uint8_t*, guest_context*, std::uint32_t site) -> std::int32_t {
        sites.push_back(site);
        return 0;
    });
    run();
    std::vector<std::uint32_t> expected{
        site::kObjectsUpdateEntrySite, site::kSpawnContextResetSite, site::kObjectGateSite,  site::kObjectGrowStepSite,
        site::kObjectGrowEndSite,      site::kObjectRoutineExitSite, site::kObjectMoveXSite, site::kObjectMoveYSite,
        site::kObjectMoveZSite,        site::kObjectIterationEndSite};
    expected.insert(expected.end(), 569, site::kObjectIterationEndSite);
    EXPECT_EQ(sites, expected);
}

TEST_F(ObjectUpdateTest, ThePreviewCanTakeOverTheSpawnResetAnObjectOrTheRestOfTheLoop) {
    place(30, 7);
    place(31, 8);
    place(32, 9);
    static std::vector<std::uint32_t> ends;
    ends.clear();
    velm_native_preview_end_object_scopes.install([] { ends.push_back(0); });
    velm_native_preview_hook.install([](std::uint8_t* rdram, guest_context*, std::uint32_t site) -> std::int32_t {
        const std::uint32_t current = GuestMemory{rdram}.u32(kCurrentObject);
        const bool gate_31 = site == site::kObjectGateSite && current == object_record_address(31);
        const bool exit_32 = site == site::kObjectRoutineExitSite && current == object_record_address(32);
        return site == site::kSpawnContextResetSite || gate_31 || exit_32 ? 1 : 0;
    });
    plant_spawn_context();
    run();
    EXPECT_EQ(spawn_context(), (std::vector<std::int16_t>{12, 340, -25, 9})) << "the preview kept the context";
    EXPECT_EQ(calls_to(routine_of(7)), 1u);
    EXPECT_EQ(calls_to(routine_of(8)), 0u) << "the gate took the object over";
    EXPECT_EQ(calls_to(routine_of(9)), 1u);
    // Slots 30 and 31 close their scopes; the loop leaves at 32 and the update closes once more.
    EXPECT_EQ(ends.size(), 3u);
    EXPECT_EQ(mem.u32(kCurrentObject), 0u);
}

struct ContactCase {
    std::int32_t code;
    std::int16_t expected_flash;
    std::int32_t expected_state;
    std::uint8_t expected_first_call;
};

TEST_F(ObjectUpdateTest, TheDefaultContactFlashesAHitAndDefeatsAnObjectOutOfHitPoints) {
    const ContactCase cases[] = {{1, 30, 1, 1}, {0, 0, 100, 0}, {2, 7, 1, 1}, {-1, 7, 1, 1}, {3, 7, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto block = place(kSlot);
        block.hit_flash = 7;
        block.first_call = 1;
        mem.set_u32(kCurrentObject, object_record_address(kSlot));
        mem.set_u32(kCurrentWork, block.address());
        mem.set_s32(kContactCode, c.code);
        call(velm_object_contact_default);
        EXPECT_EQ(block.hit_flash, c.expected_flash);
        EXPECT_EQ(record(kSlot).state, c.expected_state);
        EXPECT_EQ(block.first_call, c.expected_first_call);
    }
}

TEST_F(ObjectUpdateTest, TheDestroyWrapperDestroysTheCurrentObject) {
    place(kSlot);
    place(kSlot + 1);
    velm_object_kind{mem, object_kind_address(5)}.drop_class = kNoDropClass;
    mem.set_u32(kCurrentObject, object_record_address(kSlot));
    call(velm_current_object_destroy_with_drop);
    EXPECT_EQ(record(kSlot).state, velm_object_record::kFree);
    EXPECT_EQ(record(kSlot).work, 0u);
    EXPECT_EQ(record(kSlot + 1).state, velm_object_record::kActive) << "only the current object";
}

}  // namespace object_update_test
