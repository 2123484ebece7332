// The actor spawn, adopt, hand-back and removal commands. Every command reads all its parameters
// first; an actor number past the sixty records is ignored as a script fault.
#include "game/section03/cutscene_actors.h"

#include "game/section00/functions.h"
#include "game/section00/progress_record.h"
#include "game/section03/cutscene_state.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"

#include "cutscene_stream.h"

#include <array>
#include <cstdint>

using namespace game::section03;

namespace {

// Resource numbers of the doubles that command 43 builds, per character.
constexpr std::array<std::int16_t, kCharacters> kDoubleResources{0, 96, 194, 275, 353, 436};

// The description halfwords the custom spawns fill in.
constexpr std::uint32_t kDescriptionKind = 0x2;
constexpr std::uint32_t kDescriptionSingleModel = 0x6;
constexpr std::uint32_t kDescriptionResource = 0x8;
constexpr std::uint32_t kDescriptionSecondModel = 0xA;

velm_cutscene_actor actor_at(GuestMemory mem, std::int16_t number) {
    return velm_cutscene_actors{mem, kCutsceneActors}[static_cast<std::uint32_t>(number)];
}

// The record of the actor a spawn command names when it is free; 0 for an actor in use or a
// number past the records.
std::uint32_t free_actor(GuestMemory mem, std::int16_t number) {
    if (!cutscene_index_in_range(number, kCutsceneActorCount)) {
        return 0;
    }
    const velm_cutscene_actor actor = actor_at(mem, number);
    return actor.in_use == 0 ? actor.address() : 0;
}

// The object of the actor a command names when the actor is in use, else 0.
std::uint32_t held_object(GuestMemory mem, std::int16_t number) {
    if (!cutscene_index_in_range(number, kCutsceneActorCount)) {
        return 0;
    }
    const velm_cutscene_actor actor = actor_at(mem, number);
    return actor.in_use != 0 ? actor.object : 0u;
}

std::int16_t current_character(GuestMemory mem) {
    return static_cast<std::int16_t>(game::section00::velm_game_state{mem}.current_character);
}

bool character_condition_met(GuestMemory mem, std::int16_t condition, const velm_cutscene_track& track) {
    const std::int16_t c = current_character(mem);
    if (condition >= 0) {
        return condition == c;
    }
    return condition != kTrackCharacter || track.character == c;
}

void record_double(GuestMemory mem, const velm_cutscene_track& track) {
    const std::int16_t c = current_character(mem);
    track.character = c;
    track.double_kind = static_cast<std::int16_t>(kFirstDoubleKind + c);
}

std::uint32_t create_at_origin(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list) {
    return GuestCall{rdram, ctx}
        .arg(list)
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .call(velm_object_create_group)
        .v0();
}

std::uint32_t kind_description(GuestMemory mem, std::int32_t kind) {
    return velm_object_kind{mem, object_kind_address(kind)}.description;
}

// A new object of the kind, or 0 when the kind has no description list to build it from (a kind a
// script names that the game does not create this way): nothing is read from guest address 0.
std::uint32_t create_of_kind(std::uint8_t* rdram, guest_context* ctx, std::int32_t kind) {
    const std::uint32_t list = kind_description(GuestMemory{rdram}, kind);
    return list == 0 ? 0u : create_at_origin(rdram, ctx, list);
}

// The template copied to the buffer, with the kind, the resource and the second model filled in.
void build_description(GuestMemory mem, std::int16_t kind, std::int16_t resource, std::int16_t second_model) {
    for (std::uint32_t i = 0; i < kCutsceneDescriptionSize; i += 4) {
        mem.set_u32(kCutsceneDescriptionBuffer + i, mem.u32(kCutsceneDescriptionTemplate + i));
    }
    mem.set_s16(kCutsceneDescriptionBuffer + kDescriptionKind, kind);
    mem.set_s16(kCutsceneDescriptionBuffer + kDescriptionResource, resource);
    if (second_model == 0) {
        mem.set_s16(kCutsceneDescriptionBuffer + kDescriptionSingleModel, 1);
        mem.set_s16(kCutsceneDescriptionBuffer + kDescriptionSecondModel, 0);
    } else {
        mem.set_s16(kCutsceneDescriptionBuffer + kDescriptionSecondModel, second_model);
    }
}

std::uint32_t create_from_description(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t object = create_at_origin(rdram, ctx, kCutsceneDescriptionBuffer);
    if (object != 0 && GuestMemory{rdram}.s16(kCutsceneDescriptionBuffer + kDescriptionSecondModel) != 0) {
        GuestCall{rdram, ctx}.arg(object).arg(1).arg(1).call(velm_object_part_create_model);
    }
    return object;
}

struct Taking {
    std::uint32_t object;
    // Whose place, rotation and scale the actor starts from.
    std::uint32_t source;
    std::int16_t ground_follow;
    const float* offset;  // the spawn's drawing offset, or null to keep the record's
};

// Ties the object to the actor; with no object the actor is free again.
void take(GuestMemory mem, const velm_cutscene_actor& actor, const velm_cutscene_track& track, const Taking& t) {
    if (t.object == 0) {
        actor.in_use = 0;
        return;
    }
    const velm_object_record object{mem, t.object};
    const velm_object_record source{mem, t.source};
    actor.object = t.object;
    velm_object_work{mem, object.work}.per_frame_off = 1;
    for (std::uint32_t j = 0; j < 3; ++j) {
        actor.value[j] = float{source.world_position(j)};
        actor.value[3 + j] = float{source.rotation(j)};
        actor.value[6 + j] = float{source.scale(j)};
    }
    actor.ground_follow = t.ground_follow;
    if (t.offset != nullptr) {
        for (std::uint32_t j = 0; j < 3; ++j) {
            actor.offset[j] = t.offset[j];
        }
    }
    actor.owner = track.number;
    actor.grow_scale = kNoGrow;
}

// The parameters commands 40 and 42 begin with.
struct KindSpawn {
    std::int16_t number;
    std::int16_t kind;
    std::int16_t condition;
    std::int16_t ground_follow;
    float offset[3];
};

KindSpawn read_kind_spawn(CutsceneStream& stream) {
    KindSpawn spawn{};
    spawn.number = stream.next_s16();
    spawn.kind = stream.next_s16();
    spawn.condition = stream.next_s16();
    spawn.ground_follow = stream.next_s16();
    for (float& axis : spawn.offset) {
        axis = stream.next_float();
    }
    return spawn;
}

// Marks the actor taken before its object is known, as every spawn does; 0 when the actor is in
// use, past the records, or its spawn's condition is not met.
std::uint32_t claim_actor(GuestMemory mem, std::int16_t number, bool condition_met) {
    const std::uint32_t address = free_actor(mem, number);
    if (address == 0 || !condition_met) {
        return 0;
    }
    velm_cutscene_actor{mem, address}.in_use = 1;
    return address;
}

void remove(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::int16_t number) {
    GuestCall{rdram, ctx}.arg(object).call(velm_object_destroy_with_drop);
    GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(number)).call(velm_cutscene_actor_release);
}

}  // namespace

