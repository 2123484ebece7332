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

// Loops that draw end on their geometry, long before the command budget: one that loads vertices
// on every pass, one that draws a triangle on every pass from vertices loaded once, and one that
// calls itself. The walk sees the loop within its first passes, and from there the budgets count.
TEST_F(DisplayListWalk, DrawingLoopsEndWhenTheirGeometryBudgetIsSpent) {
    const std::uint64_t vertexBudget = Prism::GBIManager::kVertexBudget;
    const std::uint64_t triangleBudget = Prism::GBIManager::kTriangleBudget;
    struct Case {
        const char* what;
        Commands entry;  // at 0x10000, ends in the loop
        Commands loop;   // at 0x20000, branches to itself
        std::uint64_t mostVertices;
        std::uint64_t mostTriangles;
    };
    const Case cases[] = {
        {"loads vertices",
         {gDL(0x20000, true)},
         {gVtx(32, 0, 0x30000), gTri1(0, 1, 2), gDL(0x20000, true)},
         vertexBudget + 3 * 32,
         vertexBudget / 32 + 3},
        {"draws triangles",
         {gVtx(3, 0, 0x30000), gDL(0x20000, true)},
         {gTri1(0, 1, 2), gDL(0x20000, true)},
         3,
         triangleBudget + 3},
        {"calls itself",
         {gDL(0x20000)},
         {gVtx(32, 0, 0x30000), gTri1(0, 1, 2), gDL(0x20000)},
         vertexBudget + (Prism::GBIManager::kDeepestReturnStack + 3) * 32,
         vertexBudget / 32 + Prism::GBIManager::kDeepestReturnStack + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t verticesBefore = state.workload().vertexCount();
        const std::uint64_t trianglesBefore = state.workload().faceIndices.size() / 3;
        writeList(0x20000, c.loop);
        ::testing::internal::CaptureStderr();
        run(c.entry);
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("vertex or triangle budget spent"));
        const std::uint64_t vertices = state.workload().vertexCount() - verticesBefore;
        const std::uint64_t triangles = state.workload().faceIndices.size() / 3 - trianglesBefore;
        EXPECT_LE(vertices, c.mostVertices);
        EXPECT_LE(triangles, c.mostTriangles);
        EXPECT_TRUE(vertices > vertexBudget || triangles > triangleBudget);
        EXPECT_EQ(state.displayListDepth(), 0u);
    }
}

// A frame of many small draws is no loop, however much it draws: 6,400 calls of one 16-vertex
// sub-list from a list of its own (each call returns to a place of its own) draw every vertex,
// far past the budgets a loop gets.
TEST_F(DisplayListWalk, AFrameOfManySmallDrawsIsDrawnWhole) {
    constexpr std::uint32_t kDraws = 6400;
    writeList(0x20000, {gVtx(16, 0, 0x30000), gTri2(0, 1, 2, 3, 4, 5), gEndDL()});
    Commands frame(kDraws, gDL(0x20000));
    frame.push_back(gEndDL());
    ::testing::internal::CaptureStderr();
    run(frame, 0x100000);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::Not(HasSubstr("budget spent")));
    EXPECT_EQ(state.workload().vertexCount(), std::size_t{16} * kDraws);
    EXPECT_GT(state.workload().vertexCount(), Prism::GBIManager::kVertexBudget);
    EXPECT_EQ(state.displayListDepth(), 0u);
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
