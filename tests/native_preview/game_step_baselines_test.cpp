// The game's own step of a common-routine object and a plain projectile, its model's animation
// with it: the slices run them from the game's values over the time since those values' first
// slice, at most a tick, and wait there; the game's own pass puts the game's values back where the
// guest still shows what the slices left and runs the step itself.
#include "native/preview/call_site_hook.h"
#include "native/preview/object_births.h"

#include "preview_fixture.h"

#include <bit>

namespace preview_test {
namespace game_step_baselines_test {

constexpr std::uint32_t kObjectsEntry = 0x801E8BDC;
constexpr std::uint32_t kGate = 0x801E8C9C;
constexpr std::uint32_t kIterationEnd = 0x801E8E7C;
constexpr std::uint32_t kProjectilesEntry = 0x801D10D8;
constexpr std::uint32_t kStateChange = 0x801D1130;
constexpr std::uint32_t kAfterKindRoutine = 0x801D1160;
constexpr std::uint32_t kCommonRoutine = 0x801E5D84;
constexpr std::uint32_t kShotRoutine90 = 0x801CD86C;
constexpr std::uint64_t kField = 1'000'000'000;
constexpr float kGameX = 10.25f;
constexpr float kGameYaw = 33.5f;

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// A three-field tick. One world object of the common routine's kind 2 and one projectile of the
// plain kind 90, each at x 10.25 with yaw 33.5 as the game left them.
enum class Owner { kObject, kProjectile };
constexpr Owner kOwners[] = {Owner::kObject, Owner::kProjectile};

class GameStepBaselines : public PreviewFixture {
protected:
    GameStepBaselines() {
        begin(3);
        object_ = make_object(4, 2, kCommonRoutine);
        const GuestMemory mem = ram.mem();
        projectile_ = s3::object_record_address(12);
        const std::uint32_t work = kWorkBase + 0x9000;
        const std::uint32_t model = kModelBase + 0x9000;
        mem.set_s32(projectile_ + 0x94, 3);
        mem.set_u32(projectile_ + 0x98, work);
        mem.set_u32(projectile_ + 0x74, model);
        mem.set_s16(work + 0x20, 90);
        mem.set_u32(s3::kProjectileKindTable + 8u * 90u, kShotRoutine90);
        register_model(model, 700);
        for (const std::uint32_t record : {object_, projectile_}) {
            mem.set_f32(record + 0x9C, kGameX);
            mem.set_f32(record + 0x10, kGameYaw);
        }
        know_projectile();
    }

    // The projectile as the slice step found it at the tick's start.
    void know_projectile() const {
        GameplayPreviewState& state = preview_state();
        state.projectile_slice_works[2] = ram.mem().u32(projectile_ + 0x98);
        state.projectile_slice_serials[2] = model_serial(ram.mem().u32(projectile_ + 0x74));
    }

    std::int32_t hook(std::uint32_t key) { return native_preview_call_site_hook(ram.rdram(), &ctx, key); }
    std::uint32_t record(Owner owner) const { return owner == Owner::kObject ? object_ : projectile_; }

    // The native pass's gate over the owner's object inside `slice`: its answer, and the slice the
    // object saw. `move` stands in for the object's routine, run when the gate lets it.
    template <typename Move>
    std::int32_t slice_pass(Owner owner, const SimulationSlice& slice, Move move, SimulationSlice* seen = nullptr) {
        const InSlice in{slice};
        const GuestMemory mem = ram.mem();
        std::int32_t answer = 0;
        if (owner == Owner::kObject) {
            preview_state().objects_pass = true;
            mem.set_u32(s3::kCurrentObject, object_);
            mem.set_u32(s3::kCurrentWork, mem.u32(object_ + 0x98));
            answer = hook(kGate);
        } else {
            preview_state().projectiles_pass = true;
            ctx.r[reg::s1] = guest_sext32(projectile_);
            ctx.r[reg::s0] = guest_sext32(mem.u32(projectile_ + 0x98));
            answer = hook(kStateChange);
        }
        if (seen != nullptr) {
            *seen = *velm::native_time::native_time_current_slice();
        }
        if (answer == 0) {
            move(mem, record(owner));
        }
        if (owner == Owner::kObject) {
            hook(kIterationEnd);
            native_preview_end_object_scopes();
        } else {
            hook(kAfterKindRoutine);
            native_preview_end_projectile_scopes();
        }
        preview_state().objects_pass = preview_state().projectiles_pass = false;
        return answer;
    }

