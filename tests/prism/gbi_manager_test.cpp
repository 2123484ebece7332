#include "prism_fixture.h"

#include <gmock/gmock.h>

namespace prism_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::uint32_t> gMarks;
void markHandler(Prism::State&, const Prism::DisplayListCommand& c, Prism::DisplayListCursor&) {
    gMarks.push_back(c.w1);
}
std::pair<std::uint32_t, std::uint32_t> mark(std::uint32_t value) { return {0x00000000u, value}; }

class DisplayListWalk : public PrismTest {
protected:
    void SetUp() override {
        gMarks.clear();
        startTask();
        manager.gbi(Prism::GBIFamily::F3DEX2).handlers[0x00] = markHandler;
    }
};

TEST_F(DisplayListWalk, CallReturnsToTheCommandAfterIt) {
    writeList(0x20000, {mark(10), gEndDL()});
    run({mark(1), gDL(0x20000), mark(2), gEndDL(), mark(99)});
    EXPECT_THAT(gMarks, ElementsAre(1, 10, 2));
    EXPECT_EQ(state.displayListDepth(), 0u);
}

TEST_F(DisplayListWalk, BranchDoesNotPushSoItsEndReturnsToTheCallersCaller) {
    writeList(0x20000, {mark(2), gDL(0x30000, true), mark(99), gEndDL()});
    writeList(0x30000, {mark(3), gEndDL()});
    run({mark(1), gDL(0x20000), mark(4), gEndDL()});
    EXPECT_THAT(gMarks, ElementsAre(1, 2, 3, 4));
}

TEST_F(DisplayListWalk, CallToAddressZeroActsAsEnd) {
    writeList(0x20000, {mark(2), gDL(0), mark(99)});
    run({mark(1), gDL(0x20000), mark(3), gEndDL()});
    EXPECT_THAT(gMarks, ElementsAre(1, 2, 3));
}

TEST_F(DisplayListWalk, CallTargetsResolveThroughSegmentsOrDirectAddresses) {
    struct Case {
        bool direct;
        std::uint32_t segmentFive;
        std::uint32_t address;
        std::uint32_t target;
    };
    const Case cases[] = {
        {false, 0x40000, 0x05000100, 0x40100}, {false, 0x40000, 0x0500010C, 0x40108},  // aligned down to a command
        {false, 0, 0x00050000, 0x50000},       {true, 0x40000, 0x80050000, 0x50000},
        {true, 0x40000, 0x05000100, 0x40100},
    };
    for (const Case& c : cases) {
        gMarks.clear();
        state.setDirectAddressing(c.direct);
        state.rsp().setSegment(5, c.segmentFive);
        writeList(c.target, {mark(c.target), gEndDL()});
        run({gDL(c.address), gEndDL()});
        EXPECT_THAT(gMarks, ElementsAre(c.target)) << std::hex << c.address;
    }
}

TEST_F(DisplayListWalk, CommandsWithAddressesOutsideGuestRamAreSkipped) {
    state.setDirectAddressing(true);  // bit 31 addresses map straight to physical ones
    const std::uint32_t outside = 0x80000000u + state.ramSize();
    const Prism::Matrix4 before = state.rsp().modelView().matrix;
    ::testing::internal::CaptureStderr();
    run({gDL(outside),
         mark(1),
         gMtx(0x02, outside),
         mark(2),
         gVtx(4, 0, outside),
         mark(3),
         {0xDC08000A, outside},
         mark(4),
         gEndDL()});
    const std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(gMarks, ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(messages, HasSubstr("lies outside guest RAM"));
    EXPECT_EQ(state.rsp().modelView().matrix, before);
    EXPECT_EQ(state.workload().vertexCount(), 0u);
    EXPECT_EQ(state.displayListDepth(), 0u);
}

TEST_F(DisplayListWalk, ListRunningOffTheEndOfGuestRamStops) {
    const std::uint32_t last = state.ramSize() - 8;
    writeList(last, {mark(7)});
    ::testing::internal::CaptureStderr();
    manager.processDisplayList(last);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("outside guest RAM"));
    EXPECT_THAT(gMarks, ElementsAre(7));
}

// Commands a loop may repeat, each asking for one kind of work.
const Commands kTextureRectangle{{0xE4028028, 0x00000000}, {0xE1000000, 0x00400000}, {0xF1000000, 0x04000400}};
const Commands kLoadBlock{{0xFD100000, 0x300000}, {0xF5100000, 0x07000000}, {0xF3000000, 0x073FF100}};
constexpr std::pair<std::uint32_t, std::uint32_t> kFillRectangle{0xF6014014, 0x00000000};
constexpr std::pair<std::uint32_t, std::uint32_t> kFullSync{0xE9000000, 0};
constexpr std::uint32_t kImageA = 0x200000, kImageB = 0x280000;

