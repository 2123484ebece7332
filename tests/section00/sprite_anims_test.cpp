// Sprite animations: the flip-book over game ticks, play once and looping, the native tick gate
// and boundaries, the frame's two segments, and the table's search and reset.
#include "game/section00/sprite_anims.h"
#include "display_list_walk.h"
#include "object_parts_fixture.h"
#include "osemu/errors.h"
#include "runtime/native_hooks/object_parts.h"
#include "runtime/native_hooks/simulation_time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace game::section00;
using section00_test::ObjectPartsTest;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kScript = 0x80260000;
constexpr std::uint32_t kFrameTable = 0x80260100;
constexpr std::uint32_t kDelays = 0x80260200;
constexpr std::uint32_t kAnimSlot = 2;

// What an entry holds after a step.
struct EntryState {
    std::uint8_t frame;
    std::uint8_t delay;
    std::uint8_t flags;
    bool operator==(const EntryState&) const = default;
};
std::ostream& operator<<(std::ostream& out, const EntryState& s) {
    return out << "{frame " << int{s.frame} << ", delay " << int{s.delay} << ", flags " << int{s.flags} << "}";
}

std::vector<std::uint32_t> boundaries;
std::vector<Words> boundary_registers;
std::vector<Words> bind_sites;
void record_anim_boundary(std::uint8_t*, guest_context* c, std::uint32_t kind) {
    boundaries.push_back(kind);
    boundary_registers.push_back(
        {static_cast<std::uint32_t>(c->r[reg::a0]), static_cast<std::uint32_t>(c->r[reg::a1])});
}
bool slice_does_not_end_tick() { return false; }

class SpriteAnimTest : public ObjectPartsTest {
protected:
    SpriteAnimTest() {
        boundaries.clear();
        boundary_registers.clear();
        bind_sites.clear();
        call(velm_sprite_anim_table_reset);
        mem.set_u32(kScript + 0, kFrameTable);
        mem.set_u32(kScript + 4, kDelays);
        mem.set_u8(kScript + 8, 9);
        mem.set_u8(kScript + 9, 10);
    }
    void script(const std::vector<std::uint8_t>& frames, const std::vector<std::uint8_t>& delays) const {
        for (std::size_t n = 0; n < frames.size(); ++n) {
            mem.set_u8(kFrameTable + static_cast<std::uint32_t>(n), frames[n]);
        }
        for (std::size_t n = 0; n < delays.size(); ++n) {
            mem.set_u8(kDelays + static_cast<std::uint32_t>(n), delays[n]);
        }
    }
    std::int32_t start() { return call(velm_object_part_start_sprite_anim, {kObject, kAnimSlot, kScript}).s_v0(); }
    void step() { call(velm_object_part_sprite_anim_step, {kObject, kAnimSlot}); }
    velm_sprite_anim entry() const { return {mem, kSpriteAnimTable.record(slot(kAnimSlot).handle)}; }
    EntryState state() const { return {entry().frame, entry().delay, entry().flags}; }
    std::vector<EntryState> steps(int count) {
        std::vector<EntryState> seen;
        for (int n = 0; n < count; ++n) {
            step();
            seen.push_back(state());
        }
        return seen;
    }
};

TEST_F(SpriteAnimTest, AStartTakesAFreeEntryAndHoldsFrame0ForItsFullDelay) {
    script({3, 1, 2, 255}, {2, 1, 3});
    mem.set_u32(kSpriteAnimTable.cursor, 6);
    EXPECT_EQ(start(), 6);
    EXPECT_EQ(slot(kAnimSlot).kind, kPartSpriteAnim);
    EXPECT_EQ(slot(kAnimSlot).handle, 6u);
    EXPECT_EQ(entry().script, kScript);
    EXPECT_EQ(state(), (EntryState{0, 2, kSpriteRunning}));
}

