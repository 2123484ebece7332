// Section 14's trigger-built column: kind 524 builds it in one frame of its scene, kind 522 rises
// and ends the scene, kind 523 waits its frames, then turns upright and grows.
#include "game/section14/column.h"
#include "game/section00/matrix.h"
#include "game/section14/hook_sites.h"
#include "section14_world.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace section14_column_test {

using namespace game::section14;
using namespace section14_world;

// The column's builder: each child is created in pool slot 60 + its number, with a work block of
// its own, unless the case leaves the pool without room for it.
class ColumnTest : public Section14Test {
protected:
    struct MadeChild {
        std::uint32_t number;
        std::uint32_t list;
        std::array<std::uint32_t, 4> at;  // x, y, z, yaw as float bits
    };
    struct PointTransform {
        std::array<std::uint32_t, 3> local;
        std::array<std::uint32_t, 3> translation;
        std::array<std::uint32_t, 3> result;
    };
    static constexpr std::uint32_t kChildWork = 0x80520000;

    ColumnTest() {
        stand_in(fn3::velm_object_create_child, [this](std::uint8_t*, guest_context* c) {
            const auto sp = static_cast<std::uint32_t>(c->r[29]);
            const auto number = static_cast<std::uint32_t>(c->r[5]);
            children.push_back(
                {number,
                 static_cast<std::uint32_t>(c->r[6]),
                 {static_cast<std::uint32_t>(c->r[7]), mem.u32(sp + 16), mem.u32(sp + 20), mem.u32(sp + 24)}});
            c->r[2] = number == no_room_for ? 0 : child_record(number).address();
        });
        stand_in(fn0::velm_mtxf_rotate_axis, [this](std::uint8_t* rdram, guest_context* c) {
            const auto sp = static_cast<std::uint32_t>(c->r[29]);
            turns.push_back({static_cast<std::uint32_t>(c->r[5]), static_cast<std::uint32_t>(c->r[6]),
                             static_cast<std::uint32_t>(c->r[7]), mem.u32(sp + 16)});
            velm_mtxf_rotate_axis(rdram, c);
        });
        stand_in(fn0::velm_mtxf_transform_point, [this](std::uint8_t* rdram, guest_context* c) {
            const auto sp = static_cast<std::uint32_t>(c->r[29]);
            const auto matrix = static_cast<std::uint32_t>(c->r[4]);
            PointTransform t{{static_cast<std::uint32_t>(c->r[5]), static_cast<std::uint32_t>(c->r[6]),
                              static_cast<std::uint32_t>(c->r[7])},
                             {mem.u32(matrix + 48), mem.u32(matrix + 52), mem.u32(matrix + 56)},
                             {}};
            const std::array<std::uint32_t, 3> out{mem.u32(sp + 16), mem.u32(sp + 20), mem.u32(sp + 24)};
            velm_mtxf_transform_point(rdram, c);
            t.result = {mem.u32(out[0]), mem.u32(out[1]), mem.u32(out[2])};
            transforms.push_back(t);
        });
        for (std::uint32_t n = 0; n < 5; ++n) {
            child_record(n).work = kChildWork + 0x100 * n;
            child_work(n).counter[8] = -7;
        }
    }

    game::section00::velm_object_record child_record(std::uint32_t number) const {
        return {mem, game::section03::object_record_address(60 + static_cast<std::int32_t>(number))};
    }
    game::section03::velm_object_work child_work(std::uint32_t number) const {
        return {mem, kChildWork + 0x100 * number};
    }

    std::vector<MadeChild> children;
    std::vector<std::array<std::uint32_t, 4>> turns;
    std::vector<PointTransform> transforms;
    std::uint32_t no_room_for = 99;
};

