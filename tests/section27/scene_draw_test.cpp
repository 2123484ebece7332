// The objects' draws: which records each draw shows and in which draw mode (drawn_objects.h);
// the stage's widescreen layer, opened and closed also when nothing shows.
#include "drawn_objects.h"
#include "game/section00/resource_manager.h"
#include "game/section27/scene.h"
#include "runtime/native_hooks/screen_layers.h"
#include "section27_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace scene_draw_test {

using namespace section27_test;
namespace s0 = game::section00;

using twin_drawn_objects::modes;

class Section27Draws : public Section27Test {
protected:
    Section27Draws() {
        twin_drawn_objects::watch_drawn_objects(mem, [&](std::uint32_t at, auto body) { stand_in(at, body); });
    }
    s0::velm_object_record object(std::uint32_t n) const { return {mem, s0::objects::record(n)}; }
    void use(std::uint32_t n, bool in_use = true) const { object(n).state = in_use ? 1 : 0; }
    std::vector<std::uint32_t> draws(guest_func routine, std::initializer_list<std::uint32_t> args) {
        modes().clear();
        call(routine, args);
        return modes();
    }
};

TEST_F(Section27Draws, AThrowIsDrawnWhileItFliesAboveDepthZero) {
    struct Case {
        std::int16_t in_flight;
        bool in_use;
        float z;
        std::size_t drawn;
    };
    const Case cases[] = {{1, true, 0.5f, 1},  {1, true, 0.0f, 0},   {1, true, -0.0f, 0}, {1, true, -3.0f, 0},
                          {0, true, 40.0f, 0}, {1, false, 40.0f, 0}, {-1, true, 40.0f, 1}};
    for (const Case& c : cases) {
        throw_of(2).in_flight = c.in_flight;
        use(62, c.in_use);
        object(62).view_z = c.z;
        EXPECT_EQ(draws(velm_s27_throw_object_draw, {2, 1}).size(), c.drawn) << c.in_flight << " " << c.z;
    }
}

TEST_F(Section27Draws, APlayersPanelsStopAtTheFirstFreeRecord) {
    for (std::uint32_t n = 12; n < 48; ++n) {
        use(n);
    }
    use(12 + 9 + 4, false);
    EXPECT_EQ(draws(velm_s27_panels_draw, {1, 0}), (std::vector<std::uint32_t>{1, 1, 1, 1}));
    EXPECT_EQ(draws(velm_s27_panels_draw, {2, 1}), std::vector<std::uint32_t>(9, 2));
}

TEST_F(Section27Draws, TheCursorShowsOnlyInPlay) {
    use(48 + 3);
    for (const std::int32_t phase : {0, 1, 2, 3, 4, 5}) {
        mem.set_s32(s27::kPhase, phase);
        EXPECT_EQ(draws(velm_s27_cursor_draw, {3, 0}).size(), phase == 2 ? 1u : 0u) << phase;
    }
}

TEST_F(Section27Draws, EachPlayersObjectIsItsOwnRecordInEachPass) {
    struct Case {
        guest_func routine;
        std::uint32_t record;
    };
    for (const Case& c :
         {Case{velm_s27_figure_draw, 1}, Case{velm_s27_companion_draw, 65}, Case{velm_s27_lane_object_draw, 9}}) {
        use(c.record, false);
        EXPECT_TRUE(draws(c.routine, {1, 0}).empty()) << c.record;
        use(c.record);
        EXPECT_EQ(draws(c.routine, {1, 0}), std::vector<std::uint32_t>{1}) << c.record;
        EXPECT_EQ(draws(c.routine, {1, 1}), std::vector<std::uint32_t>{2}) << c.record;
        use(c.record - 1);
        EXPECT_EQ(draws(c.routine, {0, 1}), std::vector<std::uint32_t>{2}) << c.record;
        use(c.record, false);
        use(c.record - 1, false);
    }
}

TEST_F(Section27Draws, TheStageDrawsInsideItsLayerAlsoWhenItIsFree) {
    static std::vector<std::uint32_t> layers;
    layers.clear();
    velm_native_widescreen_layer_begin.install(
        [](std::uint8_t*, guest_context*, std::uint32_t kind) { layers.push_back(kind); });
    velm_native_widescreen_layer_end.install(
        [](std::uint8_t*, guest_context*, std::uint32_t kind) { layers.push_back(0x100 | kind); });
    EXPECT_TRUE(draws(velm_s27_stage_draw, {0}).empty());
    use(52);
    EXPECT_EQ(draws(velm_s27_stage_draw, {1}), std::vector<std::uint32_t>{2});
    EXPECT_EQ(layers, (std::vector<std::uint32_t>{22, 0x116, 22, 0x116}));
}

// The DRAW process: each pass shows the stage and each player's figure, companion, lane object,
// nine panels, cursor and flying throw, the first with the objects' own matrices, the second at
// their anchors.
TEST_F(Section27Draws, TheDrawShowsEveryObjectInBothPasses) {
    for (std::uint32_t n = 0; n < twin_drawn_objects::kRecords; ++n) {
        use(n);
    }
    for (std::uint32_t p = 0; p < 4; ++p) {
        throw_of(p).in_flight = 1;
        object(60 + p).view_z = 100.0f;
    }
    mem.set_s32(s27::kPhase, 2);
    std::vector<std::uint32_t> expected(1 + 4 * 14, 1);
    expected.insert(expected.end(), 1 + 4 * 14, 2);
    EXPECT_EQ(draws(velm_s27_draw, {}), expected);
}

}  // namespace scene_draw_test
