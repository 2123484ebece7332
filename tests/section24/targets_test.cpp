// The targets' set-up on a course of open ground with holes: each target's model and animations
// by its slot's kind, its height above the ground, grid points that no two targets share and that
// avoid the actor's start and any point whose centre or diagonals are not open ground, the common
// targets counted; and on a course with too few open points the entry ends instead of hanging.
#include "game/section00/collision.h"
#include "game/section00/game_heap.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section24/target_setup.h"
#include "section24_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace targets_test {

using namespace game::section24;
namespace s0 = game::section00;

class Targets : public section24_test::Section24Test {
protected:
    static constexpr std::uint32_t kHeap = 0x80390000;
    static constexpr std::uint32_t kHeapSize = 0x40000;
    static constexpr std::uint32_t kBlocks = 0x80300000;
    static constexpr float kGround = 7.5f;
    static constexpr double kJumpHeight = 37.3;
    static constexpr std::uint32_t kGroundAttribute = s0::collision::kGroundResult + 0x14;

    Targets() {
        call(velm_heap_init, {kHeap, kHeapSize});
        mem.set_u16(s0::kRandomState, 0x5A3C);
        // Every item the targets load, already loaded: an empty block of its own each.
        const std::int32_t items[] = {2853, 2854, 2855, 2856, 1390, 1391, 1392};
        for (std::uint32_t i = 0; i < std::size(items); ++i) {
            const s0::velm_asset_record record = s0::asset_records(mem)[100 + i];
            record.data = kBlocks + 0x100 * i;
            record.id = items[i];
            record.references = 1;
        }
        mem.set_f32(kExcludedPointX, 400.0f);
        mem.set_f32(kExcludedPointX + 4, 99.0f);
        mem.set_f32(kExcludedPointZ, -600.0f);
        mem.set_f64(kJumpingTargetHeight, kJumpHeight);
        stand_in(s0::fn::velm_collision_query_height, [this](std::uint8_t*, guest_context* c) {
            const float x = static_cast<float>(c->f[12].d);
            const float z = static_cast<float>(mem.f64(static_cast<std::uint32_t>(c->r[reg::sp]) + 16));
            probes.emplace_back(x, z);
            mem.set_f32(s0::collision::kGroundResult, kGround);
            mem.set_u32(kGroundAttribute, open(x, z) ? kOpenGround : 0xE700);
            mem.set_u32(s0::collision::kStatus, 0);
        });
    }

    // Open ground but for the probes that `open` turns down.
    std::function<bool(float, float)> open = [](float, float) { return true; };
    std::vector<std::pair<float, float>> probes;

    static bool diagonals_open(const std::function<bool(float, float)>& ground, float x, float z) {
        return ground(x, z) && ground(x - 50, z - 50) && ground(x + 50, z + 50) && ground(x - 50, z + 50) &&
               ground(x + 50, z - 50);
    }
    // The item held in entry `e` of the object's resource list `k`.
    std::int32_t item_in(const s0::velm_object_record& o, std::uint32_t k, std::uint32_t e) const {
        const std::int16_t index = mem.s16(o.list(k) + 2 * e);
        return index < 0 ? -1 : s0::asset_records(mem)[static_cast<std::uint32_t>(index)].id;
    }
    void create_all() {
        for (std::uint32_t j = kFirstItem; j < kItemEnd; ++j) {
            call(velm_s24_create_target, {j});
        }
    }
};

// Holes the size of a probe's diagonal: at (200, 200) itself, and one that only the diagonal
// point (x + 50, z - 50) of grid point (-200, 800) reaches.
bool holed(float x, float z) { return !((x == 200.0f && z == 200.0f) || (x == -150.0f && z == 750.0f)); }

TEST_F(Targets, TheCourseFillsWithDistinctOpenPointsAndCountsTheCommonTargets) {
    open = holed;
    mem.set_s32(kGoalCount, 0);
    create_all();
    EXPECT_EQ(mem.s32(kGoalCount), 85);
    std::set<std::pair<float, float>> points;
    for (std::uint32_t j = kFirstItem; j < kItemEnd; ++j) {
        const s0::velm_object_record target = object(j);
        ASSERT_EQ(target.state, 1) << j;
        const float x = target.x;
        const float z = target.z;
        EXPECT_TRUE(points.emplace(x, z).second) << j << " shares " << x << ", " << z;
        EXPECT_FALSE(x == 400.0f && z == -600.0f) << j;
        EXPECT_TRUE(diagonals_open(holed, x, z)) << j;
        EXPECT_EQ(std::fmod(x, 200.0f), 0.0f);
        EXPECT_EQ(std::fmod(z, 200.0f), 0.0f);
        EXPECT_TRUE(x >= -1600.0f && x <= 1800.0f && z >= -1600.0f && z <= 1800.0f) << j;
        const std::uint32_t record = item_record(j);
        EXPECT_EQ(mem.s32(record + kTargetHit), 0);
        EXPECT_EQ(mem.s32(record + kTargetHittable), 1);
        EXPECT_EQ(mem.s32(record + kTargetSpinCountdown), 0);
        EXPECT_EQ(mem.s32(record + kTargetJumpTimer), 40);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(mem.f32(record + kTargetVerticalSpeed)), 0x41000000u);
    }
}

