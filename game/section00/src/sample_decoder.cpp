// The sample loader. Its position counts samples; for ADPCM it also keeps how much of the current
// 16-sample frame is used, because the microcode decodes whole frames and writes the previous
// frame's last 32 bytes in front of them, so the samples asked for begin somewhere inside.
#include "game/section00/sample_decoder.h"

#include "game/section00/audio_command_words.h"
#include "game/section00/audio_dma_cache.h"
#include "game/section00/audio_filter_calls.h"
#include "game/section00/audio_heap.h"
#include "game/section00/synth_create.h"
#include "game/section00/synth_voices.h"

#include "runtime/guest_call.h"

#include <algorithm>

using namespace game::section00;

namespace {

constexpr std::uint32_t kDecoderStateSize = 32;
constexpr std::int32_t kFrameSamples = 16;
constexpr std::int32_t kFrameBytes = 9;
// The decoder writes the previous frame's 16 samples ahead of the new ones.
constexpr std::int32_t kPreviousFrameBytes = 32;
constexpr std::int32_t kCodebookEntryBytes = 16;
constexpr std::uint32_t kLoopForever = 0xFFFFFFFF;

// Load and save addresses and DMEM destinations go in 8-byte steps.
constexpr std::uint32_t kDmaAlign = 7;
// The byte count of a load that starts `misalignment` bytes before the wanted ones.
constexpr std::uint32_t load_count(std::uint32_t bytes, std::uint32_t misalignment) {
    const std::uint32_t total = bytes + misalignment;
    return (total - (total & kDmaAlign) + 8) & 0xFFFF;
}

std::uint32_t dma(std::uint8_t* rdram, guest_context* ctx, const velm_audio_load_filter& loader,
                  std::uint32_t cartridge, std::uint32_t bytes) {
    return GuestCall{rdram, ctx}.arg(cartridge).arg(bytes).arg(loader.dma_state).call_at(loader.dma_callback).v0();
}

// Has the microcode load `bytes` of the wave data from `cartridge` at the work offset `dest`, and
// gives how far behind `dest` the wanted bytes begin. The DMA cache serves no more than one buffer
// per request, so a longer request is split: every further piece is loaded at the next 8-byte
// boundary at or behind its place and moved down onto it, as the game itself does with loop passes.
std::uint32_t load_wave_bytes(std::uint8_t* rdram, guest_context* ctx, audio_cmd::Writer& out,
                              const velm_audio_load_filter& loader, std::uint32_t cartridge, std::uint32_t bytes,
                              std::uint32_t dest) {
    const GuestMemory mem{rdram};
    const std::uint32_t buffer_size = mem.u32(kDmaBufferSize);
    // Keeps a piece inside one buffer whatever the parity of its cartridge address.
    const std::uint32_t piece_limit = buffer_size > 8 ? (buffer_size - 1) & ~kDmaAlign : bytes;
    std::uint32_t piece = std::min(bytes, piece_limit);
    const std::uint32_t first = dma(rdram, ctx, loader, cartridge, piece);
    const std::uint32_t misalignment = first & kDmaAlign;
    out.put(audio_cmd::set_buffers(dest, 0, load_count(piece, misalignment)));
    out.put(audio_cmd::load_buffer(first - misalignment));

    std::uint32_t place = dest + misalignment + piece;
    for (std::uint32_t done = piece; done < bytes; done += piece) {
        piece = std::min(bytes - done, piece_limit);
        const std::uint32_t address = dma(rdram, ctx, loader, cartridge + done, piece);
        const std::uint32_t r = address & kDmaAlign;
        const std::uint32_t aligned = (place + kDmaAlign) & ~kDmaAlign;
        out.put(audio_cmd::set_buffers(aligned, 0, load_count(piece, r)));
        out.put(audio_cmd::load_buffer(address - r));
        if (aligned + r != place) {
            out.put(audio_cmd::move_buffer(aligned + r, place, piece));
        }
        place += piece;
    }
    return misalignment;
}

void count_loop_pass(const velm_audio_load_filter& loader) {
    const std::uint32_t count = static_cast<std::uint32_t>(loader.loop_count.get());
    if (count != kLoopForever && count != 0) {
        loader.loop_count = loader.loop_count - 1;
    }
}

bool crosses_loop(const velm_audio_load_filter& loader, std::int32_t count) {
    return loader.loop_end < loader.position + count && loader.loop_count != 0;
}

std::uint32_t wave_end(const velm_wave_table& wave) {
    return wave.data + static_cast<std::uint32_t>(wave.length.get());
}

std::uint32_t adpcm_chunk(std::uint8_t* rdram, guest_context* ctx, std::uint32_t commands,
                          const velm_audio_load_filter& loader, std::int32_t samples, std::int32_t bytes,
                          std::int32_t output, std::int32_t input, std::uint32_t flags) {
    return GuestCall{rdram, ctx}
        .arg(commands)
        .arg(loader.address())
        .arg(samples)
        .arg(bytes)
        .arg(output)
        .arg(input)
        .arg(flags)
        .call(velm_audio_adpcm_chunk)
        .v0();
}

// Where the samples asked for begin behind the decoder's output.
std::int32_t adpcm_lead(std::int32_t used) { return used != 0 ? 2 * used : kPreviousFrameBytes; }

}  // namespace

