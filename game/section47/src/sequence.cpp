// Section 47's sequence state, its plate (kind 488) and its master (kind 588).
#include "game/section47/sequence.h"

#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "game/section03/world_module.h"
#include "game/section47/addresses.h"
#include "game/section47/sequence_objects.h"
#include "game/stage_overlays/shared_stage_objects.h"
#include "game/stage_overlays/stage_object.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <cstdint>

using namespace game::section47;
using game::stage_overlays::StageObject;

namespace {

namespace fn3 = game::section03::fn;

constexpr std::int16_t kSequenceLimit = 200;
constexpr std::int8_t kSequenceLength = 3;
// Work: the plate's press latch (+0x34) and answer row (+0x42); the master's remade mark or phase
// (+0x34), its counter (+0x36) and ring count (+0x38).
constexpr std::uint32_t kLatch = 0;
constexpr std::uint32_t kRingCounter = 1;
constexpr std::uint32_t kRingCount = 2;
constexpr std::uint32_t kAnswerRow = 7;
constexpr float kPlateDepth = 20.0f;
constexpr float kPlateSpeed = 10.0f;
constexpr float kUp = 270.0f;
constexpr std::uint32_t kPressSound = 224;
constexpr float kMasterDepth = 300.0f;
constexpr float kMasterRiseSpeed = 3.0f;
constexpr std::int16_t kRiseEffectEvery = 15;
constexpr std::int16_t kRiseStartsAt = 14;
constexpr std::int16_t kRingEvery = 10;
constexpr std::int16_t kRingObjects = 8;
constexpr float kRingAbove = 250.0f;
constexpr float kRingLeft = 35.0f;
constexpr float kRingStep = -45.0f;
constexpr float kRiseEffectHeight = 4.0f;
constexpr float kRiseEffectWidth = 1.5f;
// The master's sequence objects, at fixed places of the stage.
constexpr game::stage_overlays::FramePoint kPiecePlaces[] = {
    {500.0f, 250.0f, 650.0f}, {400.0f, 250.0f, 750.0f}, {300.0f, 250.0f, 650.0f}};

velm_sequence_state sequence(GuestMemory mem) { return {mem, kSequenceState}; }

void reset_sequence(const StageObject& k, std::int16_t row) {
    k.call().arg(static_cast<std::uint32_t>(row)).call(velm_s47_8023D6D0);
}
void arm_sequence(const StageObject& k) { k.call().call(velm_s47_8023D714); }
void tick_sequence(const StageObject& k) { k.call().call(velm_s47_8023D7F8); }
std::int32_t sequence_result(const StageObject& k) { return k.call().call(velm_s47_8023D830).s_v0(); }

void set_running(const StageObject& k, bool running) {
    k.call().arg(running ? 1u : 0u).call_at(fn3::velm_world_set_running);
}

// The master's rising effect, stretched up.
void make_rise_effect(const StageObject& k) {
    const std::uint32_t made = k.create_group_here(game::section03::kPlateEffectList);
    if (made == 0) {
        return;
    }
    const game::section00::velm_object_record e{k.mem(), made};
    e.scale_y = kRiseEffectHeight;
    e.scale_x = kRiseEffectWidth;
    e.scale_z = kRiseEffectWidth;
}

// Ring object `n` (1 to 8) above the master, grown from nothing by its own kind, with its angle.
void make_ring_object(const StageObject& k, std::int16_t n) {
    const std::uint32_t list = (n & 1) != 0 ? kOddRingList : kEvenRingList;
    const std::uint32_t made =
        k.create_group(list, {k.object.x - kRingLeft, k.object.y + kRingAbove, k.object.z}, 0.0f);
    if (made == 0) {
        return;
    }
    const game::section00::velm_object_record e{k.mem(), made};
    e.state = kRingState;
    e.scale_x = 0.0f;
    e.scale_y = 0.0f;
    e.scale_z = 0.0f;
    game::section03::velm_object_work{k.mem(), e.work}.counter[8] =
        static_cast<std::int16_t>(guest_trunc_w(k.wrap(360.0f, kRingStep * static_cast<float>(n))));
}

}  // namespace

// Reset: not armed, no entries, pending, with the answer row given.
void velm_s47_8023D6D0(std::uint8_t* rdram, guest_context* ctx) {
    const velm_sequence_state s = sequence(GuestMemory{rdram});
    s.armed_and_entries = 0;
    s.count = 0;
    s.row = static_cast<std::int8_t>(GuestArgs{rdram, ctx}.u32(0));
    s.result = kSequencePending;
    s.frames = 0;
}