    // The game's own pass over the owner's objects: its gate's answer for the object.
    std::int32_t game_pass(Owner owner) {
        const GuestMemory mem = ram.mem();
        if (owner == Owner::kObject) {
            hook(kObjectsEntry);
            mem.set_u32(s3::kCurrentObject, object_);
            mem.set_u32(s3::kCurrentWork, mem.u32(object_ + 0x98));
            return hook(kGate);
        }
        hook(kProjectilesEntry);
        ctx.r[reg::s1] = guest_sext32(projectile_);
        ctx.r[reg::s0] = guest_sext32(mem.u32(projectile_ + 0x98));
        return hook(kStateChange);
    }

    float x(Owner owner) const { return ram.mem().f32(record(owner) + 0x9C); }

    std::uint32_t object_ = 0;
    std::uint32_t projectile_ = 0;
};

// The routine's stand-in moves x by the share of a tick it is shown: 3 a tick.
void move_by_share(const GuestMemory& mem, std::uint32_t record) {
    const double share = velm::native_time::native_time_current_fraction();
    mem.set_f32(record + 0x9C, static_cast<float>(mem.f32(record + 0x9C) + 3.0 * share));
}

TEST_F(GameStepBaselines, TheSlicesRunTheStepFromTheGamesValuesUpToATickAndWaitThere) {
    for (const Owner owner : kOwners) {
        SCOPED_TRACE(owner == Owner::kObject ? "a common-routine object" : "a plain projectile");
        SimulationSlice seen{};
        // The game's values meet their first slice half-way through tick 6.
        ASSERT_EQ(slice_pass(owner, {kField, kThreeFieldTick, 6, kField}, move_by_share, &seen), 0);
        EXPECT_EQ(seen, (SimulationSlice{kField, kThreeFieldTick, 6, 0}));
        EXPECT_EQ(bits(x(owner)), bits(static_cast<float>(kGameX + 3.0 / 3.0)));
        // The next slices run from the game's values again, over two fields and then, across the
        // preview's tick end, over the whole tick.
        ASSERT_EQ(slice_pass(owner, {kField, kThreeFieldTick, 6, 2 * kField}, move_by_share, &seen), 0);
        EXPECT_EQ(seen, (SimulationSlice{2 * kField, kThreeFieldTick, 6, 0}));
        EXPECT_EQ(bits(x(owner)), bits(static_cast<float>(kGameX + 3.0 * 2.0 / 3.0)));
        ASSERT_EQ(slice_pass(owner, {2 * kField, kThreeFieldTick, 7, 0}, move_by_share, &seen), 0);
        EXPECT_EQ(seen, (SimulationSlice{kThreeFieldTick, kThreeFieldTick, 7, 0}));
        EXPECT_EQ(bits(x(owner)), bits(kGameX + 3.0f));
        // The game's tick is late: the object waits at the whole step.
        EXPECT_EQ(slice_pass(owner, {kField, kThreeFieldTick, 7, 2 * kField}, move_by_share), 1);
        EXPECT_EQ(bits(x(owner)), bits(kGameX + 3.0f));
        // The game's own pass runs the step from its own values.
        EXPECT_EQ(game_pass(owner), 0);
        EXPECT_EQ(bits(x(owner)), bits(kGameX));
        EXPECT_EQ(bits(ram.mem().f32(record(owner) + 0x10)), bits(kGameYaw));
    }
}

// What the slices did not change is the game's or someone else's, and stays as they left it; a
// word the slices changed that someone else wrote since makes that value the new baseline.
TEST_F(GameStepBaselines, OnlyWhatTheSlicesChangedGoesBack) {
    struct Case {
        const char* name;
        bool other_writes_x;
        float x_after_game_pass;
    };
    constexpr float kPushed = -7.75f;
    const Case cases[] = {
        {"someone else turns the object", false, kGameX},
        {"someone else also pushes the object", true, kPushed},
    };
    for (const Owner owner : kOwners) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            slice_pass(owner, {kField, kThreeFieldTick, 6, 0}, move_by_share);
            ram.mem().set_f32(record(owner) + 0x10, 90.0f);
            if (c.other_writes_x) {
                ram.mem().set_f32(record(owner) + 0x9C, kPushed);
            }
            slice_pass(owner, {kField, kThreeFieldTick, 6, kField}, move_by_share);
            EXPECT_EQ(game_pass(owner), 0);
            EXPECT_EQ(bits(x(owner)), bits(c.x_after_game_pass));
            EXPECT_EQ(bits(ram.mem().f32(record(owner) + 0x10)), bits(90.0f));
            ram.mem().set_f32(record(owner) + 0x9C, kGameX);
            ram.mem().set_f32(record(owner) + 0x10, kGameYaw);
        }
    }
}

