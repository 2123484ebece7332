// Section 48's breakable object (kind 555), its movers (kinds 569 and 570) and their switches
// (kinds 572 and 573).
#include "game/section48/breakable_and_movers.h"
#include "game/section48/addresses.h"
#include "section48_world.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace section48_breakable_and_movers_test {

using namespace game::section48;
using namespace section48_world;

class MoversTest : public Section48Test {
protected:
    // Movers in pool slots 33, 35 and 38, each with a work block of its own.
    static constexpr std::uint32_t kMoverWork = 0x80540000;
    static constexpr std::array<std::int32_t, 3> kMoverSlots{33, 35, 38};

    MoversTest() {
        stand_in(fn3::velm_object_set_velocity_from_heading, [this](std::uint8_t*, guest_context*) {
            const game::section03::velm_object_work w{mem, mem.u32(game::section03::kCurrentWork)};
            travelled += w.speed;
            headings.push_back(bits(w.heading));
        });
    }
    game::section00::velm_object_record mover(std::size_t i) const {
        return {mem, game::section03::object_record_address(kMoverSlots[i])};
    }
    game::section03::velm_object_work mover_work(std::size_t i) const {
        return {mem, kMoverWork + 0x100 * static_cast<std::uint32_t>(i)};
    }
    void place_mover(std::size_t i, std::int16_t kind) const {
        mover(i).state = 1;
        mover(i).work = kMoverWork + 0x100 * static_cast<std::uint32_t>(i);
        mover_work(i).kind = kind;
        mover_work(i).first_call = 0;
    }
    // The mover's behaviour run as the object update runs it.
    void tick_mover(std::size_t i) {
        mem.set_u32(game::section03::kCurrentObject, mover(i).address());
        mem.set_u32(game::section03::kCurrentWork, mover(i).work);
        call().call_at(fn::velm_s48_8023E178);
        mem.set_u32(game::section03::kCurrentObject, object.address());
        mem.set_u32(game::section03::kCurrentWork, kWork);
    }
    void strike(std::int16_t switch_kind) {
        work.kind = switch_kind;
        contact(1, -1);
        call().call_at(fn::velm_s48_8023E420);
    }

    float travelled = 0.0f;
    std::vector<std::uint32_t> headings;
};

// Switch 572 starts only the first kind-569 mover in pool order, and only on its first hit that
// leaves it hit points; switch 573 starts kind 570.
TEST_F(MoversTest, ASwitchStartsOnlyTheFirstMoverOfItsPairOnce) {
    place_mover(0, kSouthMover);
    place_mover(1, kNorthMover);
    place_mover(2, kNorthMover);
    work.first_call = 0;
    for (const std::int32_t code : {0, 3, 4}) {
        work.kind = kNorthSwitch;
        contact(code, -1);
        call().call_at(fn::velm_s48_8023E420);
    }
    EXPECT_EQ(work.first_call, 0) << "no code but 1 strikes it";
    strike(kNorthSwitch);
    EXPECT_EQ(mover(1).state, kStarted);
    EXPECT_EQ(mover(2).state, 1);
    EXPECT_EQ(mover(0).state, 1);
    EXPECT_EQ(work.first_call, 1);
    EXPECT_EQ(animations(), std::vector<std::uint32_t>{0});
    EXPECT_EQ(scripts(), (std::vector<std::array<std::uint32_t, 2>>{{2, 0x8023E664}}));
    EXPECT_EQ(recent(fn0::velm_object_play_sound).size(), 1u);
    mover(1).state = 1;
    strike(kNorthSwitch);
    EXPECT_EQ(mover(1).state, 1) << "once per switch life";
    EXPECT_EQ(recent(fn0::velm_object_play_sound).size(), 1u);
    work.first_call = 0;
    strike(kSouthSwitch);
    EXPECT_EQ(mover(0).state, kStarted);
}

