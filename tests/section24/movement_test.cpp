// The actor's move on planted box tables and positions: the candidate clipped by each box against
// the candidate as it came in, the stuck watch over ticks of no progress, and the placement on the
// ground the collision query answers with.
#include "game/section00/collision.h"
#include "game/section24/actor_movement.h"
#include "game/section24/command_dispatch.h"
#include "section24_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace movement_test {

using namespace game::section24;
namespace s0 = game::section00;

struct Box {
    float x_min, x_max, z_min, z_max, kind;
};
constexpr float kSolid = 0.0f;

// The course's table: the boxes given, then the end record (its kind a value no test reads as 1.0).
void plant_boxes(const GuestMemory& mem, const std::vector<Box>& boxes) {
    std::uint32_t at = kBoxTable;
    for (const Box& b : boxes) {
        const velm_s24_box box{mem, at};
        box.x_min = b.x_min;
        box.x_max = b.x_max;
        box.z_min = b.z_min;
        box.z_max = b.z_max;
        box.kind = b.kind;
        at += velm_s24_box::kSize;
    }
    const velm_s24_box end{mem, at};
    end.x_min = end.x_max = end.z_min = end.z_max = 0.0f;
    end.kind = 1.0f;
}

struct BoxCase {
    const char* name;
    std::vector<Box> boxes;
    float ox, oz;  // the object before the move
    float cx, cz;  // the candidate coming in
    float x, z;    // the candidate going out
};

const Box kArea{-100.0f, 100.0f, -50.0f, 50.0f, kStayInside};
const Box kBlock{0.0f, 10.0f, 0.0f, 20.0f, kSolid};

const BoxCase kBoxCases[] = {
    {"EndRecordFirstClipsNothing", {{0.0f, 0.0f, 0.0f, 0.0f, kSolid}, kArea}, 0.0f, 0.0f, 500.0f, 5.0f, 500.0f, 5.0f},
    {"ThreeZeroBoundsDoNotEndTheTable",
     {{0.0f, 0.0f, 0.0f, 5.0f, kSolid}, kArea},
     0.0f,
     0.0f,
     500.0f,
     5.0f,
     100.0f,
     5.0f},
    {"AreaClipsBelowXMin", {kArea}, 0.0f, 0.0f, -120.0f, 1.0f, -100.0f, 1.0f},
    {"AreaClipsXMaxAndZMinEachOnItsOwn", {kArea}, 0.0f, 0.0f, 130.0f, -70.0f, 100.0f, -50.0f},
    {"AreaClipsAboveZMax", {kArea}, 0.0f, 0.0f, 2.0f, 60.0f, 2.0f, 50.0f},
    {"OnTheAreasEdgeIsNotClipped", {kArea}, 0.0f, 0.0f, -100.0f, 50.0f, -100.0f, 50.0f},
    {"BlockFromTheLeftEvenWhenAlsoBelow", {kBlock}, -5.0f, -5.0f, 3.0f, 4.0f, 0.0f, 4.0f},
    {"BlockFromTheRight", {kBlock}, 12.0f, 5.0f, 8.0f, 4.0f, 10.0f, 4.0f},
    {"BlockFromBelow", {kBlock}, 5.0f, -3.0f, 6.0f, 2.0f, 6.0f, 0.0f},
    {"BlockFromAbove", {kBlock}, 5.0f, 25.0f, 6.0f, 18.0f, 6.0f, 20.0f},
    {"ObjectInsideTheBlockIsNotClipped", {kBlock}, 5.0f, 5.0f, 6.0f, 7.0f, 6.0f, 7.0f},
    {"OnTheBlocksEdgeIsNotClipped", {kBlock}, -5.0f, 5.0f, 0.0f, 5.0f, 0.0f, 5.0f},
    {"KindJustAboveOneIsSolid", {{0.0f, 10.0f, 0.0f, 20.0f, 1.0000001f}}, -5.0f, 5.0f, 3.0f, 5.0f, 0.0f, 5.0f},
    // The area clips x to 100, yet the block tests the incoming 150 and puts x on its own side.
    {"LaterBoxTestsTheIncomingCandidateAndOverwrites",
     {kArea, {140.0f, 160.0f, -10.0f, 10.0f, kSolid}},
     130.0f,
     0.0f,
     150.0f,
     0.0f,
     140.0f,
     0.0f},
};

