// Flags, time, opacity and colour of heap model instances, and the node operations. The setters
// the native model simulation has to see call its observation hook first.
#include "game/section00/model_properties.h"

#include "game/section00/addresses.h"
#include "game/section00/hook_sites.h"
#include "game/section00/model_instance.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/models.h"
#include "runtime/overlays.h"

using namespace game::section00;

namespace {

constexpr std::uint32_t kClear = 0;
constexpr std::uint32_t kSet = 1;

template <typename T>
T apply_mode(T value, T bit, std::uint32_t mode) {
    if (mode == kClear) {
        return static_cast<T>(value & ~bit);
    }
    if (mode == kSet) {
        return static_cast<T>(value | bit);
    }
    return static_cast<T>(value ^ bit);
}

void set_flag(std::uint8_t* rdram, guest_context* ctx, std::uint8_t bit) {
    const GuestArgs args{rdram, ctx};
    const velm_model_instance instance{GuestMemory{rdram}, args.u32(0)};
    instance.flags = apply_mode<std::uint8_t>(instance.flags, bit, args.u32(1));
}

std::uint32_t find_node(std::uint8_t* rdram, guest_context* ctx, std::uint32_t instance, std::int32_t id) {
    return GuestCall{rdram, ctx}.arg(instance).arg(static_cast<std::uint32_t>(id)).call(velm_model_find_node).v0();
}

}  // namespace

void velm_model_node_find_recursive(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_model_node node{mem, args.u32(0)};
    const std::int32_t id = args.s32(1);
    const std::uint32_t result = args.u32(2);
    if (node.id == id) {
        mem.set_u32(result, node.address());
        guest_return(ctx, 1);
        return;
    }
    for (std::int32_t j = 0; j < node.child_count; ++j) {
        const std::uint32_t found = GuestCall{rdram, ctx}
                                        .arg(node.child(j))
                                        .arg(static_cast<std::uint32_t>(id))
                                        .arg(result)
                                        .call(velm_model_node_find_recursive)
                                        .v0();
        if (found != 0) {
            guest_return(ctx, 1);
            return;
        }
    }
    guest_return(ctx, 0);
}

// A part slot without a model (a player whose main part is no heap model) hands over 0 or a stray
// handle: it has no nodes, which the callers already take as a node id it lacks.
void velm_model_find_node(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    if (!model_instance_usable(args.u32(0), "the node search")) {
        guest_return(ctx, 0);
        return;
    }
    const velm_model_instance instance{mem, args.u32(0)};
    const std::uint32_t id = args.u32(1);
    const GuestStackFrame frame(ctx, 8);
    const std::uint32_t result = frame.local(0);
    mem.set_u32(result, 0);
    const std::uint32_t found =
        GuestCall{rdram, ctx}.arg(instance.root).arg(id).arg(result).call(velm_model_node_find_recursive).v0();
    guest_return(ctx, found != 0 ? mem.u32(result) : 0);
}

void velm_current_model_find_node(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t id = GuestArgs{rdram, ctx}.u32(0);
    guest_return(ctx, find_node(rdram, ctx, GuestMemory{rdram}.u32(kCurrentModel), static_cast<std::int32_t>(id)));
}

// A node id the instance does not have changes nothing; the game wrote through the missing node.
void velm_model_attach_node(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t instance = args.u32(0);
    const std::int32_t id = args.s32(1);
    const std::uint32_t other = args.u32(2);
    const std::int32_t mesh = args.s32(3);
    mem.set_u32(kCurrentModel, instance);
    const std::uint32_t node = find_node(rdram, ctx, instance, id);
    if (node == 0) {
        return;
    }
    velm_model_node{mem, node}.follow_model = other;
    velm_model_node{mem, node}.follow_mesh = mesh;
}

void velm_model_detach_node(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t instance = args.u32(0);
    mem.set_u32(kCurrentModel, instance);
    const std::uint32_t node = find_node(rdram, ctx, instance, args.s32(1));
    if (node == 0) {
        return;
    }
    velm_model_node{mem, node}.follow_model = 0;
    velm_model_node{mem, node}.follow_mesh = 0;
}

void velm_model_set_node_flag(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t instance = args.u32(0);
    const std::int32_t id = args.s32(1);
    const std::uint32_t mode = args.u32(2);
    mem.set_u32(kCurrentModel, instance);
    const std::uint32_t node = find_node(rdram, ctx, instance, id);
    if (node == 0) {
        return;
    }
    const velm_model_node n{mem, node};
    n.hidden = mode == kClear ? 0 : mode == kSet ? 1 : n.hidden ^ 1;
}

void velm_model_anim_ended(std::uint8_t* rdram, guest_context* ctx) {
    const velm_model_instance instance{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    std::uint32_t value = instance.flags;
    {
        NativeHookSite site{ctx};
        site.v0 = value;
        velm_native_model_ended_state(rdram, ctx);
        value = site.v0;
    }
    guest_return(ctx, value & velm_model_instance::kEnded);
}

void velm_model_get_anim_length(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_model_instance instance{mem, GuestArgs{rdram, ctx}.u32(0)};
    guest_return_f32(ctx, velm_anim_channel{mem, instance.channel_table}.length);
}

void velm_model_get_anim_time(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_function_entry_hook(rdram, ctx, fn::velm_model_get_anim_time, kRomAddress);
    guest_return_f32(ctx, velm_model_instance{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)}.time);
}

void velm_model_set_anim_time(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_model_instance instance{GuestMemory{rdram}, args.u32(0)};
    const float time = args.float_bits(1);
    velm_native_model_animation_hook(rdram, ctx, site::kModelSetAnimTimeSite);
    instance.time = time;
}

void velm_model_set_anim_paused(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_model_animation_hook(rdram, ctx, site::kModelSetAnimPausedSite);
    set_flag(rdram, ctx, velm_model_instance::kPaused);
}

void velm_model_anim_paused(std::uint8_t* rdram, guest_context* ctx) {
    const velm_model_instance instance{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    guest_return(ctx, instance.flags & velm_model_instance::kPaused);
}

void velm_model_set_anim_hold(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_model_animation_hook(rdram, ctx, site::kModelSetAnimHoldSite);
    set_flag(rdram, ctx, velm_model_instance::kHold);
}

void velm_model_set_hidden(std::uint8_t* rdram, guest_context* ctx) {
    set_flag(rdram, ctx, velm_model_instance::kHidden);
}

void velm_model_set_opacity(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_model_instance instance{GuestMemory{rdram}, args.u32(0)};
    const float opacity = args.float_bits(1);
    instance.opacity_flag = opacity != 1.0f ? 1 : 0;
    instance.opacity = opacity;
}

void velm_model_set_colour(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_model_instance instance{GuestMemory{rdram}, args.u32(0)};
    instance.colour_mode = static_cast<std::uint8_t>(args.u32(1));
    instance.red = static_cast<std::uint8_t>(args.u32(2));
    instance.green = static_cast<std::uint8_t>(args.u32(3));
    instance.blue = static_cast<std::uint8_t>(args.u32(4));
}
