// The section-44 characters through the call-site hook, in the one-field slices of a three-field
// tick: each scripted event is taken once, at the slice that ends the tick, the walker's scene
// trigger among them; and the walker's decision sites of the game's pass carry its birth hint.
#include "native/preview/call_site_hook.h"

#include "../../native/sections/section44/character_sites.h"
#include "../native/throws_message.h"
#include "native/preview/area_objects.h"
#include "native/preview/preview_boundary.h"
#include "native/preview/snapshot_records.h"
#include "preview_fixture.h"

#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section01/game_state.h"
#include "game/section03/area_changes.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/world_module.h"
#include "game/section44/functions.h"

#include <bit>
#include <vector>

namespace preview_test {
namespace section44_character_sites_test {

constexpr std::uint64_t kField = 1'000'000'000;
constexpr std::int16_t kTownArea = 253;
constexpr std::uint32_t kKind24Routine = 0x8022DFA4;
constexpr std::uint32_t kWalkerRoutine = 0x8022F674;
constexpr std::uint32_t kKind27Routine = 0x80230448;
constexpr std::uint32_t kKind28Routine = 0x8022FE4C;
// Decision tests (flag 1) and records (flag 0).
constexpr std::uint32_t kKind24Test = 0x8022DFB4;
constexpr std::uint32_t kWalkerTest = 0x8022F684;
constexpr std::uint32_t kWalkerRecord = 0x8022F700;
constexpr std::uint32_t kKind27Test = 0x80230458;
constexpr std::uint32_t kKind27Record = 0x802304BC;
constexpr std::uint32_t kKind28Test = 0x8022FE60;
constexpr std::uint32_t kKind24DialogueEnd = 0x8022DEA8;
constexpr std::uint32_t kKind25DialogueEntry = 0x8022E938;
constexpr std::uint32_t kSceneTrigger = 0x8022F380;
constexpr std::uint32_t kSpecialTurnStep = 0x8022FC1C;
constexpr std::uint32_t kSpecialTurnStore = 0x8022FC38;
constexpr std::uint32_t kSpecialTurnEnd = 0x8022FE40;
constexpr std::uint32_t kObjectGate = 0x801E8C9C;
constexpr std::uint32_t kIterationEnd = 0x801E8E7C;

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

class Section44Sites : public PreviewFixture {
protected:
    Section44Sites() {
        loaded_sections().insert(kSection44);
        game::section00::velm_game_state{ram.mem()}.current_area_number = kTownArea;
        begin(3);
        preview_state().objects_pass = true;
        walker_ = make_object(50, 26, kWalkerRoutine, 102);
        current(walker_);
        test_support::add_guest_function(
            game::section01::fn::velm_event_flag_set,
            [this](std::uint8_t*, guest_context* c) { calls_.push_back("flag " + std::to_string(c->r[reg::a0])); });
        test_support::add_guest_function(
            s3::fn::velm_world_request_area_number, [this](std::uint8_t*, guest_context* c) {
                calls_.push_back("area " + std::to_string(c->r[reg::a0]) + " " + std::to_string(c->r[reg::a1]));
                plant_change_to_373();
            });
    }
    ~Section44Sites() override { snapshot_tables().objects_update_count = count_before_; }

    // The world as the game's own area request leaves it while the change to area 373 is pending.
    void plant_change_to_373() const {
        const GuestMemory mem = ram.mem();
        mem.set_s32(world::kAreaChangeState, 1);
        mem.set_u32(world::kOwnDestination, 373);
        mem.set_u32(world::kAreaChangeTransition, 1);
        mem.set_u32(world::kAreaChangeDestination, world::kOwnDestination);
        mem.set_u32(world::kAreaChangeDestinationCopy, world::kOwnDestination);
    }

