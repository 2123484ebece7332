// The F3D opcode numbering. Vertex slots appear in triangle commands scaled by the family: times
// 10 in F3D, times 2 in F3DEX, times 5 in one variant, which is why the handlers divide.

#include "prism/f3d.h"

#include "formats/display_list_f3d.h"

#include "prism/gbi_handlers.h"
#include "prism/gbi_manager.h"
#include "prism/state.h"

#include <cstdio>

namespace Prism {

namespace {

using Command = DisplayListCommand;
using Cursor = DisplayListCursor;
namespace f3d = formats::gbi::f3d;
using Bytes = f3d::TriangleBytes;

template <typename Byte, unsigned Scale>
std::uint8_t slotOf(std::uint32_t word) {
    return static_cast<std::uint8_t>(Byte::get(word) / Scale);
}

template <unsigned Scale>
void triangleFromBytes(State& state, std::uint32_t word) {
    state.rsp().drawTri(slotOf<Bytes::A, Scale>(word), slotOf<Bytes::B, Scale>(word), slotOf<Bytes::C, Scale>(word));
}

template <unsigned Scale>
void gTri1(State& state, const Command& c, Cursor&) {
    triangleFromBytes<Scale>(state, c.w1);
}

template <unsigned Scale>
void gTri2(State& state, const Command& c, Cursor&) {
    triangleFromBytes<Scale>(state, c.w0);
    triangleFromBytes<Scale>(state, c.w1);
}

// G_LINE3D drawn as a quadrangle a, b, c, d.
template <unsigned Scale>
void gQuad(State& state, const Command& c, Cursor&) {
    const std::uint8_t first = slotOf<Bytes::D, Scale>(c.w1), second = slotOf<Bytes::A, Scale>(c.w1),
                       third = slotOf<Bytes::B, Scale>(c.w1), fourth = slotOf<Bytes::C, Scale>(c.w1);
    state.rsp().drawTri(first, second, third);
    state.rsp().drawTri(first, third, fourth);
}

// Four triangles with 4-bit slots: the first two of triangle k from byte k of w1, the third from
// nibble k of w0; the first all-zero remainder of w1 ends the command.
void gTri4(State& state, const Command& c, Cursor&) {
    std::uint32_t a = c.w1;
    std::uint32_t b = c.w0;
    while (a != 0) {
        state.rsp().drawTri(static_cast<std::uint8_t>(a & 0xF), static_cast<std::uint8_t>((a >> 4) & 0xF),
                            static_cast<std::uint8_t>(b & 0xF));
        a >>= 8;
        b >>= 4;
    }
}

void f3dMtx(State& state, const Command& c, Cursor&) {
    state.rsp().matrix(c.w1, static_cast<std::uint8_t>(f3d::Matrix::Parameters::of(c)));
}

void f3dVtx(State& state, const Command& c, Cursor&) {
    state.rsp().setVertex(c.w1, f3d::Vertex::CountLessOne::of(c) + 1, f3d::Vertex::First::of(c));
}

void gVtxEX(State& state, const Command& c, Cursor&) {
    state.rsp().setVertex(c.w1, f3d::VertexEX::Count::of(c), f3d::VertexEX::First::of(c));
}

void gVtxScaledByFive(State& state, const Command& c, Cursor&) {
    state.rsp().setVertex(c.w1, f3d::VertexScaledByFive::Count::of(c),
                          f3d::VertexScaledByFive::FirstTimesFive::of(c) / 5);
}

void gVtxPacked(State& state, const Command& c, Cursor&) {
    state.rsp().setVertexPacked(c.w1, f3d::Vertex::CountLessOne::of(c) + 1, f3d::Vertex::First::of(c));
}

void gVertexColorBase(State& state, const Command& c, Cursor&) { state.rsp().setVertexColorBase(c.w1); }

void f3dMoveMem(State& state, const Command& c, Cursor& cursor) {
    RSP& rsp = state.rsp();
    namespace mm = f3d::move_mem;
    const std::uint32_t index = f3d::MoveMem::Index::of(c);
    if (index == mm::kViewport) {
        rsp.setViewport(c.w1);
    } else if (index == mm::kLookAtY || index == mm::kLookAtX) {
        rsp.setLookAt(index == mm::kLookAtY ? 1 : 0, c.w1);
    } else if (index >= mm::kFirstLight && index <= mm::kLastLight && index % 2 == 0) {
        rsp.setLight(static_cast<std::uint8_t>((index - mm::kFirstLight) / 2), c.w1);
    } else if (index == mm::kMatrix) {
        // The whole matrix comes from w1; the next three commands carry its other quarters.
        rsp.forceMatrix(c.w1);
        cursor.address += 3 * kCommandBytes;
    } else {
        std::fprintf(stderr,
                     "Prism F3D MoveMem: index=0x%02X w0=0x%08X w1=0x%08X command=0x%08X taskStart=0x%08X "
                     "stack=%zu\n",
                     index, c.w0, c.w1, cursor.address, state.displayListAddress(), state.displayListDepth());
        const GuestMemory memory = state.memory();
        for (std::size_t i = 0; i < state.displayListStack().size(); ++i) {
            const std::uint32_t at = state.displayListStack()[i];
            const auto guest = state.fromRDRAM(at, kCommandBytes);
            std::fprintf(stderr, "Prism F3D MoveMem stack[%zu]: address=0x%08X w0=0x%08X w1=0x%08X\n", i, at,
                         guest ? memory.u32(*guest) : 0u, guest ? memory.u32(*guest + 4) : 0u);
        }
        std::fflush(stderr);
    }
}

void gGeometryModeClear(State& state, const Command& c, Cursor&) { state.rsp().clearGeometryMode(c.w1); }
void gGeometryModeSet(State& state, const Command& c, Cursor&) { state.rsp().setGeometryMode(c.w1); }

void f3dTexture(State& state, const Command& c, Cursor&) {
    using F = f3d::Texture;
    state.rsp().setTexture(static_cast<std::uint8_t>(F::Tile::of(c)), static_cast<std::uint8_t>(F::Level::of(c)),
                           static_cast<std::uint8_t>(F::On::of(c)), static_cast<std::uint16_t>(F::ScaleS::of(c)),
                           static_cast<std::uint16_t>(F::ScaleT::of(c)));
}

void f3dPopMtx(State& state, const Command& c, Cursor&) {
    if (c.w1 == 0) {
        state.rsp().popMatrix(1);  // only the modelview stack pops
    }
}

void resetLookAtAndFog(State& state) {
    state.rsp().setLookAtVectors({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    state.rsp().setFog(256, 0);
}

}  // namespace

void f3dMoveWord(State& state, const Command& c, Cursor&) {
    RSP& rsp = state.rsp();
    const std::uint32_t offset = f3d::MoveWord::Offset::of(c);
    switch (f3d::MoveWord::Index::of(c)) {
        case 2:
            rsp.setLightCount(((c.w1 >> 5) - 1) & 0xFF);
            break;
        case 4:
            rsp.setClipRatioElement((offset - 4u) >> 3, static_cast<std::int16_t>(c.w1 & 0xFFFF));
            break;
        case 6:
            rsp.setSegment(f3d::MoveWord::Segment::of(c), c.w1);
            break;
        case 8:
            rsp.setFog(static_cast<std::int16_t>(c.w1 >> 16), static_cast<std::int16_t>(c.w1 & 0xFFFF));
            break;
        case 10:
            rsp.setLightColor(static_cast<std::uint8_t>(offset >> 5), c.w1);
            break;
        case 12:
            rsp.modifyVertex(static_cast<std::uint16_t>(offset / 40), offset % 40, c.w1);
            break;
        default:
            break;
    }
}

void f3dSetOtherModeL(State& state, const Command& c, Cursor&) {
    state.rsp().setOtherModeL(f3d::SetOtherModeHalf::Length::of(c), f3d::SetOtherModeHalf::Shift::of(c), c.w1);
}

void f3dSetOtherModeH(State& state, const Command& c, Cursor&) {
    state.rsp().setOtherModeH(f3d::SetOtherModeHalf::Length::of(c), f3d::SetOtherModeHalf::Shift::of(c), c.w1);
}

void fillF3DTable(GBI& gbi) {
    setF3DConstants(gbi);
    auto& h = gbi.handlers;
    h[0x00] = gbiNoopOrExtendedMagic;
    h[0x01] = f3dMtx;
    h[0x03] = f3dMoveMem;
    h[0x04] = f3dVtx;
    h[0x06] = gbiCall;
    h[0x09] = gbiIgnored;  // G_SPRITE2D_BASE
    // Every family can leave its microcode: a list that loads another one goes on in its numbering.
    h[0xAF] = gbiLoadUcode;
    h[0xB3] = gbiRdpHalf2;
    h[0xB4] = gbiRdpHalf1;
    h[0xB5] = gQuad<10>;
    h[0xB6] = gGeometryModeClear;
    h[0xB7] = gGeometryModeSet;
    h[0xB8] = gbiEnd;
    h[0xB9] = f3dSetOtherModeL;
    h[0xBA] = f3dSetOtherModeH;
    h[0xBB] = f3dTexture;
    h[0xBC] = f3dMoveWord;
    h[0xBD] = f3dPopMtx;
    h[0xBE] = gbiIgnored;  // G_CULLDL
    h[0xBF] = gTri1<10>;
    h[0xC0] = gbiIgnored;  // G_NOOP
    h[0xFD] = gbiSetTextureImage;
    h[0xFE] = gbiSetDepthImage;
    h[0xFF] = gbiSetColorImage;
    gbi.taskStartHook = resetLookAtAndFog;
    gbi.ucodeLoadHook = nullptr;
}

void fillF3DVariantATable(GBI& gbi) {
    fillF3DTable(gbi);
    gbi.handlers[0xB1] = gTri4;
    gbi.handlers[0xBD] = f3dMoveWord;  // no matrix pop in this family
}

void fillF3DVariantBTable(GBI& gbi) {
    fillF3DTable(gbi);
    gbi.handlers[0x04] = gVtxPacked;
    gbi.handlers[0x07] = gVertexColorBase;
    gbi.handlers[0xB1] = gTri4;
}

void fillF3DVariantCTable(GBI& gbi) {
    fillF3DTable(gbi);
    gbi.handlers[0xB4] = nullptr;
    gbi.handlers[0xB3] = gbiRdpHalf1;
    gbi.handlers[0xB2] = gbiRdpHalf2;
    gbi.handlers[0x04] = gVtxScaledByFive;
    gbi.handlers[0xBF] = gTri1<5>;
    gbi.handlers[0xB1] = gTri2<5>;
    gbi.handlers[0xB5] = gQuad<5>;
}

void fillF3DEXTable(GBI& gbi) {
    fillF3DTable(gbi);
    auto& h = gbi.handlers;
    h[0x04] = gVtxEX;
    h[0xB0] = gbiBranchZ;
    h[0xB1] = gTri2<2>;
    h[0xB2] = gbiModifyVertex;
    h[0xB5] = gQuad<2>;
    h[0xBF] = gTri1<2>;
    gbi.ucodeLoadHook = resetLookAtAndFog;
}

}  // namespace Prism