// Scripts in cartridge data a mod may patch: one whose record or lists lie outside guest RAM
// (the lists are indexed by frame numbers up to 255) is reported and starts nothing; the slot
// keeps the animation it held and the game goes on.
TEST_F(SpriteAnimTest, AScriptOutsideGuestRamIsReportedAndStartsNothing) {
    constexpr auto kLastListStart = static_cast<std::uint32_t>(kGuestRamEnd - 256);
    struct Case {
        const char* what;
        std::uint32_t script;
        std::uint32_t frames;
        std::uint32_t delays;
        const char* part;
    };
    const Case cases[] = {
        {"zero lists", kScript, 0, 0, "its frame list"},
        {"no script", 0, kFrameTable, kDelays, "the script"},
        {"script past the end", static_cast<std::uint32_t>(kGuestRamEnd - 8), kFrameTable, kDelays, "the script"},
        {"frames running past the end", kScript, kLastListStart + 1, kDelays, "its frame list"},
        {"zero delays", kScript, kFrameTable, 0, "its delay list"},
        {"delays running past the end", kScript, kFrameTable, kLastListStart + 4, "its delay list"},
    };
    static std::vector<std::string> fatal;
    osemu::install_error_callback([](const std::string& text) { fatal.push_back(text); });
    script({3, 1, 255}, {2, 1});
    const std::int32_t held = start();
    ASSERT_NE(held, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fatal.clear();
        if (c.script == kScript) {
            mem.set_u32(kScript, c.frames);
            mem.set_u32(kScript + 4, c.delays);
        }
        testing::internal::CaptureStderr();
        const std::int32_t started = call(velm_object_part_start_sprite_anim, {kObject, kAnimSlot, c.script}).s_v0();
        char expected[160];
        std::snprintf(expected, sizeof expected,
                      "Object 0x%08X: sprite animation script 0x%08X not started: %s lies outside guest RAM\n", kObject,
                      c.script, c.part);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
        EXPECT_EQ(started, -1);
        EXPECT_EQ(fatal, std::vector<std::string>{});
        EXPECT_EQ(slot(kAnimSlot).kind, kPartSpriteAnim);
        EXPECT_EQ(slot(kAnimSlot).handle, static_cast<std::uint32_t>(held));
        EXPECT_EQ(entry().script, kScript);
    }
    mem.set_u32(kScript, kFrameTable);
    mem.set_u32(kScript + 4, kDelays);
    osemu::install_error_callback(nullptr);
}

// Delays 2, 1 and 3: frame 0 changes at the third step (delay + 1), a later frame of delay d at
// the d-th step after it became current; past the end marker a looping script starts over.
// The delay query reads the record's script as it stands now: a cleared record (script 0), or a
// script whose delay list a patch moved out of guest RAM after the start, has delay 0.
TEST_F(SpriteAnimTest, TheDelayOfARecordWithoutAUsableScriptIs0) {
    script({3, 1, 255}, {7, 5});
    ASSERT_GE(start(), 0);
    EXPECT_EQ(call(velm_sprite_anim_frame_delay, {entry().address()}).v0(), 7u);
    mem.set_u32(kScript + 4, 0);
    EXPECT_EQ(call(velm_sprite_anim_frame_delay, {entry().address()}).v0(), 0u) << "no delay list";
    mem.set_u32(kScript + 4, kDelays);
    call(velm_sprite_anim_clear, {entry().address()});
    EXPECT_EQ(call(velm_sprite_anim_frame_delay, {entry().address()}).v0(), 0u) << "a cleared record";
}

TEST_F(SpriteAnimTest, ALoopingScriptFlipsThroughItsFramesTickByTick) {
    script({3, 1, 2, 255}, {2, 1, 3});
    start();
    constexpr std::uint8_t kRun = kSpriteRunning;
    constexpr std::uint8_t kChanged = kSpriteRunning | kSpriteFrameChanged;
    constexpr std::uint8_t kWrapped = kSpriteRunning | kSpriteFrameChanged | kSpriteEndReached;
    EXPECT_EQ(steps(10), (std::vector<EntryState>{{0, 1, kRun},
                                                  {0, 0, kRun},
                                                  {1, 0, kChanged},
                                                  {2, 2, kChanged},
                                                  {2, 1, kRun},
                                                  {2, 0, kRun},
                                                  {0, 1, kWrapped},
                                                  {0, 0, kRun},
                                                  {1, 0, kChanged},
                                                  {2, 2, kChanged}}));
}