    void current(std::uint32_t object) const {
        ram.mem().set_u32(s3::kCurrentObject, object);
        ram.mem().set_u32(s3::kCurrentWork, ram.mem().u32(object + 0x98));
    }
    std::uint32_t work(std::uint32_t object) const { return ram.mem().u32(object + 0x98); }
    std::int32_t hook(std::uint32_t key) { return native_preview_call_site_hook(ram.rdram(), &ctx, key); }
    static SimulationSlice slice(std::uint64_t offset, std::uint64_t tick = 4) {
        return {kField, kThreeFieldTick, tick, offset};
    }
    // The game's own pass begins and meets `object`: whether it leaves it.
    std::int32_t game_pass_gate(std::uint32_t object) {
        preview_state().objects_pass = false;
        current(object);
        return hook(kObjectGate);
    }

    std::uint32_t walker_ = 0;
    std::vector<std::string> calls_;

private:
    std::uint64_t count_before_ = snapshot_tables().objects_update_count;
};

// The walker reaches its scene trigger in the tick's first slice: its routine leaves the trigger to
// the preview, whose record of it is taken at the end of the walker's iteration in the slice that
// ends the tick.
TEST_F(Section44Sites, TheWalkersSceneTriggerIsRecordedAndTakenAtTheTicksEnd) {
    for (std::uint64_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const InSlice in{slice(i * kField)};
        if (i == 0) {
            EXPECT_EQ(hook(kSceneTrigger), 1) << "the game's own trigger does not run in the native pass";
        }
        EXPECT_EQ(hook(kIterationEnd), 0);
        EXPECT_EQ(calls_.size(), i < 2 ? 0u : 2u);
    }
    EXPECT_EQ(calls_, (std::vector<std::string>{"flag 91", "area 373 1"}));
    EXPECT_TRUE(preview_state().command_includes_duration);
    EXPECT_FALSE(area_object_tables().area_events[50].valid);
    const TownWalkerRecord& walker = area_object_tables().walkers[50];
    EXPECT_TRUE(walker.valid);
    EXPECT_EQ(walker.object, walker_);
    EXPECT_EQ(walker.update_mark, snapshot_tables().objects_update_count + 1);
    EXPECT_TRUE(preview_state().area_change_latch.valid);
}

// The same tick run by section 44's own walker routine in place of the sites alone: its talk, the
// message closed, reaches the scene trigger in the first slice and leaves it to the preview, which
// sets flag 91 and asks for area 373 once, at the tick's end, as above; the game's own trigger
// never runs in the native pass.
TEST_F(Section44Sites, TheWalkersOwnRoutineMeetsItsSceneTriggerAsTheSitesDo) {
    const GuestMemory mem = ram.mem();
    const std::uint32_t walker_work = work(walker_);
    mem.set_u8(walker_work + 0x28, 1);  // the talk under way, facing the player
    mem.set_s16(walker_work + 0x34, 1);
    mem.set_s16(walker_work + 0x36, 0);
    test_support::add_guest_function(s3::fn::velm_world_message_pending,
                                     [](std::uint8_t*, guest_context* c) { c->r[reg::v0] = 0; });
    test_support::add_guest_function(game::section01::fn::velm_event_flag_test,
                                     [](std::uint8_t*, guest_context* c) { c->r[reg::v0] = 0; });
    test_support::add_guest_function(s3::fn::velm_object_set_velocity_from_heading,
                                     [](std::uint8_t*, guest_context*) {});
    // The routine reaches the preview through the hook registry, as the program installs it.
    struct InstalledHooks {
        InstalledHooks() { install_gameplay_preview_hooks(); }
        ~InstalledHooks() { uninstall_gameplay_preview_hooks(); }
    } installed;
    for (std::uint64_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const InSlice in{slice(i * kField)};
        current(walker_);
        GuestCall{ram.rdram(), &ctx}.call(velm_s44_8022F674);
        EXPECT_EQ(mem.s16(walker_work + 0x36), 0) << "no turn back in the trigger's tick";
        EXPECT_EQ(hook(kIterationEnd), 0);
        EXPECT_EQ(calls_.size(), i < 2 ? 0u : 2u);
    }
    EXPECT_EQ(calls_, (std::vector<std::string>{"flag 91", "area 373 1"}));
    EXPECT_TRUE(area_object_tables().walkers[50].valid);
}

TEST_F(Section44Sites, APendingSpecialDialogueShowsItsMessageOnceAtTheTicksEnd) {
    const std::uint32_t speaker = make_object(60, 24, kKind24Routine, 200);
    current(speaker);
    test_support::add_guest_function(s0::fn::velm_object_part_set_animation, [&](std::uint8_t*, guest_context* c) {
        calls_.push_back("animation " + std::to_string(c->r[reg::a1]) + " " + std::to_string(c->r[reg::a2]));
        EXPECT_EQ(static_cast<std::uint32_t>(c->r[reg::a0]), speaker);
    });
    test_support::add_guest_function(s3::fn::velm_world_show_message, [&](std::uint8_t*, guest_context* c) {
        calls_.push_back("message " + std::to_string(static_cast<std::uint32_t>(c->r[reg::a0])));
    });
    const std::int32_t expected[] = {1, 1, 0};
    for (std::uint64_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const InSlice in{slice(i * kField)};
        EXPECT_EQ(hook(kKind24Test), expected[i]);
    }
    EXPECT_EQ(calls_, (std::vector<std::string>{"animation 0 6", "message " + std::to_string(0x80232A40u)}));
    EXPECT_EQ(ram.mem().u8(work(speaker) + 0x28), 1);
    EXPECT_FALSE(preview_state().kind24_holds[60].valid);
    EXPECT_TRUE(preview_state().command_includes_duration);
}

// Kind 28 turns toward the player from its tick-start angle 10 and heading 40: the game's turn
// answers the heading 100 (run with the heading set to the angle), so both move to 100 along the
// tick (turns of 90 and 60 per tick); at the tick's end they go back to the tick start and the
// game's decision runs once on the proposal's answers.
TEST_F(Section44Sites, TheSpecialTurnFollowsTheTickAndAnswersTheDecisionOnce) {
    const GuestMemory mem = ram.mem();
    const std::uint32_t turner = make_object(70, 28, kKind28Routine, 200);
    current(turner);
    mem.set_f32(turner + 0x10, 10.0f);
    mem.set_f32(work(turner) + 0x04, 40.0f);
    float heading_seen = 0.0f;
    test_support::add_guest_function(s3::fn::velm_object_turn_toward_player, [&](std::uint8_t*, guest_context* c) {
        calls_.push_back("turn");
        heading_seen = mem.f32(work(turner) + 0x04);
        EXPECT_EQ(velm::native_time::native_time_current_slice(), nullptr);
        guest_set_fpr_s(c, 0, 100.0f);
    });
    test_support::add_guest_function(s3::fn::velm_object_angle_to_player, [&](std::uint8_t*, guest_context* c) {
        calls_.push_back("angle " + std::to_string(mem.f32(work(turner) + 0x04)));
        guest_set_fpr_s(c, 0, 77.0f);
    });
    const float angles[] = {40.0f, 70.0f, 10.0f};
    const float headings[] = {60.0f, 80.0f, 40.0f};
    const std::int32_t results[] = {1, 1, 0};
    for (std::uint64_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const InSlice in{slice(i * kField)};
        EXPECT_EQ(hook(kKind28Test), results[i]);
        EXPECT_EQ(bits(mem.f32(turner + 0x10)), bits(angles[i]));
        EXPECT_EQ(bits(mem.f32(work(turner) + 0x04)), bits(headings[i]));
    }
    EXPECT_EQ(calls_, (std::vector<std::string>{"turn", "angle " + std::to_string(40.0f)}));
    EXPECT_EQ(bits(heading_seen), bits(10.0f)) << "the turn is asked from the angle";
    const InSlice in{slice(2 * kField)};
    EXPECT_EQ(hook(kSpecialTurnStep), 1);
    EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::a1]), bits(30.0f));
    EXPECT_EQ(bits(guest_fpr_s(&ctx, 0)), bits(100.0f));
    ctx.r[reg::a0] = turner;
    guest_set_fpr_s(&ctx, 0, 55.0f);
    EXPECT_EQ(hook(kSpecialTurnStore), 1);
    EXPECT_EQ(bits(mem.f32(turner + 0x10)), bits(55.0f));
    EXPECT_EQ(bits(guest_fpr_s(&ctx, 0)), bits(77.0f));
    EXPECT_EQ(hook(kSpecialTurnEnd), 0);
    EXPECT_THROW_MESSAGE(hook(kSpecialTurnStep), std::logic_error,
                         "Special28 Source decision missing geometry proposal");
}

