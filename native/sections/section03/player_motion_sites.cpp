// The player's continuous motion sites: gravity, translation, scripted turns and the exits.
#include "native/preview/player_motion_sites.h"

#include "native/native_hooks_internal.h"
#include "native/preview/flight_projection.h"
#include "native/preview/preview_state.h"
#include "native/preview/running_test.h"
#include "native/simulation_scope.h"
#include "native/slice_kinematics.h"
#include "play_state.h"

#include "game/section00/resource_manager.h"
#include "game/section03/demo_input_listing.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_collision.h"
#include "game/section03/player_mode_states.h"
#include "game/section03/player_motion.h"
#include "game/section03/player_records.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace player_motion_sites {

namespace player = game::section03::velm_player_globals;
namespace s3 = game::section03;

constexpr std::uint32_t kGravity = s3::site::kGravitySite;
constexpr std::uint32_t kDrive = s3::site::kSpeedDriveSite;
constexpr std::uint32_t kMoveHeight = s3::site::kMoveHeightSite;
constexpr std::uint32_t kHoverStep = s3::fn::velm_player_float_motion;
constexpr std::uint32_t kHoverVelocity = s3::site::kVelocityFromHeadingSite;
constexpr std::int32_t kHoverState = 63;
constexpr float kHoverSpeedStep = 6.0f;
constexpr std::uint32_t kHeadFootProbe = s3::site::kHeadFootProbeSite;
constexpr std::uint32_t kBoxesGathered = s3::site::kPlayerBoxesGatheredSite;
constexpr std::int32_t kRisingState = 8;
constexpr std::uint8_t kAirborne = 0x01;
constexpr std::uint32_t kGroundUnderFeet = 0x02;
constexpr std::uint32_t kTranslateZ = s3::site::kMoveZSite;
constexpr std::uint32_t kTranslateX = s3::site::kMoveXSite;
constexpr std::uint32_t kTranslationSync = s3::site::kMoveEndSite;
constexpr std::uint32_t kTurnStateA = s3::site::kPlayerSpinTurnSite;
constexpr std::uint32_t kTurnStateB = s3::site::kPlayerCarriedTurnSite;
constexpr std::uint32_t kFaceContactTurn = s3::site::kFaceContactTurnSite;
constexpr std::uint32_t kAfterControlExit = s3::site::kPlayerAfterControlSite;
constexpr std::uint32_t kAfterMotionExit = s3::site::kPlayerAfterMotionSite;
constexpr std::uint32_t kAfterMoveExit = s3::site::kPlayerAfterMoveSite;
constexpr float kTerminalSpeed = -55.0f;
constexpr float kLowestDriveSpeed = -30.0f;
constexpr float kStateTurnRate = 30.0f;
constexpr float kLargestTurnRate = 30.0f;

// The share of the tick from `since` to the slice's start (u0) and to its end (u1).
struct Shares {
    double u0;
    double u1;

    Shares(const SimulationSlice& slice, std::uint64_t since)
        : u0{(static_cast<double>(slice.offset) - static_cast<double>(since)) / static_cast<double>(slice.tick_length)},
          u1{(static_cast<double>(slice.offset + slice.duration) - static_cast<double>(since)) /
             static_cast<double>(slice.tick_length)} {}

    // What a speed v changing by a per tick moves over the slice, as the game's ticks add it.
    double displacement(double v, double a) const { return v * (u1 - u0) + a * 0.5 * (u1 * u1 + u1 - u0 * u0 - u0); }
};

