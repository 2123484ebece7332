// Section 39's kinds as the native enemy table and the kind descriptors name them, the empty
// routines behind the small kinds' message entries, and the two forms of the animation-frame test
// the main-creature overlays share.
#include "../stage_overlays/kind_contacts_check.h"
#include "game/object_kinds.h"
#include "game/section39/subordinates.h"
#include "game/stage_overlays/enemy_frame.h"
#include "runtime/guest_function_lookup.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/overlay_tracking.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/simulation_time.h"
#include "section39_world.h"

#include <cstdint>
#include <vector>

namespace section39_test {
namespace {

TEST(Section39Kinds, TheRowsAreTheEnemyTablesRows) {
    struct Row {
        std::int16_t kind;
        std::uint32_t behaviour;
        std::uint32_t message;
    };
    const Row rows[] = {
        {472, 0x8021F048, 0x8021DEB4}, {473, 0x8021D6E0, 0x8021D6D8}, {474, 0x8021D7B4, 0x8021D770},
        {475, 0x8021DA74, 0x8021D854}, {476, 0x8021DAD8, 0x8021DAD0}, {477, 0x8021DCE0, 0x8021DCD8},
    };
    for (const Row& r : rows) {
        const auto found = game::find_object_kind(r.kind);
        ASSERT_TRUE(found.has_value()) << r.kind;
        EXPECT_EQ(found->section, 39u) << r.kind;
        EXPECT_EQ(found->section_rom, 0x11D570u) << r.kind;
        EXPECT_EQ(found->routines.per_frame, r.behaviour) << r.kind;
        EXPECT_EQ(found->routines.contact, r.message) << r.kind;
    }
    EXPECT_EQ(game::find_object_kind(472)->routines.spawn, 0x8021DD6Cu);
}

TEST(Section39Kinds, EveryKindNamesAContactRoutineOfTheOverlay) {
    stage_overlay_test::expect_every_contact_routine_in_the_overlay(velm_section39_definition());
}

class Section39Routines : public Section39World {};

TEST_F(Section39Routines, EveryEmptyRoutineAnswersAndLeavesTheObjectAlone) {
    const std::uint32_t empties[] = {0x8021D6D0, 0x8021D6D8, 0x8021D768, 0x8021D770, 0x8021D778,
                                     0x8021D780, 0x8021D788, 0x8021D84C, 0x8021D854, 0x8021DAC8,
                                     0x8021DAD0, 0x8021DCD8, 0x8021E3BC, 0x8021EB78};
    const guest_func empty = get_function(fn0::velm_do_nothing);
    for (const std::uint32_t address : empties) {
        EXPECT_EQ(get_function(address), empty) << std::hex << address;
        object.state = 3;
        call().call_at(address);
        EXPECT_EQ(object.state, 3) << std::hex << address;
    }
    EXPECT_TRUE(calls.calls().empty());
    EXPECT_EQ(get_function(0x8021D790), get_function(game::section03::fn::velm_current_object_destroy_with_drop));
}

// The native layers' answers and what each was asked.
struct FrameAnswers {
    bool slice = false;
    bool evaluation = false;
    bool native_frame = false;
    std::vector<std::uint32_t> asked;  // 1 the model layer's test, 2 the enemy layer's, 3 a latch
    std::uint64_t site = 0;
};
FrameAnswers g_frame;

class Section39FrameTests : public Section39World {
protected:
    Section39FrameTests() {
        g_frame = FrameAnswers{};
        velm_native_in_continuous_slice.install([] { return g_frame.slice; });
        velm_native_enemy_evaluation_active.install([] { return g_frame.evaluation; });
        velm_native_model_has_native_frame.install([](std::uint8_t*, std::uint32_t) { return g_frame.native_frame; });
        velm_native_enemy_latch_model.install([](std::uint8_t*, std::uint32_t) { g_frame.asked.push_back(3); });
        velm_native_animation_frame_reached.install([](std::uint8_t*, std::uint32_t, float, float, std::uint64_t site) {
            g_frame.asked.push_back(1);
            g_frame.site = site;
            return true;
        });
        velm_native_enemy_animation_frame_reached.install(
            [](std::uint8_t*, std::uint32_t, float, float, std::uint64_t site) {
                g_frame.asked.push_back(2);
                g_frame.site = site;
                return true;
            });
    }
};

TEST_F(Section39FrameTests, EachFormAsksTheLayerItsPredicatesName) {
    // The exact test alone answers when no layer is asked: the time is 12 and the frame 13.
    struct Case {
        bool slice, evaluation, native_frame;
        std::uint32_t long_form;   // 0: the exact test; else the layer asked
        std::uint32_t short_form;  // the same for the shorter form
    };
    const Case cases[] = {
        {false, false, false, 0, 0}, {true, false, false, 1, 1}, {false, true, false, 2, 0}, {false, false, true, 2, 1},
        {true, true, true, 1, 1},    {false, true, true, 2, 1},  {true, true, false, 1, 1},  {true, false, true, 1, 1},
    };
    animation_time = 12.0f;
    const std::uint64_t site = game::stage_overlays::frame_site(39, 0x8021E000);
    for (const Case& c : cases) {
        g_frame.slice = c.slice;
        g_frame.evaluation = c.evaluation;
        g_frame.native_frame = c.native_frame;
        const game::stage_overlays::EnemyKind k{rdram, &ctx};
        g_frame.asked.clear();
        EXPECT_EQ(k.frame_reached(13.0f, site), c.long_form != 0) << c.slice << c.evaluation << c.native_frame;
        ASSERT_FALSE(g_frame.asked.empty());
        EXPECT_EQ(g_frame.asked.front(), 3u) << "the long form latches the model first";
        EXPECT_EQ(g_frame.asked.size() == 2 ? g_frame.asked[1] : 0u, c.long_form);
        g_frame.asked.clear();
        EXPECT_EQ(k.frame_reached_short(13.0f, site), c.short_form != 0) << c.slice << c.evaluation << c.native_frame;
        EXPECT_EQ(g_frame.asked.front(), 3u);
        EXPECT_EQ(g_frame.asked.size() == 2 ? g_frame.asked[1] : 0u, c.short_form);
        g_frame.asked.clear();
        EXPECT_EQ(k.frame_reached_short(13.0f, site, false), c.short_form != 0);
        EXPECT_EQ(g_frame.asked.empty() ? 0u : g_frame.asked[0], c.short_form) << "no latch";
    }
    EXPECT_EQ(g_frame.site, std::uint64_t{39} << 32 | 0x8021E000u);
    // The exact test: equal times reach the frame.
    g_frame = FrameAnswers{};
    const game::stage_overlays::EnemyKind k{rdram, &ctx};
    EXPECT_TRUE(k.frame_reached(12.0f, site));
    EXPECT_TRUE(k.frame_reached_short(12.0f, site));
}

}  // namespace
}  // namespace section39_test