// Yaw 350: child 0 at the object with its yaw from the first list, then pieces 1-4 from the second
// list turned to 350, 290, 230 and 170 about the vertical axis, at (30, 480 - 120 i, 50) turned and
// moved to the object, told to wait 25, 30, 35 and 40 frames; the column is then built (101).
TEST_F(ColumnTest, Kind524BuildsItsColumnInOneFrameOfItsScene) {
    object.state = 100;
    call().call_at(fn::velm_s14_8023DB44);

    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[0].number, 0u);
    EXPECT_EQ(children[0].list, 0x8023E500u);
    EXPECT_EQ(children[0].at,
              (std::array<std::uint32_t, 4>{bits(100.5f), bits(200.25f), bits(-300.75f), bits(350.0f)}));
    EXPECT_EQ(child_work(0).counter[8], -7) << "the first piece is given no wait";

    const float angles[] = {350.0f, 290.0f, 230.0f, 170.0f};
    const float heights[] = {480.0f, 360.0f, 240.0f, 120.0f};
    const std::int16_t waits[] = {25, 30, 35, 40};
    ASSERT_EQ(turns.size(), 4u);
    ASSERT_EQ(transforms.size(), 4u);
    for (std::uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(turns[i], (std::array<std::uint32_t, 4>{bits(angles[i]), bits(0.0f), bits(1.0f), bits(0.0f)}));
        EXPECT_EQ(transforms[i].local, (std::array<std::uint32_t, 3>{bits(30.0f), bits(heights[i]), bits(50.0f)}));
        EXPECT_EQ(transforms[i].translation,
                  (std::array<std::uint32_t, 3>{bits(100.5f), bits(200.25f), bits(-300.75f)}))
            << "turned first, then moved to the object";
        const MadeChild& piece = children[i + 1];
        EXPECT_EQ(piece.number, i + 1);
        EXPECT_EQ(piece.list, 0x8023E514u);
        EXPECT_EQ(piece.at, (std::array<std::uint32_t, 4>{transforms[i].result[0], transforms[i].result[1],
                                                          transforms[i].result[2], bits(angles[i])}));
        EXPECT_EQ(child_work(i + 1).counter[8], waits[i]);
    }
    EXPECT_EQ(object.state, 101);

    children.clear();
    call().call_at(fn::velm_s14_8023DB44);
    EXPECT_TRUE(children.empty()) << "built once";
}

// A piece the pool has no room for gets no wait; the pieces after it are still made.
TEST_F(ColumnTest, APieceThePoolCannotTakeIsLeftOut) {
    no_room_for = 2;
    object.state = 100;
    call().call_at(fn::velm_s14_8023DB44);
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(child_work(1).counter[8], 25);
    EXPECT_EQ(child_work(2).counter[8], -7);
    EXPECT_EQ(child_work(3).counter[8], 35);
    EXPECT_EQ(child_work(4).counter[8], 40);
    EXPECT_EQ(object.state, 101);
}

// Outside state 100 the builder does nothing; its spawn makes the group of its own list.
TEST_F(ColumnTest, Kind524BuildsOnlyInItsSceneAndSpawnsFromItsList) {
    for (const std::int32_t state : {1, 101, 10, 200}) {
        SCOPED_TRACE(state);
        object.state = state;
        call().call_at(fn::velm_s14_8023DB44);
        EXPECT_TRUE(children.empty());
        EXPECT_EQ(object.state, state);
    }
    created = made.address();
    spawn_at(5, 6, 7, 90, 0);
    call().call_at(fn::velm_s14_8023D8E8);
    ASSERT_EQ(recent(fn3::velm_object_create_group).size(), 1u);
    EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args,
              (std::array<std::uint32_t, 4>{0x8023E528u, bits(5.0f), bits(6.0f), bits(7.0f)}));
    EXPECT_EQ(group_headings.back(), bits(90.0f));
}

class RiserTest : public Section14Test {
protected:
    static constexpr double kRiseFactor = 0.017453292519943295;

    RiserTest() {
        mem.set_f64(0x8023E5D0, kRiseFactor);
        // sin 0 = 0 and sin 90 = 1; the angles between stand at 0.5.
        stand_in(fn0::velm_sinf, [this](std::uint8_t*, guest_context* c) {
            const float x = guest_fpr_s(c, 12);
            sine_arguments.push_back(x);
            guest_set_fpr_s(c, 0, x == 0.0f ? 0.0f : x == static_cast<float>(90 * kRiseFactor) ? 1.0f : 0.5f);
        });
        work.first_call = 0;
    }
};