TEST_F(SpriteAnimTest, APlayOnceScriptStopsOnItsLastFrameAndShowsTheEndForOneStep) {
    script({3, 1, 255}, {0, 1});
    start();
    call(velm_object_part_set_sprite_anim_once, {kObject, kAnimSlot, 1});
    constexpr std::uint8_t kOnce = kSpriteRunning | kSpritePlayOnce;
    EXPECT_EQ(steps(4), (std::vector<EntryState>{{1, 0, kOnce | kSpriteFrameChanged},
                                                 {1, 0, kSpritePlayOnce | kSpriteFrameChanged | kSpriteEndReached},
                                                 {1, 0, kSpritePlayOnce},
                                                 {1, 0, kSpritePlayOnce}}));
    EXPECT_EQ(call(velm_object_part_sprite_anim_ended, {kObject, kAnimSlot}).v0(), 0u) << "only in the step that ended";
}

TEST_F(SpriteAnimTest, AOneFrameLoopChangesAndEndsOnEveryChange) {
    script({4, 255}, {1});
    start();
    constexpr std::uint8_t kWrapped = kSpriteRunning | kSpriteFrameChanged | kSpriteEndReached;
    EXPECT_EQ(steps(3), (std::vector<EntryState>{{0, 0, kSpriteRunning}, {0, 0, kWrapped}, {0, 0, kWrapped}}));
}

TEST_F(SpriteAnimTest, ADelayOf0HoldsAFrameFor256Steps) {
    script({1, 2, 255}, {1, 0});
    start();
    steps(2);
    EXPECT_EQ(state(), (EntryState{1, 255, kSpriteRunning | kSpriteFrameChanged}));
    const std::vector<EntryState> held = steps(255);
    EXPECT_EQ(held.back(), (EntryState{1, 0, kSpriteRunning}));
    step();
    EXPECT_EQ(state().flags, kSpriteRunning | kSpriteFrameChanged | kSpriteEndReached) << "the 256th step changes";
}

TEST_F(SpriteAnimTest, AStoppedAnimationOnlyLosesItsChangeFlags) {
    script({3, 1, 255}, {0, 1});
    start();
    step();
    call(velm_object_part_set_sprite_anim_running, {kObject, kAnimSlot, 0});
    step();
    EXPECT_EQ(state(), (EntryState{1, 0, 0}));
}

struct AnimModeCase {
    guest_func setter;
    std::uint8_t before;
    std::uint32_t mode;
    std::uint8_t after;
};

TEST_F(SpriteAnimTest, TheSettersClearSetOrToggleTheirFlag) {
    script({3, 255}, {1});
    start();
    const guest_func once = velm_object_part_set_sprite_anim_once;
    const guest_func running = velm_object_part_set_sprite_anim_running;
    const AnimModeCase cases[] = {
        {once, 0x0F, 0, 0x0D},    {once, 0x00, 1, 0x02},    {once, 0x02, 1, 0x02},    {once, 0x0D, 2, 0x0F},
        {once, 0x0F, 7, 0x0D},    {running, 0x0F, 0, 0x0E}, {running, 0x06, 1, 0x07}, {running, 0x07, 1, 0x07},
        {running, 0x0E, 2, 0x0F}, {running, 0x0F, 9, 0x0E},
    };
    for (const AnimModeCase& c : cases) {
        entry().flags = c.before;
        call(c.setter, {kObject, kAnimSlot, c.mode});
        EXPECT_EQ(entry().flags, c.after) << int{c.before} << " mode " << c.mode;
    }
}

TEST_F(SpriteAnimTest, SettersAndReleaseOnAnEmptySlotLeaveTheMemoryBeforeTheTableAlone) {
    const std::uint32_t before_table = kSpriteAnimTable.base - 8;
    ram.write_words(before_table, {0x11223344, 0x55667788});
    call(velm_object_part_set_sprite_anim_running, {kObject, kAnimSlot, 2});
    call(velm_object_part_set_sprite_anim_once, {kObject, kAnimSlot, 1});
    call(velm_object_part_release_sprite_anim, {kObject, kAnimSlot});
    EXPECT_EQ(ram.read_words(before_table, 2), (Words{0x11223344, 0x55667788}));
    EXPECT_EQ(slot(kAnimSlot).handle, kNoPart);
}