std::int32_t gravity(guest_context* ctx, const SimulationSlice& slice, const PlayerTickIdentity& id) {
    if (static_cast<std::uint32_t>(ctx->r[reg::v0]) != id.work) {
        return 0;
    }
    const float speed = guest_fpr_s(ctx, 0);
    const float g = guest_fpr_s(ctx, 2);
    if (!std::isfinite(speed) || !std::isfinite(g)) {
        throw std::invalid_argument("Nonfinite player gravity");
    }
    PlayerGravityRecord& r = player_motion_records().gravity;
    if (!(r.valid && r.identity == id && r.last_end == slice.offset && r.gravity == g && r.last_answer == speed)) {
        const float fallen = speed - g;
        r = {
            id,  slice.offset, slice.offset, g, speed, std::max(fallen, kTerminalSpeed), speed, fallen < kTerminalSpeed,
            true};
    }
    const Shares u{slice, r.start};
    const float answer = u.u1 == 1.0
                             ? r.end_speed
                             : static_cast<float>(std::max(static_cast<double>(r.start_speed) - r.gravity * u.u1,
                                                           static_cast<double>(kTerminalSpeed)));
    const double moved = r.terminal ? r.end_speed * (u.u1 - u.u0) : u.displacement(r.start_speed, -r.gravity);
    guest_set_fpr_s(ctx, 0, answer);
    native_time::native_time_publish_motion(static_cast<std::int32_t>(id.work + velm_object_work::velocity_offset(1)),
                                            {answer, moved});
    r.last_answer = answer;
    r.last_end = slice.end();
    return 1;
}

// The vertical drive approaches the target by the step (and the surface's bias) once per tick,
// capped by the character's top speed and floored at -30.
std::int32_t drive(std::uint8_t* rdram, guest_context* ctx, const SimulationSlice& slice,
                   const PlayerTickIdentity& id) {
    const GuestMemory mem{rdram};
    const float speed = guest_fpr_s(ctx, 0);
    const float target = guest_fpr_s(ctx, 4);
    const float step = guest_fpr_s(ctx, 2);
    const float bias = game::section03::player_params(mem).surface_drift;
    const auto cap = static_cast<float>(game::section03::player_character(mem).top_speed);
    PlayerDriveRecord& r = player_motion_records().drive;
    const bool continues = r.valid && r.identity == id && r.last_end == slice.offset && r.target == target &&
                           r.step == step && r.bias == bias && r.cap == cap && r.last_answer == speed;
    if (!continues) {
        const float stepped = target < speed ? speed - step + bias : speed + step + bias;
        const float approached = target < speed ? std::max(target, stepped) : std::min(target, stepped);
        float end = approached;
        if (approached > cap) {
            end = cap;
        } else if (approached < kLowestDriveSpeed) {
            end = kLowestDriveSpeed;
        }
        r = {id, slice.offset, slice.offset, target, step, bias, cap, speed, end, speed, stepped != end, true};
    }
    const Shares u{slice, r.start};
    const double change = static_cast<double>(r.end_speed) - r.start_speed;
    const float answer = u.u1 == 1.0 ? r.end_speed : static_cast<float>(r.start_speed + change * u.u1);
    const double moved = r.terminal ? r.end_speed * (u.u1 - u.u0) : u.displacement(r.start_speed, change);
    guest_set_fpr_s(ctx, 0, answer);
    native_time::native_time_publish_drive_result(static_cast<std::int32_t>(id.work), {answer, moved});
    r.last_answer = answer;
    r.last_end = slice.end();
    return 1;
}

bool hovering(const GuestMemory& mem, const PlayerTickIdentity& id) {
    const std::int32_t state = mem.s32(id.object + velm_object_record::kState);
    return (state == 49 || state == 56 || state == 63) && game::section03::player_params(mem).float_mode == 1;
}

std::int32_t hover_height(guest_context* ctx, const GuestMemory& mem, const SimulationSlice& slice,
                          const PlayerTickIdentity& id) {
    const float speed = mem.f32(velm_object_work{mem, id.work}.velocity_y.address());
    const float height = guest_fpr_s(ctx, 24);
    if (!std::isfinite(speed) || !std::isfinite(height)) {
        throw std::invalid_argument("Nonfinite hover height");
    }
    PlayerHoverHeightRecord& r = player_motion_records().hover_height;
    if (!(r.valid && r.identity == id && r.last_end == slice.offset && r.speed == speed && r.last_height == height)) {
        r = {id, slice.offset, slice.offset, speed, height, height, true};
    }
    const auto answer = static_cast<float>(r.start_height + Shares{slice, r.start}.u1 * r.speed);
    guest_set_fpr_s(ctx, 24, answer);
    guest_set_fpr_s(ctx, 0, 0.0f);
    r.last_height = answer;
    r.last_end = slice.end();
    return 0;
}