struct KindCase {
    std::uint32_t slot;
    std::uint32_t height_bits;  // above the ground of 7.5
    std::int32_t goal_rise;
    std::int32_t model;
    std::vector<std::int32_t> animations;
};

// 7.5 + 50.0 = 57.5; 7.5 + 37.3 as a double, rounded: 44.8; the multiples of 31 stand on it.
const KindCase kKinds[] = {
    {101, 0x42660000, 1, 2854, {}},            // common
    {110, 0x42660000, 0, 2853, {}},            // multiple of 11
    {116, 0x42333333, 0, 2855, {2856}},        // jumping
    {124, 0x40F00000, 0, 1390, {1391, 1392}},  // multiple of 31
};

class TargetKind : public Targets, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TargetKind, StandsAtTheHeightOfItsKindAndCountsOnlyWhenCommon) {
    const KindCase& c = GetParam();
    mem.set_s32(kGoalCount, 3);
    call(velm_s24_create_target, {c.slot});
    EXPECT_EQ(std::bit_cast<std::uint32_t>(y_of(c.slot)), c.height_bits);
    EXPECT_EQ(mem.s32(kGoalCount), 3 + c.goal_rise);
    const s0::velm_object_record target = object(c.slot);
    ASSERT_EQ(target.list_count(1), 1u);
    EXPECT_EQ(item_in(target, 1, 0), c.model);
    ASSERT_EQ(target.list_count(2), c.animations.size());
    for (std::uint32_t e = 0; e < c.animations.size(); ++e) {
        EXPECT_EQ(item_in(target, 2, e), c.animations[e]) << e;
    }
    // The height probe stands over the point the placement chose.
    ASSERT_FALSE(probes.empty());
    EXPECT_EQ(probes.back(),
              std::make_pair(static_cast<float>(object(c.slot).x), static_cast<float>(object(c.slot).z)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TargetKind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return "Slot" + std::to_string(info.param.slot); });

TEST_F(Targets, APointWithOneClosedDiagonalIsTurnedDownAfterItsProbesInOrder) {
    // Only (0, 0) and (200, 0) are candidates; (0, 0)'s fourth probe meets a hole.
    open = [](float x, float z) {
        const bool near_origin = std::fabs(x) <= 50.0f && std::fabs(z) <= 50.0f;
        const bool near_east = std::fabs(x - 200.0f) <= 50.0f && std::fabs(z) <= 50.0f;
        return (near_origin && !(x == -50.0f && z == 50.0f)) || near_east;
    };
    call(velm_s24_place_target, {kFirstItem, object(kFirstItem).address()});
    EXPECT_EQ(object(kFirstItem).x, 200.0f);
    EXPECT_EQ(object(kFirstItem).z, 0.0f);
    // Somewhere among the probes (0, 0) was asked in the game's order and left at its fourth.
    const std::vector<std::pair<float, float>> origin{{0.0f, 0.0f}, {-50.0f, -50.0f}, {50.0f, 50.0f}, {-50.0f, 50.0f}};
    bool seen = false;
    for (std::size_t i = 0; i + origin.size() <= probes.size(); ++i) {
        if (std::equal(origin.begin(), origin.end(), probes.begin() + static_cast<std::ptrdiff_t>(i))) {
            seen = true;
            const bool ends =
                i + origin.size() == probes.size() || probes[i + origin.size()] != std::make_pair(50.0f, -50.0f);
            EXPECT_TRUE(ends);
        }
    }
    EXPECT_TRUE(seen);
}

TEST_F(Targets, ACourseWithTooFewOpenPointsLeavesTheRestOffItAndEnds) {
    // Six open grid points: the first six targets take them, the others find none.
    open = [](float x, float z) { return std::fabs(z) <= 50.0f && x >= -50.0f && x <= 1050.0f; };
    mem.set_s32(kGoalCount, 0);
    testing::internal::CaptureStderr();
    create_all();
    const std::string notices = testing::internal::GetCapturedStderr();
    std::set<std::pair<float, float>> points;
    std::int32_t live_common = 0;
    for (std::uint32_t j = kFirstItem; j < kItemEnd; ++j) {
        if (object(j).state != 0) {
            EXPECT_LT(j, kFirstItem + 6);
            points.emplace(object(j).x, object(j).z);
            live_common += is_special_item(j) ? 0 : 1;
        }
    }
    EXPECT_EQ(points.size(), 6u);
    EXPECT_EQ(mem.s32(kGoalCount), live_common);
    EXPECT_NE(notices.find("no free open grid point is left for target 106"), std::string::npos) << notices;
    EXPECT_NE(notices.find("target 199"), std::string::npos);
}

}  // namespace targets_test
