// Voices and their physical voices. A voice gets a free physical voice, or steals the one of the
// lowest priority not above its own; a stolen voice fades its old sound out while the updates of its
// new owner wait. None of the voice operations touches a physical voice at once: each queues an
// update for its envelope mixer, stamped with the sample time at which it applies.
#include "game/section00/audio_filter_calls.h"
#include "game/section00/synth_voices.h"

#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

using namespace game::section00;

namespace {

// The stolen voice's old sound ramps to silence a little before the hand-over ends.
constexpr std::int32_t kHandOverRampSamples = kHandOverSamples - 64;
constexpr std::uint32_t kFxMixLimit = 127;
constexpr std::uint32_t kFxMixOverflowBit = 0x80;

std::uint32_t alloc_update(std::uint8_t* rdram, guest_context* ctx) {
    return GuestCall{rdram, ctx}.call(velm_synth_alloc_update).v0();
}

void queue_update(std::uint8_t* rdram, guest_context* ctx, const velm_synth_pvoice& pvoice,
                  const velm_synth_update& update) {
    set_filter_param(rdram, ctx, pvoice.channel_filter, kParamAddUpdate, update.address());
}

// Queues an update of `type` for the voice's physical voice, with `fill` setting its values; a voice
// without a physical voice and an empty pool drop the operation.
template <typename Fill>
void voice_update(std::uint8_t* rdram, guest_context* ctx, std::int16_t type, Fill fill) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_synth synth{mem, args.u32(0)};
    const velm_synth_voice voice{mem, args.u32(1)};
    if (voice.pvoice == 0) {
        return;
    }
    const velm_synth_pvoice pvoice{mem, voice.pvoice};
    const std::uint32_t record = alloc_update(rdram, ctx);
    if (record == 0) {
        return;
    }
    const velm_synth_update update{mem, record};
    update.time = synth.param_time + pvoice.start_offset;
    update.next = 0;
    update.type = type;
    fill(update, voice);
    queue_update(rdram, ctx, pvoice, update);
}

}  // namespace

void velm_synth_alloc_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_synth synth{mem, mem.u32(kSynthPointer)};
    const std::uint32_t record = synth.free_updates;
    if (record != 0) {
        const velm_synth_update update{mem, record};
        synth.free_updates = update.next;
        update.next = 0;
    }
    guest_return(ctx, record);
}

void velm_synth_free_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_synth synth{mem, mem.u32(kSynthPointer)};
    const velm_synth_update update{mem, GuestArgs{rdram, ctx}.u32(0)};
    update.next = synth.free_updates;
    synth.free_updates = update.address();
}

void velm_synth_alloc_voice(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_synth synth{mem, args.u32(0)};
    const velm_synth_voice voice{mem, args.u32(1)};
    const velm_synth_voice_config config{mem, args.u32(2)};
    voice.priority = config.priority;
    voice.fx_bus = config.fx_bus;
    voice.unity_pitch = config.unity_pitch;
    voice.word_0c = 0;
    voice.state = 0;
    voice.pvoice = 0;

    const GuestStackFrame frame(ctx, 4);
    const std::uint32_t taken = frame.local(0);
    mem.set_u32(taken, 0);
    const bool stolen = GuestCall{rdram, ctx}
                            .arg(synth.address())
                            .arg(taken)
                            .arg(static_cast<std::int32_t>(config.priority.get()))
                            .call(velm_synth_take_pvoice)
                            .v0() != 0;
    const std::uint32_t address = mem.u32(taken);
    if (address == 0) {
        guest_return(ctx, 0u);
        return;
    }
    const velm_synth_pvoice pvoice{mem, address};
    if (stolen) {
        pvoice.start_offset = kHandOverSamples;
        velm_synth_voice{mem, pvoice.owner}.pvoice = 0;
        if (const std::uint32_t record = alloc_update(rdram, ctx); record != 0) {
            const velm_synth_update fade{mem, record};
            fade.time = synth.param_time;
            fade.type = kParamSetVolume;
            fade.value = 0;
            fade.ramp_length = kHandOverRampSamples;
            queue_update(rdram, ctx, pvoice, fade);
        }
        if (const std::uint32_t record = alloc_update(rdram, ctx); record != 0) {
            const velm_synth_update stop{mem, record};
            stop.time = synth.param_time + kHandOverSamples;
            stop.type = kParamStopVoice;
            queue_update(rdram, ctx, pvoice, stop);
        }
    } else {
        pvoice.start_offset = 0;
    }
    pvoice.owner = voice.address();
    voice.pvoice = address;
    guest_return(ctx, 1u);
}