void velm_cutscene_actor_release(std::uint8_t* rdram, guest_context* ctx) {
    const std::int32_t number = GuestArgs{rdram, ctx}.s32(0);
    if (!cutscene_index_in_range(number, kCutsceneActorCount)) {
        return;
    }
    const velm_cutscene_actor actor = actor_at(GuestMemory{rdram}, static_cast<std::int16_t>(number));
    GuestCall{rdram, ctx}.arg(actor.address()).arg(0).arg(velm_cutscene_actor::kSize).call(velm_memset);
    actor.owner = kNoOwner;
}

void velm_cutscene_cmd_actor_spawn(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    const KindSpawn spawn = read_kind_spawn(stream);
    const std::uint32_t address =
        claim_actor(mem, spawn.number, character_condition_met(mem, spawn.condition, stream.track()));
    if (address == 0) {
        return;
    }
    const std::uint32_t object = create_of_kind(rdram, ctx, spawn.kind);
    take(mem, velm_cutscene_actor{mem, address}, stream.track(), {object, object, spawn.ground_follow, spawn.offset});
}

// The player's double, where the player stands.
void velm_s3_801E0D68(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::int16_t number = stream.next_s16();
    const std::int16_t ground_follow = stream.next_s16();
    const std::uint32_t address = claim_actor(mem, number, true);
    if (address == 0) {
        return;
    }
    record_double(mem, stream.track());
    const std::uint32_t object = create_of_kind(rdram, ctx, stream.track().double_kind);
    take(mem, velm_cutscene_actor{mem, address}, stream.track(),
         {object, mem.u32(kPlayerObject), ground_follow, nullptr});
}

