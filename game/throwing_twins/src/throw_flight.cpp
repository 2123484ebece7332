// The thrown object's flight step both twins run, recorded (game/minigame_recording.h): the
// velocity from the speed S, the yaw Y and the pitch P each frame, (S cos P) sin Y,
// (-S) sin P and (S cos P) cos Y, in that order of products in single precision, then the place.
#include "game/throwing_twins/throw_flight.h"

#include "game/section00/math.h"
#include "game/throwing_twins/twin_steps.h"

namespace s0 = game::section00;

namespace game::twin_throwing {

void flight_step(RecordedRoutine& r, std::uint32_t routine, std::uint32_t start, std::uint32_t first_site,
                 std::uint32_t radians, std::int32_t scratch) {
    using recording::Double;
    using recording::to_double;
    using recording::to_single;
    const Gpr work = r.gpr(reg::s0);
    const Gpr object = r.gpr(reg::s1);
    const Gpr sp = r.gpr(reg::sp);
    const StoreTag velocity_store{3, object.u32()};
    constexpr StoreTag kPlaceStore{1, 0};
    block(r, routine, start);
    // The pitch and the yaw in radians, each through the section's double.
    const Single pitch = r.lwc1(4, 0x0C, work);
    const Double pitch_wide = r.let(6, to_double(pitch));
    const Double factor = r.ldc1(8, radians);
    const Double pitch_radians = r.let(10, pitch_wide * factor);
    const Single a = r.let(20, to_single(pitch_radians));
    const Single yaw = r.lwc1(16, 0x04, work);
    const Double yaw_wide = r.let(18, to_double(yaw));
    const Double yaw_radians = r.let(4, yaw_wide * factor);
    const Single y = r.let(22, to_single(yaw_radians));
    r.call(s0::fn::velm_cosf, velm_cosf, CallFlag::dropped, [&] { r.let(12, moved(a)); });
    const Single speed = r.lwc1(4, 0x00, work);
    const Single along = r.let(6, speed * r.single(0));
    r.swc1(along, scratch, sp);
    r.swc1(a, scratch + 4, sp);
    r.call(s0::fn::velm_sinf, velm_sinf, CallFlag::dropped, [&] { r.let(12, moved(y)); });
    const Single along_again = r.lwc1(8, scratch, sp);
    const Single vx = r.let(20, along_again * r.single(0));
    pad_to(r, routine, first_site);
    r.swc1(vx, 0x10, work, velocity_store);
    r.call(s0::fn::velm_cosf, velm_cosf, CallFlag::dropped, [&] { r.let(12, moved(y)); });
    const Single along_third = r.lwc1(10, scratch, sp);
    const Single vz = r.let(22, along_third * r.single(0));
    // -S and the pitch for the sine to come, in registers the call leaves alone or does not reach.
    const Single speed_again = r.lwc1(16, 0x00, work);
    Single backward = r.let(20, -speed_again);
    r.lwc1(12, scratch + 4, sp);
    pad_to(r, routine, first_site + 0x44);
    r.swc1(vz, 0x18, work, velocity_store);
    // The velocity across, kept for the place in a register the call leaves alone.
    const Single across = r.lwc1(22, 0x10, work);
    r.call(s0::fn::velm_sinf, velm_sinf, CallFlag::dropped);
    backward = backward * r.single(0);
    pad_to(r, routine, first_site + 0x5C);
    r.swc1(backward, 0x14, work, velocity_store);
    // The place: x, z, then y.
    const Single x = r.lwc1(4, 0x00, object);
    const Single moved_x = r.let(0, x + across);
    r.swc1(moved_x, 0x00, object, kPlaceStore);
    const auto move_axis = [&](std::int32_t place, std::int32_t velocity, unsigned a_reg, unsigned b_reg,
                               std::uint32_t site) {
        const Single at = r.lwc1(a_reg, place, object);
        const Single by = r.lwc1(b_reg, velocity, work);
        const Single moved_to = r.let(0, at + by);
        pad_to(r, routine, site);
        r.swc1(moved_to, place, object, kPlaceStore);
    };
    block(r, routine, first_site + 0x6C);
    move_axis(0x08, 0x18, 8, 10, first_site + 0x78);
    move_axis(0x04, 0x14, 16, 18, first_site + 0x88);
}

void throw_flight(RecordedRoutine& r, const ThrowFlightLayout& layout,
                  void (*landing)(RecordedRoutine& r, const ThrowLanding& at)) {
    constexpr std::int32_t kFrame = 64;
    constexpr std::int32_t kScratch = 36;
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.save(reg::s2, 24);
    r.save(reg::s1, 28);
    r.save(reg::s0, 32);
    r.sdc1(r.dbl(22), 56, sp);
    r.sdc1(r.dbl(20), 48, sp);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::s2, raised >> 16);
    [&] {
        const Gpr eight_p = r.let(reg::t7, player << 3);
        const Gpr throws_high = r.lui(reg::t8, mips::high(layout.throws));
        const Gpr throw_at = r.let(reg::t8, throws_high + eight_p);
        const Gpr in_flight = r.lh(reg::t9, mips::low(layout.throws), throw_at);
        if (r.branch(in_flight.u32() == 0, layout.ret)) {
            return;
        }
        const Gpr size = r.li(reg::t0, kRecordSize);
        const std::uint32_t product = player.u32() * size.u32();
        r.unreported([] {});                                       // mult s2, t0
        const Gpr offset = r.unreported_result(reg::t1, product);  // mflo
        const Gpr high = r.lui(reg::s1, mips::high(s0::objects::record(kFirstThrownRecord)));
        const Gpr at = r.let(reg::s1, high + offset);
        const Gpr object = r.let(reg::s1, at + mips::low(s0::objects::record(kFirstThrownRecord)));
        const Gpr in_use = r.lw(reg::t2, kObjectState, object);
        if (r.branch(in_use.u32() == 0, layout.ret)) {
            return;
        }
        r.lw(reg::s0, static_cast<std::int32_t>(s0::velm_object_record::kWork), object);
        const Single z = r.lwc1(4, 0x08, object);
        const Single ground = r.mtc1(zero, 6);
        const bool landed = z.value() < ground.value();
        r.unreported([] {});  // c.lt.s $f4, $f6
        if (r.branch(!landed, layout.step)) {
            flight_step(r, layout.routine, layout.step, layout.first_site, layout.radians, kScratch);
            return;
        }
        landing(r, ThrowLanding{layout, player, object});
    }();
    block(r, layout.routine, layout.ret);
    r.ldc1(22, 56, sp);
    r.ldc1(20, 48, sp);
    r.reload(reg::ra, 20);
    r.reload(reg::s2, 24);
    r.reload(reg::s1, 28);
    r.reload(reg::s0, 32);
    r.ret([&] { r.release(kFrame); });
}

}  // namespace game::twin_throwing
