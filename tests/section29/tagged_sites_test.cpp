// Section 29's tagged stores: a frame each of a figure walking in and turning about, a walking
// companion, the opening half turn of the panels, a thrown object's flight and a cursor's push
// meets every site of the section's table, and the flight's tag-3 stores hand over its record.
#include "../section27/throw_stage.h"
#include "game/section00/model_instance.h"
#include "game/section00/resource_manager.h"
#include "section29_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tagged_sites_test {

using namespace section29_test;
namespace s0 = game::section00;

class Section29TaggedSites : public Section29Test {
protected:
    static constexpr std::uint32_t kP = 1;
    static constexpr std::uint32_t kFigure = s0::objects::record(kP);
    static constexpr std::uint32_t kCursor = s0::objects::record(48 + kP);
    static constexpr std::uint32_t kCompanion = s0::objects::record(67 + kP);
    static constexpr std::uint32_t kThrown = s0::objects::record(60 + kP);
    static constexpr std::uint32_t kModel = 0x80440000;
    static constexpr std::uint32_t kChannel = 0x80448000;
    static constexpr std::uint32_t kChannelList = 0x80448100;

    Section29TaggedSites() {
        twin_throw_stage::plant_throw_stage(rdram, &ctx, s29::kThrowOrigins, s29::kDegreesToRadians);
        mem.set_f32(s29::kLanePositions + 12 * kP, -150.0f);
        // A walking figure with its cursor, its model one channel of 200 frames.
        mem.set_u32(kFigure + 0x94, 1);
        mem.set_f32(kFigure + 0x08, 800.0f);
        mem.set_u32(kCursor + 0x94, 1);
        mem.set_f32(kCursor, -150.0f);
        mem.set_f32(kCursor + 4, -30.0f);
        mem.set_f32(kChannel + 4, 200.0f);
        const s0::velm_model_instance model{mem, kModel};
        model.channel_table = kChannel;
        model.channel_list = kChannelList;
        mem.set_u32(kFigure + 0x74, kModel);
        // A walking companion.
        mem.set_u32(kCompanion + 0x94, 1);
        mem.set_f32(kCompanion + 0x08, 800.0f);
        // The board's panels, which all players share.
        for (std::uint32_t i = 0; i < s29::kPanelCount; ++i) {
            mem.set_u32(s0::objects::record(12 + i) + 0x94, 1);
        }
        // A thrown object in flight.
        const std::uint32_t work = call(velm_heap_alloc, {244}).v0();
        mem.set_u32(kThrown + 0x94, 1);
        mem.set_u32(kThrown + 0x98, work);
        mem.set_f32(work + 0x00, 80.0f);
        mem.set_f32(kThrown + 0x08, 100.0f);
        throw_of(kP).in_flight = 1;
        mem.set_f32(s29::kBoardCentre, -150.0f);
        mem.set_f32(s29::kBoardCentre + 4, -30.0f);
        // The stick pushed right past its threshold.
        mem.set_s8(s0::kPadStickX + kP, 61);
    }

    // Runs `routine` and adds what its tagged stores were.
    void run_noting(guest_func routine, std::initializer_list<std::uint32_t> args) {
        run(routine, args);
        for (const test_support::MinigameHookEvent& e : lockstep.events()) {
            if (e.kind == test_support::MinigameHookEvent::instruction && e.tag != 0) {
                events.push_back(e);
            }
        }
    }

    std::vector<test_support::MinigameHookEvent> events;
};

TEST_F(Section29TaggedSites, EveryListedSiteIsMetWithItsWordAndTag) {
    mem.set_s32(s29::kPhase, 0);
    mem.set_s16(s29::kPhaseCounter, 80);
    run_noting(velm_s29_figure_update, {kP});
    run_noting(velm_s29_companion_update, {kP});
    mem.set_s32(s29::kPhase, 3);
    mem.set_s16(s29::kPhaseCounter, 50);
    run_noting(velm_s29_figure_update, {kP});
    mem.set_s32(s29::kPhase, 2);
    mem.set_s16(s29::kPhaseCounter, 600);
    run_noting(velm_s29_panels_turn, {});
    run_noting(velm_s29_throw_flight, {kP});
    run_noting(velm_s29_cursor_step, {kP, kCursor});
    const std::vector<twin_tagged_sites::TaggedSite> listed(twin_tagged_sites::kSection29Sites.begin(),
                                                            twin_tagged_sites::kSection29Sites.end());
    EXPECT_EQ(twin_tagged_sites::sites_met(events, twin_tagged_sites::kSection29Sites), listed);
    for (const test_support::MinigameHookEvent& e : events) {
        EXPECT_EQ(e.value, e.tag == 3 ? kThrown : 0u) << test_support::describe(e);
    }
}

}  // namespace tagged_sites_test
