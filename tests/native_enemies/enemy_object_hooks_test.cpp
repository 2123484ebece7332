// The object library's hooks for evaluated enemies: the hit flash waits for the tick's end, the
// orientation rerun needs a native frame, and the animation-end bit follows the recording.
#include "enemy_fixture.h"

#include "native/enemies/enemy_object_hooks.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/enemies/enemy_recording.h"
#include "native/simulation_scope.h"

namespace enemy_object_hooks_test {

using namespace enemy_test;

constexpr std::uint64_t kTick = 2'000'000'000;

bool in_world_update() { return true; }

int g_routine_runs = 0;
void orientation(std::uint8_t*, guest_context*) { ++g_routine_runs; }

class EnemyObjectHooks : public EnemyFixture {
protected:
    EnemyObjectHooks() {
        use_kinds({kKind264});
        loaded_sections() = {kSection5};
        object_ = make_enemy(40, 264, kKind264);
        model_ = model_address(40);
        ram.mem().set_u32(kCurrentObject, object_);
        native_enemy_set_preview_services({in_world_update, nullptr, nullptr});
        guest_context_clear(&ctx_);
    }
    ~EnemyObjectHooks() override { native_enemy_set_preview_services({}); }

    guest_context ctx_{};
    std::uint32_t object_ = 0;
    std::uint32_t model_ = 0;
};

TEST_F(EnemyObjectHooks, TheHitFlashWaitsForTheTicksEndForCoveredEnemiesOnly) {
    struct Case {
        const char* what;
        std::uint64_t offset;
        std::uint32_t current;
        bool skipped;
    };
    const Case cases[] = {
        {"mid-tick", 0, 40, true},
        {"the slice that ends the tick", kTick / 2, 40, false},
        {"the player's object", 0, 0, false},
    };
    for (const Case& c : cases) {
        ram.mem().set_u32(kCurrentObject, c.current == 0 ? object_address(0) : object_);
        const velm::native_time::ContinuousSimulationScope scope({kTick / 2, kTick, 3, c.offset});
        EXPECT_EQ(native_enemy_skip_hit_flash(ram.rdram()), c.skipped) << c.what;
    }
    EXPECT_FALSE(native_enemy_skip_hit_flash(ram.rdram())) << "outside a slice";
    native_enemy_set_preview_services({});
    ram.mem().set_u32(kCurrentObject, object_);
    const velm::native_time::ContinuousSimulationScope scope({kTick / 2, kTick, 3, 0});
    EXPECT_FALSE(native_enemy_skip_hit_flash(ram.rdram())) << "outside the preview's world update";
}

TEST_F(EnemyObjectHooks, TheOrientationRunsAsOnTheConsoleOutsideANativeFrame) {
    ctx_.r[4] = object_;
    g_routine_runs = 0;
    EXPECT_FALSE(native_enemy_run_and_refresh(ram.rdram(), &ctx_, orientation));
    EXPECT_EQ(g_routine_runs, 0) << "the routine runs its own body";
}

TEST_F(EnemyObjectHooks, WhileRecordingTheEndedBitFollowsTheSampleOrALoopPastTheRecordedOne) {
    ctx_.r[4] = model_;
    ctx_.r[2] = 0x41;
    native_enemy_animation_end_flag(ram.rdram(), &ctx_);
    EXPECT_EQ(ctx_.r[2], 0x41u) << "outside a recording the game's byte stays";

    const EnemyRecordingScope recording(object_);
    ram.mem().set_u8(model_ + 0x7C, 0x02);
    native_enemy_animation_end_flag(ram.rdram(), &ctx_);
    EXPECT_EQ(ctx_.r[2], 0x43u) << "the sample's ended bit";
    ram.mem().set_u8(model_ + 0x7C, 0x00);
    ctx_.r[2] = 0x43;
    native_enemy_animation_end_flag(ram.rdram(), &ctx_);
    EXPECT_EQ(ctx_.r[2], 0x41u);

    Period record;
    record.identity = native_enemy_actor_lookup(ram.rdram(), object_).identity;
    record.recording_sample.loop_count = 2;
    native_enemy_stores().periods[10] = record;
    velm::native_model::native_model_simulation().records[model_].loop_count = 3;
    native_enemy_animation_end_flag(ram.rdram(), &ctx_);
    EXPECT_EQ(ctx_.r[2], 0x43u) << "the animation looped since the record was made";
    velm::native_model::native_model_simulation().records[model_].loop_count = 2;
    native_enemy_animation_end_flag(ram.rdram(), &ctx_);
    EXPECT_EQ(ctx_.r[2], 0x41u);
}

}  // namespace enemy_object_hooks_test