// How the proposal is made once the special turn has begun (work byte +0x28 set): with halfword +0x34
// set nothing turns; with +0x36 set the angle turns by work +0x5C through the game's wrap, from the
// heading as it stands. Tick start: angle 10, heading 40; the turn toward the player answers 100.
TEST_F(Section44Sites, ABegunSpecialTurnProposesByItsPhase) {
    struct Case {
        const char* name;
        std::int16_t halfword34;
        std::int16_t halfword36;
        std::vector<std::string> calls;
        float angle;    // at u = 1/3
        float heading;  // at u = 1/3
        float turned;
        float to_player;
    };
    const Case cases[] = {
        {"holding (+0x34 set)", 1, 0, {}, 10.0f, 40.0f, 40.0f, 0.0f},
        {"turning by +0x5C (+0x36 set)", 0, 1, {"turn from 40", "angle", "add 10 15"}, 15.0f, 60.0f, 100.0f, 77.0f},
    };
    const GuestMemory mem = ram.mem();
    std::uint32_t slot = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls_.clear();
        const std::uint32_t turner = make_object(slot++, 28, kKind28Routine, 200);
        current(turner);
        mem.set_u8(work(turner) + 0x28, 1);
        mem.set_s16(work(turner) + 0x34, c.halfword34);
        mem.set_s16(work(turner) + 0x36, c.halfword36);
        mem.set_f32(work(turner) + 0x5C, 15.0f);
        mem.set_f32(turner + 0x10, 10.0f);
        mem.set_f32(work(turner) + 0x04, 40.0f);
        test_support::add_guest_function(s3::fn::velm_object_turn_toward_player, [&](std::uint8_t*, guest_context* x) {
            calls_.push_back("turn from " + std::to_string(static_cast<int>(mem.f32(work(turner) + 0x04))));
            guest_set_fpr_s(x, 0, 100.0f);
        });
        test_support::add_guest_function(s3::fn::velm_object_angle_to_player, [&](std::uint8_t*, guest_context* x) {
            calls_.push_back("angle");
            guest_set_fpr_s(x, 0, 77.0f);
        });
        test_support::add_guest_function(s0::fn::velm_angle_add_wrap360, [&](std::uint8_t*, guest_context* x) {
            calls_.push_back("add " + std::to_string(static_cast<int>(guest_fpr_s(x, 12))) + " " +
                             std::to_string(static_cast<int>(guest_fpr_s(x, 14))));
            guest_set_fpr_s(x, 0, guest_fpr_s(x, 12) + guest_fpr_s(x, 14));
        });
        {
            const InSlice in{slice(0)};
            EXPECT_EQ(hook(kKind28Test), 1);
            EXPECT_EQ(bits(mem.f32(turner + 0x10)), bits(c.angle));
            EXPECT_EQ(bits(mem.f32(work(turner) + 0x04)), bits(c.heading));
        }
        EXPECT_EQ(calls_, c.calls);
        const HeadingGuard& guard = preview_state().heading_guards[slot - 1];
        EXPECT_EQ(bits(guard.turned_heading), bits(c.turned));
        EXPECT_EQ(bits(guard.angle_to_player), bits(c.to_player));
    }
}

