#include "prism_fixture.h"

#include <gmock/gmock.h>

#include <functional>

namespace prism_test {
namespace {

using ::testing::HasSubstr;

// The game's three microcodes: the 3D one (F3DEX2), the 2D one (S2DEX2) and a third known to the
// database but without a numbering of its own here.
constexpr std::uint32_t kText2D = 0x648A0, kData2D = 0x79220;
constexpr std::uint32_t kTextAlt = 0x66160, kDataAlt = 0x795B0;
constexpr std::uint32_t kDataPrefix = 0x380;

class MicrocodeSwitches : public ::testing::Test {
protected:
    MicrocodeSwitches() : manager(database()), state(Prism::StateSetup{ram.rdram(), &mi, {}}, manager) {
        manager.checkUCodeChange(kTextAddress, kDataAddress, true);
    }

    Prism::GBIDatabase database() {
        auto microcode = [&](Prism::GBIFamily family, std::uint32_t text, std::uint32_t data, std::uint32_t seed) {
            Prism::GBIMicrocode m;
            m.record.family = family;
            m.textSize = kTextSize;
            m.textHash = writeMicrocodeImage(ram, text, kTextSize, seed);
            m.dataSize = kDataPrefix;
            m.dataHash = writeMicrocodeImage(ram, data, kDataPrefix, seed + 1);
            return m;
        };
        return Prism::GBIDatabase({microcode(Prism::GBIFamily::F3DEX2, kTextAddress, kDataAddress, 10),
                                   microcode(Prism::GBIFamily::S2DEX2, kText2D, kData2D, 20),
                                   microcode(Prism::GBIFamily::Unsupported, kTextAlt, kDataAlt, 30)});
    }

    void run(const Commands& commands, std::uint32_t physical = 0x10000) {
        std::uint32_t at = physical;
        for (const auto& [w0, w1] : commands) {
            ram.mem().set_u32(guest(at), w0);
            ram.mem().set_u32(guest(at + 4), w1);
            at += 8;
        }
        manager.processDisplayList(physical);
    }

    test_support::GuestRam ram;
    std::uint32_t mi = 0;
    Prism::GBIManager manager;
    Prism::State state;
};

constexpr std::pair<std::uint32_t, std::uint32_t> kSetEnv{0xFB000000, 0xFF000000};

TEST_F(MicrocodeSwitches, LoadOfAnUnknownOrUninterpretedMicrocodeStopsTheList) {
    struct Case {
        std::uint32_t text, data;
    };
    for (const Case& c : {Case{0x2000, 0x3000}, Case{kTextAlt, kDataAlt}}) {
        ::testing::internal::CaptureStderr();
        run({{0xE1000000, c.data}, {0xDD000000, c.text}, kSetEnv, gEndDL()});
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("no microcode to interpret it"));
        EXPECT_EQ(state.rdp().envColor()[0], 0.0f);  // nothing after the load ran
        manager.checkUCodeChange(kTextAddress, kDataAddress, true);
    }
}

TEST_F(MicrocodeSwitches, ListGoesOnInTheTwoDimensionalNumberingAndEnds) {
    // After the load, 0x0B is G_OBJ_RENDERMODE and 0xDF ends the list.
    run({{0xE1000000, kData2D}, {0xDD000000, kText2D}, {0x0B000000, 0x55}, gEndDL(), kSetEnv});
    EXPECT_EQ(manager.current()->family, Prism::GBIFamily::S2DEX2);
    EXPECT_EQ(state.rsp().objRenderMode(), 0x55u);
    EXPECT_EQ(state.rdp().envColor()[0], 0.0f);
}

TEST_F(MicrocodeSwitches, WalkThatLeavesRamEmptiesItsCallStack) {
    const auto last = static_cast<std::uint32_t>(kGuestRamWindow) - 8;
    ram.mem().set_u32(guest(last), 0xE7000000);  // a pipe sync, then the end of RAM
    ::testing::internal::CaptureStderr();
    run({gDL(last), kSetEnv, gEndDL()});
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(state.displayListDepth(), 0u);
    EXPECT_EQ(state.rdp().envColor()[0], 0.0f);  // the caller's tail is not resumed
}

TEST_F(MicrocodeSwitches, LoopingListsEndWhenTheirCommandBudgetIsSpent) {
    for (bool branch : {true, false}) {
        ::testing::internal::CaptureStderr();
        run({gDL(0x10000, branch)});
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("command budget spent"));
        EXPECT_EQ(state.displayListDepth(), 0u);
    }
}

constexpr std::pair<std::uint32_t, std::uint32_t> kSetEnvF3D{0xFB000000, 0xFF000000};

