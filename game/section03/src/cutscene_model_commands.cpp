// The model, animation, resource, sprite and node commands: each reads all its parameters, then,
// only while the actor is in use, calls the model library with the actor's object. A part slot
// past the object's eight is ignored like a free actor, since the library indexes the slots
// without a bound.
#include "game/section03/cutscene_model_commands.h"

#include "game/section00/functions.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section03/cutscene_actors.h"
#include "game/section03/cutscene_state.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"

#include "cutscene_stream.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::int32_t kModelMainPart = 0;
constexpr std::int16_t kModelAnyCharacter = -1;
constexpr std::uint32_t kSpriteScriptSize = 12;

// A resource kind and what its commands do.
constexpr std::int32_t kModelResourceModels = 1;
constexpr std::int32_t kModelResourceAnimations = 2;
constexpr std::int32_t kModelResourceThird = 3;

bool model_part_in_range(std::int16_t slot) {
    return cutscene_index_in_range(slot, static_cast<std::int32_t>(game::section00::objects::kPartSlots));
}

// A command's stream after its actor number, and the actor's object: 0 when the actor is free.
struct ModelCommand : CutsceneCommand {
    ModelCommand(std::uint8_t* rdram, guest_context* ctx)
        : CutsceneCommand{rdram, ctx}, object{object_of(mem, stream.next_s16())} {}

    static std::uint32_t object_of(GuestMemory mem, std::int16_t number) {
        const std::uint32_t actor = cutscene_actor_in_use(mem, number);
        return actor != 0 ? velm_cutscene_actor{mem, actor}.object.get() : 0u;
    }

    std::uint32_t object;
};

GuestCall model_call(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object) {
    GuestCall call{rdram, ctx};
    call.arg(object);
    return call;
}

void model_resource_load(std::uint8_t* rdram, guest_context* ctx, std::int32_t kind) {
    ModelCommand command{rdram, ctx};
    const std::int16_t index = command.stream.next_s16();
    const std::int16_t item = command.stream.next_s16();
    if (command.object != 0) {
        model_call(rdram, ctx, command.object)
            .arg(kind)
            .arg(static_cast<std::int32_t>(index))
            .arg(0)
            .arg(static_cast<std::int32_t>(item))
            .call(velm_s0_8002E214);
    }
}

// As the load, for the character the fourth parameter names, or any with -1.
void model_resource_load_for_character(std::uint8_t* rdram, guest_context* ctx, std::int32_t kind) {
    ModelCommand command{rdram, ctx};
    const std::int16_t index = command.stream.next_s16();
    const std::int16_t item = command.stream.next_s16();
    const std::int16_t character = command.stream.next_s16();
    const bool matches =
        character == kModelAnyCharacter ||
        character == static_cast<std::int16_t>(game::section00::velm_game_state{command.mem}.current_character);
    if (command.object != 0 && matches) {
        model_call(rdram, ctx, command.object)
            .arg(kind)
            .arg(static_cast<std::int32_t>(index))
            .arg(0)
            .arg(static_cast<std::int32_t>(item))
            .call(velm_s0_8002E214);
    }
}

// Reads one value and hands (object, kind, value) to `operation`: a release or an allocation.
void model_resource_single(std::uint8_t* rdram, guest_context* ctx, std::int32_t kind, guest_func operation) {
    ModelCommand command{rdram, ctx};
    const std::int16_t value = command.stream.next_s16();
    if (command.object != 0) {
        model_call(rdram, ctx, command.object).arg(kind).arg(static_cast<std::int32_t>(value)).call(operation);
    }
}

void model_attach(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::int16_t slot, std::int16_t other,
                  std::int32_t node, std::int32_t mesh) {
    model_call(rdram, ctx, object)
        .arg(static_cast<std::int32_t>(slot))
        .arg(static_cast<std::int32_t>(other))
        .arg(node)
        .arg(mesh)
        .call(velm_object_part_attach_node);
}

// The two links of command 75 per character: node, mesh, then node, mesh; none for 0 and 5.
struct ModelCharacterLinks {
    bool linked;
    std::int32_t first_node, first_mesh, second_node, second_mesh;
};
constexpr ModelCharacterLinks kModelCharacterLinks[kCharacters] = {
    {false, 0, 0, 0, 0}, {true, 5, 0, 9, 1}, {true, 7, 0, 11, 1},
    {true, 5, 0, 9, 1},  {true, 5, 0, 9, 1}, {false, 0, 0, 0, 0},
};

}  // namespace

