#pragma once
// Command tables of the 2D microcodes: S2DEX (F3D numbering) and S2DEX2 (F3DEX2 numbering). Of
// the sprite commands the texture loads and the render mode are interpreted; backgrounds are drawn
// as texture rectangles over the RDP.

#include "prism/gbi.h"

namespace Prism {

void fillS2DEXTable(GBI& gbi);
void fillS2DEX2Table(GBI& gbi);

}  // namespace Prism
