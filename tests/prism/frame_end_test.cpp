#include "prism_fixture.h"

#include "formats/display_list_extended.h"
#include "prism/extended_commands.h"
#include "prism/preset_libraries.h"
#include "prism/shader_preparation.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace prism_test {
namespace {

class FrameEnd : public PrismTest {
protected:
    void SetUp() override {
        startTask();
        state.setWorkloadConsumer([this](Prism::Workload& w) { handed.push_back(w); });
        state.rdp().setColorImage(0, 2, 320, 0x100000);
    }
    std::vector<Prism::Workload> handed;
};

TEST_F(FrameEnd, PairKeepsTheFirstReasonItEndedFor) {
    state.rdp().fillRect(0, 0, 40, 40);  // draws rows 0-10 of the colour image
    state.rdp().checkImageOverlap(0x100000, 0x100010);
    state.rdp().setDepthImage(0x400);
    state.rdp().fillRect(0, 0, 40, 40);  // the next primitive: its pair check must not re-end the pair
    state.fullSync();
    ASSERT_EQ(handed.size(), 1u);
    const auto& pairs = handed[0].framebufferPairs;
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].endReason, Prism::PairEndReason::NextSamplesColor);
    EXPECT_EQ(pairs[1].endReason, Prism::PairEndReason::FullSync);
    EXPECT_EQ(pairs[1].depthAddress, 0x400u);
}

// Each draw call the raster stage draws reaches the shader cache with the description the
// workload holds for it, in order; fill draws have no pixel program and stay out.
TEST_F(FrameEnd, FullSyncHandsOnTheDescriptionOfEveryDrawThatIsNotAFill) {
    std::vector<Prism::ShaderDescription> submitted;
    state.setShaderSink([&](const Prism::ShaderDescription& d) { submitted.push_back(d); });
    const struct {
        uint32_t otherModeHigh;
        uint64_t combine;
    } draws[] = {{0x00300000, 0}, {0x00000000, 0xFCFFFFFFFFFCF279}, {0x00100000, 0xFC127E60FFFFF3F8}};
    int x = 0;
    for (const auto& d : draws) {
        state.rdp().setOtherMode(d.otherModeHigh, 0);
        state.rdp().setCombine(d.combine);
        state.rdp().fillRect(x, 0, x + 40, 40);
        x += 40;
    }
    state.fullSync();
    ASSERT_EQ(handed.size(), 1u);
    const auto& descriptions = handed[0].shaderDescriptions;
    ASSERT_EQ(descriptions.size(), 3u);
    ASSERT_EQ(submitted.size(), 2u);
    for (size_t i = 0; i < submitted.size(); i++) {
        EXPECT_TRUE(submitted[i] == descriptions[i + 1]) << i;
        EXPECT_EQ(submitted[i].omH, draws[i + 1].otherModeHigh) << i;
    }
}

// A tile copy queued after the last pair ended (a load from a framebuffer and no draw after it)
// goes with the workload it was asked in, into its last pair or a pair of the current images.
TEST_F(FrameEnd, FramebufferWorkQueuedAfterTheLastPairGoesWithItsWorkload) {
    const struct {
        const char* name;
        bool drawFirst;
        std::uint64_t tileCopyId;
        std::uint32_t pairColor;
        std::uint32_t pairDepth;
    } cases[] = {
        {"no pair yet: one of the current images", false, 7, 0x100400, 0x440},
        {"a pair that has ended", true, 9, 0x100000, 0x200},
    };
    for (const auto& c : cases) {
        handed.clear();
        state.rdp().setColorImage(0, 2, 320, 0x100000);
        state.rdp().setDepthImage(0x200);
        if (c.drawFirst) {
            state.rdp().fillRect(0, 0, 40, 40);
            state.rdp().checkImageOverlap(0x100000, 0x100010);  // ends the pair
        }
        state.rdp().setColorImage(0, 2, 160, 0x100400);
        state.rdp().setDepthImage(0x440);
        Prism::TileCopyRegion region;
        region.address = 0x100000;
        state.pendingFramebufferOperations().push_back(Prism::FramebufferOperation::makeTileCopy(c.tileCopyId, region));
        state.pendingFramebufferErasures().push_back(0x300000);
        state.fullSync();
        state.fullSync();
        ASSERT_EQ(handed.size(), 2u) << c.name;
        ASSERT_EQ(handed[0].framebufferPairs.size(), 1u) << c.name;
        const Prism::FramebufferPair& pair = handed[0].framebufferPairs[0];
        EXPECT_EQ(pair.colorAddress, c.pairColor) << c.name;
        EXPECT_EQ(pair.colorWidth, c.drawFirst ? 320u : 160u) << c.name;
        EXPECT_EQ(pair.depthAddress, c.pairDepth) << c.name;
        ASSERT_EQ(pair.startOperations.size(), 1u) << c.name;
        EXPECT_EQ(pair.startOperations[0].tileCopyId, c.tileCopyId) << c.name;
        EXPECT_EQ(pair.eraseAddresses, std::vector<uint32_t>{0x300000}) << c.name;
        EXPECT_TRUE(handed[1].framebufferPairs.empty()) << c.name;
        EXPECT_TRUE(state.pendingFramebufferOperations().empty()) << c.name;
        EXPECT_TRUE(state.pendingFramebufferErasures().empty()) << c.name;
    }
}

