// Kind 288, the stationary child spawner, on the object library stood in: its settling height, the
// 31-frame release into the first free slot on the frame-27 test, the contact routine that answers
// for its children, and the defeat that lets them go.
#include "game/section32/child_spawner.h"
#include "section32_world.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace section32_child_spawner_test {

using namespace section32_test;
using namespace game::section32;

constexpr std::uint32_t kKind288 = fn::velm_s32_k288_update;
constexpr std::uint32_t kMessage = fn::velm_s32_k288_message;

class ChildSpawnerTest : public Section32World {
protected:
    ChildSpawnerTest() {
        answer_float(fn0::velm_object_part_get_anim_time, anim_time);
        object.x = 100.0f;
        object.y = 50.0f;
        object.z = -20.0f;
        player_distance = 600.0f;
    }
    float anim_time = 0.0f;
};

TEST_F(ChildSpawnerTest, TheSettleTakesTheSecondProbesHeightOrElseTheFirstsGround) {
    struct Case {
        std::uint32_t here;
        std::uint32_t next;
        float y;
    };
    // The second probe's heights replace the first's: ground 7.5 and second 90.
    const Case cases[] = {{0, 1, 90.0f}, {1, 1, 90.0f}, {1, 0, 7.5f}, {0, 0, 50.0f}};
    here_ground = -3.0f;
    here_second = -4.0f;
    ground = 7.5f;
    second = 90.0f;
    for (const Case& c : cases) {
        object.y = 50.0f;
        here_hit = c.here;
        floor_hit = c.next;
        enter(1);
        player_distance = 1000.0f;
        tick(kKind288);
        EXPECT_EQ(object.y, c.y) << c.here << " " << c.next;
        EXPECT_EQ(object.state, 1);
    }
    player_distance = 899.0f;
    tick(kKind288);
    EXPECT_EQ(object.state, 2);
}

// Slots 0 and 1 taken: the releases fill slots 2 and 3, the first on frame 31 of the state (the
// release animation starts on frame 30), the next 31 frames later.
TEST_F(ChildSpawnerTest, ItReleasesEveryThirtyOneFramesIntoTheFirstFreeSlotOnTheFrameTwentySevenTest) {
    // The point of its frame: the matrix calls recorded, the point answered.
    stand_ins({fn0::velm_mtxf_rotate_axis, fn0::velm_mtxf_translate, fn0::velm_mtxf_multiply});
    stand_in(fn0::velm_mtxf_transform_point, [this](std::uint8_t* r, guest_context* c) {
        const GuestArgs args{r, c};
        mem.set_f32(args.u32(4), 1.5f);
        mem.set_f32(args.u32(5), 2.5f);
        mem.set_f32(args.u32(6), 3.5f);
    });
    object.rotation_y = 32.5f;
    make_child(object, 0);
    make_child(object, 1);
    created.clear();
    anim_time = 27.0f;
    ended = 1;
    enter(2);
    std::vector<int> released_on;
    for (int frame = 1; frame <= 62; ++frame) {
        const std::size_t before = created.size();
        tick(kKind288);
        if (created.size() != before) {
            released_on.push_back(frame);
        }
    }
    EXPECT_EQ(released_on, (std::vector<int>{31, 62}));

    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].index, 2u);
    EXPECT_EQ(created[1].index, 3u);
    for (const Created& c : created) {
        EXPECT_EQ(c.list, 0x80222CFCu);
        EXPECT_EQ(c.x, 1.5f);
        EXPECT_EQ(c.y, 2.5f);
        EXPECT_EQ(c.z, 3.5f);
        EXPECT_EQ(c.yaw, 0.0f);
    }
    // 180 ahead and 100 below, turned by the yaw about the vertical, then moved to the spawner.
    const auto rotation = calls_to(fn0::velm_mtxf_rotate_axis)[0];
    EXPECT_EQ(rotation.args[1], std::bit_cast<std::uint32_t>(32.5f));
    EXPECT_EQ(rotation.args[2], 0u);
    EXPECT_EQ(rotation.args[3], std::bit_cast<std::uint32_t>(1.0f));
    const auto translation = calls_to(fn0::velm_mtxf_translate)[0];
    EXPECT_EQ(translation.args[1], std::bit_cast<std::uint32_t>(100.0f));
    EXPECT_EQ(translation.args[2], std::bit_cast<std::uint32_t>(50.0f));
    EXPECT_EQ(translation.args[3], std::bit_cast<std::uint32_t>(-20.0f));
    const auto point = calls_to(fn0::velm_mtxf_transform_point)[0];
    EXPECT_EQ(point.args[1], 0u);
    EXPECT_EQ(point.args[2], std::bit_cast<std::uint32_t>(-100.0f));
    EXPECT_EQ(point.args[3], std::bit_cast<std::uint32_t>(180.0f));
    const auto marked = calls_to(fn3::velm_object_work_set_byte_2c);
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[0].args[0], child(2).address());
    EXPECT_EQ(marked[0].args[2], 1u);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0, 1, 1}));
}