TEST_F(SpriteAnimTest, StartingOverAnAnimationReplacesItAndOverAnotherKindStartsNothing) {
    script({3, 255}, {4});
    start();
    const std::uint32_t first = slot(kAnimSlot).handle;
    EXPECT_EQ(start(), static_cast<std::int32_t>(first + 1));
    EXPECT_EQ(mem.u32(kSpriteAnimTable.record(first)), 0u) << "the old entry is cleared";

    slot(kAnimSlot).set(kPartModel, 0x80312340);
    velm_native_sprite_anim_source_boundary.install(record_anim_boundary);
    EXPECT_EQ(start(), kNoFreeRecord);
    EXPECT_EQ(slot(kAnimSlot).kind, kPartModel);
    EXPECT_EQ(slot(kAnimSlot).handle, 0x80312340u);
    EXPECT_EQ(boundaries, (std::vector<std::uint32_t>{2})) << "the start is reported in every case";
    EXPECT_EQ(boundary_registers, (std::vector<Words>{{kObject, kAnimSlot}}));
}

TEST_F(SpriteAnimTest, TheEndedQueryAnswers5ForASlotOfAnotherKind) {
    script({3, 255}, {0});
    start();
    step();
    EXPECT_EQ(call(velm_object_part_sprite_anim_ended, {kObject, kAnimSlot}).v0(), kSpriteEndReached);
    step();
    EXPECT_EQ(call(velm_object_part_sprite_anim_ended, {kObject, kAnimSlot}).v0(), 0u);
    slot(kAnimSlot).set(kPartImage, 0);
    EXPECT_EQ(call(velm_object_part_sprite_anim_ended, {kObject, kAnimSlot}).v0(), 5u);
}