bool gFilterAnswer = false;
bool filter(Prism::State&, Prism::Workload&) { return gFilterAnswer; }

TEST_F(FrameEnd, RenderToRamRunsUnlessTheFilterTakesTheWorkload) {
    int renders = 0;
    state.setRenderToRAM([&](Prism::Workload&) { ++renders; });
    state.emulator().renderToRAM = true;
    Prism::setWorkloadFilterCallback(filter);
    for (bool taken : {true, false}) {
        gFilterAnswer = taken;
        state.beginDisplayList(0);  // runs the pending RAM check
        state.fullSync();
        EXPECT_EQ(state.pendingRAMCheck(), !taken);
    }
    EXPECT_EQ(renders, 1);
    Prism::setWorkloadFilterCallback(nullptr);
}

TEST_F(FrameEnd, FullSyncResetsTheFrameStateAndCarriesItsSettingsInTheWorkload) {
    state.setExtendedOpcode(0x64);
    state.setRendererScale(2.0f);
    state.setReferencePoint(-4, 8);
    state.setFrameRateOverride(30);
    state.rdp().setRectFlags(2);
    state.fullSync();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].rendererScale, 2.0f);
    EXPECT_EQ(handed[0].referencePoint, (std::array<float, 4>{-1.0f, 2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(handed[0].frameRate, 30u);
    EXPECT_EQ(handed[0].workloadId, 1u);
    EXPECT_EQ(manager.extendedOpcode(), 0);
    EXPECT_EQ(state.frameState().rendererScale, 1.0f);
    EXPECT_EQ(state.frameState().frameRateOverride, 0xFFFF);
    EXPECT_EQ(state.rdp().rectFlags(), 0);
}

// A 4 x 4 16-bit picture at `address`: the origin points one line into it, and two lines round up
// to the VI's four.
Prism::VI visibleVI(std::uint32_t address) {
    Prism::VI vi;
    vi.status = 2;
    vi.origin = address + 4 * 2;
    vi.width = 4;
    vi.h_start = (108u << 16) | 748u;
    vi.v_start = (0 << 16) | 4;
    vi.y_scale = 0x400;
    return vi;
}

TEST_F(FrameEnd, ScreenUpdatesPresentChangesAndCountRepeats) {
    std::vector<std::uint64_t> presented;
    state.setPresentConsumer([&](Prism::PresentEntry& e) {
        presented.push_back(e.presentId);
        EXPECT_EQ(e.ramCopy.size(), 4u * 4 * 2);
    });
    const Prism::VI a = visibleVI(0x200000);
    state.updateScreen(a, false);
    state.updateScreen(a, false);
    state.updateScreen(a, false);
    EXPECT_EQ(presented.size(), 1u);  // same VI, same RAM
    EXPECT_EQ(state.repeatCount(), 2u);
    state.updateScreen(visibleVI(0x200100), false);
    EXPECT_EQ(presented.size(), 2u);
    EXPECT_EQ(state.viHistory().recentCount(0), 3u);
    ram.mem().set_u32(guest(0x200100), 0x12345678);  // the game draws with the CPU
    state.updateScreen(visibleVI(0x200100), false);
    EXPECT_EQ(presented.size(), 3u);
}

// An interface frame on a still screen: the picture is presented again for it once the screen has
// stood still for four ticks, and on every tick after while frames keep coming. A game showing a
// frame every second tick builds one with every tick but presents only its own frames, and the
// interface's presents end no run of repeated ticks.
TEST_F(FrameEnd, AStillScreenPresentsItsPictureAgainForAnInterfaceFrame) {
    std::vector<std::uint64_t> presented;
    state.setPresentConsumer([&](Prism::PresentEntry& e) {
        presented.push_back(e.presentId);
        EXPECT_EQ(e.ramCopy.size(), 4u * 4 * 2);
    });
    const Prism::VI a = visibleVI(0x200000);
    const Prism::VI b = visibleVI(0x200100);
    state.updateScreen(a, false);
    ASSERT_EQ(presented.size(), 1u);
    // b b a a b b a a: a change on every second tick.
    for (int tick = 0; tick < 8; ++tick) {
        state.markInterfaceFrame();
        state.updateScreen((tick / 2) % 2 == 0 ? b : a, false);
    }
    EXPECT_EQ(presented.size(), 5u);
    // Still since the last tick of the loop: its fourth still tick presents, and the fifth.
    const std::size_t stillPresents[] = {5, 5, 6, 7};
    for (std::size_t expected : stillPresents) {
        state.markInterfaceFrame();
        state.updateScreen(a, false);
        EXPECT_EQ(presented.size(), expected);
    }
    for (int tick = 0; tick < 3; ++tick) {
        state.updateScreen(a, false);
    }
    EXPECT_EQ(presented.size(), 7u) << "no interface frame, nothing to show";
    EXPECT_EQ(presented.back(), 7u);
    EXPECT_EQ(state.repeatCount(), 8u);
}

// With early presentation full syncs present and a VI tick does not; a still screen with an
// interface frame pending still shows it, after as many still ticks as in the other modes.
TEST_F(FrameEnd, EarlyPresentationShowsAnInterfaceFrameOnAScreenThatStandsStill) {
    Prism::SetupContext context;
    context.enhancement.presentationMode = 2;
    state.setup(context);
    std::vector<std::uint64_t> presented;
    state.setPresentConsumer([&](Prism::PresentEntry& e) { presented.push_back(e.presentId); });
    const Prism::VI a = visibleVI(0x200000);
    for (int tick = 0; tick < 6; ++tick) {
        state.updateScreen(a, false);
    }
    EXPECT_TRUE(presented.empty()) << "no interface frame: the VI ticks leave presenting to full syncs";
    state.updateScreen(a, true);
    ASSERT_EQ(presented.size(), 1u) << "a full sync presents";
    // The still ticks after it: the fourth presents, and each after while a frame is pending.
    const std::size_t stillPresents[] = {1, 1, 1, 2, 3};
    for (std::size_t expected : stillPresents) {
        state.markInterfaceFrame();
        state.updateScreen(a, false);
        EXPECT_EQ(presented.size(), expected);
    }
    state.updateScreen(a, false);
    EXPECT_EQ(presented.size(), 3u) << "no interface frame, nothing to show";
}

// The timers the inspector plots: a sample of the lists' and the screen updates' time per frame,
// one of the time between VI changes per change.
TEST_F(FrameEnd, TheStatesTimersTakeASamplePerFrameAndPerVIChange) {
    // Nothing walked yet: the first frame's sample is empty, not the steady clock's whole count.
    state.fullSync();
    EXPECT_EQ(state.displayListTimer().historyIndex(), 1u);
    EXPECT_EQ(state.displayListTimer().history()[0], 0.0);
    EXPECT_EQ(state.screenTimer().historyIndex(), 1u);
    EXPECT_EQ(state.screenTimer().history()[0], 0.0);

    const Prism::VI a = visibleVI(0x200000);
    for (int i = 0; i < 3; ++i) {
        state.updateScreen(a, false);
    }
    EXPECT_EQ(state.viChangeTimer().historyIndex(), 1u) << "a repeated VI is no change";
    state.updateScreen(visibleVI(0x200100), false);
    EXPECT_EQ(state.viChangeTimer().historyIndex(), 2u);
    EXPECT_FALSE(state.screenTimer().running());

    run({gEndDL()});
    run({gEndDL()});
    EXPECT_EQ(state.displayListTimer().historyIndex(), 1u) << "the lists of a frame add up";
    // A list that ends the frame: its part before the full sync is this frame's, the rest the next.
    run({{formats::gbi::kFullSync, 0u}, gEndDL()});
    EXPECT_EQ(state.displayListTimer().historyIndex(), 2u);
    EXPECT_EQ(state.screenTimer().historyIndex(), 2u);
    EXPECT_FALSE(state.displayListTimer().running()) << "the walk's end stops it";
}

// The framebuffer side's check of what the CPU changed in the image shown presents it again,
// with the change to draw before it is shown, even where the shown rows hash the same (the image
// it knows may reach below them).
TEST_F(FrameEnd, AnImageTheCPUChangedIsPresentedWithItsRAMChange) {
    std::vector<Prism::PresentEntry> presented;
    state.setPresentConsumer([&](Prism::PresentEntry& e) { presented.push_back(e); });
    bool cpuChanged = false;
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint8_t>> asked;
    state.setScreenRAMCheck([&](std::uint32_t address, std::uint32_t width, std::uint8_t siz,
                                std::vector<Prism::FramebufferOperation>& operations) {
        asked.emplace_back(address, width, siz);
        Prism::FramebufferOperation change;
        change.type = Prism::FramebufferOperation::RAMChange;
        change.address = address;
        change.changeId = 41;
        operations.push_back(change);  // dropped unless the check says so
        return cpuChanged;
    });
    const Prism::VI vi = visibleVI(0x200000);
    state.updateScreen(vi, false);
    state.updateScreen(vi, false);
    ASSERT_EQ(presented.size(), 1u);  // the VI appeared
    EXPECT_TRUE(presented[0].operations.empty());
    cpuChanged = true;
    state.updateScreen(vi, false);
    ASSERT_EQ(presented.size(), 2u);
    ASSERT_EQ(presented[1].operations.size(), 1u);
    EXPECT_EQ(presented[1].operations[0].changeId, 41u);
    EXPECT_EQ(asked.back(), std::make_tuple(0x200000u, 4u, std::uint8_t(2)));
    EXPECT_EQ(state.repeatCount(), 2u);  // neither the VI nor the shown rows changed: one run of ticks
}

// Framebuffer work the RAM check finds when a list starts becomes the work of the pair current
// then, and the check runs only when asked for (after a render-to-RAM sync or a reset).
TEST_F(FrameEnd, RAMChangesFoundAtAListStartGoWithTheCurrentPair) {
    std::vector<std::uint32_t> checkedPairs;
    state.setRAMChangeCheck([&](std::uint32_t pairIndex, std::vector<Prism::FramebufferOperation>& operations,
                                std::vector<std::uint32_t>& erasures) {
        checkedPairs.push_back(pairIndex);
        Prism::FramebufferOperation change;
        change.type = Prism::FramebufferOperation::RAMChange;
        change.address = 0x100000;
        change.changeId = 5 + pairIndex;
        operations.push_back(change);
        erasures.push_back(0x300000 + pairIndex);
    });
    state.rdp().fillRect(0, 0, 40, 40);
    state.rdp().setColorImage(0, 2, 320, 0x140000);
    state.rdp().fillRect(0, 0, 40, 40);  // pair 1 is current
    state.markRAMReadBack();
    state.beginDisplayList(0x1000);
    state.beginDisplayList(0x1000);  // nothing asked: no second check
    state.rdp().setColorImage(0, 2, 320, 0x180000);
    state.rdp().fillRect(0, 0, 40, 40);
    state.fullSync();
    EXPECT_EQ(checkedPairs, std::vector<std::uint32_t>{1});
    ASSERT_EQ(handed.size(), 1u);
    const auto& pairs = handed[0].framebufferPairs;
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_FALSE(pairs[0].hasFramebufferWork());
    ASSERT_EQ(pairs[1].startOperations.size(), 1u);
    EXPECT_EQ(pairs[1].startOperations[0].changeId, 6u);
    EXPECT_EQ(pairs[1].eraseAddresses, std::vector<std::uint32_t>{0x300001});
    EXPECT_FALSE(pairs[2].hasFramebufferWork());
}

// A pair that drew nothing is taken by the next one only when it carries no framebuffer work
// either: the work would be lost with it.
TEST(FramebufferPairs, AnEmptyPairIsReusedOnlyWithoutFramebufferWork) {
    const struct {
        const char* name;
        void (*give)(Prism::FramebufferPair&);
        std::size_t pairs;
    } cases[] = {
        {"nothing", [](Prism::FramebufferPair&) {}, 1},
        {"work before its draws",
         [](Prism::FramebufferPair& p) {
             p.startOperations.push_back(Prism::FramebufferOperation::makeTileCopy(3, {}));
         },
         2},
        {"work after its draws",
         [](Prism::FramebufferPair& p) { p.endOperations.push_back(Prism::FramebufferOperation::makeTileCopy(4, {})); },
         2},
        {"an image to forget", [](Prism::FramebufferPair& p) { p.eraseAddresses.push_back(0x300000); }, 2},
    };
    for (const auto& c : cases) {
        Prism::Workload w;
        w.addFramebufferPair(0x100000, 0, 2, 320, 0x200000);
        c.give(w.framebufferPairs[0]);
        w.addFramebufferPair(0x140000, 0, 2, 160, 0x200000);
        ASSERT_EQ(w.framebufferPairs.size(), c.pairs) << c.name;
        EXPECT_EQ(w.framebufferPairs.back().colorAddress, 0x140000u) << c.name;
        EXPECT_EQ(w.framebufferPairs.front().hasFramebufferWork(), c.pairs == 2) << c.name;
    }
}

TEST_F(FrameEnd, FrameRateComesFromThreeEqualRepeatCounts) {
    struct Case {
        std::array<std::uint32_t, 3> counts;
        std::uint32_t rate;
    };
    for (const Case& c : {Case{{2, 2, 2}, 30}, Case{{1, 2, 2}, 0}}) {
        Prism::VIHistory history;
        for (std::uint32_t n : c.counts) {
            history.pushRepeatCount(n);
        }
        EXPECT_EQ(history.detectedRate(), c.rate);
    }
}

class ExtendedCommands : public FrameEnd {
protected:
    void SetUp() override {
        FrameEnd::SetUp();
        run({{0xE0525464, 0x10000064}, gEndDL()});  // the magic command: extended opcode 0x64
    }
    static std::pair<std::uint32_t, std::uint32_t> ext(std::uint32_t sub, std::uint32_t w1) {
        return {0x64000000u | sub, w1};
    }
};

TEST_F(ExtendedCommands, MagicCommandEnablesAndDisablesTheSet) {
    EXPECT_EQ(manager.extendedOpcode(), 0x64);
    run({ext(51, 2), gEndDL()});
    EXPECT_EQ(state.rdp().rectFlags(), 2);
    run({{0xE0525464, 0x10000000}, ext(51, 1), gEndDL()});
    EXPECT_EQ(manager.extendedOpcode(), 0);
    EXPECT_EQ(state.rdp().rectFlags(), 2);  // 0x64 is no F3DEX2 command: skipped
}

TEST_F(ExtendedCommands, TextureRectangleTakesItsFlipFromItsOwnBit) {
    struct Case {
        std::uint32_t w1;
        bool flipped;
    };
    // Tile 0; left origin 2064 (no move) sets bit 7 of the word, inside the origin field.
    const Case cases[] = {{(2064u << 3) | (2048u << 15), false},
                          {(2048u << 3) | (2048u << 15) | formats::gbi::extended::TexRect::Flip::put(1), true}};
    for (const Case& c : cases) {
        run({ext(2, c.w1), {0x00000000, 0x00280028}, {0x00000000, 0x04000400}, gEndDL()});
        const auto& uv = state.workload().rectTexcoords;
        ASSERT_GE(uv.size(), 6u);
        // Top-right vertex: (s1, t0) unflipped, (s0, t1) flipped.
        EXPECT_EQ(uv[uv.size() - 5], c.flipped ? (std::array<float, 2>{0, 10}) : (std::array<float, 2>{10, 0}));
    }
}

TEST_F(ExtendedCommands, PopMatrixGroupReachesTheProjectionStackByItsOwnBit) {
    const std::array<std::uint8_t, 13> settings{};
    for (bool projection : {false, true}) {
        state.rsp().matrixGroup(1, true, projection, settings, false);
    }
    run({ext(13, 1u | formats::gbi::extended::PopMatrixGroup::Projection::put(1)), gEndDL()});
    EXPECT_EQ(state.rsp().transformGroupSize(true), 1u);
    EXPECT_EQ(state.rsp().transformGroupSize(false), 2u);
    run({ext(13, 1), gEndDL()});
    EXPECT_EQ(state.rsp().transformGroupSize(false), 1u);
}

TEST_F(ExtendedCommands, ContinuationCommandsAreConsumed) {
    // EXT_SETVIEWPORTALIGN and its continuation, then G_SETENVCOLOR.
    run({ext(7, 1024), {0x00100020, 0}, {0xFB000000, 0xFF000000}, gEndDL()});
    EXPECT_EQ(state.rdp().envColor()[0], 1.0f);
    run({ext(27, 0), {0xFC000000, 0x1}, ext(28, 0), ext(28, 0), gEndDL()});  // push, set, pop, pop
    EXPECT_EQ(state.rdp().combine(), 0u);
    EXPECT_EQ(state.rdp().combineStackSize(), 1u);
}

// Faults of the RSP and the State on hostile input.
TEST_F(FrameEnd, OtherModeFieldsBeyondTheWordReplaceOnlyWhatLiesInIt) {
    state.rsp().setOtherMode(0x00ABCDEF, 0x12345678);
    state.rsp().setOtherModeL(64, 0, 0x0000FFFF);
    EXPECT_EQ(state.rsp().otherMode().low, 0x0000FFFFu);
    state.rsp().setOtherModeH(8, 40, 0);
    EXPECT_EQ(state.rsp().otherMode().high, 0x00ABCDEFu);
}

TEST_F(FrameEnd, MatrixElementEditsTruncateTheFixedPointValue) {
    // -0.5 + 2^-17 is -32767.5 / 65536: truncated its fraction half is 0x8001, rounded 0x8000.
    Prism::Matrix4 m = Prism::zeroMatrix();
    m[0][0] = -0.5f + std::ldexp(1.0f, -17);
    Prism::setMatrixElementInteger(m, 0, 0, 0x0001);
    EXPECT_EQ(m[0][0], 1.0f + 0x8001 / 65536.0f);
    m[0][1] = std::numeric_limits<float>::quiet_NaN();
    Prism::setMatrixElementFraction(m, 0, 1, 0x8000);
    EXPECT_EQ(m[0][1], 0.5f);
}

TEST_F(FrameEnd, ForcedCombinedMatrixSurvivesTheNextWorkload) {
    Prism::Matrix4 forced = Prism::identityMatrix();
    forced[3][0] = 3.0f;
    writeFixedMatrix(0x2200, forced);
    writeVertex(0x30000, 1, 0, 0);
    state.rsp().forceMatrix(0x2200);
    state.rsp().setVertex(0x30000, 1, 0);
    state.fullSync();
    state.rsp().setVertex(0x30000, 1, 0);
    EXPECT_EQ(state.rsp().combined()[3][0], 3.0f);
    EXPECT_EQ(state.workload().clipPositions[0][0], 4.0f);
}

TEST_F(FrameEnd, ImagesOutsideGuestRamAreRefused) {
    ::testing::internal::CaptureStderr();
    state.setDirectAddressing(true);
    state.rdp().setColorImage(0, 2, 320, 0x80000000u + static_cast<std::uint32_t>(kGuestRamWindow));
    state.rdp().setDepthImage(0xFFFFFFFF);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(state.rdp().colorImage().address, 0x100000u);
    EXPECT_EQ(state.rdp().depthAddress(), 0u);
}

TEST_F(FrameEnd, TrianglesWithoutAFiniteScreenPositionGrowNoDrawnArea) {
    // No viewport and a zero combined matrix: w = 0 gives NaN screen positions.
    writeVertex(0x30000, 0, 0, 0);
    run({gVtx(3, 0, 0x30000), gTri1(0, 0, 0), gEndDL()});
    state.flush();
    const auto& pair = state.workload().framebufferPairs.back();
    EXPECT_TRUE(pair.drawColorRect.isNull());
    EXPECT_EQ(state.workload().faceIndices.size(), 3u);
}

TEST_F(FrameEnd, PresetLightsNeedAWorldTransform) {
    Prism::PresetLibraries& presets = state.presets();
    Prism::PresetMaterial& material = presets.materialLibrary["rough"];
    material.description.enabledAttributes = 0x10;
    material.description.roughnessFactor = 0.75f;
    material.lightPresetName = "lamp";
    Prism::PresetDrawCall& drawCall = presets.drawCallLibrary.presets["every draw"];
    drawCall.materialPresetName = "rough";  // an empty mask agrees with every draw call
    // Only the matched draw places the lamp's lights: the preset itself is not a scene light.
    Prism::PresetLight& lamp = presets.lightLibrary["lamp"];
    lamp.enabled = false;
    lamp.lights["bulb"] = Prism::PresetLight::Light{};
    state.rdp().fillRect(0, 0, 40, 40);
    state.fullSync();
    ASSERT_EQ(handed.size(), 1u);
    ASSERT_EQ(handed[0].materials.size(), 1u);
    EXPECT_EQ(handed[0].materials[0].roughnessFactor, 0.75f);
    EXPECT_TRUE(handed[0].pointLights.empty());  // a rectangle-only frame has no world transform
}

// "Create draw call mod" makes its preset's key from the draw call as the matcher does: a preset
// made from a draw of one frame gives its material to that draw in the next, not to its neighbour.
TEST_F(FrameEnd, APresetMadeFromADrawCallMatchesItInTheNextFrame) {
    const auto frame = [this] {
        state.rdp().setCombine(0x00FC1234FFFFF9F8ull);
        state.rdp().fillRect(0, 0, 40, 40);
        state.rdp().setCombine(0x00FC5678FFFFF3F8ull);
        state.rdp().fillRect(40, 40, 80, 80);
        state.fullSync();
    };
    frame();
    ASSERT_EQ(handed.size(), 1u);
    const auto& calls = handed[0].framebufferPairs[0].projections[0].drawCalls;
    ASSERT_EQ(calls.size(), 2u);
    Prism::PresetMaterial preset;
    preset.description.enabledAttributes = 0x10;
    preset.description.roughnessFactor = 0.75f;
    Prism::PresetLibraries& presets = state.presets();
    presets.createDrawCallMod(Prism::makeDrawCallMod(calls[1], handed[0].textureTiles));
    ASSERT_EQ(presets.materialLibrary.size(), 1u);
    presets.materialLibrary.begin()->second = preset;
    frame();
    ASSERT_EQ(handed.size(), 2u);
    ASSERT_EQ(handed[1].materials.size(), 2u);
    EXPECT_EQ(handed[1].materials[0].roughnessFactor, 0.0f);
    EXPECT_EQ(handed[1].materials[1].roughnessFactor, 0.75f);
}

// The record holds eight texture hashes: a ninth tile adds nothing, a tile-copy tile or an unhashed
// one adds 0, and a tile range past the workload's tiles ends the hashes there.
TEST(DrawCallRecord, TheRecordHoldsTheFirstEightTileHashesThenTheModes) {
    Prism::Workload w;
    for (std::uint64_t i = 0; i < 9; ++i) {
        Prism::TextureTile tile;
        tile.hash = 0xA000 + i;
        tile.valid = 1;
        w.textureTiles.push_back(tile);
    }
    w.textureTiles[2].usesTileCopy = 1;
    w.textureTiles[3].hash = 0;
    Prism::DrawCall call;
    call.tileCount = 9;
    call.combine = 0x1122334455667788ull;
    call.otherModeLow = 0x0C184240;
    call.otherModeHigh = 0xEF102CF0;
    call.geometryMode = 0x00220405;
    const Prism::DrawCallMod record = Prism::makeDrawCallMod(call, w.textureTiles);
    EXPECT_EQ(record.tmemHashes, (Prism::DrawCallMod::Array{0xA000, 0xA001, 0, 0, 0xA004, 0xA005, 0xA006, 0xA007}));
    EXPECT_EQ(record.combineL, 0x55667788u);
    EXPECT_EQ(record.combineH, 0x11223344u);
    EXPECT_EQ(record.otherModeL, 0x0C184240u);
    EXPECT_EQ(record.otherModeH, 0xEF102CF0u);
    EXPECT_EQ(record.geometryMode, 0x00220405u);
    call.firstTile = 6;
    const Prism::DrawCallMod shortRecord = Prism::makeDrawCallMod(call, w.textureTiles);
    EXPECT_EQ(shortRecord.tmemHashes[0], 0xA006u);
    EXPECT_EQ(shortRecord.tmemHashes[2], 0xA008u);
    EXPECT_EQ(shortRecord.tmemHashes[3], 0u) << "past the workload's tiles";
}

// A scene preset's enabled lights come first, as they are; a matched material's light preset
// places its enabled lights at the draw's world translation (100, -50, 25), scaled by 2, with the
// primitive colour (0, 1, 0, alpha 0) tinting both colours by (c - 1) x 0.5 + 1 and its alpha
// halving the radius; the environment colour, with no tint asked, changes nothing. By hand: the
// position 2 x (2, 4, -8) + (100, -50, 25), the radius 2 x 10 x 0.5, the colours times
// (0.5, 1, 0.5).
TEST_F(FrameEnd, PresetLightsArePlacedAtTheDrawsWorldPositionAndTinted) {
    constexpr std::uint32_t kProjection = 0x2100;
    constexpr std::uint32_t kModelView = 0x2200;
    constexpr std::uint32_t kVertices = 0x30000;
    writeFixedMatrix(kProjection, Prism::identityMatrix());
    Prism::Matrix4 modelView = Prism::identityMatrix();
    modelView[3] = {100.0f, -50.0f, 25.0f, 1.0f};
    writeFixedMatrix(kModelView, modelView);
    writeCentredSquare(kVertices);

    Prism::PointLight sun;
    sun.position = {1.0f, 2.0f, 3.0f};
    sun.radius = 500.0f;
    Prism::PointLight bulb;
    bulb.position = {2.0f, 4.0f, -8.0f};
    bulb.positionW = 7.0f;
    bulb.color = {0.5f, 1.0f, 0.25f};
    bulb.radius = 10.0f;
    bulb.reserved2 = 0xABCD;
    bulb.secondColor = {1.0f, 0.5f, 0.75f};
    Prism::PresetLibraries& libraries = state.presets();
    auto& presets = libraries.lightLibrary;
    presets["sky"].lights["moon"] = {sun, false};
    presets["sky"].lights["sun"] = {sun, true};
    presets["lamp"].enabled = false;  // placed by the material only, not a scene light
    presets["lamp"].lights["bulb"] = {bulb, true};
    presets["lamp"].lights["spare"] = {bulb, false};

    run({{0xFA000000, 0x00FF0000},  // primitive colour: green, alpha 0
         {0xFB000000, 0x336699FF},  // environment colour
         gMtx(0x07, kProjection),
         gMtx(0x03, kModelView),
         gVtx(4, 0, kVertices),
         gTri2(0, 1, 2, 0, 2, 3),
         gEndDL()});
    Prism::PresetMaterial preset;
    preset.lightPresetName = "lamp";
    preset.lightScale = 2.0f;
    preset.lightPrimColorTint = 0.5f;
    preset.lightPrimAlphaAttenuation = 0.5f;
    libraries.materialLibrary["lit"] = preset;
    libraries.drawCallLibrary.presets["every draw"].materialPresetName = "lit";  // an empty mask agrees with all
    state.fullSync();

    ASSERT_EQ(handed.size(), 1u);
    const auto& lights = handed[0].pointLights;
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0].position, sun.position);
    EXPECT_EQ(lights[0].radius, 500.0f);
    const Prism::PointLight& placed = lights[1];
    EXPECT_EQ(placed.position, (std::array<float, 3>{104.0f, -42.0f, 9.0f}));
    EXPECT_EQ(placed.positionW, 7.0f);
    EXPECT_EQ(placed.radius, 10.0f);
    EXPECT_EQ(placed.color, (std::array<float, 3>{0.25f, 1.0f, 0.125f}));
    EXPECT_EQ(placed.secondColor, (std::array<float, 3>{0.5f, 0.5f, 0.375f}));
    EXPECT_EQ(placed.reserved2, 0xABCDu);
}

