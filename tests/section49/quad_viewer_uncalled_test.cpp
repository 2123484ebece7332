// The routines kept beside the quad-animation viewer that nothing calls: the heap probe gives its
// block back, the three objects' set-up makes them live for the viewer to turn, their draw keeps
// the matrices as they stand, and the four-view draw brackets each camera's objects by its view's
// list and ends on the whole-screen list.
#include "game/section00/game_heap.h"
#include "game/section00/resource_manager.h"
#include "game/section49/debug_menu.h"
#include "game/section49/quad_viewer.h"
#include "test_overlay_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace quad_viewer_uncalled_test {

using namespace game::section49;
namespace s0 = game::section00;

constexpr std::uint32_t kObjectList = 0x801B75C8;

class QuadViewerUncalledTest : public section49_test::TestOverlayTest {
protected:
    QuadViewerUncalledTest() { call(velm_quad_viewer_entry); }
    s0::velm_object_record object(std::uint32_t n) const { return s0::velm_object_record{mem, s0::objects::record(n)}; }
    // The targets of the display-list calls written so far, of those named.
    std::vector<std::uint32_t> calls_of(const std::set<std::uint32_t>& targets) const {
        std::vector<std::uint32_t> found;
        for (std::uint32_t at = kDisplayList; at < kDisplayList + drawn(); at += 8) {
            if (mem.u32(at) == 0xDE000000 && targets.contains(mem.u32(at + 4))) {
                found.push_back(mem.u32(at + 4));
            }
        }
        return found;
    }
};

TEST_F(QuadViewerUncalledTest, TheHeapProbePrintsItsBlockAndGivesItBack) {
    call(velm_debug_menu_entry);  // sets up the scene heap
    call(velm_s49_heap_probe);
    const std::uint32_t sp = static_cast<std::uint32_t>(ctx.r[reg::sp]);
    EXPECT_EQ(mem.u32(sp), 0x801B7C10u) << "the debug print's format";
    const std::uint32_t block = mem.u32(sp + 4);
    ASSERT_NE(block, 0u);
    EXPECT_EQ(call(velm_heap_alloc, {1200}).v0(), block) << "the probe's block was freed";
}

TEST_F(QuadViewerUncalledTest, TheObjectsSetUpMakesThreeLiveObjectsTheViewerTurnsAndDraws) {
    call(velm_s49_spin_objects_create);
    const float x[3] = {0.0f, 200.0f, 400.0f};
    for (std::uint32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(object(n).state, 1) << n;
        EXPECT_EQ(object(n).part_kind(0), 1) << n;
        EXPECT_EQ(object(n).part_handle(0), kObjectList) << n;
        EXPECT_EQ((std::vector<float>{object(n).position(0), object(n).position(1), object(n).position(2)}),
                  (std::vector<float>{x[n], 0.0f, 0.0f}))
            << n;
    }
    call(velm_quad_viewer_update);
    EXPECT_EQ(static_cast<float>(object(2).rotation_y), 2.0f);
    EXPECT_EQ(static_cast<float>(object(2).rotation_x), 3.0f);
    call(velm_quad_viewer_draw);
    EXPECT_EQ(calls_of({kObjectList}).size(), 3u);
}

TEST_F(QuadViewerUncalledTest, TheLoadedDrawKeepsTheMatricesAsTheyStand) {
    call(velm_s49_spin_objects_create);
    object(1).state = 0;
    const std::uint32_t matrix = object(2).matrix();
    mem.set_f32(matrix + 48, 7.0f);  // a stale translation, which a rebuild would replace
    call(velm_s49_objects_draw_loaded);
    EXPECT_EQ(calls_of({kObjectList}).size(), 2u) << "records 0 and 2";
    EXPECT_EQ(mem.f32(matrix + 48), 7.0f);
}

TEST_F(QuadViewerUncalledTest, TheFourViewDrawGivesEachCameraItsViewThenEndsOnTheWholeScreen) {
    call(velm_s49_spin_objects_create);
    object(0).state = 0;
    object(2).state = 0;
    call(velm_quad_viewer_draw_alternate);
    const std::vector<std::uint32_t> expected{0x8006FE50,  kObjectList, 0x8006FE68,  kObjectList, 0x8006FE80,
                                              kObjectList, 0x8006FE98,  kObjectList, 0x8006FE38};
    EXPECT_EQ(calls_of({0x8006FE38, 0x8006FE50, 0x8006FE68, 0x8006FE80, 0x8006FE98, kObjectList}), expected);
}

}  // namespace quad_viewer_uncalled_test