// The object's step advances its model's animation with it: the time the slices advanced and the
// ended flag they raised go back with the object, for the game's pass to step the model from its
// own time.
TEST_F(GameStepBaselines, TheModelsAnimationGoesBackWithTheObject) {
    constexpr float kGameTime = 7.5f;
    constexpr std::uint8_t kHold = 0x01;
    constexpr std::uint8_t kEnded = 0x02;
    const auto animate = [](const GuestMemory& mem, std::uint32_t record) {
        const std::uint32_t model = mem.u32(record + 0x74);
        const double share = velm::native_time::native_time_current_fraction();
        mem.set_f32(model + 0x64, static_cast<float>(kGameTime + 4.0 * share));
        mem.set_u8(model + 0x7C, kHold | kEnded);
    };
    for (const Owner owner : kOwners) {
        SCOPED_TRACE(owner == Owner::kObject ? "a common-routine object" : "a plain projectile");
        const std::uint32_t model = ram.mem().u32(record(owner) + 0x74);
        ram.mem().set_f32(model + 0x64, kGameTime);
        ram.mem().set_u8(model + 0x7C, kHold);
        slice_pass(owner, {kField, kThreeFieldTick, 6, 0}, animate);
        slice_pass(owner, {kField, kThreeFieldTick, 6, kField}, animate);
        EXPECT_EQ(bits(ram.mem().f32(model + 0x64)), bits(static_cast<float>(kGameTime + 4.0 * 2.0 / 3.0)));
        EXPECT_EQ(game_pass(owner), 0);
        EXPECT_EQ(bits(ram.mem().f32(model + 0x64)), bits(kGameTime));
        EXPECT_EQ(ram.mem().u8(model + 0x7C), kHold);
    }
}

// The preview's end leaves the game's values where the slices' still show, for the game's own
// passes to go on from; without guest RAM nothing is written.
TEST_F(GameStepBaselines, AFlushWithGuestRamPutsTheGamesValuesBack) {
    for (const bool with_ram : {true, false}) {
        SCOPED_TRACE(with_ram ? "with guest RAM" : "without guest RAM");
        begin(3);
        know_projectile();
        for (const Owner owner : kOwners) {
            slice_pass(owner, {kField, kThreeFieldTick, 6, 0}, move_by_share);
        }
        native_gameplay_preview_flush_shadows(with_ram ? ram.rdram() : nullptr);
        for (const Owner owner : kOwners) {
            EXPECT_EQ(bits(x(owner)), bits(with_ram ? kGameX : static_cast<float>(kGameX + 1.0)));
            ram.mem().set_f32(record(owner) + 0x9C, kGameX);
        }
    }
}

}  // namespace game_step_baselines_test
}  // namespace preview_test