class F3DFamily : public PrismTest {
protected:
    explicit F3DFamily(Prism::GBIFamily family = Prism::GBIFamily::F3D) : PrismTest(family) {}
    void SetUp() override {
        startTask();
        for (std::uint32_t i = 0; i < 8; ++i) {
            writeVertex(0x30000 + 16 * i, static_cast<std::int16_t>(i), 0, 0);
        }
    }
    // The slots of the triangles the pending draw call drew.
    std::vector<std::uint32_t> faces() const { return state.workload().faceIndices; }
};

TEST_F(F3DFamily, CommandFieldsReachTheRspAndRdp) {
    Prism::Matrix4 translate = Prism::identityMatrix();
    translate[3][1] = 7.0f;
    writeFixedMatrix(0x2200, translate);
    struct Case {
        const char* name;
        Commands commands;
        std::function<void(Prism::State&, const std::vector<std::uint32_t>&)> check;
    };
    const Case cases[] = {
        {"G_VTX then G_TRI1 with slots times ten",
         {{0x04700000, 0x30000}, {0xBF000000, 0x00000A14}},
         [](Prism::State&, const std::vector<std::uint32_t>& f) {
             EXPECT_EQ(f, (std::vector<std::uint32_t>{0, 1, 2}));
         }},
        {"G_LINE3D as a quadrangle",
         {{0x04700000, 0x30000}, {0xB5000000, 0x0A141E28}},
         [](Prism::State&, const std::vector<std::uint32_t>& f) {
             EXPECT_EQ(f, (std::vector<std::uint32_t>{1, 2, 3, 1, 3, 4}));
         }},
        {"G_MOVEMEM 0x9E forces the matrix and skips its three quarters",
         {{0x039E0040, 0x2200}, kSetEnvF3D, kSetEnvF3D, kSetEnvF3D, {0xFA000000, 0xFF000000}},
         [](Prism::State& s, const std::vector<std::uint32_t>&) {
             EXPECT_TRUE(s.rsp().combinedForced());
             EXPECT_EQ(s.rsp().combined()[3][1], 7.0f);
             EXPECT_EQ(s.rdp().envColor()[0], 0.0f);
             EXPECT_EQ(s.rdp().primColor().color[0], 1.0f);
         }},
        {"G_POPMTX of the projection stack changes nothing",
         {{0x01040000, 0x2200}, {0xBD000000, 1}},
         [](Prism::State& s, const std::vector<std::uint32_t>&) { EXPECT_EQ(s.rsp().modelViewSize(), 2u); }},
        {"G_MOVEWORD: light count, segment",
         {{0xBC000002, 0x60}, {0xBC000C06, 0x00123400}},
         [](Prism::State& s, const std::vector<std::uint32_t>&) {
             EXPECT_EQ(s.rsp().lightCount(), 2);
             EXPECT_EQ(s.rsp().segment(3), 0x123400u);
         }},
        {"G_TEXTURE",
         {{0xBB001A01, 0x80004000}},
         [](Prism::State& s, const std::vector<std::uint32_t>&) {
             EXPECT_EQ(s.rsp().texture().tile, 2);
             EXPECT_EQ(s.rsp().texture().levels, 4);  // level 3 + 1
             EXPECT_EQ(s.rsp().texture().on, 1);
             EXPECT_EQ(s.rsp().texture().scaleS, 0x8000);
         }},
        {"G_SETOTHERMODE_H with length and shift in place",
         {{0xBA001402, 0x00200000}},
         [](Prism::State& s, const std::vector<std::uint32_t>&) {
             EXPECT_EQ(s.rdp().otherMode().high & 0x00300000u, 0x00200000u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.reset();
        state.startWorkload(1);
        startTask();
        Commands list = c.commands;
        list.push_back({0xB8000000, 0});
        run(list);
        c.check(state, faces());
    }
}

TEST_F(F3DFamily, TaskStartSetsTheLookAtDirectionsAndFog) {
    EXPECT_EQ(state.rsp().lookAt(0), (std::array<float, 3>{0, 1, 0}));
    EXPECT_EQ(state.rsp().lookAt(1), (std::array<float, 3>{1, 0, 0}));
    EXPECT_EQ(state.rsp().fog().multiplier, 256.0f);
}

class F3DEXFamily : public F3DFamily {
protected:
    F3DEXFamily() : F3DFamily(Prism::GBIFamily::F3DEX) {}
};

TEST_F(F3DEXFamily, SlotsAreStoredTimesTwo) {
    // G_VTX: count in bits 10-15 (7), first slot in bits 17-23 (1); triangle fields a bit higher.
    run({{0x04021C00, 0x30000}, {0xB1020406, 0x00080A0C}, {0xBF000000, 0x000E0204}, {0xB8000000, 0}});
    // Slots 1 to 7 hold records 0 to 6: (1, 2, 3), (4, 5, 6), (7, 1, 2).
    EXPECT_EQ(faces(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 0, 1}));
}

class F3DVariantA : public F3DFamily {
protected:
    F3DVariantA() : F3DFamily(Prism::GBIFamily::F3DVariantA) {}
};

TEST_F(F3DVariantA, FourTriangleCommandStopsAtTheFirstEmptyTriple) {
    run({{0x04700000, 0x30000}, {0xB1000003, 0x00000021}, {0xB8000000, 0}});
    EXPECT_EQ(faces(), (std::vector<std::uint32_t>{1, 2, 3}));
}

class S2DEX2Family : public PrismTest {
protected:
    S2DEX2Family() : PrismTest(Prism::GBIFamily::S2DEX2) {}
    void SetUp() override {
        startTask();
        state.rdp().setColorImage(0, 2, 320, 0x100000);
    }
};

// A 32 x 16 16-bit image, 8 lines per strip, drawn at (0, 0) unscaled, its texel size written as
// the byte `siz`.
void writeSmallBackground(const test_support::GuestRam& ram, std::uint32_t at, std::uint8_t siz) {
    const std::pair<std::uint32_t, std::uint16_t> fields[] = {
        {2, 32 << 2}, {6, 32 << 2}, {10, 16 << 2}, {14, 16 << 2}, {30, 8 << 2},
    };
    for (const auto& [offset, value] : fields) {
        ram.mem().set_u16(guest(at + offset), value);
    }
    ram.mem().set_u32(guest(at + 16), 0x300000);
    ram.mem().set_u8(guest(at + 23), siz);
}

TEST_F(S2DEX2Family, BackgroundCopyDrawsOneRectanglePerTmemStrip) {
    constexpr std::uint32_t kBg = 0x2000;
    writeSmallBackground(ram, kBg, 2);
    run({{0x0A000000, kBg}, {0xDF000000, 0}});
    state.flush();
    const auto& drawCalls = state.workload().framebufferPairs.back().projections.back().drawCalls;
    ASSERT_EQ(drawCalls.size(), 2u);
    EXPECT_EQ(drawCalls[0].rect, Prism::SubpixelRect(0, 0, 124, 28));
    EXPECT_EQ(drawCalls[1].rect, Prism::SubpixelRect(0, 32, 124, 60));
    const auto& loads = state.workload().loadOperations;
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].ult, 32);
    EXPECT_EQ(loads[1].lrt, 60);
    EXPECT_EQ(loads[1].tile.line, 8);  // 32 texels of 16 bits per TMEM row
}