void velm_s47_8023D714(std::uint8_t* rdram, guest_context* ctx) {
    sequence(GuestMemory{rdram}).armed = 1;
    ctx->r[reg::v0] = 1;
}

void velm_s47_8023D724(std::uint8_t* rdram, guest_context* ctx) {
    ctx->r[reg::v0] = guest_sext32(static_cast<std::uint32_t>(sequence(GuestMemory{rdram}).armed.get()));
}

// An entry: the third is judged against the answer row, element by element. A row past the table
// (a patched spawn parameter) has no answer: the sequence is wrong.
void velm_s47_8023D730(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_sequence_state s = sequence(mem);
    const std::int8_t count = s.count;
    if (count >= kSequenceLength || count < 0) {
        return;
    }
    s.entries[static_cast<std::uint32_t>(count)] = static_cast<std::int8_t>(GuestArgs{rdram, ctx}.u32(0));
    s.frames = 0;
    s.count = static_cast<std::int8_t>(count + 1);
    if (s.count < kSequenceLength) {
        return;
    }
    const std::int8_t row = s.row;
    if (row < 0 || static_cast<std::uint32_t>(row) >= kAnswerRows) {
        s.result = kSequenceWrong;
        return;
    }
    const std::uint32_t answer = kAnswerTable + 3u * static_cast<std::uint32_t>(row);
    for (std::uint32_t i = 0; i < 3; ++i) {
        if (s.entries[i] != mem.s8(answer + i)) {
            s.result = kSequenceWrong;
            return;
        }
    }
    s.result = kSequenceRight;
}

// Once a frame from every plate and master: 200 frames after the last reset or entry the result is
// wrong, and stays so on every later tick.
void velm_s47_8023D7F8(std::uint8_t* rdram, guest_context*) {
    const velm_sequence_state s = sequence(GuestMemory{rdram});
    s.frames = static_cast<std::int16_t>(s.frames + 1);
    if (s.frames >= kSequenceLimit) {
        s.result = kSequenceWrong;
    }
}

void velm_s47_8023D830(std::uint8_t* rdram, guest_context* ctx) {
    ctx->r[reg::v0] =
        guest_sext32(static_cast<std::uint32_t>(static_cast<std::int32_t>(sequence(GuestMemory{rdram}).result.get())));
}

// The plate resets the sequence with its row and gets its child; made no nearer than the player
// in z it lies 20 units low and never answers.
void velm_s47_8023D83C(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kPlateList, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const game::section03::velm_spawn_context spawn{k.mem(), game::section03::kSpawnContext};
    const game::section00::velm_object_record plate{k.mem(), created};
    const std::int16_t row = spawn.parameter[1];
    game::section03::velm_object_work{k.mem(), plate.work}.counter[kAnswerRow] = row;
    reset_sequence(k, row);
    game::stage_overlays::create_plate_child(k, created);
    if (static_cast<float>(spawn.z.get()) >= game::section03::player_record(k.mem()).z) {
        plate.y = plate.y - kPlateDepth;
        plate.state = kPlateAside;
    }
}

// The player's body on the plate itself, up and unpressed: the sequence reset, the sound, sinking.
void velm_s47_8023D96C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() != game::stage_overlays::kContactTouched ||
        k.mem().s32(game::section03::kHitPart) != game::section03::kNoHitPart ||
        static_cast<std::uint32_t>(k.object.state.get()) >= static_cast<std::uint32_t>(kPlateAside) ||
        k.work.counter[kLatch] != 0) {
        return;
    }
    reset_sequence(k, k.work.counter[kAnswerRow]);
    k.play_sound(kPressSound);
    k.object.state = kPlateSinking;
    k.work.counter[kLatch] = 1;
}

void velm_s47_8023DA24(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (sequence_result(k) < 0) {
        k.enter(kPlateRising);
    }
}

// Sinking 20 units below its creation height, where it arms the sequence.
void velm_s47_8023DA64(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (game::stage_overlays::plate_sank(k)) {
        arm_sequence(k);
    }
}

// Rising back to its creation height, where the sequence is reset, not armed.
void velm_s47_8023DB28(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.vertical_speed = kPlateSpeed;
        k.work.pitch = kUp;
    }
    const auto top = static_cast<float>(k.work.home_y.get());
    if (k.object.y < top) {
        return;
    }
    k.object.y = top;
    k.enter(game::stage_overlays::kStateFirst);
    k.work.vertical_speed = 0.0f;
    k.work.counter[kLatch] = 0;
    reset_sequence(k, k.work.counter[kAnswerRow]);
}

