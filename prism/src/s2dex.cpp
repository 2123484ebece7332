#include "prism/s2dex.h"

#include "prism/background.h"
#include "prism/f3d.h"
#include "prism/f3dex2.h"
#include "prism/gbi_handlers.h"
#include "prism/rdp_handlers.h"
#include "prism/state.h"

#include "formats/display_list.h"
#include "formats/display_list_f3d.h"

#include <cstring>
#include <optional>

namespace Prism {

namespace {

using Command = DisplayListCommand;
using Cursor = DisplayListCursor;
namespace gbi = formats::gbi;

// G_MW_GENSTAT: the 2D microcodes' own use of the move-word index of the fog.
constexpr std::uint32_t kGeneralStatusIndex = 8;

// The object buffer holds bytes as guest RAM does: words in host order.
struct ObjectBufferView {
    const std::array<std::uint8_t, 256>& bytes;
    std::uint32_t u32(std::size_t offset) const {
        std::uint32_t value;
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    }
    std::uint16_t u16(std::size_t offset) const {
        std::uint16_t value;
        std::memcpy(&value, bytes.data() + (offset ^ 2), 2);
        return value;
    }
};

void loadObjectTexture(State& state) {
    RSP& rsp = state.rsp();
    RDP& rdp = state.rdp();
    const ObjectBufferView txtr{rsp.objectBuffer()};
    const std::uint32_t type = txtr.u32(0);
    const std::uint32_t image = txtr.u32(4);
    const std::uint16_t tmem = txtr.u16(8);
    const std::uint16_t tsize = txtr.u16(10);
    const std::uint16_t tline = txtr.u16(12);
    const std::uint16_t sid = txtr.u16(14);
    const std::uint32_t flag = txtr.u32(16);
    const std::uint32_t mask = txtr.u32(20);
    std::uint32_t& status = rsp.objectStatus()[(sid / 4) & 3];
    if (flag == (mask & status)) {
        return;  // already loaded
    }
    status = (flag & mask) | (status & ~mask);
    rdp.setTextureImage(0, 2, static_cast<std::uint16_t>(tsize + 1), rsp.fromSegmentedUnaligned(image));
    const auto typeByte2 = static_cast<std::int8_t>(type >> 8);
    const std::uint32_t f = ((static_cast<std::uint32_t>(static_cast<std::int32_t>(typeByte2)) << 7) &
                             (static_cast<std::uint32_t>(tsize + 1) << 7)) |
                            (((type >> 16) & 0xFF) << 16) | tmem;
    TileDescriptor tile;
    tile.fmt = static_cast<std::uint8_t>(gbi::SetTile::Format::get(f));
    tile.siz = static_cast<std::uint8_t>(gbi::SetTile::Size::get(f));
    tile.line = static_cast<std::uint16_t>(gbi::SetTile::Line::get(f));
    tile.tmem = static_cast<std::uint16_t>(gbi::SetTile::Tmem::get(f));
    rdp.setTile(7, tile);
    const auto h = static_cast<std::uint16_t>(((tsize * 4u) & 0xFFF) | (tline >> 12));
    const auto g = static_cast<std::uint16_t>(tline & 0xFFF);
    switch (type & 0x3F) {
        case 0x33:
            rdp.loadBlock(7, 0, 0, h, g);
            break;
        case 0x34:
            rdp.loadTile(7, 0, 0, h, g);
            break;
        case 0x30:
            rdp.loadTLUT(7, 0, 0, h, 0);
            break;
        default:
            break;
    }
}

void gObjLoadTexture(State& state, const Command& c, Cursor&) {
    const std::uint32_t bytes = (formats::gbi::f3d::ObjectLoadTexture::BytesLessOne::of(c) + 1) & 0xFF;
    const auto guest = state.fromRDRAM(state.rsp().fromSegmented(c.w1), bytes);
    if (!guest) {
        return;
    }
    std::memcpy(state.rsp().objectBuffer().data(), state.memory().host(*guest), bytes);
    loadObjectTexture(state);
}

void gObjRenderMode(State& state, const Command& c, Cursor&) { state.rsp().setObjRenderMode(c.w1); }

// The background record in guest RAM at the command's segmented address, when all of it is there.
std::optional<Background> backgroundAt(State& state, std::uint32_t segmented) {
    const auto guest = state.fromRDRAM(state.rsp().fromSegmented(segmented), Background::kBytes);
    if (!guest) {
        return std::nullopt;
    }
    return Background::read(state.memory(), *guest);
}

void gBackground1Cycle(State& state, const Command& c, Cursor&) {
    if (const auto bg = backgroundAt(state, c.w1)) {
        drawBackground1Cycle(state, *bg);
    }
}

void gBackgroundCopy(State& state, const Command& c, Cursor&) {
    const auto found = backgroundAt(state, c.w1);
    if (!found) {
        return;
    }
    const Background& bg = *found;
    RDP& rdp = state.rdp();
    state.rsp().setTextureImage(bg.imageFmt, bg.imageSiz, static_cast<std::uint16_t>(bg.imageW >> 2), bg.imagePtr);
    TileDescriptor tile;
    tile.fmt = bg.imageFmt;
    tile.siz = bg.imageSiz;
    tile.line = static_cast<std::uint16_t>(bg.imageW >> (bg.imageSiz + 1 + (bg.imageSiz != 3 ? 1 : 0)));
    tile.palette = static_cast<std::uint8_t>(bg.imagePal);
    rdp.setTile(7, tile);
    rdp.setTile(0, tile);
    const auto w = static_cast<std::uint16_t>(bg.imageW - 4);
    BackgroundFastPath whole;
    whole.lrs = w;
    whole.lrt = static_cast<std::uint16_t>(bg.imageH - 4);
    whole.ulx = bg.frameX;
    whole.uly = bg.frameY;
    whole.lrx = bg.frameX + bg.frameW - 4;
    whole.lry = bg.frameY + bg.frameH - 4;
    whole.dsdx = 4096;
    whole.dtdy = 1024;
    if (drawBackgroundFastPath(state, bg, whole)) {
        state.endFastPathGroup();
        return;
    }
    // Colour-indexed images leave half of TMEM to the palette.
    const std::uint16_t strip = bg.imageFmt == 2 ? bg.tmemH() / 2 : bg.tmemH();
    if (strip == 0) {
        return;
    }
    rdp.setTileSize(0, 0, 0, w, static_cast<std::uint16_t>(strip - 4));
    for (std::uint32_t i = 0; i < bg.imageH / strip; ++i) {
        const auto y = static_cast<std::int32_t>(i * strip);
        rdp.loadTile(7, 0, static_cast<std::uint16_t>(y), w, static_cast<std::uint16_t>(strip + y - 4));
        rdp.texRect(bg.frameX, bg.frameY + y, bg.frameX + bg.frameW - 4, bg.frameY + y + strip - 4, 0, 0, 0, 4096, 1024,
                    false);
    }
    state.endFastPathGroup();
}

// A texture rectangle of these microcodes counts only when its second half follows.
template <std::uint8_t Half>
void gTexRect(State& state, const Command& c, Cursor& cursor) {
    const auto next = state.fromRDRAM(cursor.address + kCommandBytes, kCommandBytes);
    if (next && gbi::Opcode::get(state.memory().u32(*next)) == Half) {
        rdpListTexRect(state, c, cursor);
    }
}

void gMoveWordS2DEX(State& state, const Command& c, Cursor& cursor) {
    if (formats::gbi::f3d::MoveWord::Index::of(c) != kGeneralStatusIndex) {
        f3dMoveWord(state, c, cursor);
    }
}

void gMoveWordS2DEX2(State& state, const Command& c, Cursor& cursor) {
    if (gbi::MoveWord::Index::of(c) != kGeneralStatusIndex) {
        f3dex2MoveWord(state, c, cursor);
    }
}

void resetRenderMode(State& state) { state.rsp().setObjRenderMode(0); }

void resetObjectState(State& state) {
    state.rsp().setObjRenderMode(0);
    state.rsp().objectBuffer().fill(0);
    state.rsp().objectStatus().fill(0);
}

void installImageCommands(GBI& gbi) {
    gbi.handlers[0xFD] = gbiSetTextureImage;
    gbi.handlers[0xFE] = gbiSetDepthImage;
    gbi.handlers[0xFF] = gbiSetColorImage;
}

}  // namespace

void fillS2DEXTable(GBI& gbi) {
    setF3DConstants(gbi);
    auto& h = gbi.handlers;
    h[0x00] = gbiNoopOrExtendedMagic;
    h[0x01] = gBackground1Cycle;
    h[0x02] = gBackgroundCopy;
    h[0x06] = gbiCall;
    h[0xAF] = gbiLoadUcode;
    h[0xB1] = gObjRenderMode;
    h[0xB3] = gbiRdpHalf2;
    h[0xB4] = gbiRdpHalf1;
    h[0xB8] = gbiEnd;
    h[0xB9] = f3dSetOtherModeL;
    h[0xBA] = f3dSetOtherModeH;
    h[0xBC] = gMoveWordS2DEX;
    for (std::uint8_t op = 0xC1; op <= 0xC4; ++op) {
        h[op] = gObjLoadTexture;
    }
    h[0xE4] = gTexRect<0xB4>;
    installImageCommands(gbi);
    gbi.taskStartHook = resetRenderMode;
    gbi.ucodeLoadHook = nullptr;
}

void fillS2DEX2Table(GBI& gbi) {
    setF3DEX2Constants(gbi);
    auto& h = gbi.handlers;
    h[0xE0] = gbiNoopOrExtendedMagic;
    for (std::uint8_t op = 0x05; op <= 0x08; ++op) {
        h[op] = gObjLoadTexture;
    }
    h[0x09] = gBackground1Cycle;
    h[0x0A] = gBackgroundCopy;
    h[0x0B] = gObjRenderMode;
    h[0xDB] = gMoveWordS2DEX2;
    h[0xDD] = gbiLoadUcode;
    h[0xDE] = gbiCall;
    h[0xDF] = gbiEnd;
    h[0xE1] = gbiRdpHalf1;
    h[0xF1] = gbiRdpHalf2;
    h[0xE2] = f3dex2SetOtherModeL;
    h[0xE3] = f3dex2SetOtherModeH;
    h[0xEF] = gbiRdpSetOtherMode;
    h[0xE4] = gTexRect<0xE1>;
    installImageCommands(gbi);
    gbi.taskStartHook = resetObjectState;
    gbi.ucodeLoadHook = resetObjectState;
}

}  // namespace Prism
