// The audio microcode's command loop: fetch the command list into DMEM in chunks of up to 40
// commands, dispatch each command through the microcode data's jump table, and end when the list is
// done. The dispatcher knows the microcode's IMEM entry points by their 12-bit addresses; any other
// jump target means the microcode data is not the game's, and the run stops loudly.
//
// Scalar registers the loop keeps (shown in the register dump): r1 the jump target, r21 the bytes
// left in the current chunk, r22 the bytes left in the list, r23 the list address of the next
// command, r24 and r25 the command words, r26 the opcode index, r28 the command pointer.
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "audio_rsp/microcode.h"

#include "osemu/errors.h"

#include <cstdio>
#include <string>

namespace audio_rsp {
namespace {

constexpr int kTarget = 1;
constexpr int kChunkLeft = 21;
constexpr int kListLeft = 22;
constexpr int kListAddress = 23;
constexpr int kWord0 = 24;
constexpr int kWord1 = 25;
constexpr int kOpcodeIndex = 26;
constexpr int kCommandPointer = 28;

enum class Flow { next, unhandled };

struct UnhandledJump {
    std::uint32_t target;
    int line;
};

// Sized to the text: the message carries the source path, whose length depends on the checkout.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, pattern, args...)), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, args...);
    return text;
}

void clear_segment_table(const AudioRsp& rsp) { rsp.dmem.fill(layout::kSegmentTable, 0, layout::kSegmentTableSize); }

std::int32_t as_signed(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// Transfers the next chunk of the list to the command buffer.
void refill(AudioRsp& rsp) {
    const std::int32_t left = as_signed(rsp.r[kListLeft]);
    const std::int32_t chunk = left <= layout::kCommandBufferSize ? left : layout::kCommandBufferSize;
    rsp_dma_rdram_to_dmem(rsp, layout::kCommandBuffer, rsp.r[kListAddress], chunk - 1);
    rsp.r[kChunkLeft] = static_cast<std::uint32_t>(chunk);
    rsp.r[kCommandPointer] = layout::kCommandBuffer;
}

Flow dispatch(AudioRsp& rsp, std::uint32_t target, std::uint32_t w0, std::uint32_t w1, UnhandledJump& failure) {
    // Nearly every other command of a list sets the buffers of the next: one compare finds it
    // before the tree of the others, and the tree's branches then have fewer paths to predict.
    if (target == 0x2EC) {
        audio_cmd_set_buffers(rsp, w0, w1);
        return Flow::next;
    }
    switch (target) {
        case 0x0C0:
            clear_segment_table(rsp);
            return Flow::next;
        // The refill's continuation and the transfer-wait subroutine both restart the fetch at the
        // command buffer.
        case 0x130:
        case 0x178:
            rsp.r[kCommandPointer] = layout::kCommandBuffer;
            return Flow::next;
        case 0x118:
            audio_cmd_no_operation(rsp, w0, w1);
            return Flow::next;
        case 0x1DC:
            audio_cmd_clear_buffer(rsp, w0, w1);
            return Flow::next;
        case 0x214:
            audio_cmd_load_buffer(rsp, w0, w1);
            return Flow::next;
        case 0x254:
            audio_cmd_save_buffer(rsp, w0, w1);
            return Flow::next;
        case 0x294:
            audio_cmd_load_codebook(rsp, w0, w1);
            return Flow::next;
        case 0x2D0:
            audio_cmd_segment(rsp, w0, w1);
            return Flow::next;
        case 0x328:
            audio_cmd_set_volume(rsp, w0, w1);
            return Flow::next;
        case 0x38C:
            audio_cmd_interleave(rsp, w0, w1);
            return Flow::next;
        case 0x40C:
            audio_cmd_move_buffer(rsp, w0, w1);
            return Flow::next;
        case 0x44C:
            audio_cmd_set_loop(rsp, w0, w1);
            return Flow::next;
        case 0x470:
            audio_cmd_adpcm(rsp, w0, w1);
            return Flow::next;
        case 0x4FC:
            audio_cmd_adpcm(rsp, w0, w1, HandlerEntry::after_state_load);
            return Flow::next;
        case 0x70C:
            audio_cmd_pole_filter(rsp, w0, w1);
            return Flow::next;
        case 0x790:
            audio_cmd_pole_filter(rsp, w0, w1, HandlerEntry::after_state_load);
            return Flow::next;
        case 0x87C:
            audio_cmd_resample(rsp, w0, w1);
            return Flow::next;
        case 0x8C8:
            audio_cmd_resample(rsp, w0, w1, HandlerEntry::after_state_load);
            return Flow::next;
        case 0xB38:
            audio_cmd_envelope_mixer(rsp, w0, w1);
            return Flow::next;
        case 0xB8C:
            audio_cmd_envelope_mixer(rsp, w0, w1, HandlerEntry::after_state_load);
            return Flow::next;
        case 0xE24:
            audio_cmd_mixer(rsp, w0, w1);
            return Flow::next;
        // Return points after a handler's transfer: the transfer is already complete.
        case 0x240:
        case 0x280:
        case 0x2BC:
        case 0x6F8:
        case 0x868:
        case 0xB24:
        case 0xE10:
            return Flow::next;
        default:
            failure = {target, __LINE__};
            return Flow::unhandled;
    }
}

// The message goes to standard output as the console's tools showed it, and to the log, because
// the program's standard streams lead nowhere.
void report_unhandled_jump(const AudioRsp& rsp, const UnhandledJump& failure) {
    std::string text = format("Unhandled jump target 0x%04X in microcode velm_aspMain, coming from [%s:%d]\n",
                              failure.target, __FILE__, failure.line);
    for (int line = 0; line < 4; ++line) {
        text += line == 0 ? "Register dump: " : "               ";
        for (int i = 0; i < 8; ++i) {
            const int reg = line * 8 + i;
            text += format("%sr%-3d= %08X", i == 0 ? "" : " ", reg, rsp.r[reg]);
        }
        text += '\n';
    }
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    osemu::append_fatal_log(text);
}

}  // namespace
}  // namespace audio_rsp

