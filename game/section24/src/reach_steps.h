#pragma once
// The recorded steps of the two reach tests, the item pickup's and the shot's: the horizontal
// distance from the object in s0 to the one in s3, its root, and the test against a reach.

#include "game/section00/math.h"
#include "recorded.h"

#include <cstdint>

namespace game::section24 {

// The square root of the single in f12 into f0: sqrt.s, and the library's routine only when that
// gives no number. `joined` is the offset after the call.
inline void root_of_f12(RecordedRoutine& r, std::uint32_t routine, std::uint32_t joined) {
    const Single root = r.let(0, game::recording::square_root(r.single(12)));
    r.nop();  // c.eq.s f0, f0
    if (!r.branch(root.value() == root.value(), joined)) {
        r.call(game::section00::fn::velm_sqrtf, velm_sqrtf, CallFlag::dropped);
        block(r, routine, joined);
    }
    r.at(joined);
}

// Whether the object in s3 lies strictly within `reach` of the one in s0 in x and z: the squares'
// sum in f12, its root at `root` of `routine`, then c.lt.s against the reach; false goes to `next`.
inline bool within_horizontal_reach(RecordedRoutine& r, std::uint32_t routine, std::uint32_t root, float reach,
                                    std::uint32_t next) {
    const Gpr from = r.gpr(reg::s0);
    const Gpr to = r.gpr(reg::s3);
    const Single fx = r.lwc1(4, kXOffset, from);
    const Single dx = r.let(8, fx - r.lwc1(6, kXOffset, to));
    const Single dx2 = r.let(10, dx * dx);
    const Single fz = r.lwc1(16, kZOffset, from);
    const Single dz = r.let(4, fz - r.lwc1(18, kZOffset, to));
    const Single dz2 = r.let(6, dz * dz);
    r.let(12, dx2 + dz2);
    root_of_f12(r, routine, root);
    const Single limit = float_constant(r, 8, reach);
    r.nop();  // c.lt.s f0, f8
    return !r.branch(!(r.single(0).value() < limit.value()), next);
}

}  // namespace game::section24