// While gravity drives the vertical speed, the height follows the same curve from the slice at
// which it was first answered, so that its slices sum to the game's per-tick steps.
std::int32_t player_height(guest_context* ctx, const GuestMemory& mem, const SimulationSlice& slice,
                           const PlayerTickIdentity& id) {
    PlayerMotionRecords& records = player_motion_records();
    records.hover_height.valid = false;
    const PlayerGravityRecord& g = records.gravity;
    PlayerHeightRecord& r = records.height;
    if (!(g.valid && g.identity == id && g.last_end == slice.end() &&
          mem.f32(velm_object_work{mem, id.work}.velocity_y.address()) == g.last_answer)) {
        r.valid = false;
        return 0;
    }
    const float height = guest_fpr_s(ctx, 24);
    if (!std::isfinite(height)) {
        throw std::invalid_argument("Nonfinite player height");
    }
    if (!(r.valid && r.identity == id && r.last_end == slice.offset && r.gravity_start == g.start &&
          r.gravity_speed == g.start_speed && r.gravity == g.gravity && r.last_height == height)) {
        r = {id, slice.offset, slice.offset, g.start, g.start_speed, g.gravity, height, height, true};
    }
    const double length = static_cast<double>(slice.tick_length);
    const double uh = (static_cast<double>(r.start) - static_cast<double>(g.start)) / length;
    const double ue = (static_cast<double>(slice.end()) - static_cast<double>(g.start)) / length;
    const double rise = g.terminal ? g.end_speed * (ue - uh)
                                   : g.start_speed * (ue - uh) - g.gravity * 0.5 * (ue * ue + ue - uh * uh - uh);
    const auto answer = static_cast<float>(r.start_height + rise);
    guest_set_fpr_s(ctx, 24, answer);
    guest_set_fpr_s(ctx, 0, 0.0f);
    r.last_height = answer;
    r.last_end = slice.end();
    return 0;
}

std::int32_t move_height(std::uint8_t* rdram, guest_context* ctx, const SimulationSlice& slice,
                         const PlayerTickIdentity& id) {
    const GuestMemory mem{rdram};
    return hovering(mem, id) ? hover_height(ctx, mem, slice, id) : player_height(ctx, mem, slice, id);
}

// Rising in state 8, a box the player's head meets above counts as ground under its feet only once
// the slice's rise reaches it: the game's test looks a whole tick ahead.
std::int32_t ceiling(std::uint8_t* rdram, const SimulationSlice& slice, const PlayerTickIdentity& id,
                     std::uint32_t site) {
    const GuestMemory mem{rdram};
    const game::section03::velm_player_params params = game::section03::player_params(mem);
    const float speed = mem.f32(velm_object_work{mem, id.work}.velocity_y.address());
    if (mem.s32(id.object + velm_object_record::kState) != kRisingState || (params.air_flags & kAirborne) == 0 ||
        !(speed > 0.0f)) {
        return 0;
    }
    if (site == kBoxesGathered) {
        params.support_slot = -1;
        return 0;
    }
    const std::uint32_t flags = mem.u32(game::section03::velm_player_globals::kProbeFlags);
    const game::section03::velm_collision_hit hit = game::section03::collision_selected_hit(mem);
    const std::int32_t owner = hit.owner;
    if ((flags & kGroundUnderFeet) == 0 || owner < 30 || owner > 599) {
        return 0;
    }
    const double c = slice.tick_fraction();
    const double g = game::section03::player_character(mem).gravity;
    const double rise = c * speed - (c * c + c) * g * 0.5;
    if (rise > 0.0 && mem.f32(id.object + velm_object_record::kWorldPositionY) + rise > hit.height) {
        mem.set_u32(game::section03::velm_player_globals::kProbeFlags, flags & ~kGroundUnderFeet);
    }
    return 0;
}

namespace s3 = game::section03;