// Kind 27's event starts at the tick's end; when its routine's end finds it in state 2, the game's
// next own pass leaves it once.
TEST_F(Section44Sites, AnEventStartIsTakenAtTheTicksEndAndHeldOnceInTheGamesPass) {
    const std::uint32_t starter = make_object(80, 27, kKind27Routine, 100);
    current(starter);
    const std::int32_t expected[] = {1, 1, 0};
    for (std::uint64_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const InSlice in{slice(i * kField)};
        EXPECT_EQ(hook(kKind27Test), expected[i]);
    }
    EXPECT_TRUE(preview_state().command_includes_duration);
    {
        const InSlice in{slice(2 * kField)};
        ram.mem().set_s32(starter + 0x94, 2);  // the game's decision body started the event
        EXPECT_EQ(hook(kKind27Record), 0);
    }
    session_flag() = false;
    EXPECT_EQ(game_pass_gate(starter), 1);
    EXPECT_EQ(game_pass_gate(starter), 0);
}

// In the game's own pass, the walker's decision entry in state 102 at the timeline's tick start
// leaves a hint that its end turns into the slot's character mark, in the state the routine left.
TEST_F(Section44Sites, TheWalkersDecisionInTheGamesPassLeavesItsCharacterMark) {
    struct Case {
        const char* name;
        std::int32_t state_after;
        bool marked;
    };
    const Case cases[] = {
        {"left in state 1", 1, true},
        {"left in state 101", 101, true},
        {"left in state 2", 2, false},
    };
    preview_state().objects_pass = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ram.mem().set_s32(walker_ + 0x94, 102);
        area_object_tables().area_events[50].valid = true;
        EXPECT_EQ(hook(kWalkerTest), 0);
        EXPECT_FALSE(area_object_tables().area_events[50].valid);
        ASSERT_TRUE(section44_tables().staging[50].valid);
        ram.mem().set_s32(walker_ + 0x94, c.state_after);
        EXPECT_EQ(hook(kWalkerRecord), 0);
        EXPECT_FALSE(section44_tables().staging[50].valid);
        const CharacterStateMark& mark = preview_state().character_marks[50];
        EXPECT_EQ(mark.valid, c.marked);
        if (c.marked) {
            EXPECT_EQ(mark.state, c.state_after);
            EXPECT_EQ(mark.tick_length, kThreeFieldTick);
            EXPECT_EQ(mark.offset, 0u);
        }
        preview_state().character_marks[50].valid = false;
    }
}

