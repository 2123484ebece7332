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
namespace gbi = formats::gbi;

void gVtx(State& state, const Command& c, Cursor&) {
    const std::uint32_t count = gbi::Vertex::Count::of(c);
    const std::uint32_t end = gbi::Vertex::End::of(c);
    if (count > end) {
        return;  // the first slot would be negative
    }
    state.rsp().setVertex(c.w1, count, end - count);
}

void gBranchW(State& state, const Command& c, Cursor& cursor) {
    state.rsp().branchW(state.rdpHalf1, gbi::BranchW::Slot::of(c), c.w1, cursor);
}

void drawTriFrom(State& state, std::uint32_t word) {
    using Slots = gbi::TriangleSlots;
    state.rsp().drawTri(static_cast<std::uint8_t>(Slots::A::get(word)), static_cast<std::uint8_t>(Slots::B::get(word)),
                        static_cast<std::uint8_t>(Slots::C::get(word)));
}

void gTri1(State& state, const Command& c, Cursor&) { drawTriFrom(state, c.w0); }

void gTri2(State& state, const Command& c, Cursor&) {
    drawTriFrom(state, c.w0);
    drawTriFrom(state, c.w1);
}

void gSpecial3(State& state, const Command& c, Cursor&) {
    const GBI* current = state.gbiManager().current();
    if (current != nullptr && current->flags.specialMatrixCommand != 0 && gbi::Special3::Index::of(c) == 1) {
        state.rsp().computeModelViewProjection();
    }
}

void gTexture(State& state, const Command& c, Cursor&) {
    using F = gbi::Texture;
    state.rsp().setTexture(static_cast<std::uint8_t>(F::Tile::of(c)), static_cast<std::uint8_t>(F::Level::of(c)),
                           static_cast<std::uint8_t>(F::On::of(c)), static_cast<std::uint16_t>(F::ScaleS::of(c)),
                           static_cast<std::uint16_t>(F::ScaleT::of(c)));
}

void gPopMtx(State& state, const Command& c, Cursor&) { state.rsp().popMatrix(gbi::PopMatrix::Count::of(c)); }

void gGeometryMode(State& state, const Command& c, Cursor&) {
    state.rsp().modifyGeometryMode(gbi::GeometryMode::KeepMask::of(c), c.w1);
}

void gMtx(State& state, const Command& c, Cursor&) {
    const std::uint32_t push = state.gbiManager().current()->constant(GBIConstant::G_MTX_PUSH);
    state.rsp().matrix(c.w1, static_cast<std::uint8_t>(gbi::MatrixParameters::of(c) ^ push));
}

}  // namespace

void f3dex2MoveWord(State& state, const Command& c, Cursor&) {
    namespace index = gbi::move_word_index;
    const auto offset = static_cast<std::uint16_t>(gbi::MoveWord::Offset::of(c));
    RSP& rsp = state.rsp();
    switch (gbi::MoveWord::Index::of(c)) {
        case index::kMatrix:
            rsp.insertMatrix(offset, c.w1);
            break;
        case index::kLightCount:
            rsp.setLightCount(c.w1 / gbi::move_mem::kLightStride);
            break;
        case index::kClip:
            rsp.setClipRatioElement((offset - 4u) >> 3, static_cast<std::int16_t>(c.w1 & 0xFFFF));
            break;
        case index::kSegment:
            rsp.setSegment(offset >> 2, c.w1);
            break;
        case index::kFog:
            rsp.setFog(static_cast<std::int16_t>(c.w1 >> 16), static_cast<std::int16_t>(c.w1 & 0xFFFF));
            break;
        case index::kLightColor:
            rsp.setLightColor(static_cast<std::uint8_t>(offset / gbi::move_mem::kLightStride), c.w1);
            break;
        case index::kForceMatrix:
            rsp.setModelViewProjectionChanged(c.w1 == 0);
            break;
        default:
            break;  // G_MW_PERSPNORM and unknown indices
    }
}

