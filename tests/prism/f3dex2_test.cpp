#include "prism_fixture.h"

#include <functional>

namespace prism_test {
namespace {

constexpr std::uint32_t kMatrix = 0x2200;
constexpr std::uint32_t kRecord = 0x2400;

class F3DEX2Decoding : public PrismTest {
protected:
    void SetUp() override {
        startTask();
        Prism::Matrix4 m = Prism::identityMatrix();
        m[3][0] = 5.0f;
        writeFixedMatrix(kMatrix, m);
        ram.write_bytes(guest(kRecord), {1, 2, 3, 0, 1, 2, 3, 0, 0, 127, 0, 0, 0, 0, 0, 0});
    }
};

TEST_F(F3DEX2Decoding, CommandFieldsReachTheRspAndRdp) {
    struct Case {
        const char* name;
        Commands commands;
        std::function<void(Prism::State&)> check;
    };
    const Case cases[] = {
        {"G_MTX 0x00 pushes and multiplies",
         {gMtx(0x00, kMatrix)},
         [](Prism::State& s) {
             EXPECT_EQ(s.rsp().modelViewSize(), 2u);
             EXPECT_EQ(s.rsp().modelView().matrix[3][0], 0.0f);  // identity x zero
         }},
        {"G_MTX 0x01 does not push",
         {gMtx(0x01, kMatrix)},
         [](Prism::State& s) { EXPECT_EQ(s.rsp().modelViewSize(), 1u); }},
        {"G_MTX 0x03 loads",
         {gMtx(0x03, kMatrix)},
         [](Prism::State& s) {
             EXPECT_EQ(s.rsp().modelView().matrix[3][0], 5.0f);
             EXPECT_EQ(s.rsp().modelView().physical, kMatrix);
         }},
        {"G_MTX 0x06 loads the projection",
         {gMtx(0x06, kMatrix)},
         [](Prism::State& s) {
             EXPECT_EQ(s.rsp().projection().projection[3][0], 5.0f);
             EXPECT_TRUE(s.rsp().projectionChanged());
             EXPECT_EQ(s.rsp().modelViewSize(), 1u);
         }},
        {"G_POPMTX pops w1 / 64 matrices",
         {gMtx(0x02, kMatrix), gMtx(0x02, kMatrix), gMtx(0x02, kMatrix), {0xD8380002, 128}},
         [](Prism::State& s) { EXPECT_EQ(s.rsp().modelViewSize(), 2u); }},
        {"G_MOVEMEM light 0", {{0xDC08060A, kRecord}}, [](Prism::State& s) { EXPECT_EQ(s.rsp().light(0)[2], 3); }},
        {"G_MOVEMEM light 5", {{0xDC08150A, kRecord}}, [](Prism::State& s) { EXPECT_EQ(s.rsp().light(5)[1], 2); }},
        {"G_MOVEMEM past the eighth light is ignored",
         {{0xDC081E0A, kRecord}},
         [](Prism::State& s) {
             for (std::size_t i = 0; i < Prism::RSP::kLights; ++i) {
                 EXPECT_EQ(s.rsp().light(i), Prism::RawLight{}) << i;
             }
         }},
        {"G_MOVEMEM lookAt Y",
         {{0xDC08030A, kRecord}},
         [](Prism::State& s) {
             EXPECT_EQ(s.rsp().lookAt(1), (std::array<float, 3>{0, 1, 0}));
             EXPECT_EQ(s.rsp().lookAt(0), (std::array<float, 3>{0, 0, 0}));
         }},
        {"G_MOVEMEM lookAt X", {{0xDC08000A, kRecord}}, [](Prism::State& s) { EXPECT_EQ(s.rsp().lookAt(0)[1], 1.0f); }},
        {"G_MOVEMEM matrix forces the combined matrix",
         {{0xDC08000E, kMatrix}},
         [](Prism::State& s) {
             EXPECT_TRUE(s.rsp().combinedForced());
             EXPECT_EQ(s.rsp().combined()[3][0], 5.0f);
         }},
        {"G_MW_NUMLIGHT", {gMoveWord(2, 0, 48)}, [](Prism::State& s) { EXPECT_EQ(s.rsp().lightCount(), 2); }},
        {"G_MW_CLIP",
         {gMoveWord(4, 0x0C, 0x0000FFFE)},
         [](Prism::State& s) { EXPECT_EQ(s.rsp().clipRatios()[1], -2); }},
        {"G_MW_SEGMENT",
         {gMoveWord(6, 0x18, 0x00345000)},
         [](Prism::State& s) { EXPECT_EQ(s.rsp().segment(6), 0x345000u); }},
        {"G_MW_FOG",
         {gMoveWord(8, 0, 0x0100FF80)},
         [](Prism::State& s) {
             EXPECT_EQ(s.rsp().fog().multiplier, 256.0f);
             EXPECT_EQ(s.rsp().fog().offset, -128.0f);
         }},
        {"G_MW_LIGHTCOL",
         {gMoveWord(10, 24, 0x10203040)},
         [](Prism::State& s) {
             EXPECT_EQ(s.rsp().light(1)[0], 0x10);
             EXPECT_EQ(s.rsp().light(1)[6], 0x30);
         }},
        {"G_MW_FORCEMTX with a non-zero word keeps the forced matrix",
         {{0xDC08000E, kMatrix}, gMoveWord(12, 0, 1)},
         [](Prism::State& s) { EXPECT_FALSE(s.rsp().combinedStale()); }},
        {"G_MW_FORCEMTX with zero makes it stale",
         {{0xDC08000E, kMatrix}, gMoveWord(12, 0, 0)},
         [](Prism::State& s) { EXPECT_TRUE(s.rsp().combinedStale()); }},
        {"G_MW_MATRIX",
         {gMoveWord(0, 0x0000, 0x00030000)},
         [](Prism::State& s) { EXPECT_EQ(s.rsp().combined()[0][0], 3.0f); }},
        {"G_SETOTHERMODE_L two bits at shift 0",
         {{0xE2001E01, 3}},
         [](Prism::State& s) { EXPECT_EQ(s.rdp().otherMode().low, 3u); }},
        {"G_SETOTHERMODE_L shift never negative",
         {{0xEF000000, 0xFFFFFFFF}, {0xE2002801, 0}},
         [](Prism::State& s) { EXPECT_EQ(s.rdp().otherMode().low, 0xFFFFFFFCu); }},
        {"G_SETOTHERMODE_H two bits at shift 20",
         {{0xE3000A01, 0x00300000}},
         [](Prism::State& s) { EXPECT_EQ(s.rdp().otherMode().high, 0x00380CFFu); }},
        {"G_RDPSETOTHERMODE",
         {{0xEF123456, 0x789}},
         [](Prism::State& s) {
             EXPECT_EQ(s.rdp().otherMode().high, 0x123456u);
             EXPECT_EQ(s.rdp().otherMode().low, 0x789u);
         }},
        {"G_TEXTURE",
         {{0xD7001502, 0x12345678}},
         [](Prism::State& s) {
             const Prism::TextureState& t = s.rsp().texture();
             EXPECT_EQ(t.tile, 5);
             EXPECT_EQ(t.levels, 3);
             EXPECT_EQ(t.on, 1);
             EXPECT_EQ(t.scaleS, 0x1234);
             EXPECT_EQ(t.scaleT, 0x5678);
         }},
        {"G_GEOMETRYMODE clears then sets",
         {gGeometryMode(0xFFFFFF, 0x400), gGeometryMode(~0x00800000u, 0)},
         [](Prism::State& s) { EXPECT_EQ(s.rsp().geometryMode(), 0x400u); }},
        {"G_SETTIMG through a segment",
         {gMoveWord(6, 4, 0x100000), {0xFD10003F, 0x01000020}},
         [](Prism::State& s) {
             const Prism::ImageRecord& t = s.rdp().textureImage();
             EXPECT_EQ(t.address, 0x100020u);
             EXPECT_EQ(t.fmt, 0);
             EXPECT_EQ(t.siz, 2);
             EXPECT_EQ(t.width, 64);
         }},
        {"G_SETCIMG",
         {gSetCImg(0, 2, 320, 0x3B5000)},
         [](Prism::State& s) {
             EXPECT_EQ(s.rdp().colorImage().address, 0x3B5000u);
             EXPECT_EQ(s.rdp().colorImage().width, 320);
         }},
        {"G_SETZIMG", {{0xFE000000, 0x00000400}}, [](Prism::State& s) { EXPECT_EQ(s.rdp().depthAddress(), 0x400u); }},
        {"G_RDPHALF_1 and G_RDPHALF_2",
         {{0xE1000000, 11}, {0xF1000000, 22}},
         [](Prism::State& s) {
             EXPECT_EQ(s.rdpHalf1, 11u);
             EXPECT_EQ(s.rdpHalf2, 22u);
         }},
        {"G_SPECIAL_3 needs the record's flag",
         {gMtx(0x03, kMatrix), {0xD5000001, 0}},
         [](Prism::State& s) { EXPECT_TRUE(s.rsp().combinedStale()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.reset();
        startTask();
        Commands list = c.commands;
        list.push_back(gEndDL());
        run(list);
        c.check(state);
    }
}

TEST_F(F3DEX2Decoding, SpecialMatrixCommandComputesTheCombinedMatrixWhenFlagged) {
    manager.current()->flags.specialMatrixCommand = 1;
    run({gMtx(0x03, kMatrix), {0xD5000001, 0}, gEndDL()});
    EXPECT_FALSE(state.rsp().combinedStale());
}

TEST_F(F3DEX2Decoding, TaskStartSetsTheClipRatioToTwo) {
    state.rsp().setClipRatio(1);
    startTask();
    EXPECT_EQ(state.rsp().clipRatios(), (std::array<std::int16_t, 4>{2, 2, -2, -2}));
}

TEST_F(F3DEX2Decoding, DerivedFamiliesShareTheTableExceptTheirOwnCommand) {
    Prism::GBI zex;
    Prism::GBI l3d;
    Prism::fillHandlerTable(zex, Prism::GBIFamily::F3DZEX2);
    Prism::fillHandlerTable(l3d, Prism::GBIFamily::L3DEX2);
    const Prism::GBI& base = *manager.current();
    EXPECT_NE(zex.handlers[0x04], base.handlers[0x04]);
    EXPECT_EQ(zex.handlers[0x05], base.handlers[0x05]);
    EXPECT_EQ(l3d.handlers, base.handlers);
    EXPECT_EQ(zex.constant(Prism::GBIConstant::G_CULL_BOTH), 0x600u);
}

}  // namespace
}  // namespace prism_test