void velm_synth_take_pvoice(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_synth synth{mem, args.u32(0)};
    const std::uint32_t result_slot = args.u32(1);
    std::int32_t priority = static_cast<std::int16_t>(args.u32(2));

    std::uint32_t spare = synth.retired_pvoices.next;
    if (spare == 0) {
        spare = synth.free_pvoices.next;
    }
    if (spare != 0) {
        GuestCall{rdram, ctx}.arg(spare).call(velm_unlink);
        GuestCall{rdram, ctx}.arg(spare).arg(synth.allocated_pvoices.address()).call(velm_link_after);
        mem.set_u32(result_slot, spare);
        guest_return(ctx, 0u);
        return;
    }

    std::uint32_t victim = 0;
    for (std::uint32_t address = synth.allocated_pvoices.next; address != 0;) {
        const velm_synth_pvoice pvoice{mem, address};
        const std::int32_t owner_priority = velm_synth_voice{mem, pvoice.owner}.priority;
        if (owner_priority <= priority && pvoice.start_offset == 0) {
            victim = address;
            priority = owner_priority;
        }
        address = velm_list_node{mem, address}.next;
    }
    if (victim == 0) {
        guest_return(ctx, 0u);
        return;
    }
    mem.set_u32(result_slot, victim);
    guest_return(ctx, 1u);
}

void velm_synth_start_voice(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t wave_table = GuestArgs{rdram, ctx}.u32(2);
    voice_update(rdram, ctx, kParamStartVoice, [&](const velm_synth_update& update, const velm_synth_voice& voice) {
        update.value = wave_table;
        update.unity_pitch = voice.unity_pitch;
    });
}

void velm_synth_stop_voice(std::uint8_t* rdram, guest_context* ctx) {
    voice_update(rdram, ctx, kParamStopVoice, [](const velm_synth_update&, const velm_synth_voice&) {});
}

void velm_synth_set_pitch(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t ratio_bits = GuestArgs{rdram, ctx}.u32(2);
    voice_update(rdram, ctx, kParamSetPitch,
                 [&](const velm_synth_update& update, const velm_synth_voice&) { update.value = ratio_bits; });
}

void velm_synth_set_volume(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::int32_t level = static_cast<std::int16_t>(args.u32(2));
    const std::int32_t ramp_time = args.s32(3);
    const std::uint32_t synth = args.u32(0);
    voice_update(rdram, ctx, kParamSetVolume, [&](const velm_synth_update& update, const velm_synth_voice&) {
        update.value = static_cast<std::uint32_t>(level);
        update.ramp_length = GuestCall{rdram, ctx}.arg(synth).arg(ramp_time).call(velm_synth_us_to_samples16).s_v0();
    });
}

void velm_synth_set_pan(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t pan = GuestArgs{rdram, ctx}.u32(2) & 0xFF;
    voice_update(rdram, ctx, kParamSetPan,
                 [&](const velm_synth_update& update, const velm_synth_voice&) { update.value = pan; });
}

void velm_synth_set_fx_mix(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t send = GuestArgs{rdram, ctx}.u32(2) & 0xFF;
    const std::uint32_t mix = (send & kFxMixOverflowBit) != 0 ? kFxMixLimit : send;
    voice_update(rdram, ctx, kParamSetFxMix,
                 [&](const velm_synth_update& update, const velm_synth_voice&) { update.value = mix; });
}