TEST(ShaderPreparation, CombinerTexelUseFollowsTheCycleType) {
    struct Case {
        const char* name;
        std::uint64_t combine;
        std::uint32_t high;
        bool checkCycles;
        bool texel0, texel1;
    };
    const Case cases[] = {
        {"copy mode reads texel 0 only", 2ull << 20, 0x200000, false, true, false},
        {"two cycles, TEXEL1 only in the second", 2ull << 5, 0x100000, false, true, false},
        {"one cycle, TEXEL1 only, cycles not checked", 2ull << 5, 0, false, true, false},
        {"one cycle, TEXEL1 only, cycles checked", 2ull << 5, 0, true, false, true},
        {"fill mode reads no texel", 2ull << 5, 0x300000, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t texels = Prism::combinerTexels(c.combine, c.high, c.checkCycles);
        EXPECT_EQ((texels & 1u) != 0, c.texel0);
        EXPECT_EQ((texels & 2u) != 0, c.texel1);
        EXPECT_EQ(texels & ~3u, 0u);
    }
}

TEST(ShaderPreparation, StandardAlphaBlendHasAFastPathOnlyWhenBothCyclesBlend) {
    // P = IN (0), A = IN alpha (0), M = memory (1), B = 1 - A (0) in both cycles.
    const std::uint32_t blend = (1u << 22) | (1u << 20);
    const std::uint32_t forceBlend = 1u << 14;
    EXPECT_EQ(Prism::analyzeBlender(blend | forceBlend, 0x100000).fastPathMode, 1u);
    EXPECT_EQ(Prism::analyzeBlender(blend, 0x100000).fastPathMode, 0u);
    const Prism::BlenderAnalysis oneCycle = Prism::analyzeBlender(blend, 0);
    EXPECT_EQ(oneCycle.fastPathMode, 0u);
    EXPECT_TRUE(oneCycle.memoryIndependent);
}

}  // namespace
}  // namespace prism_test
