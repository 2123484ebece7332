#pragma once
// Command table of the F3DEX2 family and the two families derived from it.

#include "prism/gbi.h"

namespace Prism {

void fillF3DEX2Table(GBI& gbi);
void fillF3DZEX2Table(GBI& gbi);
void fillL3DEX2Table(GBI& gbi);

}  // namespace Prism