Commands joined(std::initializer_list<Commands> parts) {
    Commands all;
    for (const Commands& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Loops end on the first kind of work they repeat past its budget, long before the command
// budget: each pass of the loop at 0x20000 marks itself once, so the passes counted show how much
// of that work the list got. The walk sees a loop within its first passes (a list calling itself
// once its return stack outgrows any microcode's), and from there the budgets count.
TEST_F(DisplayListWalk, LoopsEndWhenTheirBudgetOfSomeWorkIsSpent) {
    using Prism::WorkKind;
    struct Case {
        const char* what;
        Commands entry;  // at 0x10000, ends in the loop
        Commands loop;   // at 0x20000, after the pass's mark; goes back to 0x20000
        WorkKind kind;
        std::uint64_t perPass;
        std::uint64_t passesBeforeSeen;
    };
    const std::uint64_t deepest = Prism::GBIManager::kDeepestReturnStack;
    const Commands image{gSetCImg(0, 2, 320, kImageA)};
    const Case cases[] = {
        {"loads vertices",
         {gDL(0x20000, true)},
         {gVtx(32, 0, 0x30000), gTri1(0, 1, 2), gDL(0x20000, true)},
         WorkKind::Vertices,
         32,
         3},
        {"draws triangles",
         {gVtx(3, 0, 0x30000), gDL(0x20000, true)},
         {gTri1(0, 1, 2), gDL(0x20000, true)},
         WorkKind::Triangles,
         1,
         3},
        {"calls itself",
         {gDL(0x20000)},
         {gVtx(32, 0, 0x30000), gTri1(0, 1, 2), gDL(0x20000)},
         WorkKind::Vertices,
         32,
         deepest + 3},
        {"texture rectangle", joined({image, {gDL(0x20000, true)}}), joined({kTextureRectangle, {gDL(0x20000, true)}}),
         WorkKind::Rectangles, 1, 3},
        {"load block", {gDL(0x20000, true)}, joined({kLoadBlock, {gDL(0x20000, true)}}), WorkKind::TextureLoads, 1, 3},
        {"colour images without drawing",
         {gDL(0x20000, true)},
         {gSetCImg(0, 2, 320, kImageA), gSetCImg(0, 2, 320, kImageB), gDL(0x20000, true)},
         WorkKind::ColorImages,
         2,
         3},
        {"colour image switch and fill",
         {gDL(0x20000, true)},
         {gSetCImg(0, 2, 320, kImageA), kFillRectangle, gSetCImg(0, 2, 320, kImageB), kFillRectangle,
          gDL(0x20000, true)},
         WorkKind::FramebufferPairs,
         2,
         3},
        {"fill and full sync",
         joined({image, {gDL(0x20000, true)}}),
         {kFillRectangle, kFullSync, gDL(0x20000, true)},
         WorkKind::FullSyncs,
         1,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gMarks.clear();
        writeList(0x20000, joined({{mark(0)}, c.loop}));
        ::testing::internal::CaptureStderr();
        run(c.entry);
        const std::string message = std::string(Prism::workKindName(c.kind)) + " budget spent (a loop?)";
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr(message));
        const std::uint64_t work = gMarks.size() * c.perPass;
        const std::uint64_t budget = Prism::GBIManager::loopBudget(c.kind);
        EXPECT_GT(work, budget);
        EXPECT_LE(work, budget + (c.passesBeforeSeen + 1) * c.perPass);
        EXPECT_EQ(state.displayListDepth(), 0u);
    }
}

// A frame of many small draws is no loop, however much work it asks for: one sub-list called
// from a list of its own over and over (each call returns to a place of its own) does all of it,
// far past the budgets a loop gets, whatever kind of work the sub-list does.
TEST_F(DisplayListWalk, AFrameOfManyDistinctDrawsIsDoneWhole) {
    struct Case {
        const char* what;
        Commands draw;  // the sub-list at 0x20000, before its end
        std::uint32_t calls;
        std::uint64_t expected;
        std::uint64_t (*done)(const Prism::State&);
    };
    const Case cases[] = {
        {"6,400 draws of 16 vertices",
         {gVtx(16, 0, 0x30000), gTri2(0, 1, 2, 3, 4, 5)},
         6400,
         6400 * 16,
         [](const Prism::State& s) -> std::uint64_t { return s.workload().vertexCount(); }},
        {"33,000 draws of two rectangles", joined({kTextureRectangle, kTextureRectangle}), 33000, 66000,
         [](const Prism::State& s) -> std::uint64_t { return s.workload().rectPositions.size() / 6; }},
        {"33,000 draws of two texture loads", joined({kLoadBlock, kLoadBlock}), 33000, 66000,
         [](const Prism::State& s) -> std::uint64_t { return s.workload().loadOperations.size(); }},
        {"2,100 draws into two colour images",
         {gSetCImg(0, 2, 320, kImageA), kFillRectangle, gSetCImg(0, 2, 320, kImageB), kFillRectangle},
         2100,
         4200,
         [](const Prism::State& s) -> std::uint64_t { return s.workload().framebufferPairs.size(); }},
        {"17 frames of one fill",
         {kFillRectangle, kFullSync},
         17,
         17,
         [](const Prism::State& s) -> std::uint64_t { return s.workloadCounter(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.startWorkload(state.workloadCounter());
        writeList(0x20000, joined({c.draw, {gEndDL()}}));
        Commands frame{gSetCImg(0, 2, 320, kImageA)};
        frame.insert(frame.end(), c.calls, gDL(0x20000));
        frame.push_back(gEndDL());
        const std::uint64_t before = c.done(state);
        ::testing::internal::CaptureStderr();
        run(frame, 0x100000);
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::Not(HasSubstr("budget spent")));
        EXPECT_EQ(c.done(state) - before, c.expected);
        EXPECT_EQ(state.displayListDepth(), 0u);
    }
}

std::vector<std::uint32_t> gExtended;
void extendedHandler(Prism::State&, const Prism::DisplayListCommand& c, Prism::DisplayListCursor&) {
    gExtended.push_back(c.w1);
}

TEST_F(DisplayListWalk, ExtendedOpcodeHidesTheFamilyCommandOfTheSameNumber) {
    gExtended.clear();
    manager.gbi(Prism::GBIFamily::F3DEX2).handlers[0x33] = markHandler;
    manager.setExtendedDispatcher(extendedHandler);
    state.setExtendedOpcode(0x33);
    run({{0x33000000, 5}, mark(6), gEndDL()});
    EXPECT_THAT(gExtended, ElementsAre(5));
    EXPECT_THAT(gMarks, ElementsAre(6));
}

TEST_F(DisplayListWalk, EachListCountsAndRunsThePendingRamCheckOnce) {
    run({gEndDL()});
    run({gEndDL()}, 0x20000);
    EXPECT_EQ(state.displayListCounter(), 2u);
    EXPECT_EQ(state.displayListAddress(), 0x20000u);
    EXPECT_EQ(state.ramChecksRun(), 1u);
    state.reset();
    run({gEndDL()});
    EXPECT_EQ(state.ramChecksRun(), 2u);
}

struct RawCall {
    std::uint8_t id;
    std::vector<Prism::DisplayListCommand> words;
};
std::vector<RawCall> gRaw;
void rawHandler(Prism::State&, std::span<const Prism::DisplayListCommand> commands) {
    gRaw.push_back({static_cast<std::uint8_t>(commands[0].opcode() & 0x3F), {commands.begin(), commands.end()}});
}

class RawRdpWalk : public PrismTest {
protected:
    void SetUp() override {
        gRaw.clear();
        for (auto& handler : manager.rawRDPTable().handlers) {
            handler = rawHandler;
        }
    }
};

TEST_F(RawRdpWalk, CommandSplitAcrossTwoBuffersRunsOnceWhenComplete) {
    // Buffer 1: a one-unit command, then the first half of a 16-byte texture rectangle.
    writeList(0x40000, {{0x29000000, 1}, {0x24000000, 0xAAAA}});
    writeList(0x50000, {{0xB4000000, 0xBBBB}, {0x29000000, 2}});
    manager.processRDPLists(0x40000, 0x40010);
    ASSERT_EQ(gRaw.size(), 1u);
    manager.processRDPLists(0x50000, 0x50010);
    ASSERT_EQ(gRaw.size(), 3u);
    EXPECT_EQ(gRaw[1].id, 0x24);
    ASSERT_EQ(gRaw[1].words.size(), 2u);
    EXPECT_EQ(gRaw[1].words[0].w1, 0xAAAAu);
    EXPECT_EQ(gRaw[1].words[1].w1, 0xBBBBu);
    EXPECT_EQ(gRaw[2].id, 0x29);
    EXPECT_EQ(gRaw[2].words[0].w1, 2u);
}

std::vector<std::uint32_t> gBoundRaw;
void boundRawHandler(Prism::State&, std::span<const Prism::DisplayListCommand> commands) {
    gBoundRaw.push_back(commands.back().w1);
}

TEST_F(RawRdpWalk, CommandsRunThroughTheTableBoundToTheRdp) {
    Prism::RawCommandTable bound;
    bound.handlers[0x29] = boundRawHandler;
    bound.handlers[0x24] = boundRawHandler;
    state.rdp().bindRawCommandTable(bound);
    // A whole command, then a texture rectangle split across the two buffers (the carried path).
    writeList(0x40000, {{0x29000000, 0x11}, {0x24000000, 0x22}});
    writeList(0x50000, {{0xB4000000, 0x33}, {0x36000000, 0x44}});
    manager.processRDPLists(0x40000, 0x40010);
    manager.processRDPLists(0x50000, 0x50010);
    EXPECT_THAT(gBoundRaw, ElementsAre(0x11, 0x33));  // 0x36 has no handler in the bound table
    EXPECT_TRUE(gRaw.empty());                        // the manager's own table is not consulted
    state.rdp().bindRawCommandTable(manager.rawRDPTable());
}

TEST_F(RawRdpWalk, TriangleLengthsFollowTheirShadeTextureAndDepthBits) {
    EXPECT_EQ(Prism::rdpCommandLength(0x08), 4u);
    EXPECT_EQ(Prism::rdpCommandLength(0x0C), 12u);
    EXPECT_EQ(Prism::rdpCommandLength(0x0F), 22u);
    EXPECT_EQ(Prism::rdpCommandLength(0x25), 2u);
    EXPECT_EQ(Prism::rdpCommandLength(0x36), 1u);
}

TEST_F(RawRdpWalk, EmptyRangeOnlyCounts) {
    manager.processRDPLists(0x40000, 0x40000);
    EXPECT_TRUE(gRaw.empty());
    EXPECT_EQ(state.displayListCounter(), 1u);
}

TEST_F(RawRdpWalk, RangeOutsideGuestRamIsSkipped) {
    ::testing::internal::CaptureStderr();
    manager.processRDPLists(state.ramSize() - 8, state.ramSize() + 8);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("skipped"));
    EXPECT_TRUE(gRaw.empty());
}

int gTaskStarts = 0;
void countTaskStart(Prism::State&) { ++gTaskStarts; }

class MicrocodeChange : public PrismTest {};

TEST_F(MicrocodeChange, SameMaskedAddressesSkipTheLookupButRunTheTaskHook) {
    gTaskStarts = 0;
    startTask();
    ASSERT_NE(manager.current(), nullptr);
    manager.current()->taskStartHook = countTaskStart;
    writeMicrocodeImage(ram, kTextAddress, kTextSize, 77);  // a repeated lookup would now fail
    manager.checkUCodeChange(kTextAddress | 0x3, kDataAddress | 0x7F000005, true);
    ASSERT_NE(manager.current(), nullptr);
    EXPECT_EQ(gTaskStarts, 1);
}

TEST_F(MicrocodeChange, UnknownMicrocodeLeavesNoTableAndListsAreSkipped) {
    writeMicrocodeImage(ram, kTextAddress, kTextSize, 77);
    ::testing::internal::CaptureStderr();
    startTask();
    manager.processDisplayList(0x10000);
    const std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(manager.current(), nullptr);
    EXPECT_THAT(
        messages,
        HasSubstr("Unable to find a matching GBI in the current database. This game is not supported in HLE.\n"));
    EXPECT_THAT(messages, HasSubstr("no microcode to interpret it"));
}

TEST_F(MicrocodeChange, LoadInsideAListFlushesThePendingDrawCallAndRunsTheLoadHook) {
    startTask();
    state.setChangedAttribute(Prism::kAttributeCombine);
    state.drawCall().triangleCount = 1;
    state.rsp().setClipRatio(1);
    state.rdpHalf1 = kDataAddress;
    run({{0xDD000000, kTextAddress}, gEndDL()});
    EXPECT_EQ(state.workload().drawCallCounter, 1u);
    EXPECT_EQ(state.drawCall().triangleCount, 0u);
    EXPECT_EQ(state.rsp().clipRatios()[0], 2);  // F3DEX2's load hook
}

}  // namespace
}  // namespace prism_test
