// The section-8 town characters through the call-site hook, in the one-field slices of a
// three-field tick (u = 1/3, 2/3, 1): each decision is taken once per tick and taken again when
// anything it looks at changes, turns and walks follow the tick, and the owners are checked.
#include "native/preview/call_site_hook.h"

#include "../native/throws_message.h"
#include "native/preview/town_character_sites.h"
#include "preview_fixture.h"

#include "game/section03/object_orientation.h"

#include <bit>

namespace preview_test {
namespace town_character_sites_test {

constexpr std::uint64_t kField = 1'000'000'000;
// Kind 13's dialogue routine (role 0 entry, role 2 turn, role 1 end) and patrol sites.
constexpr std::uint32_t kDialogueEntry = 0x8022E0A8;
constexpr std::uint32_t kDialogueTurn = 0x8022E164;
constexpr std::uint32_t kDialogueEnd = 0x8022E3E4;
constexpr std::uint32_t kPatrolEntry = 0x8022DF50;
constexpr std::uint32_t kPatrolEnd = 0x8022DF44;
constexpr std::uint32_t kKind13Routine = 0x8022E480;
constexpr std::uint32_t kKind21Routine = 0x802322EC;
constexpr std::uint32_t kSpecialCounterStore = 0x8023229C;
constexpr std::uint32_t kSpecialEnd = 0x802320A4;
constexpr std::uint32_t kSpecialEntry = 0x80232070;
constexpr std::uint32_t kCarrierRoutine = 0x80230F70;
constexpr std::uint32_t kPartnerRoutine = 0x8023098C;
constexpr std::uint32_t kCarrierEnd = 0x80231030;
constexpr std::uint32_t kPartnerEnd = 0x802309B4;
constexpr std::uint32_t kMoveX = 0x801E8E00;
constexpr std::uint32_t kMoveZ = 0x801E8E20;

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

class TownCharacterSites : public PreviewFixture {
protected:
    TownCharacterSites() {
        loaded_sections().insert(kSection8);
        begin(3);
        preview_state().objects_pass = true;
        walker_ = make_object(40, 13, kKind13Routine, 1);
        current(walker_);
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

    std::uint32_t walker_ = 0;
};

// What a character's decision looks at; a change of any one of them makes the routine run again in
// the same tick.
struct Tracked {
    const char* name;
    bool in_work;  // else in the object record, or the world's message byte when offset is 0
    std::uint32_t offset;
    std::uint32_t width;
};

constexpr Tracked kDialogueValues[] = {
    {"state", false, 0x94, 4},         {"work byte +0x28", true, 0x28, 1}, {"halfword +0x34", true, 0x34, 2},
    {"halfword +0x36", true, 0x36, 2}, {"halfword +0x42", true, 0x42, 2},  {"halfword +0x44", true, 0x44, 2},
    {"message pending", false, 0, 1},  {"work +0x58", true, 0x58, 4},      {"work +0x5C", true, 0x5C, 4},
    {"turn angle", false, 0x10, 4},    {"heading", true, 0x04, 4},
};

TEST_F(TownCharacterSites, ADialogueDecidedInTheFirstSliceIsSkippedUntilAValueChanges) {
    const GuestMemory mem = ram.mem();
    std::uint32_t slot = 100;
    for (const Tracked& t : kDialogueValues) {
        SCOPED_TRACE(t.name);
        const std::uint32_t character = make_object(slot++, 13, kKind13Routine, 1);
        current(character);
        {
            const velm::native_time::ContinuousSimulationScope scope{slice(0)};
            EXPECT_EQ(hook(kDialogueEntry), 0) << "the tick's first slice runs the routine";
            EXPECT_EQ(hook(kDialogueEnd), 0);
        }
        {
            const velm::native_time::ContinuousSimulationScope scope{slice(kField)};
            EXPECT_EQ(hook(kDialogueEntry), 1) << "decided already in this tick";
        }
        const std::uint32_t at =
            t.offset == 0 ? world::kMessagePending : (t.in_work ? work(character) : character) + t.offset;
        if (t.width == 1) {
            mem.set_u8(at, 1);
        } else if (t.width == 2) {
            mem.set_s16(at, 7);
        } else {
            mem.set_u32(at, t.offset == 0x94 ? 2u : bits(12.5f));
        }
        const velm::native_time::ContinuousSimulationScope scope{slice(2 * kField)};
        EXPECT_EQ(hook(kDialogueEntry), 0) << "a tracked value changed";
        mem.set_u8(world::kMessagePending, 0);
    }
}

TEST_F(TownCharacterSites, ANewTickDecidesAgain) {
    {
        const velm::native_time::ContinuousSimulationScope scope{slice(0)};
        ASSERT_EQ(hook(kDialogueEntry), 0);
        ASSERT_EQ(hook(kDialogueEnd), 0);
        ASSERT_EQ(hook(kPatrolEnd), 0);
    }
    const velm::native_time::ContinuousSimulationScope scope{slice(0, 5)};
    EXPECT_EQ(hook(kDialogueEntry), 0);
    EXPECT_EQ(hook(kPatrolEntry), 0);
}

// A character in its dialogue state (3) turns from its tick-start angle and heading by what its
// routine turned in the first slice, spread over the tick: from 10 and 20, turned to 40 and 350 (a
// turn of +30 and -30), it shows 20 and 10 at u = 1/3 and 30 and 0 at u = 2/3.
TEST_F(TownCharacterSites, TheDialogueTurnIsSpreadOverTheTickFromItsStart) {
    const GuestMemory mem = ram.mem();
    mem.set_s32(walker_ + 0x94, 3);
    mem.set_f32(walker_ + 0x10, 10.0f);
    mem.set_f32(work(walker_) + 0x04, 20.0f);
    {
        const velm::native_time::ContinuousSimulationScope scope{slice(0)};
        ASSERT_EQ(hook(kDialogueEntry), 0);
        mem.set_f32(walker_ + 0x10, 40.0f);  // the routine's own turn
        mem.set_f32(work(walker_) + 0x04, 350.0f);
        ASSERT_EQ(hook(kDialogueEnd), 0);
        EXPECT_EQ(bits(mem.f32(walker_ + 0x10)), bits(20.0f));
        EXPECT_EQ(bits(mem.f32(work(walker_) + 0x04)), bits(10.0f));
    }
    const velm::native_time::ContinuousSimulationScope scope{slice(kField)};
    EXPECT_EQ(hook(kDialogueEntry), 1);
    EXPECT_EQ(bits(mem.f32(walker_ + 0x10)), bits(30.0f));
    EXPECT_EQ(bits(mem.f32(work(walker_) + 0x04)), bits(0.0f));
}

TEST_F(TownCharacterSites, OutsideItsDialogueStateTheRoutinesTurnStands) {
    const GuestMemory mem = ram.mem();
    mem.set_f32(walker_ + 0x10, 10.0f);
    const velm::native_time::ContinuousSimulationScope scope{slice(0)};
    ASSERT_EQ(hook(kDialogueEntry), 0);
    mem.set_f32(walker_ + 0x10, 40.0f);
    ASSERT_EQ(hook(kDialogueEnd), 0);
    EXPECT_EQ(bits(mem.f32(walker_ + 0x10)), bits(40.0f));
}

TEST_F(TownCharacterSites, TheTurnTowardThePlayerRunsOnTheSideWithTimeHidden) {
    bool hidden = false;
    test_support::add_guest_function(s3::fn::velm_object_turn_toward_player, [&](std::uint8_t*, guest_context* c) {
        hidden = velm::native_time::native_time_current_slice() == nullptr;
        EXPECT_EQ(static_cast<std::uint32_t>(c->r[reg::a1]), bits(30.0f));
        c->r[reg::a1] = 0x55;
        guest_set_fpr_s(c, 0, 123.0f);
    });
    const velm::native_time::ContinuousSimulationScope scope{slice(0)};
    ASSERT_EQ(hook(kDialogueEntry), 0);
    EXPECT_EQ(hook(kDialogueTurn), 1);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(bits(guest_fpr_s(&ctx, 0)), bits(123.0f));
    EXPECT_EQ(ctx.r[reg::a1], 0x55);
}

TEST_F(TownCharacterSites, APatrolEndRecordIsFoundByTheNextSlicesEntryTest) {
    {
        const velm::native_time::ContinuousSimulationScope scope{slice(0)};
        EXPECT_EQ(hook(kPatrolEntry), 0);
        EXPECT_EQ(hook(kPatrolEnd), 0);
    }
    const velm::native_time::ContinuousSimulationScope scope{slice(kField)};
    EXPECT_EQ(hook(kPatrolEntry), 1);
    ram.mem().set_s16(work(walker_) + 0x34, 2);
    EXPECT_EQ(hook(kPatrolEntry), 0) << "halfword +0x34 is part of the decision";
}

TEST_F(TownCharacterSites, OwnersAndMissingProposalsEndTheCallWithTheirMessages) {
    struct Case {
        const char* name;
        std::uint32_t site;
        std::int16_t kind;
        const char* message;
    };
    const Case cases[] = {
        {"dialogue end without its entry", kDialogueEnd, 13, "City dialogue missing proposal entry"},
        {"dialogue turn without its entry", kDialogueTurn, 13, "City dialogue missing proposal entry"},
        {"another kind's dialogue", kDialogueEntry, 14, "Invalid city dialogue owner"},
        {"another kind's patrol", kPatrolEnd, 14, "Invalid city patrol decision owner"},
        {"a special dialogue of kind 13", kSpecialEntry, 13, "Invalid special city dialogue owner"},
        {"a linked end of kind 13", kCarrierEnd, 13, "Invalid linked city owner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ram.mem().set_s16(work(walker_) + 0x20, c.kind);
        ram.mem().set_u32(s3::object_kind_address(c.kind) + 4, c.kind == 13 ? kKind13Routine : 0x8022ED78);
        const velm::native_time::ContinuousSimulationScope scope{slice(0)};
        EXPECT_THROW_MESSAGE(hook(c.site), std::logic_error, c.message);
    }
}

TEST_F(TownCharacterSites, OutsideALiveSliceOfTheNativePassTheSitesLetTheGameRun) {
    EXPECT_EQ(hook(kDialogueEnd), 0) << "no slice: not even the missing entry is noticed";
    const velm::native_time::ContinuousSimulationScope scope{slice(0)};
    preview_state().objects_pass = false;
    EXPECT_EQ(hook(kDialogueEnd), 0);
}

// Kind 21 counts its special dialogue once per tick: the count stored in the first slice is what the
// later slices store again.
TEST_F(TownCharacterSites, TheSpecialDialogueCountsOncePerTick) {
    const std::uint32_t counter = make_object(41, 21, kKind21Routine, 201);
    current(counter);
    const GuestMemory mem = ram.mem();
    {
        const velm::native_time::ContinuousSimulationScope scope{slice(0)};
        EXPECT_EQ(hook(kSpecialEntry), 0);
        ctx.r[reg::v0] = 5;
        EXPECT_EQ(hook(kSpecialCounterStore), 0) << "the game stores its count";
        mem.set_s16(work(counter) + 0x36, 5);
        EXPECT_EQ(hook(kSpecialEnd), 0);
    }
    {
        const velm::native_time::ContinuousSimulationScope scope{slice(kField)};
        EXPECT_EQ(hook(kSpecialEntry), 1);
        ctx.r[reg::v0] = 6;
        EXPECT_EQ(hook(kSpecialCounterStore), 1);
        EXPECT_EQ(ctx.r[reg::v0], 5) << "the count stored this tick";
    }
    const velm::native_time::ContinuousSimulationScope scope{slice(0, 5)};
    ctx.r[reg::v0] = 6;
    EXPECT_EQ(hook(kSpecialCounterStore), 0) << "a new tick counts on";
    EXPECT_EQ(ctx.r[reg::v0], 6);
}

// A kind-18 carrier (pool record 40) and its kind-19 partner (41): the carrier counts each of its
// recordings, and the partner, which sees the count, decides again after each.
TEST_F(TownCharacterSites, ThePartnerDecidesAgainAfterEachRecordingOfItsCarrier) {
    const GuestMemory mem = ram.mem();
    const std::uint32_t carrier = make_object(10, 18, kCarrierRoutine, 1);
    const std::uint32_t partner = make_object(11, 19, kPartnerRoutine, 1);
    mem.set_s16(work(carrier) + 0x80, 41);
    mem.set_s16(work(carrier) + 0x9E, 41);
    mem.set_s16(work(carrier) + 0x40, 41);
    mem.set_s16(work(partner) + 0x7C, 40);
    mem.set_s16(work(partner) + 0x9E, 40);
    const auto pass = [&](std::uint64_t offset) {
        const velm::native_time::ContinuousSimulationScope scope{slice(offset)};
        current(carrier);
        const std::int32_t carrier_skips = hook(kCarrierRoutine);
        if (carrier_skips == 0) {
            EXPECT_EQ(hook(kCarrierEnd), 0);
        }
        current(partner);
        const std::int32_t partner_skips = hook(kPartnerRoutine);
        if (partner_skips == 0) {
            EXPECT_EQ(hook(kPartnerEnd), 0);
        }
        return std::pair{carrier_skips, partner_skips};
    };
    EXPECT_EQ(pass(0), std::pair(0, 0));
    EXPECT_EQ(town_character_tables().link_counters[10], 1u);
    EXPECT_EQ(pass(kField), std::pair(1, 1)) << "nothing changed";
    mem.set_s16(work(carrier) + 0x34, 3);
    EXPECT_EQ(pass(2 * kField), std::pair(0, 0)) << "the carrier recorded again";
    EXPECT_EQ(town_character_tables().link_counters[10], 2u);
}

// The carrier's turn toward the player from heading 20 to 80 is a turn of 60 per tick of its heading,
// shown on its turn angle too; from the tick's start it stands at 40 at u = 1/3 and 60 at u = 2/3.
// Outside state 2 its routine's end drops the turn and the game's values stand.
TEST_F(TownCharacterSites, TheCarriersTurnTowardThePlayerMovesHeadingAndTurnAngleAlongTheTick) {
    const GuestMemory mem = ram.mem();
    const std::uint32_t carrier = make_object(10, 18, kCarrierRoutine, 2);
    mem.set_s16(work(carrier) + 0x80, -1);  // alone
    current(carrier);
    test_support::add_guest_function(s3::fn::velm_object_turn_toward_player,
                                     [&](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, 80.0f); });
    struct Case {
        const char* name;
        std::int32_t state;
        float first;
        float second;
    };
    const Case cases[] = {
        {"turning in state 2", 2, 40.0f, 60.0f},
        {"state 1 keeps no turn", 1, 80.0f, 80.0f},
    };
    std::uint64_t tick = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mem.set_s32(carrier + 0x94, c.state);
        mem.set_f32(carrier + 0x10, 20.0f);
        mem.set_f32(work(carrier) + 0x04, 20.0f);
        {
            const velm::native_time::ContinuousSimulationScope scope{slice(0, tick)};
            ASSERT_EQ(hook(kCarrierRoutine), 0);
            EXPECT_EQ(hook(0x80230D0C), 1);
            EXPECT_EQ(bits(guest_fpr_s(&ctx, 0)), bits(80.0f));
            mem.set_f32(carrier + 0x10, 80.0f);  // the game stores the turned heading in both
            mem.set_f32(work(carrier) + 0x04, 80.0f);
            EXPECT_EQ(hook(kCarrierEnd), 0);
            EXPECT_EQ(bits(mem.f32(carrier + 0x10)), bits(c.first));
            EXPECT_EQ(bits(mem.f32(work(carrier) + 0x04)), bits(c.first));
        }
        const velm::native_time::ContinuousSimulationScope scope{slice(kField, tick)};
        EXPECT_EQ(hook(kCarrierRoutine), 1);
        EXPECT_EQ(bits(mem.f32(carrier + 0x10)), bits(c.second));
        EXPECT_EQ(bits(mem.f32(work(carrier) + 0x04)), bits(c.second));
        ++tick;
    }
}

// A town character walking at 3.0 per tick along x stands 1.5 further at the middle of a two-field
// tick and 3.0 at its end; the z walk keeps its own record.
TEST_F(TownCharacterSites, ATownCharacterWalksAlongTheTick) {
    const auto step = [&](std::uint32_t site, std::uint64_t offset, float f0, float f2) {
        const velm::native_time::ContinuousSimulationScope scope{{kField, kTwoFieldTick, 4, offset}};
        guest_set_fpr_s(&ctx, 0, f0);
        guest_set_fpr_s(&ctx, 2, f2);
        EXPECT_EQ(hook(site), 1);
        EXPECT_EQ(bits(guest_fpr_s(&ctx, 2)), bits(0.0f));
        return guest_fpr_s(&ctx, 0);
    };
    EXPECT_EQ(bits(step(kMoveX, 0, 100.0f, 3.0f)), bits(101.5f));
    EXPECT_EQ(bits(step(kMoveZ, 0, -8.0f, -1.0f)), bits(-8.5f));
    EXPECT_EQ(bits(step(kMoveX, kField, 101.5f, 3.0f)), bits(103.0f)) << "continued from the tick's start";
    EXPECT_EQ(bits(step(kMoveZ, kField, -8.5f, 2.0f)), bits(-7.5f)) << "a new velocity starts afresh";
}

TEST_F(TownCharacterSites, TheMessageWaitsHoldTheOncePerTickMessageForTheTicksEnd) {
    struct Case {
        const char* name;
        std::uint32_t site;
        std::uint64_t offset;
        bool includes_before;
        std::int64_t v0_after;
        bool includes_duration;
    };
    const Case cases[] = {
        {"pending test, mid-tick", 0x8022D8F0, 0, false, 1, false},
        {"pending test, tick's end", 0x8022D8F0, 2 * kField, false, 0, true},
        {"wait note, mid-tick", 0x8022DB88, 0, true, 0, false},
        {"wait note, tick's end", 0x8022DB88, 2 * kField, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preview_state().command_includes_duration = c.includes_before;
        ctx.r[reg::v0] = 0;
        const velm::native_time::ContinuousSimulationScope scope{slice(c.offset)};
        EXPECT_EQ(hook(c.site), 0);
        EXPECT_EQ(ctx.r[reg::v0], c.v0_after);
        EXPECT_EQ(preview_state().command_includes_duration, c.includes_duration);
    }
}

}  // namespace town_character_sites_test
}  // namespace preview_test