class BoxTable : public section24_test::Section24Test, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxTable, ClipsTheCandidate) {
    const BoxCase& c = GetParam();
    plant_boxes(mem, c.boxes);
    place(kActorSlot, c.ox, 77.0f, c.oz);
    actor().candidate_x = c.cx;
    actor().candidate_z = c.cz;
    call(velm_s24_collide_boxes, {actor_object, kActorRecord});
    EXPECT_EQ(actor().candidate_x, c.x);
    EXPECT_EQ(actor().candidate_z, c.z);
    EXPECT_EQ(x_of(kActorSlot), c.ox);  // the object itself stays
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxTable, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

class BoxTableEnd : public section24_test::Section24Test {};

TEST_F(BoxTableEnd, MissingEndRecordEndsTheGame) {
    // Boxes that clip nothing, up to the end of the section's image.
    for (std::uint32_t at = kBoxTable; at + velm_s24_box::kSize <= kRamAddress + kSize; at += velm_s24_box::kSize) {
        const velm_s24_box box{mem, at};
        box.x_min = 1.0f;
        box.x_max = 2.0f;
        box.z_min = 1.0f;
        box.z_max = 2.0f;
        box.kind = kSolid;
    }
    EXPECT_EXIT(call(velm_s24_collide_boxes, {actor_object, kActorRecord}), ::testing::ExitedWithCode(80),
                "velm_s24_collide_boxes: the box table at 0x801C9B4C has no end record");
}

class Move : public section24_test::Section24Test {
protected:
    Move() {
        plant_boxes(mem, {});
        stand_in(s0::fn::velm_collision_query_height, [this](std::uint8_t*, guest_context* c) {
            query.push_back({c->f[12].d, c->f[14].d, guest_double_at(c->r[reg::sp] + 16)});
            mem.set_f32(s0::collision::kGroundResult, ground);
        });
    }
    double guest_double_at(std::uint64_t address) const {
        const std::uint32_t at = static_cast<std::uint32_t>(address);
        const std::uint64_t bits = (static_cast<std::uint64_t>(mem.u32(at)) << 32) | mem.u32(at + 4);
        return std::bit_cast<double>(bits);
    }
    void move() { call(velm_s24_actor_move, {actor_object, kActorRecord}); }