TEST_F(SpriteAnimTest, TheStepIsBracketedByTheSourceBoundariesAndSkippedInsideATick) {
    script({3, 1, 255}, {0, 1});
    start();
    velm_native_sprite_anim_source_boundary.install(record_anim_boundary);
    step();
    EXPECT_EQ(boundaries, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(boundary_registers.front(), (Words{kObject, kAnimSlot}));
    const EntryState changed = state();
    ASSERT_EQ(changed.flags & kSpriteFrameChanged, kSpriteFrameChanged);

    velm_native_slice_ends_source_tick.install(slice_does_not_end_tick);
    step();
    EXPECT_EQ(state(), changed) << "not even the change flag is cleared";
    EXPECT_EQ(boundaries.size(), 2u);
}

// Image blocks of resource list 3: a palette kind (5) and a direct kind (2), at distinct places.
constexpr std::uint32_t kPaletteBlock = 0x80270000;
constexpr std::uint32_t kDirectBlock = 0x80278000;

class SpriteBindTest : public SpriteAnimTest {
protected:
    SpriteBindTest() {
        mem.set_u8(kPaletteBlock + 3, 5);
        mem.set_u32(kPaletteBlock + 4, 16);
        mem.set_u8(kDirectBlock + 3, 2);
        plant_resource(kListSpriteImages, 0, 30, 0x80279000);
        plant_resource(kListSpriteImages, 4, 31, kPaletteBlock);
        plant_resource(kListSpriteImages, 6, 32, kDirectBlock);
        script({4, 6, 255}, {0, 0});
        start();
    }
};

TEST_F(SpriteBindTest, TheFramesPixelsAndPaletteReachTheScriptsSegments) {
    call(velm_object_part_bind_sprite_frame, {kObject, kAnimSlot});
    step();
    call(velm_object_part_bind_sprite_frame, {kObject, kAnimSlot});
    // Pixels of the palette kind follow the header and the 16 two-byte palette entries; the direct
    // kind has no palette and its segment gets the bare 0x80000000 the game leaves.
    EXPECT_EQ(written(),
              (Words{0xDB060024, 0x00270030, 0xDB060028, 0x00270010, 0xDB060024, 0x00278010, 0xDB060028, 0x80000000}));

    section00_test::DisplayListWalk walk{ram};
    walk.run(kList, kList + 16);
    EXPECT_EQ(walk.state().rsp().segment(9), 0x00270030u);
    EXPECT_EQ(walk.state().rsp().segment(10), 0x00270010u);
}

void record_bind(std::uint8_t*, guest_context* c, std::uint32_t caller) {
    bind_sites.push_back(
        {static_cast<std::uint32_t>(c->r[reg::a0]), static_cast<std::uint32_t>(c->r[reg::a1]), caller});
}
void localize(std::uint8_t*, guest_context* c) {
    if (c->r[reg::s0] == 0x00270030) {
        c->r[reg::s0] = guest_sext32(0x80A00000);
    }
}

TEST_F(SpriteBindTest, TheNativeLayersSeeTheBindAndMayReplaceThePixels) {
    velm_native_bind_sprite_frame_texture.install(record_bind);
    velm_native_localized_texture_address.install(localize);
    ctx.r[reg::s0] = 0x1234;
    call(velm_object_part_bind_sprite_frame, {kObject, kAnimSlot});
    EXPECT_EQ(bind_sites, (std::vector<Words>{{kObject, kAnimSlot, 0}}));
    EXPECT_EQ(written(), (Words{0xDB060024, 0x80A00000, 0xDB060028, 0x00270010}));
    EXPECT_EQ(ctx.r[reg::s0], 0x1234u) << "s0 is the caller's again";
}

TEST_F(SpriteBindTest, ASlotOfAnotherKindOnlyCallsTheNativeBind) {
    velm_native_bind_sprite_frame_texture.install(record_bind);
    slot(kAnimSlot).set(kPartImage, 0);
    call(velm_object_part_bind_sprite_frame, {kObject, kAnimSlot});
    EXPECT_EQ(bind_sites.size(), 1u);
    EXPECT_EQ(written(), Words{});
}

TEST_F(SpriteAnimTest, TheSearchWrapsFromItsCursorAndAFullTableRefusesTheStart) {
    for (std::uint32_t n = 0; n < kSpriteAnimTable.count; ++n) {
        mem.set_u32(kSpriteAnimTable.record(n), kScript);
    }
    mem.set_u32(kSpriteAnimTable.record(3), 0);
    mem.set_u32(kSpriteAnimTable.cursor, 2040);
    EXPECT_EQ(call(velm_sprite_anim_find_free).s_v0(), 3) << "past the end the search goes on from entry 0";
    EXPECT_EQ(mem.u32(kSpriteAnimTable.cursor), 4u);

    mem.set_u32(kSpriteAnimTable.record(3), kScript);
    const velm_sprite_anim last{mem, kSpriteAnimTable.record(2047)};
    last.flags = 0x0D;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(start(), kNoFreeRecord);
    EXPECT_EQ(start(), kNoFreeRecord);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Sprite animation table full: all 2048 records are in use; the part is not created\n")
        << "reported once";
    EXPECT_EQ(slot(kAnimSlot).kind, kPartEmpty);
    EXPECT_EQ(slot(kAnimSlot).handle, kNoPart);
    EXPECT_EQ(last.flags, 0x0D) << "no other object's entry is taken over";
    EXPECT_EQ(mem.u32(kSpriteAnimTable.cursor), 2048u);
}

TEST_F(SpriteAnimTest, TheTableResetClearsEveryEntryAndTheCursor) {
    for (const std::uint32_t n : {0u, 1000u, 2047u}) {
        ram.write_words(kSpriteAnimTable.record(n), {kScript, 0x0305FFFF});
    }
    const std::uint32_t after_table = kSpriteAnimTable.record(2048);
    mem.set_u32(after_table, 0xABCD);
    mem.set_u32(kSpriteAnimTable.cursor, 77);
    call(velm_sprite_anim_table_reset);
    for (const std::uint32_t n : {0u, 1000u, 2047u}) {
        // The byte at +7 is not the entry's.
        EXPECT_EQ(ram.read_words(kSpriteAnimTable.record(n), 2), (Words{0, 0x000000FF})) << n;
    }
    EXPECT_EQ(mem.u32(after_table), 0xABCDu);
    EXPECT_EQ(mem.u32(kSpriteAnimTable.cursor), 0u);
}

}  // namespace
