// Kind 390, the last creature of the chain, run through its spawn, contact and behaviour routines.
#include "game/section07/last_creature.h"
#include "game/section00/matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section03/world_module.h"
#include "game/section07/first_creature.h"
#include "game/section07/flying_creature.h"
#include "level_world.h"

namespace last_creature_test {

using level_world::LevelTest;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x80223744;
constexpr std::uint32_t kSpawn = 0x8022271C;
constexpr std::uint32_t kContact = 0x80222818;
constexpr std::int16_t kMadeSlot = 56;

class LastTest : public LevelTest {
protected:
    LastTest() {
        for (std::uint32_t i = 0; i < 5; ++i) {
            mem.set_u32(game::section07::kKind390ArrivalJumps + 4 * i, 0x80222A00 + 0x40 * i);
        }
        stand_ins({fn3::velm_world_show_message, fn3::velm_object_set_anim_rate, fn0::velm_object_part_set_anim_time,
                   fn0::velm_mtxf_rotate_axis, fn0::velm_mtxf_translate, fn0::velm_mtxf_multiply});
        stand_in(fn0::velm_mtxf_transform_point, [this](std::uint8_t*, guest_context* c) {
            const GuestArgs args{rdram, c};
            local = {args.float_bits(1), args.float_bits(2), args.float_bits(3)};
            for (std::uint32_t i = 0; i < 3; ++i) {
                mem.set_f32(args.u32(4 + i), 0.0f);
            }
        });
        answer(fn3::velm_world_message_pending, pending);
        answer_float(fn0::velm_object_part_get_anim_length, length);
        mem.set_f64(game::section07::kKind390TripGrowth, 1.0);
        mem.set_f64(game::section07::kKind390TripShrink, 0.5);
        mem.set_f64(game::section07::kKind390TripRegrowth, 0.25);
        game::section07::velm_stage_progress(mem) = 3;
        work.counter[7] = 90;
        made.work = 0x8051B000;
    }
    void tick() { LevelTest::tick(kBehaviour); }
    void talk(std::int32_t state) {
        object.state = state;
        mem.set_s32(game::section03::kContactCode, 4);
        call().call_at(kContact);
    }
    std::uint32_t last_message() const { return calls_to(fn3::velm_world_show_message).back().args[0]; }

    const game::section00::velm_object_record made{mem, game::section03::object_record_address(kMadeSlot)};
    std::uint32_t pending = 1;
    float length = 20.0f;
    std::array<float, 3> local{};
};

TEST_F(LastTest, SpawnedOnlyAtProgress3ItStandsIdle) {
    created = made.address();
    game::section07::velm_stage_progress(mem) = 2;
    call().call_at(kSpawn);
    EXPECT_TRUE(calls_to(fn3::velm_object_create_group).empty());
    game::section07::velm_stage_progress(mem) = 3;
    call().call_at(kSpawn);
    EXPECT_EQ(calls_to(fn3::velm_object_create_group).at(0).args[0], game::section07::kKind390List);
    EXPECT_EQ(made.state, 3);
}

TEST_F(LastTest, ItsTalkDependsOnTheAreaAndTheGiftOwed) {
    struct Case {
        std::int16_t area;
        std::int16_t owed;
        std::int32_t state;
        std::uint32_t message;
    };
    const std::vector<Case> cases{
        {12, 0, 4, game::section07::kKind390TalkMessage},
        {12, 1, 5, game::section07::kKind390GiftMessage},
        {237, 1, 4, game::section07::kKind390ArrivalMessage},
    };
    for (const Case& c : cases) {
        game::section07::velm_area_number(mem) = c.area;
        work.counter[8] = c.owed;
        talk(3);
        EXPECT_EQ(object.state, c.state) << c.area << " " << c.owed;
        EXPECT_EQ(last_message(), c.message) << c.area << " " << c.owed;
    }
    const std::size_t shown = calls_to(fn3::velm_world_show_message).size();
    talk(2);
    EXPECT_EQ(object.state, 2) << "talks only while idle";
    EXPECT_EQ(calls_to(fn3::velm_world_show_message).size(), shown);
}

TEST_F(LastTest, AReactionOwesAGiftAndSendsItOnItsTrip) {
    pending = 0;
    object.rotation_y = 0.0f;
    enter(100);
    tick();
    EXPECT_EQ(last_message(), game::section07::kKind390ReactionMessage);
    tick();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.counter[8], 1);
}

TEST_F(LastTest, OnItsTripItShrinksAwayHighUpThenGlidesHomeFrom3000) {
    work.home_x = 100;
    work.home_z = 0;
    work.home_y = 0;
    ended = 1;
    enter(2);
    tick();
    ASSERT_EQ(work.counter[0], 1);
    object.y = 2001.0f;
    tick();
    tick();
    EXPECT_EQ(work.counter[0], 2);
    EXPECT_EQ(object.x, 3000.0f);
    EXPECT_EQ(object.y, 1310.0f);
    EXPECT_EQ(work.heading, 270.0f);
    std::vector<float> speeds;
    for (int t = 0; t < 25; ++t) {
        tick();
        speeds.push_back(work.speed);
        object.x = object.x - work.speed;  // the object library's move along heading 270
        if (object.state != 2) {
            break;
        }
    }
    EXPECT_EQ(speeds[0], 48.0f);
    EXPECT_EQ(speeds[19], 10.0f);
    EXPECT_EQ(speeds[20], 10.0f);
    // 2900 to cover: 20 ticks of 48 down to 10 cover 580, then 10 a tick.
    EXPECT_EQ(object.state, 2) << "still on its way after 25 ticks";
}

TEST_F(LastTest, ArrivingItLeavesAGiftBesideItselfAtZeroSize) {
    created = made.address();
    made.scale_x = 1.0f;
    ended = 1;
    enter(1);
    tick();
    EXPECT_EQ(last_message(), game::section07::kKind390ArrivalMessage);
    EXPECT_EQ(calls_to(fn3::velm_object_create_group).at(0).args[0], game::section07::kArrivalGiftList);
    EXPECT_EQ(local, (std::array<float, 3>{-25.0f, 0.0f, 40.0f}));
    EXPECT_EQ(made.state, 4);
    EXPECT_EQ(made.scale_x, 0.0f);
    EXPECT_EQ(work.counter[0], 1);
    // From its tenth tick the animation plays back from its end.
    animation_time = 5.0f;
    for (int t = 0; t < 10; ++t) {
        tick();
    }
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_anim_time).size(), 1u);
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_anim_time)[0].args[2], std::bit_cast<std::uint32_t>(20.0f));
    // Back at frame 0 it stops there.
    animation_time = 0.0f;
    tick();
    EXPECT_EQ(work.counter[0], 2);
}

}  // namespace last_creature_test