// Made at 200.25, the riser climbs 770 sin(3 (n - 1) D1) on its frame n up to angle 90 on frame
// 31, writing the done word once, on frame 30; afterwards it stays at 970.25.
TEST_F(RiserTest, Kind522RisesOverThirtyOneFramesAndEndsTheSceneOnItsThirtieth) {
    std::vector<int> done_frames;
    for (int n = 1; n <= 40; ++n) {
        forget_calls();
        sine_arguments.clear();
        call().call_at(fn::velm_s14_8023D6E0);
        for (const auto& done : recent(fn3::velm_item_use_done_set)) {
            EXPECT_EQ(done.args[0], 1u);
            done_frames.push_back(n);
        }
        SCOPED_TRACE(n);
        if (n <= 31) {
            ASSERT_EQ(sine_arguments.size(), 1u);
            EXPECT_EQ(bits(sine_arguments[0]), bits(static_cast<float>(3 * (n - 1) * kRiseFactor)));
        } else {
            EXPECT_TRUE(sine_arguments.empty());
        }
        const float expected = n == 1 ? 200.25f : n < 31 ? 585.25f : 970.25f;
        EXPECT_EQ(bits(object.y), bits(expected));
        EXPECT_EQ(work.counter[0], std::min(3 * n, 93));
    }
    EXPECT_EQ(done_frames, std::vector<int>{30});
    EXPECT_EQ(bits(work.value_float[4]), bits(200.25f)) << "its first height, work +0x58";
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites, std::vector<std::uint32_t>(31, site::kRiseHeightSite));
}

class GrowerTest : public Section14Test {
protected:
    GrowerTest() {
        mem.set_f64(0x8023E5D8, 0.3);
        work.first_call = 0;
        object.scale_x = 0.7f;
        object.scale_y = 0.8f;
        object.scale_z = 0.9f;
        object.rotation_z = 12.5f;
    }
};

// With a wait of n the grower holds for n frames at rotation 90 and scale 0, then turns 5 degrees
// a frame to 0 in 18 frames (clearing work byte +0xDD each frame once below 5) and grows by 0.3 a
// frame, rounded each time (float_expectations.py), until its scale x is no longer below 1.
TEST_F(GrowerTest, Kind523WaitsItsFramesThenTurnsUprightAndGrows) {
    const std::uint32_t growth[] = {0x3E99999A, 0x3F19999A, 0x3F666667, 0x3F99999A};
    for (const std::int16_t wait : {0, 3, 25}) {
        SCOPED_TRACE(wait);
        work.first_call = 0;
        work.counter[8] = wait;
        for (int n = 1; n <= wait + 22; ++n) {
            SCOPED_TRACE(n);
            work.not_solid_for_player = 1;
            const float turned_from = n == 1 ? 90.0f : object.rotation_z;
            call().call_at(fn::velm_s14_8023D7D0);
            const int k = n - wait;  // frames since the wait ended
            if (k <= 0) {
                EXPECT_EQ(work.counter[0], n);
                EXPECT_EQ(bits(object.rotation_z), bits(90.0f));
                EXPECT_EQ(bits(object.scale_x), bits(0.0f));
                EXPECT_EQ(work.not_solid_for_player, 1);
                continue;
            }
            EXPECT_EQ(work.counter[0], wait);
            EXPECT_EQ(bits(object.rotation_z), bits(k <= 18 ? 90.0f - 5.0f * static_cast<float>(k) : 0.0f));
            EXPECT_EQ(work.not_solid_for_player, turned_from < 5.0f ? 0 : 1);
            const std::uint32_t scale = growth[std::min(k, 4) - 1];
            EXPECT_EQ(bits(object.scale_x), scale);
            EXPECT_EQ(bits(object.scale_z), scale);
            EXPECT_EQ(bits(object.scale_y), scale);
        }
    }
}

// Its stores: the turn while it turns, the scale x, z and y while it grows.
TEST_F(GrowerTest, Kind523HandsItsTurnAndGrowthToTheNativeLayer) {
    work.counter[8] = 0;
    call().call_at(fn::velm_s14_8023D7D0);
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites,
              (std::vector<std::uint32_t>{site::kTurnSite, site::kGrowScaleXSite, site::kGrowScaleZSite,
                                          site::kGrowScaleYSite}));
    object.rotation_z = 4.0f;
    object.scale_x = 1.0f;
    stage_overlay_test::g_world_equation_sites.clear();
    call().call_at(fn::velm_s14_8023D7D0);
    EXPECT_TRUE(stage_overlay_test::g_world_equation_sites.empty());
}

}  // namespace section14_column_test