// The player sample: work +0x00, +0x04, +0x0C, object +0x0C, +0x10, +0x14, work +0x10, +0x14, +0x18,
// object +0x9C, +0xA0, +0xA4; the hover step's six values are the first six.
struct SampleWord {
    bool in_work;
    std::uint32_t offset;
};
constexpr SampleWord kSampleWords[] = {{true, 0x00},  {true, 0x04},  {true, 0x0C},  {false, 0x0C},
                                       {false, 0x10}, {false, 0x14}, {true, 0x10},  {true, 0x14},
                                       {true, 0x18},  {false, 0x9C}, {false, 0xA0}, {false, 0xA4}};
constexpr std::size_t kHoverValues = 6;
constexpr std::size_t kRestoredWords = 9;

std::uint32_t sample_address(const PlayerTickIdentity& id, const SampleWord& w) {
    return (w.in_work ? id.work : id.object) + w.offset;
}

std::array<std::uint32_t, 12> player_sample(const GuestMemory& mem, const PlayerTickIdentity& id) {
    std::array<std::uint32_t, 12> sample{};
    for (std::size_t i = 0; i < sample.size(); ++i) {
        sample[i] = mem.u32(sample_address(id, kSampleWords[i]));
    }
    return sample;
}

bool hover_state(const GuestMemory& mem, const PlayerTickIdentity& id) {
    return mem.s32(id.object + velm_object_record::kState) == kHoverState && s3::player_params(mem).float_mode == 1;
}

std::array<std::uint32_t, 7> hover_inputs(const GuestMemory& mem) {
    const s3::velm_player_params params = s3::player_params(mem);
    // The low half of the held buttons: A held.
    const bool a_held = mem.s16(s3::kPlayerButtonsHeldLow) < 0;
    return {params.stick_level,
            a_held ? 0x8000u : 0u,
            mem.u32(s3::velm_player_globals::kStickAngle),
            static_cast<std::uint32_t>(static_cast<std::int32_t>(s3::player_character(mem).float_speed)),
            params.float_mode,
            0,
            0};
}

std::array<float, 3> work_velocity(const GuestMemory& mem, const PlayerTickIdentity& id) {
    const velm_object_work work{mem, id.work};
    return {work.velocity_x, work.velocity_y, work.velocity_z};
}

