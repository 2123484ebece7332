// Kinds 47-65: the standing talkers' spawns and the replies their kind, area, spawn value and flags
// choose (a kind outside the jump table's seven gives the common reply); the circle pacers' radius,
// their walk out to it and the snap onto its end; kind 65's offset spawn and its scene.
#include "section44_world.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace section44_talkers_and_pacers_test {

using namespace section44_world;

class TalkersAndPacersTest : public Section44Test {
protected:
    std::vector<std::uint32_t> lists_made() const { return first_args(fn3::velm_object_create_group); }
};

struct SpawnShape {
    std::uint32_t spawn;
    std::uint32_t list;
    int shape;  // 1 the face alone, 2 a second model, 3 and nodes 3 and 4 flagged
    std::uint32_t face;
};

// Every spawn makes its own list's group, faces ahead, keeps its spawn value (talkers) or its radius
// (pacers), and sets its models up as its shape says.
TEST_F(TalkersAndPacersTest, EachSpawnMakesItsListWithItsModelsSetUp) {
    const SpawnShape spawns[] = {
        {fn::velm_s44_802304C8, 0x80232FBC, 1, 0x80232FA4}, {fn::velm_s44_80230578, 0x80232FE4, 1, 0x80232FA4},
        {fn::velm_s44_80230628, 0x8023300C, 1, 0x80232FA4}, {fn::velm_s44_802306D8, 0x80233034, 1, 0x80232FA4},
        {fn::velm_s44_80230788, 0x8023305C, 2, 0x80232FA4}, {fn::velm_s44_8023086C, 0x80233088, 2, 0x80232FA4},
        {fn::velm_s44_80230950, 0x802330B4, 2, 0x80232FA4}, {fn::velm_s44_80230A34, 0x802330E0, 3, 0x80232FA4},
        {fn::velm_s44_80230B40, 0x8023310C, 3, 0x80232FA4}, {fn::velm_s44_8023124C, 0x80233194, 1, 0x8023317C},
        {fn::velm_s44_80231324, 0x802331C0, 1, 0x8023317C}, {fn::velm_s44_802313FC, 0x802331EC, 1, 0x8023317C},
        {fn::velm_s44_802314D4, 0x80233218, 1, 0x8023317C}, {fn::velm_s44_802315AC, 0x80233244, 2, 0x8023317C},
        {fn::velm_s44_802316B8, 0x80233274, 2, 0x8023317C}, {fn::velm_s44_802317C4, 0x802332A4, 2, 0x8023317C},
        {fn::velm_s44_802318D0, 0x802332D4, 3, 0x8023317C}, {fn::velm_s44_80231A04, 0x80233304, 3, 0x8023317C},
    };
    for (std::size_t n = 0; n < std::size(spawns); ++n) {
        const SpawnShape& s = spawns[n];
        const bool pacer = n >= 9;
        SCOPED_TRACE(n);
        created = made.address();
        made.rotation_y = 75.0f;
        spawn_at(1, 2, 3, 75, 6);
        game::section03::velm_spawn_context{mem, game::section03::kSpawnContext}.parameter[1] =
            static_cast<std::int16_t>(n % 2 == 0 ? 0 : 60);
        forget_calls();
        call().call_at(s.spawn);
        EXPECT_EQ(lists_made(), (std::vector<std::uint32_t>{s.list}));
        EXPECT_EQ(bits(made_work.heading), bits(75.0f));
        EXPECT_EQ(faces(), (std::vector<std::uint32_t>{s.face}));
        if (pacer) {
            EXPECT_EQ(bits(made_work.value_float[12]), bits(n % 2 == 0 ? 100.0f : 60.0f));
        } else {
            EXPECT_EQ(made_work.counter[8], 6);
        }
        const auto models = recent(fn0::velm_object_part_create_model);
        const auto attached = recent(fn0::velm_object_part_attach_node);
        const auto flagged = recent(fn0::velm_object_part_set_node_flag);
        ASSERT_EQ(models.size(), s.shape >= 2 ? 1u : 0u);
        ASSERT_EQ(attached.size(), models.size());
        ASSERT_EQ(flagged.size(), s.shape == 3 ? 2u : 0u);
        if (s.shape >= 2) {
            EXPECT_EQ(models[0].args[1], 1u);
            EXPECT_EQ(models[0].args[2], 1u);
            EXPECT_EQ((std::vector<std::uint32_t>{attached[0].args[1], attached[0].args[2], attached[0].args[3]}),
                      (std::vector<std::uint32_t>{0, 1, 2}));
        }
        if (s.shape == 3) {
            EXPECT_EQ(flagged[0].args[2], 3u);
            EXPECT_EQ(flagged[1].args[2], 4u);
            EXPECT_EQ(flagged[1].args[3], 1u);
        }
    }
}

struct ReplyCase {
    const char* name;
    std::int16_t kind;
    std::int16_t area;
    std::int16_t value;
    std::vector<std::uint32_t> flags;
    std::optional<std::uint32_t> message;
    std::vector<std::uint32_t> set_after;
};

