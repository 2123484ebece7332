#include "prism/extended_commands.h"

#include "prism/gbi_manager.h"
#include "prism/state.h"

namespace Prism {

namespace {

using Command = DisplayListCommand;
using Cursor = DisplayListCursor;
using Handler = void (*)(State&, const Command&, Cursor&);

std::int16_t hi(std::uint32_t word) { return static_cast<std::int16_t>(word >> 16); }
std::int16_t lo(std::uint32_t word) { return static_cast<std::int16_t>(word & 0xFFFF); }
std::uint32_t field(std::uint32_t word, unsigned shift, unsigned width) {
    return (word >> shift) & ((1u << width) - 1u);
}

// Reads the continuation commands after the cursor and leaves the cursor on the last of them.
template <std::size_t N>
bool continuation(State& state, Cursor& cursor, std::array<Command, N>& out) {
    const auto guest = state.fromRDRAM(cursor.address + kCommandBytes, N * kCommandBytes);
    if (!guest) {
        cursor.end();
        return false;
    }
    const GuestMemory memory = state.memory();
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = {memory.u32(*guest + 8 * i), memory.u32(*guest + 8 * i + 4)};
    }
    cursor.address += N * kCommandBytes;
    return true;
}

AlignmentRecord origins(std::uint32_t word, unsigned leftShift, unsigned rightShift) {
    AlignmentRecord align;
    align.leftOrigin = static_cast<std::uint16_t>(field(word, leftShift, 12));
    align.rightOrigin = static_cast<std::uint16_t>(field(word, rightShift, 12));
    return align;
}

void offsets(AlignmentRecord& align, const Command& c) {
    align.leftOffset = hi(c.w0);
    align.topOffset = lo(c.w0);
    align.rightOffset = hi(c.w1);
    align.bottomOffset = lo(c.w1);
}

void extNoop(State&, const Command&, Cursor&) {}

void extTexRect(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 2> next;
    if (!continuation(state, cursor, next)) {
        return;
    }
    const AlignmentRecord align = origins(c.w1, 3, 15);
    const bool flip = field(c.w1, kExtendedTexRectFlipBit, 1) != 0;
    state.rdp().texRectWithAlign(hi(next[0].w0), lo(next[0].w0), hi(next[0].w1), lo(next[0].w1),
                                 static_cast<std::uint8_t>(field(c.w1, 0, 3)), hi(next[1].w0), lo(next[1].w0),
                                 hi(next[1].w1), lo(next[1].w1), flip, align);
}

void extFillRect(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        state.rdp().fillRectWithAlign(hi(next[0].w0), lo(next[0].w0), hi(next[0].w1), lo(next[0].w1),
                                      origins(c.w1, 0, 12));
    }
}

void extSetViewport(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        state.rsp().setViewportWithOrigin(next[0].w1, static_cast<std::uint16_t>(field(c.w1, 0, 12)), 0, 0);
    }
}

void extSetScissor(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        state.rdp().setScissorWithAlign(static_cast<std::uint8_t>(field(c.w1, 0, 2)), hi(next[0].w0), lo(next[0].w0),
                                        hi(next[0].w1), lo(next[0].w1), origins(c.w1, 2, 14));
    }
}

void extSetRectAlign(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        AlignmentRecord align = origins(c.w1, 0, 12);
        offsets(align, next[0]);
        state.rdp().setRectAlign(align);
    }
}

void extSetViewportAlign(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        state.rsp().setViewportAlign(static_cast<std::uint16_t>(field(c.w1, 0, 12)), hi(next[0].w0), lo(next[0].w0));
    }
}

void extSetScissorAlign(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 2> next;
    if (continuation(state, cursor, next)) {
        AlignmentRecord align = origins(c.w1, 0, 12);
        offsets(align, next[0]);
        align.minX = static_cast<std::int32_t>(next[1].w0 >> 16);
        align.minY = static_cast<std::int32_t>(next[1].w0 & 0xFFFF);
        align.maxX = static_cast<std::int32_t>(next[1].w1 >> 16);
        align.maxY = static_cast<std::int32_t>(next[1].w1 & 0xFFFF);
        state.rdp().setScissorAlign(align);
    }
}

void extSetFrameRate(State& state, const Command& c, Cursor&) {
    state.setFrameRateOverride(static_cast<std::uint16_t>(c.w1));
}
void extMarkerVertex(State& state, const Command& c, Cursor&) {
    state.rsp().drawExtendedTri(static_cast<std::uint8_t>(c.w1));
}
void extMarkerRaw(State& state, const Command&, Cursor&) { state.rsp().drawExtendedRawTri(); }

// Group fields: bit 0 push, bit 1 projection, then the thirteen setting bytes.
void matrixGroup(State& state, std::uint32_t id, std::uint32_t fields, bool edit) {
    constexpr std::array<std::pair<unsigned, unsigned>, 13> kSettings{{
        {2, 1},
        {3, 2},
        {5, 2},
        {7, 2},
        {9, 2},
        {11, 2},
        {13, 2},
        {22, 2},
        {15, 2},
        {24, 2},
        {17, 2},
        {20, 2},
        {19, 1},
    }};
    std::array<std::uint8_t, 13> settings{};
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        settings[i] = static_cast<std::uint8_t>(field(fields, kSettings[i].first, kSettings[i].second));
    }
    state.rsp().matrixGroup(id, (fields & 1) != 0, (fields & 2) != 0, settings, edit);
}