float approach(float from, float to, float step) {
    return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

// The hover routine runs once on the side, time hidden: its six results, and the velocity the
// velocity routines make of the start and of the results.
void record_hover(std::uint8_t* rdram, const guest_context* ctx, const PlayerTickIdentity& id,
                  const std::array<std::uint32_t, 12>& sample, const std::array<std::uint32_t, 7>& inputs,
                  PlayerHoverRecord& r, const SimulationSlice& slice) {
    if (id.registration_serial == 0 || id.animation_serial == 0) {
        throw std::logic_error("Unregistered hover model");
    }
    const GuestMemory mem{rdram};
    guest_context copy;
    native_session::native_copy_guest_context(&copy, ctx);
    const native_time::SubsystemSuspension hidden;
    const auto run = [&](std::uint32_t routine) { GuestCall{rdram, &copy}.call_at(routine); };
    const velm_object_work work{mem, id.work};
    const std::uint32_t target_08_before = mem.u32(work.vertical_speed.address());
    run(s3::fn::velm_player_set_velocity_from_heading);
    std::array<float, 3> start_velocity = work_velocity(mem, id);
    run(s3::fn::velm_player_float_motion);
    std::array<float, 6> targets{};
    for (std::size_t i = 0; i < kHoverValues; ++i) {
        targets[i] = mem.f32(sample_address(id, kSampleWords[i]));
    }
    const std::uint32_t target_08 = mem.u32(work.vertical_speed.address());
    const float start_speed = std::bit_cast<float>(sample[0]);
    const float speed_target = inputs[0] != 0 ? static_cast<float>(static_cast<std::int32_t>(inputs[3])) : 0.0f;
    if (targets[0] != approach(start_speed, speed_target, kHoverSpeedStep)) {
        work.speed = targets[0];
        mem.set_u32(work.heading.address(), sample[1]);
        run(s3::fn::velm_player_set_velocity_from_heading);
        start_velocity = work_velocity(mem, id);
    }
    for (std::size_t i = 0; i < kHoverValues; ++i) {
        mem.set_f32(sample_address(id, kSampleWords[i]), targets[i]);
    }
    run(s3::fn::velm_player_set_velocity_from_heading);
    run(s3::fn::velm_player_set_vertical_from_pitch);
    const std::array<float, 3> end_velocity = work_velocity(mem, id);
    for (std::size_t i = 0; i < kRestoredWords; ++i) {
        mem.set_u32(sample_address(id, kSampleWords[i]), sample[i]);
    }
    mem.set_u32(work.vertical_speed.address(), target_08_before);
    r = PlayerHoverRecord{};
    r.identity = id;
    r.start = r.last_end = slice.offset;
    r.sample = sample;
    r.inputs = inputs;
    for (std::size_t i = 0; i < kHoverValues; ++i) {
        r.start_values[i] = std::bit_cast<float>(sample[i]);
    }
    r.targets = targets;
    r.start_velocity = start_velocity;
    for (std::size_t i = 0; i < 3; ++i) {
        r.velocity_change[i] = end_velocity[i] - start_velocity[i];
    }
    r.target_08 = target_08;
    r.valid = true;
}

std::int32_t hover_step(std::uint8_t* rdram, guest_context* ctx, const SimulationSlice& slice,
                        const PlayerTickIdentity& id) {
    const GuestMemory mem{rdram};
    if (!hover_state(mem, id)) {
        return 0;
    }
    const std::array<std::uint32_t, 12> sample = player_sample(mem, id);
    const std::array<std::uint32_t, 7> inputs = hover_inputs(mem);
    PlayerHoverRecord& r = player_motion_records().hover;
    if (!(r.valid && r.identity == id && r.last_end == slice.offset && r.sample == sample && r.inputs == inputs &&
          mem.u32(velm_object_work{mem, id.work}.vertical_speed.address()) == r.target_08)) {
        record_hover(rdram, ctx, id, sample, inputs, r, slice);
    }
    r.pending = true;
    const double u1 = Shares{slice, r.start}.u1;
    for (std::size_t i = 0; i < kHoverValues; ++i) {
        float value = r.targets[i];
        if (u1 != 1.0) {
            if (i == 0) {
                value = static_cast<float>(r.start_values[0] +
                                           (static_cast<double>(r.targets[0]) - r.start_values[0]) * u1);
            } else if (i == 1 || i == 4) {
                double a =
                    std::fmod(r.start_values[i] + std::remainder(r.targets[i] - r.start_values[i], 360.0f) * u1, 360.0);
                value = static_cast<float>(a < 0.0 ? a + 360.0 : a);
            }
        }
        mem.set_f32(sample_address(id, kSampleWords[i]), value);
    }
    mem.set_u32(velm_object_work{mem, id.work}.vertical_speed.address(), r.target_08);
    return 1;
}

std::int32_t hover_velocity(std::uint8_t* rdram, const SimulationSlice& slice, const PlayerTickIdentity& id) {
    const GuestMemory mem{rdram};
    const PlayerHoverRecord& r = player_motion_records().hover;
    if (!hover_state(mem, id) || !r.valid || !r.pending || !(r.identity == id)) {
        return 0;
    }
    const Shares u{slice, r.start};
    const velm_object_work work{mem, id.work};
    for (const std::size_t axis : {std::size_t{0}, std::size_t{2}}) {
        const std::uint32_t address = work.velocity(static_cast<std::uint32_t>(axis)).address();
        const double v0 = r.start_velocity[axis];
        const double dv = r.velocity_change[axis];
        const auto v = static_cast<float>(v0 + dv * u.u1);
        mem.set_f32(address, v);
        native_time::native_time_publish_motion(static_cast<std::int32_t>(address), {v, u.displacement(v0, dv)});
    }
    return 0;
}

// The flight command this pass used goes on from the slice's end with the player as the update left
// it, so the next slice reuses it unless the game or the player's input changed the flight.
void refresh_flight_command(std::uint8_t* rdram, const SimulationSlice& slice, const PlayerTickIdentity& id) {
    FlightMotionCommand& command = flight_motion_command();
    if (!command.valid || !command.computed) {
        return;
    }
    if (native_flight_command_identity_holds(rdram, command) && native_player_in_flight_state(rdram)) {
        command.fixture = player_sample(GuestMemory{rdram}, id);
        command.continue_offset = slice.end();
        command.computed = false;
    } else {
        command.valid = false;
    }
}

// The end of the player's update: the flight command and the hover record take what the update left
// as their sample, and the speed latch the speed it left, so the next slice's passes find them
// unchanged.
void refresh_at_update_end(std::uint8_t* rdram, const SimulationSlice& slice) {
    const GuestMemory mem{rdram};
    const PlayerTickIdentity id = native_preview_player_tick_identity(rdram, slice);
    refresh_flight_command(rdram, slice, id);
    PlayerHoverRecord& r = player_motion_records().hover;
    if (r.valid && r.identity == id && mem.s32(id.object + velm_object_record::kState) == kHoverState) {
        r.sample = player_sample(mem, id);
        r.target_08 = mem.u32(velm_object_work{mem, id.work}.vertical_speed.address());
        r.last_end = slice.end();
        r.pending = false;
    } else {
        r.valid = false;
    }
    PlayerTickLatch& speed = player_tick_latches().speed;
    if (speed.valid && speed.identity == id) {
        speed.word = mem.u32(velm_object_work{mem, id.work}.speed.address());
    }
}

// f4 holds the increment the game adds to the position next; it becomes the step to the float of
// the position summed in double, so the tick's slices land on the sum the game's own step makes.
std::int32_t translation(std::uint8_t* rdram, guest_context* ctx, const SimulationSlice& slice,
                         const PlayerTickIdentity& id, bool x) {
    const float position = guest_fpr_s(ctx, x ? 26 : 22);
    const float increment = guest_fpr_s(ctx, 4);
    if (!std::isfinite(position) || !std::isfinite(increment)) {
        throw std::invalid_argument("Nonfinite player translation");
    }
    const GuestMemory mem{rdram};
    const velm_object_work work{mem, id.work};
    const std::uint32_t vx = mem.u32(work.velocity_x.address());
    const std::uint32_t vz = mem.u32(work.velocity_z.address());
    PlayerTranslationRecord& r = x ? player_motion_records().x : player_motion_records().z;
    const bool continues = r.valid && r.identity == id && r.last_end == slice.offset && r.last_position == position &&
                           (!r.changed || (r.velocity_x == vx && r.velocity_z == vz));
    if (!continues) {
        r = {id, slice.offset, position, position, vx, vz, false, true};
    }
    r.position += increment;
    const auto landed = static_cast<float>(r.position);
    guest_set_fpr_s(ctx, 4, landed - position);
    r.last_position = landed;
    r.last_end = slice.end();
    r.velocity_x = vx;
    r.velocity_z = vz;
    r.changed = false;
    return 0;
}

// Where the move ended the player elsewhere than the translation put it (a wall, a push), the next
// slice starts afresh from there.
std::int32_t translation_sync(std::uint8_t* rdram, const SimulationSlice& slice, const PlayerTickIdentity& id) {
    const GuestMemory mem{rdram};
    for (const bool x : {true, false}) {
        PlayerTranslationRecord& r = x ? player_motion_records().x : player_motion_records().z;
        if (r.valid && r.identity == id && r.last_end == slice.end()) {
            const velm_object_record object{mem, id.object};
            const float now = x ? object.x : object.z;
            r.changed = now != r.last_position;
            r.last_position = now;
        }
    }
    return 0;
}

std::int32_t scripted_turn(std::uint8_t* rdram, guest_context* ctx, const SimulationSlice& slice,
                           const PlayerTickIdentity& id, std::uint32_t site) {
    const GuestMemory mem{rdram};
    float start = 0.0f;
    float rate = kStateTurnRate;
    std::array<std::int32_t, 2> key{};
    if (site == kFaceContactTurn) {
        start = guest_fpr_s(ctx, 12);
        rate = static_cast<float>(static_cast<std::int32_t>(ctx->r[reg::v1]));
        const velm_object_work work{mem, id.work};
        key = {work.contact_slot, mem.s32(work.contact_direction.address())};
        if (!std::isfinite(work.contact_direction)) {
            throw std::invalid_argument("Invalid scripted turn command");
        }
    } else {
        start = mem.f32(velm_object_record{mem, id.object}.rotation_y.address());
        key = {mem.s32(id.object + velm_object_record::kState), static_cast<std::int32_t>(site)};
    }
    if (!std::isfinite(start) || !(std::fabs(rate) <= kLargestTurnRate)) {
        throw std::invalid_argument("Invalid scripted turn command");
    }
    PlayerTurnRecord& r = player_motion_records().turn;
    if (!(r.valid && r.identity == id && r.last_end == slice.offset && r.key == key && r.last_answer == start)) {
        r = {id, slice.offset, slice.offset, key, start, rate, start, true};
    }
    double angle = static_cast<double>(r.start_angle) + Shares{slice, r.start}.u1 * r.rate;
    if (angle >= 360.0) {
        angle -= 360.0;
    } else if (angle < 0.0) {
        angle += 360.0;
    }
    const auto answer = static_cast<float>(angle);
    guest_set_fpr_s(ctx, 0, answer);
    guest_set_fpr_s(ctx, 12, answer);
    guest_set_fpr_s(ctx, 2, 360.0f);
    guest_set_fpr_s(ctx, 14, r.rate);
    r.last_answer = answer;
    r.last_end = slice.end();
    return 1;
}

// A command publication of an older preview, or one met outside a running slice, ends the player's
// update at its exits.
std::int32_t update_exit(std::uint8_t* rdram) {
    const GameplayPreviewState& state = preview_state();
    if (!state.publication) {
        return 0;
    }
    const bool current = *state.publication == state.generation && native_gameplay_preview_running(rdram) &&
                         native_time::native_time_current_slice() != nullptr;
    return current ? 0 : 1;
}

bool motion_site(std::uint32_t site) {
    switch (site) {
        case kGravity:
        case kDrive:
        case kMoveHeight:
        case kHeadFootProbe:
        case kBoxesGathered:
        case kHoverStep:
        case kHoverVelocity:
        case kTranslateZ:
        case kTranslateX:
        case kTranslationSync:
        case kTurnStateA:
        case kTurnStateB:
        case kFaceContactTurn:
            return true;
        default:
            return false;
    }
}

}  // namespace player_motion_sites

