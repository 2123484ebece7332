#include "prism/extended_commands.h"

#include "prism/gbi_manager.h"
#include "prism/state.h"

#include "formats/display_list_extended.h"

namespace Prism {

namespace {

using Command = DisplayListCommand;
using Cursor = DisplayListCursor;
using Handler = void (*)(State&, const Command&, Cursor&);
namespace ext = formats::gbi::extended;

std::int16_t hi(std::uint32_t word) { return static_cast<std::int16_t>(ext::HighHalf::get(word)); }
std::int16_t lo(std::uint32_t word) { return static_cast<std::int16_t>(ext::LowHalf::get(word)); }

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

template <typename Left = ext::Origins::Left, typename Right = ext::Origins::Right>
AlignmentRecord origins(const Command& c) {
    AlignmentRecord align;
    align.leftOrigin = static_cast<std::uint16_t>(Left::of(c));
    align.rightOrigin = static_cast<std::uint16_t>(Right::of(c));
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
    const AlignmentRecord align = origins<ext::TexRect::LeftOrigin, ext::TexRect::RightOrigin>(c);
    const bool flip = ext::TexRect::Flip::of(c) != 0;
    state.rdp().texRectWithAlign(hi(next[0].w0), lo(next[0].w0), hi(next[0].w1), lo(next[0].w1),
                                 static_cast<std::uint8_t>(ext::TexRect::Tile::of(c)), hi(next[1].w0), lo(next[1].w0),
                                 hi(next[1].w1), lo(next[1].w1), flip, align);
}

void extFillRect(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        state.rdp().fillRectWithAlign(hi(next[0].w0), lo(next[0].w0), hi(next[0].w1), lo(next[0].w1), origins(c));
    }
}

void extSetViewport(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        state.rsp().setViewportWithOrigin(next[0].w1, static_cast<std::uint16_t>(ext::SetViewport::Origin::of(c)), 0,
                                          0);
    }
}

void extSetScissor(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        state.rdp().setScissorWithAlign(static_cast<std::uint8_t>(ext::SetScissor::Mode::of(c)), hi(next[0].w0),
                                        lo(next[0].w0), hi(next[0].w1), lo(next[0].w1),
                                        origins<ext::SetScissor::LeftOrigin, ext::SetScissor::RightOrigin>(c));
    }
}

void extSetRectAlign(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        AlignmentRecord align = origins(c);
        offsets(align, next[0]);
        state.rdp().setRectAlign(align);
    }
}

void extSetViewportAlign(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        state.rsp().setViewportAlign(static_cast<std::uint16_t>(ext::SetViewport::Origin::of(c)), hi(next[0].w0),
                                     lo(next[0].w0));
    }
}

void extSetScissorAlign(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 2> next;
    if (continuation(state, cursor, next)) {
        AlignmentRecord align = origins(c);
        offsets(align, next[0]);
        align.minX = static_cast<std::int32_t>(ext::HighHalf::get(next[1].w0));
        align.minY = static_cast<std::int32_t>(ext::LowHalf::get(next[1].w0));
        align.maxX = static_cast<std::int32_t>(ext::HighHalf::get(next[1].w1));
        align.maxY = static_cast<std::int32_t>(ext::LowHalf::get(next[1].w1));
        state.rdp().setScissorAlign(align);
    }
}

void extSetFrameRate(State& state, const Command& c, Cursor&) {
    state.setFrameRateOverride(static_cast<std::uint16_t>(ext::Half::of(c)));
}
void extMarkerVertex(State& state, const Command& c, Cursor&) {
    state.rsp().drawExtendedTri(static_cast<std::uint8_t>(ext::Byte::of(c)));
}
void extMarkerRaw(State& state, const Command&, Cursor&) { state.rsp().drawExtendedRawTri(); }

template <std::size_t... I>
std::array<std::uint8_t, sizeof...(I)> matrixGroupSettings(std::uint32_t fields, std::index_sequence<I...>) {
    using Settings = ext::MatrixGroup::Settings;
    return {static_cast<std::uint8_t>(std::tuple_element_t<I, Settings>::get(fields))...};
}

