#include "prism_fixture.h"

#include <functional>

namespace prism_test {
namespace {

class RdpCommands : public PrismTest {
protected:
    void SetUp() override { startTask(); }
};

// Each command of the RDP level, in an F3DEX2 list, reaches the RDP state its fields name.
TEST_F(RdpCommands, CommandWordsDecodeIntoRdpState) {
    struct Case {
        const char* name;
        Commands commands;
        std::function<void(Prism::State&)> check;
    };
    const Case cases[] = {
        {"G_SETCOMBINE keeps both words, first in the low half",
         {{0xFC127E03, 0xFFFFF3F8}},
         [](Prism::State& s) { EXPECT_EQ(s.rdp().combine(), 0xFFFFF3F8'FC127E03ull); }},
        {"G_SETENVCOLOR",
         {{0xFB000000, 0xFF800000}},
         [](Prism::State& s) {
             EXPECT_EQ(s.rdp().envColor(), (Prism::Color4{1.0f, 128 / 255.0f, 0.0f, 0.0f}));
         }},
        {"G_SETPRIMCOLOR with minimum level and LOD fraction",
         {{0xFA001F40, 0x11223344}},
         [](Prism::State& s) {
             EXPECT_EQ(s.rdp().primColor().color,
                       (Prism::Color4{0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f}));
             EXPECT_EQ(s.rdp().primColor().lod, (std::array<float, 2>{0.25f, 31 / 32.0f}));
         }},
        {"G_SETFILLCOLOR",
         {{0xF7000000, 0xFFFE0001}},
         [](Prism::State& s) { EXPECT_EQ(s.rdp().fillColor(), 0xFFFE0001u); }},
        {"G_SETFOGCOLOR and G_SETBLENDCOLOR",
         {{0xF8000000, 0x000000FF}, {0xF9000000, 0xFF000000}},
         [](Prism::State& s) {
             EXPECT_EQ(s.rdp().fogColor(), (Prism::Color4{0, 0, 0, 1.0f}));
             EXPECT_EQ(s.rdp().blendColor(), (Prism::Color4{1.0f, 0, 0, 0}));
         }},
        {"G_RDPSETOTHERMODE through the RSP",
         {{0xEF382C30, 0x00552078}},
         [](Prism::State& s) {
             EXPECT_EQ(s.rdp().otherMode().high, 0x382C30u);
             EXPECT_EQ(s.rdp().otherMode().low, 0x00552078u);
         }},
        {"G_SETSCISSOR: mode in w1 bits 24-25, corners in 10.2",
         {{0xED004008, 0x025003C4}},
         [](Prism::State& s) {
             EXPECT_EQ(s.rdp().scissor().rect, Prism::SubpixelRect(4, 8, 0x500, 0x3C4));
             EXPECT_EQ(s.rdp().scissor().mode, 2);
         }},
        {"G_SETPRIMDEPTH masks z to 15 bits",
         {{0xEE000000, 0xFFFFFFFF}},
         [](Prism::State& s) {
             EXPECT_EQ(s.rdp().primDepth(), (std::array<float, 2>{1.0f, 1.0f}));
         }},
        {"G_SETCONVERT splits its six 9-bit coefficients",
         {{0xEC000000u | (0x101u << 13) | (0x0AAu << 4) | 0xF, (0x1Fu << 27) | (0x155u << 18) | (0x0F0u << 9) | 0x00F}},
         [](Prism::State& s) {
             EXPECT_EQ(s.rdp().convert(), (std::array<std::int32_t, 6>{0x101, 0x0AA, 0x1FF, 0x155, 0x0F0, 0x00F}));
         }},
        {"G_SETKEYR and G_SETKEYGB",
         {{0xEB000000, 0x00AB3366}, {0xEA000000, 0x11223344}},
         [](Prism::State& s) {
             EXPECT_EQ(s.rdp().keyCenter(), (std::array<float, 3>{0x33 / 255.0f, 0x11 / 255.0f, 0x33 / 255.0f}));
             EXPECT_EQ(s.rdp().keyScale(), (std::array<float, 3>{0x66 / 255.0f, 0x22 / 255.0f, 0x44 / 255.0f}));
         }},
        {"G_SETTILE fills every descriptor field",
         {{0xF5000000u | (2u << 21) | (1u << 19) | (0x12u << 9) | 0x155u,
           (5u << 24) | (0xAu << 20) | (2u << 18) | (0x9u << 14) | (0x3u << 10) | (1u << 8) | (0x7u << 4) | 0x4u}},
         [](Prism::State& s) {
             const Prism::TileDescriptor& t = s.rdp().tile(5);
             EXPECT_EQ(t.fmt, 2);
             EXPECT_EQ(t.siz, 1);
             EXPECT_EQ(t.line, 0x12);
             EXPECT_EQ(t.tmem, 0x155);
             EXPECT_EQ(t.palette, 0xA);
             EXPECT_EQ(t.cmt, 2);
             EXPECT_EQ(t.maskt, 9);
             EXPECT_EQ(t.shiftt, 3);
             EXPECT_EQ(t.cms, 1);
             EXPECT_EQ(t.masks, 7);
             EXPECT_EQ(t.shifts, 4);
         }},
        {"G_SETTILESIZE",
         {{0xF2004008, 0x0307C0FC}},
         [](Prism::State& s) {
             const Prism::TileDescriptor& t = s.rdp().tile(3);
             EXPECT_EQ(t.uls, 4);
             EXPECT_EQ(t.ult, 8);
             EXPECT_EQ(t.lrs, 0x7C);
             EXPECT_EQ(t.lrt, 0xFC);
         }},
        {"G_SETTIMG through the RSP: segment, width + 1",
         {gMoveWord(6, 0x0C, 0x00200000), {0xFD10003F, 0x03000100}},
         [](Prism::State& s) {
             EXPECT_EQ(s.rdp().textureImage(), (Prism::ImageRecord{0x200100, 0, 2, 64}));
         }},
        {"G_SETCIMG and G_SETZIMG",
         {gSetCImg(0, 2, 320, 0x100000), {0xFE000000, 0x00400000}},
         [](Prism::State& s) {
             EXPECT_EQ(s.rdp().colorImage(), (Prism::ImageRecord{0x100000, 0, 2, 320}));
             EXPECT_EQ(s.rdp().depthAddress(), 0x400000u);
         }},
        {"G_LOADBLOCK records the load with dxt in the lower-right T",
         {{0xFD100000, 0x300000}, {0xF5100000, 0x07000000}, {0xF3000000, 0x073FF100}},
         [](Prism::State& s) {
             const auto& ops = s.workload().loadOperations;
             ASSERT_EQ(ops.size(), 1u);
             EXPECT_EQ(ops[0].type, Prism::LoadType::Block);
             EXPECT_EQ(ops[0].tileIndex, 7);
             EXPECT_EQ(ops[0].lrs, 0x3FF);
             EXPECT_EQ(ops[0].lrt, 0x100);
             EXPECT_EQ(ops[0].texture.address, 0x300000u);
         }},
        {"G_LOADTILE and G_LOADTLUT",
         {{0xFD100000, 0x300000}, {0xF4000000, 0x0603C03C}, {0xF0000000, 0x0603C000}},
         [](Prism::State& s) {
             const auto& ops = s.workload().loadOperations;
             ASSERT_EQ(ops.size(), 2u);
             EXPECT_EQ(ops[0].type, Prism::LoadType::Tile);
             EXPECT_EQ(ops[1].type, Prism::LoadType::TLUT);
             EXPECT_EQ(ops[1].tileIndex, 6);
             EXPECT_EQ(ops[1].lrs, 0x3C);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.reset();
        state.startWorkload(1);
        Commands list = c.commands;
        list.push_back(gEndDL());
        run(list);
        c.check(state);
    }
}

TEST_F(RdpCommands, FullSyncEndsThePairHandsTheWorkloadOverAndRaisesTheDpInterrupt) {
    std::vector<std::uint64_t> handed;
    std::vector<Prism::PairEndReason> reasons;
    state.setWorkloadConsumer([&](Prism::Workload& w) {
        handed.push_back(w.id);
        for (const auto& pair : w.framebufferPairs) {
            reasons.push_back(pair.endReason);
        }
    });
    run({gSetCImg(0, 2, 320, 0x100000), {0xF6014014, 0x00000000}, {0xE9000000, 0}, gEndDL()});
    EXPECT_EQ(handed, (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(reasons, (std::vector<Prism::PairEndReason>{Prism::PairEndReason::FullSync}));
    EXPECT_EQ(miInterrupt, Prism::State::kDPInterrupt);
    EXPECT_EQ(state.workload().id, 1u);  // the next frame's workload
    EXPECT_TRUE(state.workload().framebufferPairs.empty());
}

}  // namespace
}  // namespace prism_test