void velm_s47_8023DBD0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s47_8023DBD0, kRomAddress, velm_s47_8023DBD0)) {
        return;
    }
    tick_sequence(k);
    if (k.object.state == kPlateWaiting) {
        k.call().call(velm_s47_8023DA24);
    } else if (k.object.state == kPlateSinking) {
        k.call().call(velm_s47_8023DA64);
    } else if (k.object.state == kPlateRising) {
        k.call().call(velm_s47_8023DB28);
    }
    k.set_vertical_velocity_from_pitch();
}

// Made 300 units low while flag 37 is clear: it rises to its place on the first right sequence.
void velm_s47_8023F738(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, kMasterList, false);
    if (created == 0) {
        return;
    }
    const StageObject k{rdram, ctx};
    const game::section00::velm_object_record master{k.mem(), created};
    game::section03::velm_object_work{k.mem(), master.work}.counter[kAnswerRow] =
        game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter[1];
    if (!k.flag_set(kMasterFlag)) {
        master.y = master.y - kMasterDepth;
    }
}

// Waiting: the three sequence objects made (not after a wrong sequence), the sequence reset and
// armed; a wrong one resets and re-arms, the first right one (flag 37 clear) starts the rise with
// the world frozen.
void velm_s47_8023F808(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        if (k.work.counter[kLatch] != 0) {
            k.work.counter[kLatch] = 0;
        } else {
            for (std::uint32_t i = 0; i < std::size(kPiecePlaces); ++i) {
                k.create_group(kPieceLists[i], kPiecePlaces[i], 0.0f);
            }
        }
        reset_sequence(k, k.work.counter[kAnswerRow]);
        arm_sequence(k);
    }
    const std::int32_t result = sequence_result(k);
    if (result < 0) {
        k.work.counter[kLatch] = 1;
        k.work.first_call = 0;
    } else if (result > 0) {
        const bool flag = k.flag_set(kMasterFlag);
        k.work.first_call = 0;
        if (!flag) {
            k.object.state = kMasterRising;
            k.set_flag(kMasterFlag);
            set_running(k, false);
            k.call().arg(1u).arg(k.object.address()).call_at(fn3::velm_object_set_running);
        }
    }
}

// Rising 3 units a frame to its creation height with an effect every 15 frames, the world resumed
// there; then eight ring objects 10 frames apart, and back to waiting.
void velm_s47_8023F974(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.vertical_speed = 0.0f;
        k.work.pitch = kUp;
        k.work.counter[kRingCount] = 0;
        k.work.counter[kLatch] = 0;
        k.work.counter[kRingCounter] = kRiseEffectEvery;
    }
    const auto c = static_cast<std::int16_t>(k.work.counter[kRingCounter] + 1);
    k.work.counter[kRingCounter] = c;
    if (k.work.counter[kLatch] == 0) {
        if (c >= kRiseEffectEvery) {
            k.work.counter[kRingCounter] = 0;
            make_rise_effect(k);
        } else if (c == kRiseStartsAt) {
            k.work.vertical_speed = kMasterRiseSpeed;
        }
        const auto place = static_cast<float>(k.work.home_y.get());
        if (k.object.y >= place) {
            k.object.y = place;
            k.work.vertical_speed = 0.0f;
            k.work.counter[kLatch] = 1;
            k.work.counter[kRingCounter] = 0;
            set_running(k, true);
        }
    } else if (c >= kRingEvery) {
        k.work.counter[kRingCounter] = 0;
        const auto n = static_cast<std::int16_t>(k.work.counter[kRingCount] + 1);
        k.work.counter[kRingCount] = n;
        if (n <= kRingObjects) {
            make_ring_object(k, n);
        } else {
            k.enter(game::stage_overlays::kStateFirst);
            k.work.counter[kLatch] = 0;
        }
    }
    k.set_vertical_velocity_from_pitch();
}

void velm_s47_8023FC40(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s47_8023FC40, kRomAddress, velm_s47_8023FC40)) {
        return;
    }
    tick_sequence(k);
    if (k.object.state == game::stage_overlays::kStateFirst) {
        k.call().call(velm_s47_8023F808);
    } else if (k.object.state == kMasterRising) {
        k.call().call(velm_s47_8023F974);
    }
}