void velm_cutscene_cmd_model_create(std::uint8_t* rdram, guest_context* ctx) {
    ModelCommand command{rdram, ctx};
    const std::int16_t slot = command.stream.next_s16();
    const std::int16_t resource = command.stream.next_s16();
    if (command.object != 0 && model_part_in_range(slot)) {
        model_call(rdram, ctx, command.object)
            .arg(static_cast<std::int32_t>(slot))
            .arg(static_cast<std::int32_t>(resource))
            .call(velm_object_part_create_model);
    }
}

void velm_cutscene_cmd_axis_order(std::uint8_t* rdram, guest_context* ctx) {
    ModelCommand command{rdram, ctx};
    std::uint32_t axes[3];
    for (std::uint32_t& axis : axes) {
        axis = static_cast<std::uint8_t>(command.stream.next_s16());
    }
    if (command.object != 0) {
        model_call(rdram, ctx, command.object)
            .arg(axes[0])
            .arg(axes[1])
            .arg(axes[2])
            .call(velm_object_set_rotation_axis_order);
    }
}

void velm_cutscene_cmd_animation_set(std::uint8_t* rdram, guest_context* ctx) {
    ModelCommand command{rdram, ctx};
    const std::int16_t animation = command.stream.next_s16();
    const std::int16_t hold = command.stream.next_s16();
    if (command.object != 0) {
        model_call(rdram, ctx, command.object)
            .arg(kModelMainPart)
            .arg(static_cast<std::int32_t>(animation))
            .call(velm_object_part_set_animation);
        model_call(rdram, ctx, command.object)
            .arg(kModelMainPart)
            .arg(static_cast<std::int32_t>(hold))
            .call(velm_object_part_set_anim_hold);
    }
}

void velm_cutscene_cmd_animation_time(std::uint8_t* rdram, guest_context* ctx) {
    ModelCommand command{rdram, ctx};
    const float time = command.stream.next_float();
    if (command.object != 0) {
        model_call(rdram, ctx, command.object)
            .arg(kModelMainPart)
            .arg_float_bits(time)
            .call(velm_object_part_set_anim_time);
    }
}

void velm_cutscene_cmd_animation_pause(std::uint8_t* rdram, guest_context* ctx) {
    ModelCommand command{rdram, ctx};
    const std::int16_t mode = command.stream.next_s16();
    if (command.object != 0) {
        model_call(rdram, ctx, command.object)
            .arg(kModelMainPart)
            .arg(static_cast<std::int32_t>(mode))
            .call(velm_object_part_set_anim_paused);
    }
}

void velm_cutscene_cmd_resource1_load(std::uint8_t* rdram, guest_context* ctx) {
    model_resource_load(rdram, ctx, kModelResourceModels);
}

void velm_cutscene_cmd_resource1_release(std::uint8_t* rdram, guest_context* ctx) {
    model_resource_single(rdram, ctx, kModelResourceModels, velm_s0_8002E2D0);
}

void velm_cutscene_cmd_resource2_allocate(std::uint8_t* rdram, guest_context* ctx) {
    model_resource_single(rdram, ctx, kModelResourceAnimations, velm_s0_8002E5D0);
}

void velm_cutscene_cmd_resource2_load(std::uint8_t* rdram, guest_context* ctx) {
    model_resource_load_for_character(rdram, ctx, kModelResourceAnimations);
}

void velm_cutscene_cmd_resource2_release(std::uint8_t* rdram, guest_context* ctx) {
    model_resource_single(rdram, ctx, kModelResourceAnimations, velm_s0_8002E2D0);
}

void velm_cutscene_cmd_resource3_allocate(std::uint8_t* rdram, guest_context* ctx) {
    model_resource_single(rdram, ctx, kModelResourceThird, velm_s0_8002E5D0);
}

void velm_cutscene_cmd_resource3_load(std::uint8_t* rdram, guest_context* ctx) {
    model_resource_load_for_character(rdram, ctx, kModelResourceThird);
}

