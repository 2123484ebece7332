// The F3DEX2 command numbering, which the game's display lists follow. Vertex slots appear in the
// command words as index x 2, so their fields start at bit 1.

#include "prism/f3dex2.h"

#include "prism/gbi_handlers.h"
#include "prism/gbi_manager.h"
#include "prism/state.h"

namespace Prism {

namespace {

using Command = DisplayListCommand;
using Cursor = DisplayListCursor;

void gVtx(State& state, const Command& c, Cursor&) {
    const std::uint32_t count = c.word0Bits(12, 8);
    const std::uint32_t end = c.word0Bits(1, 7);
    if (count > end) {
        return;  // the first slot would be negative
    }
    state.rsp().setVertex(c.w1, count, end - count);
}

void gModifyVtx(State& state, const Command& c, Cursor&) {
    state.rsp().modifyVertex(static_cast<std::uint16_t>(c.word0Bits(1, 15)), c.word0Bits(16, 8), c.w1);
}

void gBranchZ(State& state, const Command& c, Cursor& cursor) {
    state.rsp().branchZ(state.rdpHalf1, c.word0Bits(1, 11), c.w1, cursor);
}

void gBranchW(State& state, const Command& c, Cursor& cursor) {
    state.rsp().branchW(state.rdpHalf1, c.word0Bits(1, 7), c.w1, cursor);
}

void drawTriFrom(State& state, std::uint32_t word) {
    state.rsp().drawTri(static_cast<std::uint8_t>((word >> 17) & 0x7F), static_cast<std::uint8_t>((word >> 9) & 0x7F),
                        static_cast<std::uint8_t>((word >> 1) & 0x7F));
}

void gTri1(State& state, const Command& c, Cursor&) { drawTriFrom(state, c.w0); }

void gTri2(State& state, const Command& c, Cursor&) {
    drawTriFrom(state, c.w0);
    drawTriFrom(state, c.w1);
}

void gSpecial3(State& state, const Command& c, Cursor&) {
    const GBI* gbi = state.gbiManager().current();
    if (gbi != nullptr && gbi->flags.specialMatrixCommand != 0 && (c.w0 & 0xFF) == 1) {
        state.rsp().computeModelViewProjection();
    }
}

void gTexture(State& state, const Command& c, Cursor&) {
    state.rsp().setTexture(static_cast<std::uint8_t>(c.word0Bits(8, 3)), static_cast<std::uint8_t>(c.word0Bits(11, 3)),
                           static_cast<std::uint8_t>(c.word0Bits(1, 7)), static_cast<std::uint16_t>(c.w1 >> 16),
                           static_cast<std::uint16_t>(c.w1 & 0xFFFF));
}

void gPopMtx(State& state, const Command& c, Cursor&) { state.rsp().popMatrix(c.w1 >> 6); }

void gGeometryMode(State& state, const Command& c, Cursor&) {
    state.rsp().modifyGeometryMode(c.word0Bits(0, 24), c.w1);
}

void gMtx(State& state, const Command& c, Cursor&) {
    const std::uint32_t push = state.gbiManager().current()->constant(GBIConstant::G_MTX_PUSH);
    state.rsp().matrix(c.w1, static_cast<std::uint8_t>((c.w0 & 0xFF) ^ push));
}

}  // namespace

void f3dex2MoveWord(State& state, const Command& c, Cursor&) {
    const std::uint32_t index = c.word0Bits(16, 8);
    const auto offset = static_cast<std::uint16_t>(c.word0Bits(0, 16));
    RSP& rsp = state.rsp();
    switch (index) {
        case 0:
            rsp.insertMatrix(offset, c.w1);
            break;
        case 2:
            rsp.setLightCount(c.w1 / 24);
            break;
        case 4:
            rsp.setClipRatioElement((offset - 4u) >> 3, static_cast<std::int16_t>(c.w1 & 0xFFFF));
            break;
        case 6:
            rsp.setSegment(offset >> 2, c.w1);
            break;
        case 8:
            rsp.setFog(static_cast<std::int16_t>(c.w1 >> 16), static_cast<std::int16_t>(c.w1 & 0xFFFF));
            break;
        case 10:
            rsp.setLightColor(static_cast<std::uint8_t>(offset / 24), c.w1);
            break;
        case 12:
            rsp.setModelViewProjectionChanged(c.w1 == 0);
            break;
        default:
            break;  // G_MW_PERSPNORM and unknown indices
    }
}

namespace {

void gMoveMem(State& state, const Command& c, Cursor&) {
    RSP& rsp = state.rsp();
    switch (c.word0Bits(0, 8)) {
        case 8:
            rsp.setViewport(c.w1);
            break;
        case 10: {
            const std::uint32_t k = c.word0Bits(8, 5) / 3;
            if (k < 2) {
                rsp.setLookAt(k, c.w1);
            } else {
                rsp.setLight(static_cast<std::uint8_t>(k - 2), c.w1);
            }
            break;
        }
        case 14:
            rsp.forceMatrix(c.w1);
            break;
        default:
            break;
    }
}

void setOtherModeFields(State& state, const Command& c, void (RSP::*set)(std::uint32_t, std::uint32_t, std::uint32_t)) {
    const std::int32_t length = static_cast<std::int32_t>(c.word0Bits(0, 8)) + 1;
    const std::int32_t shift = 32 - length - static_cast<std::int32_t>(c.word0Bits(8, 8));
    (state.rsp().*set)(static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(shift < 0 ? 0 : shift), c.w1);
}

}  // namespace

void f3dex2SetOtherModeL(State& state, const Command& c, Cursor&) { setOtherModeFields(state, c, &RSP::setOtherModeL); }
void f3dex2SetOtherModeH(State& state, const Command& c, Cursor&) { setOtherModeFields(state, c, &RSP::setOtherModeH); }

namespace {

void setClipRatioTwo(State& state) { state.rsp().setClipRatio(2); }

}  // namespace

void fillF3DEX2Table(GBI& gbi) {
    setF3DEX2Constants(gbi);
    auto& h = gbi.handlers;
    h[0x01] = gVtx;
    h[0x02] = gModifyVtx;
    h[0x03] = gbiIgnored;  // G_CULLDL
    h[0x04] = gBranchZ;
    h[0x05] = gTri1;
    h[0x06] = gTri2;
    h[0x07] = gTri2;       // G_QUAD
    h[0x08] = gbiIgnored;  // G_LINE3D
    h[0xD5] = gSpecial3;
    h[0xD6] = gbiIgnored;  // G_DMA_IO
    h[0xD7] = gTexture;
    h[0xD8] = gPopMtx;
    h[0xD9] = gGeometryMode;
    h[0xDA] = gMtx;
    h[0xDB] = f3dex2MoveWord;
    h[0xDC] = gMoveMem;
    h[0xDD] = gbiLoadUcode;
    h[0xDE] = gbiCall;
    h[0xDF] = gbiEnd;
    h[0xE0] = gbiNoopOrExtendedMagic;  // G_SPNOOP
    h[0xE1] = gbiRdpHalf1;
    h[0xE2] = f3dex2SetOtherModeL;
    h[0xE3] = f3dex2SetOtherModeH;
    h[0xEF] = gbiRdpSetOtherMode;
    h[0xF1] = gbiRdpHalf2;
    h[0xFD] = gbiSetTextureImage;
    h[0xFE] = gbiSetDepthImage;
    h[0xFF] = gbiSetColorImage;
    gbi.taskStartHook = setClipRatioTwo;
    gbi.ucodeLoadHook = setClipRatioTwo;
}

void fillF3DZEX2Table(GBI& gbi) {
    fillF3DEX2Table(gbi);
    gbi.handlers[0x04] = gBranchW;
}

void fillL3DEX2Table(GBI& gbi) { fillF3DEX2Table(gbi); }

}  // namespace Prism