// Started, kind 569 travels at 20 a frame along heading 0 for 34 frames (680 units) and kind 570
// along 180 for 19 (380), at rest from the frame the countdown ends; started again, it moves no more.
TEST_F(MoversTest, AMoverTravelsItsFixedDistanceOnce) {
    struct Kind {
        std::int16_t kind;
        float distance;
        float heading;
        int frames;
    };
    const Kind kinds[] = {{kNorthMover, 680.0f, 0.0f, 35}, {kSouthMover, 380.0f, 180.0f, 20}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        place_mover(0, k.kind);
        mover(0).state = kStarted;
        travelled = 0.0f;
        headings.clear();
        int frames = 0;
        while (mover(0).state == kStarted && frames < 50) {
            tick_mover(0);
            ++frames;
        }
        EXPECT_EQ(frames, k.frames);
        EXPECT_EQ(bits(travelled), bits(k.distance));
        EXPECT_EQ(headings.back(), bits(k.heading));
        mover(0).state = kStarted;
        travelled = 0.0f;
        tick_mover(0);
        EXPECT_EQ(mover(0).state, 1) << "its countdown is spent";
        EXPECT_EQ(bits(travelled), bits(0.0f));
    }
}

// The pairs' spawns make the list of the spawn point's kind, the movers turned 90 (569) or 270
// (570) about x, the switches flat with the axis order (2, 0, 1) and their resting script; entered
// for any other kind (a patched spawn list), they make nothing.
TEST_F(MoversTest, ThePairsSpawnsMakeOnlyTheirOwnKinds) {
    created = made.address();
    struct Case {
        std::uint32_t spawn;
        std::int16_t kind;
        std::uint32_t list;
        float rotation_x;
    };
    const Case cases[] = {{0x8023DFC4, 569, 0x8023E60C, 90.0f}, {0x8023DFC4, 570, 0x8023E620, 270.0f},
                          {0x8023DFC4, 571, 0, 0.0f},           {0x8023DFC4, 572, 0, 0.0f},
                          {0x8023E328, 572, 0x8023E670, 90.0f}, {0x8023E328, 573, 0x8023E694, 90.0f},
                          {0x8023E328, 569, 0, 0.0f},           {0x8023E328, -1, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.spawn << std::dec << " " << c.kind);
        game::section03::velm_spawn_context{mem, game::section03::kSpawnContext}.kind = c.kind;
        made_work.kind = c.kind;
        made.rotation_x = 0.0f;
        forget_calls();
        call().call_at(c.spawn);
        const auto groups = recent(fn3::velm_object_create_group);
        ASSERT_EQ(groups.size(), c.list != 0 ? 1u : 0u);
        if (c.list == 0) {
            continue;
        }
        EXPECT_EQ(groups[0].args[0], c.list);
        EXPECT_EQ(bits(made.rotation_x), bits(c.rotation_x));
        const bool a_switch = c.spawn == 0x8023E328;
        EXPECT_EQ(recent(fn0::velm_object_set_rotation_axis_order).size(), a_switch ? 1u : 0u);
        using Scripts = std::vector<std::array<std::uint32_t, 2>>;
        const Scripts resting{{2, 0x8023E658}};
        EXPECT_EQ(scripts(), a_switch ? resting : Scripts{});
    }
}

// The breakable object is made only while its area's flag is clear (118 in area 299, 119 in 300,
// none elsewhere); broken, it sets that flag and is removed with its drop.
TEST_F(MoversTest, TheBreakableObjectStaysBrokenInItsArea) {
    struct Case {
        std::int16_t area;
        std::uint32_t flag;
    };
    const Case cases[] = {{299, 118}, {300, 119}, {301, 0}};
    created = made.address();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        set_area(c.area);
        set_flags({118, 119});
        forget_calls();
        call().call_at(fn::velm_s48_8023DDE4);
        EXPECT_EQ(recent(fn3::velm_object_create_group).size(), c.flag == 0 ? 1u : 0u);
        set_flags({});
        forget_calls();
        call().call_at(fn::velm_s48_8023DDE4);
        ASSERT_EQ(recent(fn3::velm_object_create_group).size(), 1u);
        EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], 0x8023E5E0u);
        EXPECT_EQ(scripts(), (std::vector<std::array<std::uint32_t, 2>>{{2, 0x8023E5D4}}));

        object.state = 1;
        call().call_at(fn::velm_s48_8023DF70);
        EXPECT_TRUE(recent(fn3::velm_object_destroy_with_drop).empty());
        object.state = 10;
        call().call_at(fn::velm_s48_8023DF70);
        EXPECT_EQ(recent(fn3::velm_object_destroy_with_drop).size(), 1u);
        EXPECT_EQ(flag(118), c.flag == 118);
        EXPECT_EQ(flag(119), c.flag == 119);
    }
}

}  // namespace section48_breakable_and_movers_test