namespace {

void gMoveMem(State& state, const Command& c, Cursor&) {
    RSP& rsp = state.rsp();
    switch (gbi::MoveMemIndex::of(c)) {
        case gbi::move_mem::kViewport:
            rsp.setViewport(c.w1);
            break;
        case gbi::move_mem::kLight: {
            // The offset counts 8-byte units; the records lie three units apart.
            const std::uint32_t k = gbi::MoveMemOffset::of(c) / 3;
            if (k < 2) {
                rsp.setLookAt(k, c.w1);
            } else {
                rsp.setLight(static_cast<std::uint8_t>(k - 2), c.w1);
            }
            break;
        }
        case gbi::move_mem::kMatrix:
            rsp.forceMatrix(c.w1);
            break;
        default:
            break;
    }
}

void setOtherModeFields(State& state, const Command& c, void (RSP::*set)(std::uint32_t, std::uint32_t, std::uint32_t)) {
    const std::int32_t length = static_cast<std::int32_t>(gbi::SetOtherModeHalf::LengthLessOne::of(c)) + 1;
    const std::int32_t shift = 32 - length - static_cast<std::int32_t>(gbi::SetOtherModeHalf::ShiftComplement::of(c));
    (state.rsp().*set)(static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(shift < 0 ? 0 : shift), c.w1);
}

}  // namespace

void f3dex2SetOtherModeL(State& state, const Command& c, Cursor&) { setOtherModeFields(state, c, &RSP::setOtherModeL); }
void f3dex2SetOtherModeH(State& state, const Command& c, Cursor&) { setOtherModeFields(state, c, &RSP::setOtherModeH); }

namespace {

void setClipRatioTwo(State& state) { state.rsp().setClipRatio(2); }

}  // namespace

void fillF3DEX2Table(GBI& table) {
    setF3DEX2Constants(table);
    auto& h = table.handlers;
    h[gbi::op::kVertex] = gVtx;
    h[gbi::op::kModifyVertex] = gbiModifyVertex;
    h[gbi::op::kCullDisplayList] = gbiIgnored;  // G_CULLDL
    h[gbi::op::kBranchZ] = gbiBranchZ;
    h[gbi::op::kTriangle1] = gTri1;
    h[gbi::op::kTriangle2] = gTri2;
    h[gbi::op::kQuad] = gTri2;         // G_QUAD
    h[gbi::op::kLine3D] = gbiIgnored;  // G_LINE3D
    h[gbi::op::kSpecial3] = gSpecial3;
    h[gbi::op::kDmaIo] = gbiIgnored;  // G_DMA_IO
    h[gbi::op::kTexture] = gTexture;
    h[gbi::op::kPopMatrix] = gPopMtx;
    h[gbi::op::kGeometryMode] = gGeometryMode;
    h[gbi::op::kMatrix] = gMtx;
    h[gbi::op::kMoveWord] = f3dex2MoveWord;
    h[gbi::op::kMoveMem] = gMoveMem;
    h[gbi::op::kLoadMicrocode] = gbiLoadUcode;
    h[gbi::op::kDisplayList] = gbiCall;
    h[gbi::op::kEndDisplayList] = gbiEnd;
    h[gbi::op::kSpNoop] = gbiNoopOrExtendedMagic;  // G_SPNOOP
    h[gbi::op::kRdpHalf1] = gbiRdpHalf1;
    h[gbi::op::kSetOtherModeL] = f3dex2SetOtherModeL;
    h[gbi::op::kSetOtherModeH] = f3dex2SetOtherModeH;
    h[gbi::op::kRdpSetOtherMode] = gbiRdpSetOtherMode;
    h[gbi::op::kRdpHalf2] = gbiRdpHalf2;
    h[gbi::op::kSetTextureImage] = gbiSetTextureImage;
    h[gbi::op::kSetDepthImage] = gbiSetDepthImage;
    h[gbi::op::kSetColorImage] = gbiSetColorImage;
    table.taskStartHook = setClipRatioTwo;
    table.ucodeLoadHook = setClipRatioTwo;
}

void fillF3DZEX2Table(GBI& table) {
    fillF3DEX2Table(table);
    table.handlers[gbi::op::kBranchZ] = gBranchW;  // G_BRANCH_W in its place
}

void fillL3DEX2Table(GBI& table) { fillF3DEX2Table(table); }

}  // namespace Prism