// The jump table's seven kinds answer by their row; 47, 55 and any kind id outside 48-54 (a patched
// descriptor) take the common reply without reading it.
TEST_F(TalkersAndPacersTest, AStandingTalkerRepliesByItsKindAreaValueAndFlags) {
    const ReplyCase cases[] = {
        {"47", 47, 189, 1, {42, 43, 46, 79, 91, 101, 123, 126}, 0x80232EC4, {}},
        {"55", 55, 194, 2, {126}, 0x80232EC4, {}},
        {"id 0", 0, 189, 1, {}, 0x80232EC4, {}},
        {"id -3", -3, 189, 1, {}, 0x80232EC4, {}},
        {"id 200", 200, 189, 1, {}, 0x80232EC4, {}},
        {"48 in 189", 48, 189, 0, {}, 0x80232F48, {}},
        {"48 in 237", 48, 237, 0, {}, 0x80232F54, {}},
        {"48 elsewhere", 48, 194, 1, {}, std::nullopt, {}},
        {"49 in 189", 49, 189, 0, {}, 0x80232F2C, {}},
        {"49 in 237", 49, 237, 0, {}, std::nullopt, {}},
        {"50 in 237", 50, 237, 0, {}, 0x80232F38, {}},
        {"50 in 189", 50, 189, 0, {}, std::nullopt, {}},
        {"51 before 79", 51, 0, 1, {}, 0x80232EC4, {}},
        {"51 after 79", 51, 0, 1, {79}, 0x80232ECC, {80}},
        {"51 after 101", 51, 0, 1, {79, 101}, 0x80232EC4, {}},
        {"51 value 2", 51, 0, 2, {79}, std::nullopt, {}},
        {"52", 52, 0, 1, {}, 0x80232ED8, {42}},
        {"52 after 43", 52, 0, 1, {43}, 0x80232F10, {}},
        {"52 value 0", 52, 0, 0, {}, std::nullopt, {}},
        {"53 value 1", 53, 0, 1, {}, 0x80232F14, {}},
        {"53 value 2", 53, 0, 2, {}, 0x80232F20, {}},
        {"53 value 3", 53, 0, 3, {}, std::nullopt, {}},
        {"54 in 194", 54, 194, 0, {}, 0x80232F68, {46}},
        {"54 after 123 and 46", 54, 194, 0, {123, 46}, 0x80232F74, {}},
        {"54 after 91", 54, 194, 0, {91, 123, 46}, 0x80232F80, {}},
        {"54 after 126", 54, 194, 0, {126, 91}, 0x80232F8C, {}},
        {"54 elsewhere", 54, 193, 0, {126}, std::nullopt, {}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        set_flags({});
        for (const std::uint32_t f : c.flags) {
            set_flag(f);
        }
        in_area(c.area);
        work.kind = c.kind;
        work.counter[8] = c.value;
        object.state = 1;
        work.first_call = 1;
        examine();
        forget_calls();
        call().call_at(fn::velm_s44_remaining_80230C4C);
        EXPECT_EQ(messages(), c.message ? std::vector<std::uint32_t>{*c.message} : std::vector<std::uint32_t>{});
        for (const std::uint32_t f : c.set_after) {
            EXPECT_TRUE(flag(f)) << "flag " << f;
        }
        EXPECT_EQ(object.state, 2);
        EXPECT_EQ(work.first_call, 0);
    }
    // A request while it talks does nothing.
    work.kind = 47;
    work.first_call = 1;
    forget_calls();
    call().call_at(fn::velm_s44_remaining_80230C4C);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(work.first_call, 1);
}

// Heading 90: the angle handed to the sine is 90 times the overlay's factor rounded to float (the
// factor pi/180 gives pi/2 as float, 0x3FC90FDB); with home (0, 0), radius 100 and the target at
// (100, 0), a pacer 5 short snaps onto it with speed 5, turns about and rests; 5.5 short it walks on.
TEST_F(TalkersAndPacersTest, APacerSnapsOntoItsRadiusFromWithinOneStep) {
    struct SnapCase {
        const char* name;
        float x;
        float speed;
        bool snaps;
    };
    const SnapCase cases[] = {
        {"5 short", 95.0f, 5.0f, true},
        {"5.5 short", 94.5f, 5.0f, false},
        {"first frame, exact", 100.0f, 0.0f, true},
        {"first frame, short", 99.9f, 0.0f, false},
    };
    mem.set_f64(0x80236350, 0.017453292519943295);
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.name);
        object.state = 1;
        work.first_call = 1;
        work.heading = 90.0f;
        work.home_x = 0;
        work.home_z = 0;
        work.value_float[12] = 100.0f;
        work.speed = c.speed;
        object.x = c.x;
        object.z = 0.0f;
        sine = 1.0f;
        cosine = 0.0f;
        sine_arguments.clear();
        call().call_at(fn::velm_s44_802320D8);
        ASSERT_EQ(sine_arguments.size(), 1u);
        EXPECT_EQ(bits(sine_arguments[0]), 0x3FC90FDBu);
        EXPECT_EQ(object.state, c.snaps ? 2 : 1);
        EXPECT_EQ(bits(object.x), bits(c.snaps ? 100.0f : c.x));
        EXPECT_EQ(bits(work.heading), bits(c.snaps ? 270.0f : 90.0f));
        EXPECT_EQ(bits(work.speed), bits(c.snaps ? 0.0f : 5.0f));
    }
}