template <bool Edit>
void extMatrixGroup(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        matrixGroup(state, c.w1, next[0].w0, Edit);
    }
}

void extPopMatrixGroup(State& state, const Command& c, Cursor&) {
    state.rsp().popMatrixGroup(static_cast<std::uint8_t>(c.w1), field(c.w1, kExtendedPopGroupProjectionBit, 1) != 0);
}

void extUpscale2D(State& state, const Command& c, Cursor&) { state.rdp().setExtendedFlag0((c.w1 & 1) != 0); }
void extBilinear(State& state, const Command& c, Cursor&) { state.rdp().setExtendedFlags1(c.w1 & 3); }
void extLODScale(State& state, const Command& c, Cursor&) { state.rdp().setExtendedFlag3((c.w1 & 1) != 0); }
void extForceBranch(State& state, const Command& c, Cursor&) { state.rsp().setForceBranch((c.w1 & 1) != 0); }
void extRenderToRAM(State& state, const Command& c, Cursor&) {
    state.setRenderToRAMOverride(static_cast<std::uint8_t>(c.w1 & 1));
}

void extVertexDelta(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        state.rsp().setVertexWithDelta(next[0].w1, field(c.w1, 8, 8), field(c.w1, 0, 8));
    }
}

template <void (RSP::*Operation)()>
void rspOperation(State& state, const Command&, Cursor&) {
    (state.rsp().*Operation)();
}
template <void (RDP::*Operation)()>
void rdpOperation(State& state, const Command&, Cursor&) {
    (state.rdp().*Operation)();
}

void extRendererScale(State& state, const Command& c, Cursor&) {
    state.setRendererScale(static_cast<float>(c.w1 & 0xFFFF) / 1024.0f);
}
void extDirectAddressing(State& state, const Command& c, Cursor&) { state.setDirectAddressing((c.w1 & 1) != 0); }
void extProjectionFloat(State& state, const Command& c, Cursor&) { state.rsp().setProjectionMatrix(c.w1); }
void extViewFloat(State& state, const Command& c, Cursor&) { state.rsp().setViewMatrix(c.w1); }
void extNearClipping(State& state, const Command& c, Cursor&) { state.rsp().setNoNearClipping((c.w1 & 1) == 0); }

void extMatrixFloat(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (!continuation(state, cursor, next)) {
        return;
    }
    const GBI* gbi = state.gbiManager().current();
    const std::uint32_t push = gbi != nullptr ? gbi->constant(GBIConstant::G_MTX_PUSH) : 0;
    state.rsp().matrixFloat(next[0].w1, static_cast<std::uint8_t>((c.w1 & 0xFF) ^ push));
}

void extVertexOverride(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        state.rsp().setVertexOverride((c.w1 & 1) != 0, field(c.w1, 1, 4), next[0].w0, next[0].w1);
    }
}

void extReferencePoint(State& state, const Command& c, Cursor&) { state.setReferencePoint(hi(c.w1), lo(c.w1)); }
void extRectFlags(State& state, const Command& c, Cursor&) {
    state.rdp().setRectFlags(static_cast<std::uint8_t>(c.w1 & 3));
}

constexpr std::array<Handler, kExtendedSubOperations> kTable{
    extNoop,
    extNoop,
    extTexRect,
    extFillRect,
    extSetViewport,
    extSetScissor,
    extSetRectAlign,
    extSetViewportAlign,
    extSetScissorAlign,
    extSetFrameRate,
    extMarkerVertex,
    extMarkerRaw,
    extMatrixGroup<false>,
    extPopMatrixGroup,
    extUpscale2D,
    extBilinear,
    extLODScale,
    extForceBranch,
    extRenderToRAM,
    extMatrixGroup<true>,
    extVertexDelta,
    rspOperation<&RSP::pushViewport>,
    rspOperation<&RSP::popViewport>,
    rdpOperation<&RDP::pushScissor>,
    rdpOperation<&RDP::popScissor>,
    rspOperation<&RSP::pushOtherMode>,
    rspOperation<&RSP::popOtherMode>,
    rdpOperation<&RDP::pushCombine>,
    rdpOperation<&RDP::popCombine>,
    rspOperation<&RSP::pushProjection>,
    rspOperation<&RSP::popProjection>,
    rdpOperation<&RDP::pushEnvColor>,
    rdpOperation<&RDP::popEnvColor>,
    rdpOperation<&RDP::pushBlendColor>,
    rdpOperation<&RDP::popBlendColor>,
    rdpOperation<&RDP::pushFogColor>,
    rdpOperation<&RDP::popFogColor>,
    rdpOperation<&RDP::pushFillColor>,
    rdpOperation<&RDP::popFillColor>,
    rdpOperation<&RDP::pushPrimColor>,
    rdpOperation<&RDP::popPrimColor>,
    rspOperation<&RSP::pushGeometryMode>,
    rspOperation<&RSP::popGeometryMode>,
    extRendererScale,
    extDirectAddressing,
    extProjectionFloat,
    extViewFloat,
    extNearClipping,
    extMatrixFloat,
    extVertexOverride,
    extReferencePoint,
    extRectFlags,
};

}  // namespace

void dispatchExtendedCommand(State& state, const DisplayListCommand& c, DisplayListCursor& cursor) {
    const std::uint32_t subOperation = c.w0 & 0xFFFFFF;
    if (subOperation < kTable.size()) {
        kTable[subOperation](state, c, cursor);
    }
}

}  // namespace Prism
