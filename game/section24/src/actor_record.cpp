// The ground height below a point: the collision query at the point, its floor height written to
// the caller's word, and the attribute of the surface the query answered with (the ceiling's when
// the query's result code says it met the surface from below).
#include "game/section24/actor_record.h"

#include "game/section00/collision.h"
#include "recorded.h"

namespace mips = formats::mips;
namespace s0 = game::section00;
using namespace game::section24;

namespace ground {

constexpr std::uint32_t kFloor = s0::collision::kGroundResult;
constexpr std::uint32_t kCeiling = s0::collision::kCeilingResult;
constexpr std::int32_t kAttribute = 0x14;
// The caller's object, which the recorder learns from s1.
constexpr std::uint32_t kTrackCallersObject = 4;

constexpr std::int32_t kFrame = 32;
constexpr std::int32_t kResultPointer = kFrame + 12;  // a3's home in the caller's frame
constexpr std::uint32_t kJoin = 0x50;

}  // namespace ground

void velm_s24_ground_height(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ground;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_ground_height);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    velm_native_minigame_track_object(rdram, ctx, kRomAddress, kTrackCallersObject);
    r.save(reg::ra, 28);
    r.sw(r.gpr(reg::a3), kResultPointer, sp);
    const Single z = r.mtc1(r.gpr(reg::a2), 4);
    r.let(12, to_double(r.single(12)));
    r.let(14, to_double(r.single(14)));
    const Double z_double = r.let(6, to_double(z));
    r.call(s0::fn::velm_collision_query_height, get_function(s0::fn::velm_collision_query_height), CallFlag::dropped,
           [&] { r.sdc1(z_double, 16, sp); });
    const Single height = r.lwc1(8, kFloor);
    const Gpr result = r.lw(reg::t7, kResultPointer, sp);
    r.swc1(height, 0, result);
    const Gpr status = r.lw(reg::t8, s0::collision::kStatus);
    const Gpr below = r.unreported_result(reg::t9, status.u32() & 1u);  // andi
    Gpr record = r.lui(reg::t0, mips::high(kFloor));
    if (!r.branch(below.u32() == 0, kJoin, [&] { record = record + mips::low(kFloor); })) {
        record = record + static_cast<std::int32_t>(kCeiling - kFloor);
    }
    r.at(kJoin);
    r.lw(reg::v0, kAttribute, record);
    r.reload(reg::ra, 28);
    r.ret([&] { r.release(kFrame); });
}