// A tick the native pass left unfinished: the game's own pass meets the decision with what the
// preview wrote still in place, and gets its own values back first.
TEST_F(Section44Sites, TheGamesOwnPassSettlesWhatAnUnfinishedTickLeft) {
    const GuestMemory mem = ram.mem();
    test_support::add_guest_function(s0::fn::velm_object_part_set_animation, [](std::uint8_t*, guest_context*) {});
    test_support::add_guest_function(s3::fn::velm_object_turn_toward_player,
                                     [](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, 100.0f); });
    test_support::add_guest_function(s3::fn::velm_object_angle_to_player, [](std::uint8_t*, guest_context*) {});
    const std::uint32_t speaker = make_object(60, 24, kKind24Routine, 200);
    const std::uint32_t turner = make_object(70, 28, kKind28Routine, 200);
    mem.set_f32(turner + 0x10, 10.0f);
    mem.set_f32(work(turner) + 0x04, 40.0f);
    {
        const InSlice in{slice(0)};
        current(speaker);
        ASSERT_EQ(hook(kKind24Test), 1);
        current(turner);
        ASSERT_EQ(hook(kKind28Test), 1);
    }
    ASSERT_EQ(mem.u8(work(speaker) + 0x28), 1);
    ASSERT_EQ(bits(mem.f32(turner + 0x10)), bits(40.0f));
    preview_state().objects_pass = false;
    current(speaker);
    EXPECT_EQ(hook(kKind24Test), 0);
    EXPECT_EQ(mem.u8(work(speaker) + 0x28), 0);
    EXPECT_FALSE(preview_state().kind24_holds[60].valid);
    current(turner);
    EXPECT_EQ(hook(kKind28Test), 0);
    EXPECT_EQ(bits(mem.f32(turner + 0x10)), bits(10.0f));
    EXPECT_EQ(bits(mem.f32(work(turner) + 0x04)), bits(40.0f));
    EXPECT_FALSE(preview_state().heading_guards[70].valid);
}