// The pacers talk only in area 245 (by flag 96); elsewhere they turn and back without a message.
TEST_F(TalkersAndPacersTest, APacerHasSomethingToSayOnlyInArea245) {
    const struct {
        std::int16_t area;
        bool flag96;
        std::optional<std::uint32_t> message;
    } cases[] = {{245, false, 0x80233138}, {245, true, 0x80233164}, {244, true, std::nullopt}};
    for (const auto& c : cases) {
        set_flags({});
        if (c.flag96) {
            set_flag(96);
        }
        in_area(c.area);
        object.state = 1;
        examine();
        forget_calls();
        call().call_at(fn::velm_s44_80231B38);
        EXPECT_EQ(messages(), c.message ? std::vector<std::uint32_t>{*c.message} : std::vector<std::uint32_t>{});
        EXPECT_EQ(object.state, 3);
    }
}

// Made in its area with the area's flag set, kind 65 stands 100 along x where its scene left it:
// toward +x for spawn value 1, else toward -x; elsewhere, whatever the flags, at its spawn point.
TEST_F(TalkersAndPacersTest, Kind65IsMadeWhereItsSceneLeftIt) {
    const struct {
        const char* name;
        std::int16_t area;
        std::vector<std::uint32_t> flags;
        std::int16_t value;
        float x;
    } cases[] = {
        {"190, 41, value 1", 190, {41}, 1, 110.0f}, {"190, 41, value 0", 190, {41}, 0, -90.0f},
        {"238, 76, value 1", 238, {76}, 1, 110.0f}, {"238, 41 only", 238, {41}, 1, 10.0f},
        {"190, no flag", 190, {}, 1, 10.0f},        {"elsewhere", 191, {41, 76}, 1, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_flags({});
        for (const std::uint32_t f : c.flags) {
            set_flag(f);
        }
        in_area(c.area);
        created = made.address();
        made.x = 10.0f;
        spawn_at(10, 0, 0, 0, c.value);
        call().call_at(fn::velm_s44_802321A4);
        EXPECT_EQ(bits(made.x), bits(c.x));
        EXPECT_EQ(made_work.counter[8], c.value);
    }
}

// Yaw 350, value 1: a frozen message, then with it closed the heading turns +10 a frame to 80
// (0, 10, ..., 80), the next frame starts the walk of 20 frames at 5 (100 units), then it turns -10
// a frame back to 350 and reports in the frame that finds it there; the yaw follows every frame.
TEST_F(TalkersAndPacersTest, Kind65StepsAsideAHundredUnitsAndTurnsBack) {
    object.state = 100;
    work.first_call = 0;
    work.counter[8] = 1;
    object.rotation_y = 350.0f;
    pending = 0;
    forget_calls();
    g_world_equation_sites.clear();
    std::vector<float> headings;
    float walked = 0.0f;
    int frames = 0;
    while (object.state == 100 && frames < 80) {
        call().call_at(fn::velm_s44_80232910);
        headings.push_back(work.heading);
        walked += work.speed;
        ASSERT_EQ(bits(object.rotation_y), bits(work.heading));
        ++frames;
        if (object.state == 100) {
            ASSERT_EQ(reports(), 0u) << "frame " << frames;
        }
    }
    EXPECT_EQ(frozen_messages(), (std::vector<std::uint32_t>{0x80233358}));
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{2}));
    std::vector<float> expected{350.0f};  // the first frame opens the message and starts the turn next frame
    for (int h = 0; h <= 80; h += 10) {
        expected.push_back(static_cast<float>(h));
    }
    for (int n = 0; n < 21; ++n) {
        expected.push_back(80.0f);  // the turn's end and the walk
    }
    for (int h = 70; h >= 0; h -= 10) {
        expected.push_back(static_cast<float>(h));
    }
    expected.push_back(350.0f);
    expected.push_back(350.0f);  // the frame that finds it there reports
    EXPECT_EQ(headings, expected);
    EXPECT_EQ(bits(walked), bits(100.0f));
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(reports(), 1u);
    EXPECT_EQ(g_world_equation_sites.back(), 0x802328F4u);
}

// Without value 1 there is no message: the first frame finds none pending and starts animation 2,
// and the turn aside (toward -90) begins the frame after.
TEST_F(TalkersAndPacersTest, Kind65WithoutItsMessageTurnsTheOtherWay) {
    object.state = 100;
    work.first_call = 0;
    work.counter[8] = 0;
    object.rotation_y = 30.0f;
    pending = 0;
    forget_calls();
    call().call_at(fn::velm_s44_80232910);
    EXPECT_TRUE(frozen_messages().empty());
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(bits(work.heading), bits(30.0f));
    EXPECT_EQ(bits(work.value_float[5]), bits(300.0f));
    call().call_at(fn::velm_s44_80232910);
    EXPECT_EQ(bits(work.heading), bits(20.0f));
}

}  // namespace section44_talkers_and_pacers_test