void velm_audio_decoder_new(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_audio_load_filter loader{rdram, args.u32(0)};
    const std::uint32_t dma_setup = args.u32(1);
    const std::uint32_t heap = args.u32(2);
    GuestCall{rdram, ctx}
        .arg(loader.address())
        .arg(fn::velm_audio_adpcm_pull)
        .arg(fn::velm_audio_decoder_param)
        .arg(kFilterLoader)
        .call(velm_audio_filter_init);
    loader.state = audio_heap_alloc_or_exit(rdram, ctx, heap, 1, kDecoderStateSize, "a voice's decoder state");
    loader.loop_state =
        audio_heap_alloc_or_exit(rdram, ctx, heap, 1, kDecoderStateSize, "a voice's loop decoder state");
    loader.dma_callback = GuestCall{rdram, ctx}.arg(loader.dma_state.address()).call_at(dma_setup).v0();
    loader.frame_used = 0;
    loader.first = 1;
    loader.cartridge_address = 0;
}

void velm_audio_decoder_param(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_load_filter loader{mem, args.u32(0)};
    const std::int32_t type = args.s32(1);
    const std::uint32_t value = args.u32(2);
    if (type == kParamReset) {
        loader.frame_used = 0;
        loader.first = 1;
        loader.position = 0;
        if (loader.wave_table != 0) {
            const velm_wave_table wave{mem, loader.wave_table};
            loader.cartridge_address = wave.data;
            if ((wave.kind == kWaveAdpcm || wave.kind == kWaveRaw16) && wave.loop != 0) {
                loader.loop_count = velm_wave_loop{mem, wave.loop}.count;
            }
        }
    } else if (type == kParamSetWaveTable) {
        const velm_wave_table wave{mem, value};
        loader.wave_table = value;
        loader.cartridge_address = wave.data;
        loader.position = 0;
        if (wave.kind == kWaveAdpcm || wave.kind == kWaveRaw16) {
            const bool adpcm = wave.kind == kWaveAdpcm;
            loader.pull_handler = adpcm ? fn::velm_audio_adpcm_pull : fn::velm_audio_raw16_pull;
            if (adpcm) {
                wave.length = wave.length / kFrameBytes * kFrameBytes;
                const velm_wave_codebook codebook{mem, wave.codebook};
                loader.codebook_size = codebook.order * codebook.predictors * kCodebookEntryBytes;
            }
            const velm_wave_loop loop{mem, wave.loop};
            const bool looped = wave.loop != 0;
            loader.loop_start = looped ? loop.start.get() : 0;
            loader.loop_end = looped ? loop.end.get() : 0;
            loader.loop_count = looped ? loop.count.get() : 0;
            if (adpcm && looped) {
                GuestCall{rdram, ctx}
                    .arg(wave.loop + velm_wave_loop::kStateOffset)
                    .arg(loader.loop_state)
                    .arg(kDecoderStateSize)
                    .call(velm_byte_copy);
            }
        }
    }
    guest_return(ctx, 0u);
}