void velm_cutscene_cmd_resource3_release(std::uint8_t* rdram, guest_context* ctx) {
    model_resource_single(rdram, ctx, kModelResourceThird, velm_s0_8002E2D0);
}

// The script is entry P4 of the kind's sprite-script table; -2 names the double kind the track
// recorded. A kind without a table starts nothing rather than reading from address 0.
void velm_cutscene_cmd_sprite_start(std::uint8_t* rdram, guest_context* ctx) {
    ModelCommand command{rdram, ctx};
    const std::int16_t slot = command.stream.next_s16();
    std::int16_t kind = command.stream.next_s16();
    const std::int16_t script = command.stream.next_s16();
    if (command.object == 0 || !model_part_in_range(slot)) {
        return;
    }
    if (kind == kTrackCharacter) {
        kind = command.stream.track().double_kind;
    }
    const std::uint32_t table = velm_object_kind{command.mem, object_kind_address(kind)}.sprite_script;
    if (table == 0) {
        return;
    }
    model_call(rdram, ctx, command.object)
        .arg(static_cast<std::int32_t>(slot))
        .arg(table + kSpriteScriptSize * static_cast<std::uint32_t>(static_cast<std::int32_t>(script)))
        .call(velm_object_part_start_sprite_anim);
}

void velm_cutscene_cmd_sprite_run(std::uint8_t* rdram, guest_context* ctx) {
    ModelCommand command{rdram, ctx};
    const std::int16_t slot = command.stream.next_s16();
    const std::int16_t mode = command.stream.next_s16();
    if (command.object != 0 && model_part_in_range(slot)) {
        model_call(rdram, ctx, command.object)
            .arg(static_cast<std::int32_t>(slot))
            .arg(static_cast<std::int32_t>(mode))
            .call(velm_object_part_set_sprite_anim_running);
    }
}

void velm_cutscene_cmd_node_flag(std::uint8_t* rdram, guest_context* ctx) {
    ModelCommand command{rdram, ctx};
    const std::int16_t mode = command.stream.next_s16();
    const std::int16_t node = command.stream.next_s16();
    if (command.object != 0) {
        model_call(rdram, ctx, command.object)
            .arg(kModelMainPart)
            .arg(static_cast<std::int32_t>(node))
            .arg(static_cast<std::int32_t>(mode))
            .call(velm_object_part_set_node_flag);
    }
}

// Node n of the model in slot i follows node m of the model in slot j.
void velm_cutscene_cmd_node_attach(std::uint8_t* rdram, guest_context* ctx) {
    ModelCommand command{rdram, ctx};
    const std::int16_t slot = command.stream.next_s16();
    const std::int16_t other = command.stream.next_s16();
    const std::int16_t node = command.stream.next_s16();
    const std::int16_t mesh = command.stream.next_s16();
    if (command.object != 0 && model_part_in_range(slot) && model_part_in_range(other)) {
        model_attach(rdram, ctx, command.object, slot, other, node, mesh);
    }
}

void velm_cutscene_cmd_node_detach(std::uint8_t* rdram, guest_context* ctx) {
    ModelCommand command{rdram, ctx};
    const std::int16_t slot = command.stream.next_s16();
    const std::int16_t node = command.stream.next_s16();
    if (command.object != 0 && model_part_in_range(slot)) {
        model_call(rdram, ctx, command.object)
            .arg(static_cast<std::int32_t>(slot))
            .arg(static_cast<std::int32_t>(node))
            .call(velm_object_part_detach_node);
    }
}

// The two links whose nodes depend on the current character's model.
void velm_s3_801E2D30(std::uint8_t* rdram, guest_context* ctx) {
    ModelCommand command{rdram, ctx};
    const std::int16_t slot = command.stream.next_s16();
    const std::int16_t other = command.stream.next_s16();
    const std::uint32_t c = game::section00::velm_game_state{command.mem}.current_character;
    if (command.object == 0 || c >= static_cast<std::uint32_t>(kCharacters) || !model_part_in_range(slot) ||
        !model_part_in_range(other)) {
        return;
    }
    const ModelCharacterLinks& links = kModelCharacterLinks[c];
    if (links.linked) {
        model_attach(rdram, ctx, command.object, slot, other, links.first_node, links.first_mesh);
        model_attach(rdram, ctx, command.object, slot, other, links.second_node, links.second_mesh);
    }
}
