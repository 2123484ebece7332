#include "prism/gbi_handlers.h"

#include "prism/gbi_manager.h"
#include "prism/state.h"

namespace Prism {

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
    jumpToList(state, c.w1, c.word0Bits(16, 1) == 0, cursor);
}

void gbiLoadUcode(State& state, const DisplayListCommand& c, DisplayListCursor&) {
    state.gbiManager().checkUCodeChange(c.w1, state.rdpHalf1, false);
}

void gbiRdpHalf1(State& state, const DisplayListCommand& c, DisplayListCursor&) { state.rdpHalf1 = c.w1; }
void gbiRdpHalf2(State& state, const DisplayListCommand& c, DisplayListCursor&) { state.rdpHalf2 = c.w1; }
void gbiIgnored(State&, const DisplayListCommand&, DisplayListCursor&) {}

void gbiNoopOrExtendedMagic(State& state, const DisplayListCommand& c, DisplayListCursor& cursor) {
    if (c.word0Bits(0, 24) != 0x525464) {
        return;
    }
    const std::uint32_t argument = c.w1 & 0x0FFFFFFF;
    switch (c.w1 >> 28) {
        case 0: {
            // Tells the program that built the list that this renderer understands the set.
            const auto guest = state.fromRDRAM(state.rsp().fromSegmented(argument), 4);
            if (guest) {
                state.memory().set_u32(*guest, 1);
            }
            break;
        }
        case 1:
            state.setExtendedOpcode(static_cast<std::uint8_t>(argument & 0xFF));
            break;
        case 2:
            state.setExtendedOpcode(0);
            break;
        case 3:
            jumpToList(state, argument, true, cursor);
            break;
        case 4:
            jumpToList(state, argument, false, cursor);
            break;
        default:
            break;
    }
}

namespace {

struct ImageFields {
    std::uint8_t fmt;
    std::uint8_t siz;
    std::uint16_t width;
};

ImageFields imageFields(const DisplayListCommand& c) {
    return {static_cast<std::uint8_t>(c.word0Bits(21, 3)), static_cast<std::uint8_t>(c.word0Bits(19, 2)),
            static_cast<std::uint16_t>(c.word0Bits(0, 12) + 1)};
}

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
    state.rsp().setOtherMode(c.word0Bits(0, 24), c.w1);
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