int velm_aspMain(std::uint8_t* rdram) {
    using namespace audio_rsp;
    AudioRsp rsp{rdram, dmem_image()};
    rsp.r[kListAddress] = rsp.dmem.u32(layout::kTaskDataPointer);
    rsp.r[kListLeft] = rsp.dmem.u32(layout::kTaskDataSize);
    refill(rsp);
    clear_segment_table(rsp);
    for (;;) {
        do {
            rsp.r[kListAddress] += 8;
            rsp.r[kListLeft] -= 8;
            rsp.r[kChunkLeft] -= 8;
            const std::uint32_t pointer = rsp.r[kCommandPointer];
            const std::uint32_t w0 = rsp.dmem.u32(pointer);
            const std::uint32_t w1 = rsp.dmem.u32(pointer + audio::kSecondWord);
            rsp.r[kWord0] = w0;
            rsp.r[kWord1] = w1;
            rsp.r[kCommandPointer] = pointer + audio::kCommandSize;
            // The jump table holds a halfword per opcode of seven bits.
            rsp.r[kOpcodeIndex] = (2 * audio::Opcode::get(w0)) & 0xFE;
            rsp.r[kTarget] = static_cast<std::uint32_t>(
                static_cast<std::int32_t>(rsp.dmem.s16(layout::kJumpTable + rsp.r[kOpcodeIndex])));
            UnhandledJump failure{};
            if (dispatch(rsp, rsp.r[kTarget] & 0xFFF, w0, w1, failure) == Flow::unhandled) {
                report_unhandled_jump(rsp, failure);
                return kExitUnhandledJumpTarget;
            }
        } while (as_signed(rsp.r[kChunkLeft]) > 0);
        if (as_signed(rsp.r[kListLeft]) <= 0) {
            return kExitTaskDone;
        }
        refill(rsp);
    }
}