void velm_audio_adpcm_chunk(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    audio_cmd::Writer out{mem, args.u32(0)};
    const velm_audio_load_filter loader{mem, args.u32(1)};
    const std::int32_t samples = args.s32(2);
    const std::int32_t bytes = args.s32(3);
    const std::uint32_t output = args.u32(4) & 0xFFFF;
    const std::uint32_t input = args.u32(5);
    const std::uint32_t flags = args.u32(6);
    std::uint32_t misalignment = 0;
    if (bytes >= 1) {
        misalignment = load_wave_bytes(rdram, ctx, out, loader, loader.cartridge_address,
                                       static_cast<std::uint32_t>(bytes), input);
    }
    if ((flags & audio_cmd::kFlagLoop) != 0) {
        out.put(audio_cmd::set_loop(audio_cmd::physical(loader.loop_state)));
    }
    out.put(audio_cmd::set_buffers(input + misalignment, output, 2u * static_cast<std::uint32_t>(samples)));
    out.put(audio_cmd::adpcm(flags, audio_cmd::physical(loader.state)));
    loader.first = 0;
    guest_return(ctx, out.position());
}

void velm_audio_adpcm_pull(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_load_filter loader{mem, args.u32(0)};
    const std::uint32_t offset_address = args.u32(1);
    const std::int32_t count = args.s32(2);
    std::uint32_t commands = args.u32(4);
    if (count == 0) {
        guest_return(ctx, commands);
        return;
    }
    const velm_wave_table wave{mem, loader.wave_table};
    audio_cmd::Writer{mem, commands}.put(
        audio_cmd::load_codebook(static_cast<std::uint32_t>(loader.codebook_size.get()),
                                 audio_cmd::physical(wave.codebook + velm_wave_codebook::kTableOffset)));
    commands += 8;

    const bool crossing = crosses_loop(loader, count);
    std::int32_t part = crossing ? loader.loop_end - loader.position : count;
    const std::int32_t used = loader.frame_used;
    const std::int32_t rest_of_frame = used != 0 ? kFrameSamples - used : 0;
    std::int32_t decode = std::max(part - rest_of_frame, 0);
    std::int32_t frames = (decode + kFrameSamples - 1) / kFrameSamples;
    const std::int32_t bytes = kFrameBytes * frames;
    const auto output = [&] { return mem.s16(offset_address); };
    const auto advance_output = [&](std::int32_t by) {
        mem.set_s16(offset_address, static_cast<std::int16_t>(output() + by));
    };

    if (crossing) {
        commands = adpcm_chunk(rdram, ctx, commands, loader, decode, bytes, output(), 0, loader.first);
        advance_output(adpcm_lead(loader.frame_used));
        loader.frame_used = loader.loop_start & (kFrameSamples - 1);
        loader.position = loader.loop_start;
        loader.cartridge_address = wave.data + static_cast<std::uint32_t>(kFrameBytes * ((loader.loop_start >> 4) + 1));
        std::int32_t written = output();
        std::int32_t remaining = count;
        while (part < remaining) {
            const std::int32_t decode_at = ((frames + 1) * kPreviousFrameBytes + written) & ~31;
            written += 2 * part;
            count_loop_pass(loader);
            remaining -= part;
            part = std::min(remaining, loader.loop_end - loader.loop_start);
            decode = std::max(part + loader.frame_used - kFrameSamples, 0);
            frames = (decode + kFrameSamples - 1) / kFrameSamples;
            commands = adpcm_chunk(rdram, ctx, commands, loader, decode, kFrameBytes * frames, decode_at, 0,
                                   loader.first | audio_cmd::kFlagLoop);
            audio_cmd::Writer out{mem, commands};
            out.put(audio_cmd::move_buffer(static_cast<std::uint32_t>(decode_at + 2 * loader.frame_used),
                                           static_cast<std::uint32_t>(written), 2u * static_cast<std::uint32_t>(part)));
            commands = out.position();
        }
        loader.position = loader.position + remaining;
        loader.frame_used = (remaining + loader.frame_used) & (kFrameSamples - 1);
        loader.cartridge_address = loader.cartridge_address + static_cast<std::uint32_t>(kFrameBytes * frames);
        guest_return(ctx, commands);
        return;
    }

    const std::int64_t past_end =
        std::int64_t{loader.cartridge_address} + bytes - static_cast<std::int64_t>(wave_end(wave));
    const std::int32_t over = static_cast<std::int32_t>(std::max<std::int64_t>(past_end, 0));
    const std::int32_t missing = std::min(over / kFrameBytes * kFrameSamples, rest_of_frame + kFrameSamples * frames);
    bool decoded = false;
    if ((missing & ~(kFrameSamples - 1)) < count) {
        commands = adpcm_chunk(rdram, ctx, commands, loader, kFrameSamples * frames - missing, bytes - over, output(),
                               0, loader.first);
        advance_output(adpcm_lead(loader.frame_used));
        loader.position = loader.position + count;
        loader.frame_used = (count + loader.frame_used) & (kFrameSamples - 1);
        decoded = true;
    } else {
        loader.frame_used = 0;
    }
    loader.cartridge_address = loader.cartridge_address + static_cast<std::uint32_t>(bytes);
    if (missing != 0) {
        loader.frame_used = 0;
        const std::int32_t silent_from =
            output() + (decoded ? 2 * (rest_of_frame - missing + kFrameSamples * frames) : 0);
        audio_cmd::Writer out{mem, commands};
        out.put(
            audio_cmd::clear_buffer(static_cast<std::uint32_t>(silent_from), 2u * static_cast<std::uint32_t>(missing)));
        commands = out.position();
    }
    guest_return(ctx, commands);
}

