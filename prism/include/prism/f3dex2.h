#pragma once
// Command table of the F3DEX2 family and the two families derived from it.

#include "prism/gbi.h"

namespace Prism {

void fillF3DEX2Table(GBI& gbi);
void fillF3DZEX2Table(GBI& gbi);
void fillL3DEX2Table(GBI& gbi);

// Handlers the 2D family of the same numbering shares.
void f3dex2MoveWord(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
void f3dex2SetOtherModeL(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);
void f3dex2SetOtherModeH(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);

}  // namespace Prism
