#include "prism/gbi_handlers.h"

#include "prism/gbi_manager.h"
#include "prism/state.h"

#include "formats/display_list.h"
#include "formats/display_list_extended.h"

#include "image_fields.h"

namespace Prism {

namespace {
namespace gbi = formats::gbi;
namespace ext = formats::gbi::extended;
}  // namespace

void jumpToList(State& state, std::uint32_t address, bool push, DisplayListCursor& cursor) {
    const std::uint32_t target = state.rsp().fromSegmented(address);
    if (!state.fromRDRAM(target, kCommandBytes)) {
        return;
    }
    if (push) {
        state.pushReturnAddress(cursor.address);
    }
    cursor.jumpTo(target);
}

void gbiEnd(State& state, const DisplayListCommand&, DisplayListCursor& cursor) {
    if (auto back = state.popReturnAddress()) {
        cursor.address = *back;
    } else {
        cursor.end();
    }
}

void gbiCall(State& state, const DisplayListCommand& c, DisplayListCursor& cursor) {
    if (c.w1 == 0) {
        gbiEnd(state, c, cursor);
        return;
    }
    jumpToList(state, c.w1, gbi::DisplayList::NoPush::of(c) == 0, cursor);
}

void gbiLoadUcode(State& state, const DisplayListCommand& c, DisplayListCursor&) {
    state.gbiManager().checkUCodeChange(c.w1, state.rdpHalf1, false);
}

void gbiRdpHalf1(State& state, const DisplayListCommand& c, DisplayListCursor&) { state.rdpHalf1 = c.w1; }
void gbiRdpHalf2(State& state, const DisplayListCommand& c, DisplayListCursor&) { state.rdpHalf2 = c.w1; }
void gbiIgnored(State&, const DisplayListCommand&, DisplayListCursor&) {}

void gbiNoopOrExtendedMagic(State& state, const DisplayListCommand& c, DisplayListCursor& cursor) {
    if (gbi::SpNoop::Magic::of(c) != ext::kMagic) {
        return;
    }
    const std::uint32_t argument = ext::Magic::Argument::of(c);
    switch (ext::Magic::Request::of(c)) {
        case ext::request::kQuery: {
            // Tells the program that built the list that this renderer understands the set.
            const auto guest = state.fromRDRAM(state.rsp().fromSegmented(argument), 4);
            if (guest) {
                state.memory().set_u32(*guest, 1);
            }
            break;
        }
        case ext::request::kEnable:
            state.setExtendedOpcode(static_cast<std::uint8_t>(ext::Magic::Opcode::of(c)));
            break;
        case ext::request::kDisable:
            state.setExtendedOpcode(0);
            break;
        case ext::request::kCall:
            jumpToList(state, argument, true, cursor);
            break;
        case ext::request::kBranch:
            jumpToList(state, argument, false, cursor);
            break;
        default:
            break;
    }
}

namespace {

void setConstants(GBI& gbi, std::initializer_list<std::pair<const GBIConstant, std::uint32_t>> values) {
    gbi.constants.clear();
    gbi.constants = values;
}

}  // namespace

void gbiSetTextureImage(State& state, const DisplayListCommand& c, DisplayListCursor&) {
    const ImageFields f = imageFields(c);
    state.rsp().setTextureImage(f.fmt, f.siz, f.width, c.w1);
}

void gbiSetDepthImage(State& state, const DisplayListCommand& c, DisplayListCursor&) {
    state.rsp().setDepthImage(c.w1);
}

void gbiSetColorImage(State& state, const DisplayListCommand& c, DisplayListCursor&) {
    const ImageFields f = imageFields(c);
    state.rsp().setColorImage(f.fmt, f.siz, f.width, c.w1);
}

void gbiRdpSetOtherMode(State& state, const DisplayListCommand& c, DisplayListCursor&) {
    state.rsp().setOtherMode(gbi::RdpSetOtherMode::High::of(c), c.w1);
}

void gbiBranchZ(State& state, const DisplayListCommand& c, DisplayListCursor& cursor) {
    state.rsp().branchZ(state.rdpHalf1, gbi::BranchZ::Slot::of(c), c.w1, cursor);
}

void gbiModifyVertex(State& state, const DisplayListCommand& c, DisplayListCursor&) {
    state.rsp().modifyVertex(static_cast<std::uint16_t>(gbi::ModifyVertex::Slot::of(c)),
                             gbi::ModifyVertex::Where::of(c), c.w1);
}

void setF3DConstants(GBI& gbi) {
    setConstants(gbi, {
                          {GBIConstant::G_MTX_MODELVIEW, 0},
                          {GBIConstant::G_MTX_PROJECTION, 1},
                          {GBIConstant::G_MTX_MUL, 0},
                          {GBIConstant::G_MTX_LOAD, 2},
                          {GBIConstant::G_MTX_NOPUSH, 0},
                          {GBIConstant::G_MTX_PUSH, 4},
                          {GBIConstant::G_TEXTURE_ENABLE, 2},
                          {GBIConstant::G_SHADING_SMOOTH, 0x200},
                          {GBIConstant::G_CULL_FRONT, 0x1000},
                          {GBIConstant::G_CULL_BACK, 0x2000},
                          {GBIConstant::G_CULL_BOTH, 0x3000},
                      });
}

void setF3DEX2Constants(GBI& gbi) {
    setConstants(gbi, {
                          {GBIConstant::G_MTX_MODELVIEW, 0},
                          {GBIConstant::G_MTX_PROJECTION, 4},
                          {GBIConstant::G_MTX_MUL, 0},
                          {GBIConstant::G_MTX_LOAD, 2},
                          {GBIConstant::G_MTX_NOPUSH, 0},
                          {GBIConstant::G_MTX_PUSH, 1},
                          {GBIConstant::G_TEXTURE_ENABLE, 0},
                          {GBIConstant::G_SHADING_SMOOTH, 0x200000},
                          {GBIConstant::G_CULL_FRONT, 0x200},
                          {GBIConstant::G_CULL_BACK, 0x400},
                          {GBIConstant::G_CULL_BOTH, 0x600},
                      });
}

}  // namespace Prism