TEST_F(ChildSpawnerTest, TheChildComesOnlyOnTheExactFrameTwentySeven) {
    enter(2);
    ended = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        tick(kKind288);
    }
    for (const float time : {26.0f, 26.999998f, 27.000002f, 28.0f}) {
        anim_time = time;
        tick(kKind288);
    }
    EXPECT_TRUE(created.empty());
    anim_time = 27.0f;
    tick(kKind288);
    EXPECT_EQ(created.size(), 1u);
}

TEST_F(ChildSpawnerTest, WithEveryChildSlotTakenACycleReleasesNothing) {
    for (std::uint32_t i = 0; i < 5; ++i) {
        make_child(object, i);
    }
    created.clear();
    anim_time = 27.0f;
    enter(2);
    for (int frame = 1; frame <= 40; ++frame) {
        tick(kKind288);
    }
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(work.counter[2], 5);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0})) << "no release animation";
}

TEST_F(ChildSpawnerTest, AHitOnAChildFlashesOrDefeatsThatChildNotTheSpawner) {
    make_child(object, 0);
    make_child(object, 1);
    const velm_object_work hit = work_of(child(1));
    const velm_object_work other = work_of(child(0));
    work.hit_flash = 0;
    touch(kMessage, 1, 1);
    EXPECT_EQ(hit.hit_flash, 30);
    EXPECT_EQ(other.hit_flash, 0);
    EXPECT_EQ(work.hit_flash, 0);
    const velm_object_record hit_record = child(1);
    touch(kMessage, 0, 1);
    EXPECT_EQ(hit_record.state, 10);
    EXPECT_EQ(hit.first_call, 0);
    EXPECT_EQ(hit.hit_flash, 0);
    EXPECT_EQ(object.state, 1);
    const auto detached = calls_to(fn3::velm_object_detach_child);
    ASSERT_EQ(detached.size(), 1u);
    EXPECT_EQ(detached[0].args[1], 1u);
    touch(kMessage, 2, 0);
    EXPECT_EQ(other.hit_flash, 0);
    touch(kMessage, 1, -1);
    EXPECT_EQ(work.hit_flash, 30);
    touch(kMessage, 0, -1);
    EXPECT_EQ(object.state, 10);
    EXPECT_EQ(work.hit_flash, 0);
}

TEST_F(ChildSpawnerTest, TheDefeatLetsEveryChildGoAndEndsWithItsAnimation) {
    make_child(object, 1);
    make_child(object, 4);
    enter(10);
    tick(kKind288);
    const auto detached = calls_to(fn3::velm_object_detach_child);
    ASSERT_EQ(detached.size(), 2u);
    EXPECT_EQ(detached[0].args[1], 1u);
    EXPECT_EQ(detached[1].args[1], 4u);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(destroyed(), 0u);
    ended = 1;
    tick(kKind288);
    EXPECT_EQ(destroyed(), 1u);
}

}  // namespace section32_child_spawner_test