// Only the two bits the RDP's size field holds count: 0xFE draws as the 16-bit image it names.
TEST_F(S2DEX2Family, BackgroundCopyTakesTheTwoLowBitsOfTheTexelSize) {
    constexpr std::uint32_t kBg = 0x2000;
    writeSmallBackground(ram, kBg, 0xFE);
    run({{0x0A000000, kBg}, {0xDF000000, 0}});
    state.flush();
    const auto& loads = state.workload().loadOperations;
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].tile.siz, 2);
    EXPECT_EQ(loads[1].tile.line, 8);
}

TEST_F(S2DEX2Family, ObjectTextureLoadRunsOncePerStatus) {
    // uObjTxtr: a block load (type 0x33) of image 0x300000 into TMEM 0, status slot 1, flag 5.
    constexpr std::uint32_t kTxtr = 0x2100;
    ram.mem().set_u32(guest(kTxtr + 0), 0x00000033);
    ram.mem().set_u32(guest(kTxtr + 4), 0x300000);
    ram.mem().set_u16(guest(kTxtr + 10), 63);
    ram.mem().set_u16(guest(kTxtr + 14), 4);
    ram.mem().set_u32(guest(kTxtr + 16), 5);
    ram.mem().set_u32(guest(kTxtr + 20), 0xFF);
    run({{0x05000017, kTxtr}, {0x05000017, kTxtr}, {0xDF000000, 0}});
    ASSERT_EQ(state.workload().loadOperations.size(), 1u);
    EXPECT_EQ(state.workload().loadOperations[0].type, Prism::LoadType::Block);
    EXPECT_EQ(state.rsp().objectStatus()[1], 5u);
}

TEST_F(S2DEX2Family, TextureRectangleNeedsItsSecondHalf) {
    run({{0xE4028028, 0}, {0xE7000000, 0}, {0xE7000000, 0}, {0xDF000000, 0}});
    state.flush();
    EXPECT_EQ(state.workload().drawCallCounter, 0u);
    run({{0xE4028028, 0}, {0xE1000000, 0}, {0xF1000000, 0x04000400}, {0xDF000000, 0}});
    state.flush();
    EXPECT_EQ(state.workload().drawCallCounter, 1u);
}

}  // namespace
}  // namespace prism_test
