// Section 8's kinds 7 and 9: kind 7's spawn guard, companion and talk through the preview's
// pending answer, and kind 9's way to area 351 after 16 game ticks however the ticks are sliced.
#include "game/section08/functions.h"
#include "runtime/native_hooks/simulation_time.h"
#include "section08_world.h"

#include <cstdint>
#include <vector>

namespace section08_simple_characters_test {

using namespace section08_world;
namespace fn = game::section08::fn;

// How often the slice query was asked; every third call ends a game tick.
std::uint32_t g_slice_queries = 0;

class SimpleCharactersTest : public Section08Test {};

// An extra value on the spawn point holds kind 7 (and 9) back while flag 1 is set; otherwise it
// comes with animation 0, its resting face and its companion as child 0 at its place and yaw.
TEST_F(SimpleCharactersTest, Kind7SpawnsUnlessHeldBackAndCarriesItsCompanion) {
    struct Case {
        std::uint32_t spawn;
        std::int16_t extra;
        bool flag1;
        bool comes;
    };
    const Case cases[] = {{fn::velm_s8_8022D6D0, 0, true, true},
                          {fn::velm_s8_8022D6D0, 3, false, true},
                          {fn::velm_s8_8022D6D0, 3, true, false},
                          {fn::velm_s8_8022D98C, -1, true, false},
                          {fn::velm_s8_8022D98C, 0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.spawn << std::dec << " extra " << c.extra);
        set_flags(c.flag1 ? std::initializer_list<std::uint32_t>{1} : std::initializer_list<std::uint32_t>{});
        spawn_at(10, 20, 30, 45, c.extra);
        created = made.address();
        made.x = 10.0f;
        made.y = 20.0f;
        made.z = 30.0f;
        made.rotation_y = 45.0f;
        forget_calls();
        call().call_at(c.spawn);
        EXPECT_EQ(recent(fn3::velm_object_create_group).size(), c.comes ? 1u : 0u);
        if (!c.comes) {
            continue;
        }
        const bool kind7 = c.spawn == fn::velm_s8_8022D6D0;
        EXPECT_EQ(faces(), (std::vector<std::uint32_t>{kind7 ? 0x80232CD4u : 0x80232D18u}));
        EXPECT_EQ(animations(), (std::vector<std::uint32_t>{0}));
        const auto children = recent(fn3::velm_object_create_child);
        ASSERT_EQ(children.size(), kind7 ? 1u : 0u);
        if (kind7) {
            EXPECT_EQ(children[0].args[0], made.address());
            EXPECT_EQ(children[0].args[1], 0u);
            EXPECT_EQ(children[0].args[2], 0x80233330u);
            EXPECT_EQ(children[0].args[3], bits(10.0f));
        }
    }
}

// Examined, kind 7 shows its message once and talks until the window closes; the preview may
// answer "still pending" for the frames before the tick's last.
TEST_F(SimpleCharactersTest, Kind7TalksUntilTheWindowClosesAsThePreviewAnswers) {
    examine();
    call().call_at(fn::velm_s8_8022D7DC);
    EXPECT_EQ(messages(), (std::vector<std::uint32_t>{0x80232CC0}));
    EXPECT_EQ(object.state, 2);
    call().call_at(fn::velm_s8_8022D7DC);
    EXPECT_EQ(messages().size(), 1u) << "no second message while talking";
    pending = 0;
    g_preview_taken = 0x8022D8F0;  // a notify site: its answer is not used, its v0 is
    g_preview_v0 = 1;
    forget_calls();
    call().call_at(fn::velm_s8_8022D938);
    EXPECT_EQ(faces(), (std::vector<std::uint32_t>{0x80232CE0}));
    EXPECT_EQ(object.state, 2);
    g_preview_taken = 0;
    forget_calls();
    call().call_at(fn::velm_s8_8022D938);
    EXPECT_EQ(faces(), (std::vector<std::uint32_t>{0x80232CD4}));
    EXPECT_EQ(object.state, 1);
}

// Under a slice scope whose every third slice ends its tick, kind 9 asks for area 351 on the 48th
// call (16 game ticks), then resumes the world and destroys itself.
TEST_F(SimpleCharactersTest, Kind9LeavesForArea351AfterSixteenGameTicks) {
    g_slice_queries = 0;
    velm_native_slice_ends_source_tick.install([] { return ++g_slice_queries % 3 == 0; });
    examine();
    call().call_at(fn::velm_s8_8022DA68);
    EXPECT_EQ(object.state, 2);
    const auto fade = recent(fn0::velm_fade_set_colour);
    ASSERT_EQ(fade.size(), 1u);
    EXPECT_EQ(fade[0].args[0], 255u);
    EXPECT_EQ(fade[0].args[3], 16u);
    EXPECT_EQ(recent(fn0::velm_fade_out_start).size(), 1u);
    EXPECT_EQ(recent(fn3::velm_world_set_running).at(0).args[0], 0u);
    EXPECT_EQ(recent(fn3::velm_object_set_running).at(0).args[1], object.address());
    forget_calls();
    for (int n = 1; n < 48; ++n) {
        call().call_at(fn::velm_s8_8022DBB0);
        ASSERT_TRUE(recent(fn3::velm_world_request_area_number).empty()) << "call " << n;
    }
    call().call_at(fn::velm_s8_8022DBB0);
    const auto request = recent(fn3::velm_world_request_area_number);
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0].args[0], 351u);
    EXPECT_EQ(request[0].args[1], 1u);
    EXPECT_EQ(recent(fn3::velm_world_set_running).at(0).args[0], 1u);
    EXPECT_EQ(recent(fn3::velm_object_destroy_with_drop).at(0).args[0], object.address());
    EXPECT_EQ(g_preview_sites, (std::vector<std::uint32_t>{0x8022DB88}));
}

}  // namespace section08_simple_characters_test