// A section-44 character keeps its dialogue's turn in the state its kind talks in, not in state 3
// as the city's do: its tick-start angle 10, turned by its routine to 40, stands at 20 at u = 1/3.
TEST_F(Section44Sites, TheDialogueTurnIsKeptInTheStateTheKindTalksIn) {
    struct Case {
        std::int16_t kind;
        std::uint32_t routine;
        std::uint32_t entry;
        std::uint32_t end;
        std::int32_t state;
        float angle;
    };
    const Case cases[] = {
        {24, kKind24Routine, 0x8022DBB8, kKind24DialogueEnd, 3, 20.0f},
        {24, kKind24Routine, 0x8022DBB8, kKind24DialogueEnd, 2, 40.0f},
        {25, 0x8022EB94, kKind25DialogueEntry, 0x8022EB88, 102, 20.0f},
        {25, 0x8022EB94, kKind25DialogueEntry, 0x8022EB88, 1, 40.0f},
        {27, kKind27Routine, 0x802300C0, 0x80230384, 2, 20.0f},
        {28, kKind28Routine, 0x8022F920, 0x8022FBA0, 100, 40.0f},
    };
    std::uint32_t slot = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " state " << c.state);
        const std::uint32_t talker = make_object(slot++, c.kind, c.routine, c.state);
        current(talker);
        ram.mem().set_f32(talker + 0x10, 10.0f);
        const InSlice in{slice(0)};
        ASSERT_EQ(hook(c.entry), 0);
        ram.mem().set_f32(talker + 0x10, 40.0f);
        ASSERT_EQ(hook(c.end), 0);
        EXPECT_EQ(bits(ram.mem().f32(talker + 0x10)), bits(c.angle));
    }
}

// A decision taken in the tick's first slice is skipped by the later slices, except in the state the
// kind talks in, whose dialogue decides anew.
TEST_F(Section44Sites, ADecisionIsSkippedLaterInTheTickOutsideTheDialogueState) {
    struct Case {
        std::int32_t state;
        std::int32_t later;
    };
    const Case cases[] = {{1, 1}, {2, 0}, {100, 1}};
    std::uint32_t slot = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        current(make_object(slot++, 25, 0x8022EB94, c.state));
        {
            const InSlice in{slice(0)};
            ASSERT_EQ(hook(0x8022EBA4), 0);
            ASSERT_EQ(hook(0x8022EC38), 0);
        }
        const InSlice in{slice(kField)};
        EXPECT_EQ(hook(0x8022EBA4), c.later);
    }
}

TEST_F(Section44Sites, OwnersAndMissingRecordsEndTheCallWithTheirMessages) {
    struct Case {
        const char* name;
        std::uint32_t site;
        const char* message;
    };
    // The walker (kind 26) at other kinds' sites, and at its routine's end without its entry.
    const Case cases[] = {
        {"kind 24's decision", kKind24Test, "Invalid slot09 decision owner"},
        {"kind 25's dialogue", kKind25DialogueEntry, "Invalid slot09 dialogue owner"},
        {"kind 24's dialogue end", kKind24DialogueEnd, "Invalid slot09 dialogue owner"},
        {"its own dialogue end", 0x8022F668, "Slot09 dialogue missing proposal entry"},
        {"the decision routine of kind 28", kSpecialTurnStore, "Special28 Source decision missing geometry proposal"},
    };
    const InSlice in{slice(0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MESSAGE(hook(c.site), std::logic_error, c.message);
    }
    ram.mem().set_u8(work(walker_) + 0x29, 1);  // no longer the walker heading for its scene
    EXPECT_THROW_MESSAGE(hook(kSceneTrigger), std::logic_error, "Invalid sceneFD publication owner");
}

TEST_F(Section44Sites, WithoutSection44TheSitesLetTheGameRun) {
    loaded_sections().erase(kSection44);
    const InSlice in{slice(0)};
    EXPECT_EQ(hook(0x8022F668), 0);
    EXPECT_EQ(hook(kSceneTrigger), 0);
}

}  // namespace section44_character_sites_test
}  // namespace preview_test
