#pragma once
// Handlers every microcode family shares: the cursor protocol (call, branch, return), the in-list
// microcode load, the RDP half words, the extended set's magic no-op and the image and other-mode
// commands that pass through the RSP. The families install them at their own opcode numbers.

#include "prism/gbi.h"

namespace Prism {

void gbiCall(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
void gbiEnd(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
void gbiLoadUcode(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
void gbiRdpHalf1(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
void gbiRdpHalf2(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
void gbiIgnored(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
// The no-op that carries the magic command of the extended set (low 24 bits 0x525464).
void gbiNoopOrExtendedMagic(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
void gbiSetTextureImage(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
void gbiSetDepthImage(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
void gbiSetColorImage(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
void gbiRdpSetOtherMode(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
// G_BRANCH_Z and G_MODIFYVTX, whose fields F3DEX and F3DEX2 lay out alike.
void gbiBranchZ(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
void gbiModifyVertex(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);

// Jumps the cursor to the list at segmented `address` (pushing the return point for a call);
// a target outside guest RAM is skipped.
void jumpToList(State& state, std::uint32_t address, bool push, DisplayListCursor& cursor);

// Constants of the F3D numbering (F3D, its variants, F3DEX and S2DEX) and of the F3DEX2 numbering
// (F3DEX2, F3DZEX2, L3DEX2 and S2DEX2).
void setF3DConstants(GBI& gbi);
void setF3DEX2Constants(GBI& gbi);

}  // namespace Prism