    struct Query {
        double x, y, z;
    };
    std::vector<Query> query;
    float ground = 12.5f;
};

TEST_F(Move, PlacesTheObjectAtTheCandidateOnTheGround) {
    place(kActorSlot, 100.0f, 7.0f, -50.0f);
    actor().velocity_x = 3.0f;
    actor().velocity_z = -4.0f;
    actor().speed = 5.0f;
    move();
    EXPECT_EQ(actor().candidate_x, 103.0f);
    EXPECT_EQ(actor().candidate_z, -54.0f);
    EXPECT_EQ(x_of(kActorSlot), 103.0f);
    EXPECT_EQ(y_of(kActorSlot), 12.5f);
    EXPECT_EQ(z_of(kActorSlot), -54.0f);
    ASSERT_EQ(query.size(), 1u);
    EXPECT_EQ(query[0].x, 103.0);
    EXPECT_EQ(query[0].y, 107.0);  // from above the old height
    EXPECT_EQ(query[0].z, -54.0);
    EXPECT_EQ(actor().stuck_counter, 0);  // 10609 + 2916 against 10000 + 2500: progress
}

TEST_F(Move, ClippedCandidateIsWhereTheObjectStands) {
    plant_boxes(mem, {kArea});
    place(kActorSlot, 95.0f, 0.0f, 0.0f);
    actor().velocity_x = 10.0f;
    move();
    EXPECT_EQ(x_of(kActorSlot), 100.0f);
    EXPECT_EQ(actor().candidate_x, 100.0f);
}

struct StuckCase {
    const char* name;
    float speed;
    bool progress;  // a step of 10 along x from x 100
    std::int32_t counter, face_timer, recovery;
    std::int32_t counter_after, face_timer_after, recovery_after;
    bool stuck_reaction;
};

const StuckCase kStuckCases[] = {
    {"NoProgressCounts", 5.0f, false, 10, 0, 0, 11, 0, 0, false},
    {"StandingNeverCounts", 0.0f, false, 10, 0, 0, 10, 0, 0, false},
    {"ProgressKeepsTheCount", 5.0f, true, 10, 3, 6, 10, 3, 6, false},
    {"HundredthTickStartsTheStuckReaction", 5.0f, false, 99, 0, 5, 100, -1, 40, true},
    {"HeldAtHundredWithoutASecondReaction", 5.0f, false, 100, -1, 30, 100, -1, 30, false},
    {"RecoveryTwentyIsRaised", 5.0f, true, 100, -1, 20, 100, -1, 40, false},
    {"RecoveryTwentyOneStays", 5.0f, true, 100, -1, 21, 100, -1, 21, false},
    {"FiftiethTickMarksTheFace", 5.0f, false, 49, 8, 0, 50, -1, 0, false},
    {"NearlyStuckMarksTheFaceWithProgressToo", 5.0f, true, 70, 0, 9, 70, -1, 9, false},
    {"ClearedCounterRestoresTheFace", 5.0f, true, 0, -1, 12, 0, 0, 0, false},
    {"ClearedCounterLeavesARunningFaceTimer", 5.0f, true, 0, 17, 12, 0, 17, 12, false},
};

class StuckWatch : public Move, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(StuckWatch, KeepsTheCounterAndTheFace) {
    const StuckCase& c = GetParam();
    place(kActorSlot, 100.0f, 0.0f, 0.0f);
    actor().speed = c.speed;
    actor().velocity_x = c.progress ? 10.0f : 0.0f;
    actor().stuck_counter = c.counter;
    actor().face_timer = c.face_timer;
    actor().recovery_counter = c.recovery;
    actor().state = 7;
    actor().requested_animation = 2;
    move();
    EXPECT_EQ(actor().stuck_counter, c.counter_after);
    EXPECT_EQ(actor().face_timer, c.face_timer_after);
    EXPECT_EQ(actor().recovery_counter, c.recovery_after);
    EXPECT_EQ(actor().state, c.stuck_reaction ? kStuckState : 7);
    EXPECT_EQ(actor().requested_animation, c.stuck_reaction ? kStuckAnimation : 2);
    EXPECT_EQ(actor().speed, c.stuck_reaction ? 0.0f : c.speed);
}

INSTANTIATE_TEST_SUITE_P(Ticks, StuckWatch, ::testing::ValuesIn(kStuckCases),
                         [](const ::testing::TestParamInfo<StuckCase>& info) { return std::string(info.param.name); });

// Walking a circle round the course origin never changes the distance from it: after 100 such
// ticks with speed the actor is stuck, however far it walked.
TEST_F(Move, CirclingTheOriginRunsTheStuckReactionOnceAfterAHundredTicks) {
    constexpr double kRadius = 300.0;
    constexpr double kStep = 0.02;  // radians per tick: 6 units along the circle
    place(kActorSlot, static_cast<float>(kRadius), 0.0f, 0.0f);
    actor().state = 3;
    actor().target_speed = 6.0f;
    for (int tick = 1; tick <= 105; ++tick) {
        actor().speed = 6.0f;  // walking on, as a command would keep it
        const float next_x = static_cast<float>(kRadius * std::cos(kStep * tick));
        const float next_z = static_cast<float>(kRadius * std::sin(kStep * tick));
        actor().velocity_x = next_x - x_of(kActorSlot);
        actor().velocity_z = next_z - z_of(kActorSlot);
        if (tick == 101) {
            actor().state = 3;  // a later command; the reaction must not come back
        }
        move();
        if (tick < 100) {
            ASSERT_EQ(actor().stuck_counter, tick);
            ASSERT_EQ(actor().state, 3) << "tick " << tick;
        } else if (tick == 100) {
            EXPECT_EQ(actor().state, kStuckState);
            EXPECT_EQ(actor().target_speed, 0.0f);
            EXPECT_EQ(actor().face_timer, -1);
        } else {
            EXPECT_EQ(actor().state, 3) << "tick " << tick;
            EXPECT_EQ(actor().stuck_counter, 100);
        }
    }
}

struct GroundCase {
    const char* name;
    std::uint32_t status;
    std::uint32_t attribute;
};

const GroundCase kGroundCases[] = {
    {"FloorWhenTheStatusBitIsClear", 0, 0x1111},
    {"CeilingWhenTheStatusBitIsSet", 1, 0x2222},
    {"CeilingOutsideTheGridToo", 3, 0x2222},
    {"FloorForAnEvenStatus", 2, 0x1111},
};

class GroundHeight : public Move, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundHeight, WritesTheFloorHeightAndAnswersTheSurfacesAttribute) {
    const GroundCase& c = GetParam();
    stand_in(s0::fn::velm_collision_query_height, [&](std::uint8_t*, guest_context*) {
        mem.set_f32(s0::collision::kGroundResult, -33.25f);
        mem.set_f32(s0::collision::kCeilingResult, 999.0f);
        mem.set_u32(s0::collision::kGroundResult + 0x14, 0x1111);
        mem.set_u32(s0::collision::kCeilingResult + 0x14, 0x2222);
        mem.set_u32(s0::collision::kStatus, c.status);
    });
    constexpr std::uint32_t kResult = 0x80600000;
    mem.set_f32(kResult + 4, 5.0f);
    const std::uint32_t v0 = call()
                                 .f12(1.0f)
                                 .f14(2.0f)
                                 .arg(std::bit_cast<std::uint32_t>(3.0f))
                                 .arg(kResult)
                                 .call(velm_s24_ground_height)
                                 .v0();
    EXPECT_EQ(v0, c.attribute);
    EXPECT_EQ(mem.f32(kResult), -33.25f);  // the floor's height even where the ceiling answers
    EXPECT_EQ(mem.f32(kResult + 4), 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Status, GroundHeight, ::testing::ValuesIn(kGroundCases),
                         [](const ::testing::TestParamInfo<GroundCase>& info) { return std::string(info.param.name); });

}  // namespace movement_test
