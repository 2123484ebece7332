#include "enemy_fixture.h"

#include "native/enemies/enemy_validity.h"

#include <cmath>
#include <functional>

namespace enemy_validity_test {

using namespace enemy_test;

constexpr velm::native_time::SimulationSlice kSlice{500'000'000, 2'000'000'000, 7, 1'000'000'000};

class EnemyValidity : public EnemyFixture {
protected:
    EnemyValidity() {
        use_kinds({kKind264});
        loaded_sections() = {kSection5};
        object_ = make_enemy(40, 264, kKind264);
        work_ = work_address(40);
        model_ = model_address(40);
        Period record;
        record.identity = native_enemy_actor_lookup(ram.rdram(), object_).identity;
        record.tick_index = kSlice.tick_index;
        record.tick_length = kSlice.tick_length;
        ram.mem().set_f32(work_ + 0x50, 3.5f);
        record.equations.push_back(native_enemy_constant_equation(static_cast<std::int32_t>(work_ + 0x50), 3.5f));
        native_enemy_stores().periods[10] = std::move(record);
        native_enemy_refresh_record(ram.rdram(), object_, kSlice);
    }

    const std::optional<Period>& stored() const { return native_enemy_stores().periods[10]; }

    std::uint32_t object_ = 0;
    std::uint32_t work_ = 0;
    std::uint32_t model_ = 0;
};

TEST_F(EnemyValidity, ARefreshedRecordMatchesUntilAnythingItSawChanges) {
    ASSERT_TRUE(stored().has_value());
    EXPECT_EQ(stored()->refresh_time, 1'500'000'000u);
    ASSERT_TRUE(native_enemy_period_matches_guest(ram.rdram(), *stored()));
    struct Case {
        const char* what;
        std::function<void(GuestMemory)> change;
    };
    const Case cases[] = {
        {"a recorded float", [&](GuestMemory m) { m.set_f32(work_ + 0x50, 3.75f); }},
        {"the position z", [&](GuestMemory m) { m.set_f32(object_ + 0xA4, 30.5f); }},
        {"the velocity x", [&](GuestMemory m) { m.set_f32(work_ + 0x10, -1.0f); }},
        {"the yaw", [&](GuestMemory m) { m.set_f32(object_ + 0x10, 90.0f); }},
        {"the heading", [&](GuestMemory m) { m.set_f32(work_ + 0x04, 45.0f); }},
        {"the work word +0x1C", [&](GuestMemory m) { m.set_u32(work_ + 0x1C, 1); }},
        {"a sub-state of the signature", [&](GuestMemory m) { m.set_s16(work_ + 0x36, 2); }},
        {"the object's state", [&](GuestMemory m) { m.set_s32(object_ + 0x94, 0); }},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint32_t> before = ram.read_words(object_, 51);
        const std::vector<std::uint32_t> work_before = ram.read_words(work_, 64);
        c.change(ram.mem());
        EXPECT_FALSE(native_enemy_period_matches_guest(ram.rdram(), *stored())) << c.what;
        for (std::size_t i = 0; i < before.size(); ++i) {
            ram.mem().set_u32(object_ + 4 * static_cast<std::uint32_t>(i), before[i]);
        }
        for (std::size_t i = 0; i < work_before.size(); ++i) {
            ram.mem().set_u32(work_ + 4 * static_cast<std::uint32_t>(i), work_before[i]);
        }
        ASSERT_TRUE(native_enemy_period_matches_guest(ram.rdram(), *stored())) << "restored after " << c.what;
    }
}

TEST_F(EnemyValidity, AFadeNeedsItsFlagsToAgree) {
    struct Case {
        float fade;
        std::uint32_t model_word;
        std::uint8_t work_byte;
        bool matches;
    };
    const Case cases[] = {{1.0f, 0, 0, true},  {1.0f, 1, 0, false}, {1.0f, 0, 1, false}, {0.5f, 1, 1, true},
                          {0.5f, 0, 1, false}, {NAN, 1, 1, true},   {1.5f, 1, 0, true}};
    for (const Case& c : cases) {
        Period record = *stored();
        record.fade = native_enemy_constant_equation(static_cast<std::int32_t>(model_ + 0x78), c.fade);
        record.fade->latest = c.fade;
        ram.mem().set_f32(model_ + 0x78, c.fade);
        ram.mem().set_u32(model_ + 0x74, c.model_word);
        ram.mem().set_u8(work_ + 0x2A, c.work_byte);
        EXPECT_EQ(native_enemy_period_matches_guest(ram.rdram(), record), c.matches) << c.fade << " " << c.model_word;
    }
}

TEST_F(EnemyValidity, ARefreshInAnotherTickKeepsTheRecordAndADeadEnemyDropsIt) {
    ram.mem().set_f32(object_ + 0x9C, 99.0f);
    velm::native_time::SimulationSlice later = kSlice;
    later.tick_index = 8;
    native_enemy_refresh_record(ram.rdram(), object_, later);
    ASSERT_TRUE(stored().has_value());
    EXPECT_EQ(stored()->refresh_position[0], 10.0f);
    ram.mem().set_s32(object_ + 0x94, 0);
    native_enemy_refresh_record(ram.rdram(), object_, kSlice);
    EXPECT_FALSE(stored().has_value());
}

TEST_F(EnemyValidity, FloatRampsHoldOnlyForTheSamePlayer) {
    const std::uint32_t player = object_address(1);
    ram.mem().set_u32(0x8021D49C, player);
    ram.mem().set_s32(player + 0x94, 1);
    ram.mem().set_u32(player + 0x98, 0x80290000);
    ram.mem().set_u32(player + 0x74, 0x80291000);
    velm::native_model::native_model_simulation().records[0x80291000].registration_serial = 5;
    EnemyFloatRamp ramp;
    ramp.object = player;
    ramp.work = 0x80290000;
    ramp.model = 0x80291000;
    ramp.model_serial = 5;
    EXPECT_TRUE(native_enemy_float_ramp_valid(ram.rdram(), ramp));
    ramp.model_serial = 6;
    EXPECT_FALSE(native_enemy_float_ramp_valid(ram.rdram(), ramp));
    ramp.model_serial = 5;
    ram.mem().set_s32(player + 0x94, 0);
    EXPECT_FALSE(native_enemy_float_ramp_valid(ram.rdram(), ramp));
}

}  // namespace enemy_validity_test