void matrixGroup(State& state, std::uint32_t id, std::uint32_t fields, bool edit) {
    using Group = ext::MatrixGroup;
    const auto settings = matrixGroupSettings(fields, std::make_index_sequence<std::tuple_size_v<Group::Settings>>{});
    state.rsp().matrixGroup(id, Group::Push::get(fields) != 0, Group::Projection::get(fields) != 0, settings, edit);
}

template <bool Edit>
void extMatrixGroup(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        matrixGroup(state, c.w1, next[0].w0, Edit);
    }
}

void extPopMatrixGroup(State& state, const Command& c, Cursor&) {
    state.rsp().popMatrixGroup(static_cast<std::uint8_t>(ext::PopMatrixGroup::Count::of(c)),
                               ext::PopMatrixGroup::Projection::of(c) != 0);
}

void extUpscale2D(State& state, const Command& c, Cursor&) { state.rdp().setExtendedFlag0(ext::Flag::of(c) != 0); }
void extBilinear(State& state, const Command& c, Cursor&) { state.rdp().setExtendedFlags1(ext::TwoFlags::of(c)); }
void extLODScale(State& state, const Command& c, Cursor&) { state.rdp().setExtendedFlag3(ext::Flag::of(c) != 0); }
void extForceBranch(State& state, const Command& c, Cursor&) { state.rsp().setForceBranch(ext::Flag::of(c) != 0); }
void extRenderToRAM(State& state, const Command& c, Cursor&) {
    state.setRenderToRAMOverride(static_cast<std::uint8_t>(ext::Flag::of(c)));
}

void extVertexDelta(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        state.rsp().setVertexWithDelta(next[0].w1, ext::VertexDelta::Count::of(c), ext::VertexDelta::First::of(c));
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
    state.setRendererScale(static_cast<float>(ext::Half::of(c)) / 1024.0f);
}
void extDirectAddressing(State& state, const Command& c, Cursor&) { state.setDirectAddressing(ext::Flag::of(c) != 0); }
void extProjectionFloat(State& state, const Command& c, Cursor&) { state.rsp().setProjectionMatrix(c.w1); }
void extViewFloat(State& state, const Command& c, Cursor&) { state.rsp().setViewMatrix(c.w1); }
void extNearClipping(State& state, const Command& c, Cursor&) { state.rsp().setNoNearClipping(ext::Flag::of(c) == 0); }

void extMatrixFloat(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (!continuation(state, cursor, next)) {
        return;
    }
    const GBI* gbi = state.gbiManager().current();
    const std::uint32_t push = gbi != nullptr ? gbi->constant(GBIConstant::G_MTX_PUSH) : 0;
    state.rsp().matrixFloat(next[0].w1, static_cast<std::uint8_t>(ext::Byte::of(c) ^ push));
}

void extVertexOverride(State& state, const Command& c, Cursor& cursor) {
    std::array<Command, 1> next;
    if (continuation(state, cursor, next)) {
        state.rsp().setVertexOverride(ext::VertexOverride::Enabled::of(c) != 0, ext::VertexOverride::Slot::of(c),
                                      next[0].w0, next[0].w1);
    }
}

void extReferencePoint(State& state, const Command& c, Cursor&) { state.setReferencePoint(hi(c.w1), lo(c.w1)); }
void extRectFlags(State& state, const Command& c, Cursor&) {
    state.rdp().setRectFlags(static_cast<std::uint8_t>(ext::TwoFlags::of(c)));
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

static_assert(kTable[ext::sub_operation::kSetRectAlign] == extSetRectAlign &&
              kTable[ext::sub_operation::kSetViewportAlign] == extSetViewportAlign &&
              kTable[ext::sub_operation::kMatrixGroup] == extMatrixGroup<false> &&
              kTable[ext::sub_operation::kRectFlags] == extRectFlags);

}  // namespace

void dispatchExtendedCommand(State& state, const DisplayListCommand& c, DisplayListCursor& cursor) {
    const std::uint32_t subOperation = ext::SubOperation::of(c);
    if (subOperation < kTable.size()) {
        kTable[subOperation](state, c, cursor);
    }
}

}  // namespace Prism
