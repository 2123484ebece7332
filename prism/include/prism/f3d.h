#pragma once
// Command tables of the older families, which share the F3D opcode numbering: F3D, its three
// single-game variants and F3DEX (with the F3DLX and F3DLP revisions).

#include "prism/gbi.h"

namespace Prism {

void fillF3DTable(GBI& gbi);
void fillF3DVariantATable(GBI& gbi);
void fillF3DVariantBTable(GBI& gbi);
void fillF3DVariantCTable(GBI& gbi);
void fillF3DEXTable(GBI& gbi);

// Handlers the 2D family of the same numbering shares.
void f3dMoveWord(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
void f3dSetOtherModeL(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
void f3dSetOtherModeH(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);

}  // namespace Prism
