#pragma once
// Handlers of the RDP commands (0xE4 to 0xFF, and the triangles of raw RDP lists), which have one
// encoding whatever microcode passes them on.

#include "prism/gbi.h"

#include <array>
#include <span>

namespace Prism {

// Display-list form: indexed by the full opcode; a texture rectangle reads its second half from
// the two commands after it. Installed into every family's table before the family's own handlers.
void setupRDPHandlers(GBI& gbi);
// Raw form: indexed by the opcode's low six bits; a texture rectangle is one 16-byte command.
void setupRawRDPHandlers(RawCommandTable& table);
// The display-list texture rectangle (G_TEXRECT), for families that gate it on what follows.
void rdpListTexRect(State& state, const DisplayListCommand& c, DisplayListCursor& cursor);

// The vertices of a raw RDP triangle command (one to 22 eight-byte units).
struct RawTriangle {
    std::array<std::array<float, 4>, 3> positions{};
    std::array<std::array<float, 2>, 3> texcoords{};
    std::array<std::array<float, 4>, 3> colors{};
    std::uint8_t tile = 0;
    std::uint8_t levels = 0;
};
RawTriangle decodeRawTriangle(std::span<const DisplayListCommand> command, bool perspective);

}  // namespace Prism