using namespace player_motion_sites;

PlayerMotionRecords& player_motion_records() {
    static PlayerMotionRecords records;
    return records;
}

std::optional<std::int32_t> native_preview_player_motion_site(std::uint8_t* rdram, guest_context* ctx,
                                                              std::uint32_t site) {
    if (site == kAfterControlExit || site == kAfterMotionExit || site == kAfterMoveExit) {
        const SimulationSlice* slice = native_time::native_time_current_slice();
        if (site == kAfterMoveExit && preview_state().player_pass && slice != nullptr) {
            refresh_at_update_end(rdram, *slice);
        }
        return update_exit(rdram);
    }
    if (!motion_site(site)) {
        return std::nullopt;
    }
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (!preview_state().player_pass || slice == nullptr || !native_gameplay_preview_running(rdram)) {
        return 0;
    }
    const PlayerTickIdentity id = native_preview_player_tick_identity(rdram, *slice);
    switch (site) {
        case kGravity:
            return gravity(ctx, *slice, id);
        case kDrive:
            return drive(rdram, ctx, *slice, id);
        case kMoveHeight:
            return move_height(rdram, ctx, *slice, id);
        case kHeadFootProbe:
        case kBoxesGathered:
            return ceiling(rdram, *slice, id, site);
        case kHoverStep:
            return hover_step(rdram, ctx, *slice, id);
        case kHoverVelocity:
            return hover_velocity(rdram, *slice, id);
        case kTranslateZ:
            return translation(rdram, ctx, *slice, id, false);
        case kTranslateX:
            return translation(rdram, ctx, *slice, id, true);
        case kTranslationSync:
            return translation_sync(rdram, *slice, id);
        default:
            return scripted_turn(rdram, ctx, *slice, id, site);
    }
}

}  // namespace velm::native_preview