void velm_cutscene_cmd_actor_spawn_custom(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    const KindSpawn spawn = read_kind_spawn(stream);
    const std::int16_t resource = stream.next_s16();
    const std::int16_t second_model = stream.next_s16();
    const std::uint32_t address =
        claim_actor(mem, spawn.number, character_condition_met(mem, spawn.condition, stream.track()));
    if (address == 0) {
        return;
    }
    record_double(mem, stream.track());
    build_description(mem, spawn.kind, resource, second_model);
    const std::uint32_t object = create_from_description(rdram, ctx);
    take(mem, velm_cutscene_actor{mem, address}, stream.track(), {object, object, spawn.ground_follow, spawn.offset});
}

// The player's double built from the template, where the player stands. The doubles exist for
// the six characters only; for any other value the actor stays free.
void velm_s3_801E1254(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::int16_t number = stream.next_s16();
    const std::int16_t ground_follow = stream.next_s16();
    const std::int16_t second_model = stream.next_s16();
    const std::int16_t c = current_character(mem);
    const std::uint32_t address = claim_actor(mem, number, cutscene_index_in_range(c, kCharacters));
    if (address == 0) {
        return;
    }
    record_double(mem, stream.track());
    build_description(mem, stream.track().double_kind, kDoubleResources[static_cast<std::size_t>(c)], second_model);
    const std::uint32_t object = create_from_description(rdram, ctx);
    take(mem, velm_cutscene_actor{mem, address}, stream.track(),
         {object, mem.u32(kPlayerObject), ground_follow, nullptr});
}

void velm_cutscene_cmd_actor_adopt(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::int16_t number = stream.next_s16();
    const std::int16_t kind = stream.next_s16();
    const std::int16_t ground_follow = stream.next_s16();
    const std::uint32_t address = claim_actor(mem, number, true);
    if (address == 0) {
        return;
    }
    const std::int32_t slot =
        GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(kind)).call(velm_object_find_slot_by_kind).s_v0();
    const std::uint32_t object = slot < 0 ? 0u : object_record_address(slot);
    take(mem, velm_cutscene_actor{mem, address}, stream.track(), {object, object, ground_follow, nullptr});
    if (object != 0) {
        const velm_object_work work{mem, velm_object_record{mem, object}.work};
        work.velocity_x = 0.0f;
        work.velocity_y = 0.0f;
        work.velocity_z = 0.0f;
    }
}

// The object's behaviour runs again; the actor stays in use and still places it.
void velm_cutscene_cmd_actor_let_go(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    if (const std::uint32_t object = held_object(mem, stream.next_s16()); object != 0) {
        velm_object_work{mem, velm_object_record{mem, object}.work}.per_frame_off = 0;
    }
}

void velm_cutscene_cmd_actor_set_state(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::int16_t number = stream.next_s16();
    const std::int16_t state = stream.next_s16();
    if (const std::uint32_t held = held_object(mem, number); held != 0) {
        const velm_object_record object{mem, held};
        object.state = state;
        velm_object_work{mem, object.work}.first_call = 0;
    }
}

void velm_cutscene_cmd_actor_remove(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::int16_t number = stream.next_s16();
    if (const std::uint32_t object = held_object(mem, number); object != 0) {
        remove(rdram, ctx, object, number);
    }
}

void velm_cutscene_cmd_actors_remove_all(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    for (std::int16_t number = 0; number < kCutsceneActorCount; ++number) {
        const velm_cutscene_actor actor = actor_at(mem, number);
        if (actor.in_use != 0) {
            remove(rdram, ctx, actor.object, number);
        }
    }
}

void velm_cutscene_cmd_work_byte(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::int16_t number = stream.next_s16();
    const std::int16_t value = stream.next_s16();
    if (const std::uint32_t object = held_object(mem, number); object != 0) {
        GuestCall{rdram, ctx}
            .arg(object)
            .arg(0)
            .arg(static_cast<std::int32_t>(value))
            .call(velm_object_work_set_byte_2c);
    }
}