void velm_audio_raw16_pull(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_audio_load_filter loader{mem, args.u32(0)};
    const std::uint32_t offset_address = args.u32(1);
    const std::int32_t count = args.s32(2);
    audio_cmd::Writer out{mem, args.u32(4)};
    if (count == 0) {
        guest_return(ctx, out.position());
        return;
    }
    const velm_wave_table wave{mem, loader.wave_table};
    const auto output = [&] { return static_cast<std::uint32_t>(static_cast<std::uint16_t>(mem.s16(offset_address))); };
    const auto advance_output = [&](std::uint32_t by) {
        mem.set_s16(offset_address, static_cast<std::int16_t>(output() + by));
    };

    if (crosses_loop(loader, count)) {
        std::int32_t part = loader.loop_end - loader.position;
        std::uint32_t misalignment = 0;
        if (part >= 1) {
            misalignment = load_wave_bytes(rdram, ctx, out, loader, loader.cartridge_address,
                                           2u * static_cast<std::uint32_t>(part), output());
        }
        advance_output(misalignment);
        loader.position = loader.loop_start;
        loader.cartridge_address = wave.data + 2u * static_cast<std::uint32_t>(loader.loop_start.get());
        std::uint32_t written = output();
        std::int32_t remaining = count;
        while (part < remaining) {
            written += 2u * static_cast<std::uint32_t>(part);
            count_loop_pass(loader);
            remaining -= part;
            part = std::min(remaining, loader.loop_end - loader.loop_start);
            const std::uint32_t bytes = 2u * static_cast<std::uint32_t>(part);
            const std::uint32_t pad = (written & kDmaAlign) != 0 ? 8 - (written & kDmaAlign) : 0;
            const std::uint32_t r =
                load_wave_bytes(rdram, ctx, out, loader, loader.cartridge_address, bytes, (written + pad) & 0xFFFF);
            if (r != 0 || pad != 0) {
                out.put(audio_cmd::move_buffer(written + r + pad, written, bytes));
            }
        }
        loader.position = loader.position + remaining;
        loader.cartridge_address = loader.cartridge_address + 2u * static_cast<std::uint32_t>(remaining);
        guest_return(ctx, out.position());
        return;
    }

    const std::uint32_t bytes = 2u * static_cast<std::uint32_t>(count);
    const std::uint32_t end = loader.cartridge_address + bytes;
    const std::int64_t past_end = std::int64_t{end} - static_cast<std::int64_t>(wave_end(wave));
    const std::uint32_t over = static_cast<std::uint32_t>(std::max<std::int64_t>(past_end, 0));
    std::uint32_t missing = over;
    if (bytes < over) {
        missing = bytes;
        loader.cartridge_address = end;
    } else if (over < bytes) {
        std::uint32_t misalignment = 0;
        if (count >= 1) {
            misalignment = load_wave_bytes(rdram, ctx, out, loader, loader.cartridge_address, bytes - over, output());
        }
        advance_output(misalignment);
        loader.position = loader.position + count;
        loader.cartridge_address = loader.cartridge_address + bytes;
    } else {
        loader.cartridge_address = end;
    }
    if (missing != 0) {
        const std::uint32_t silent_from = output() + (bytes > missing ? bytes - missing : 0);
        out.put(audio_cmd::clear_buffer(silent_from, missing));
    }
    guest_return(ctx, out.position());
}
