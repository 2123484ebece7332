// The pak screen's dialog. It runs once per power-on, before the scheduler exists, so it waits on
// the serial queue for every pad read and on the retrace queue for every frame it draws. The list
// redraws only what changed: rows the cursor left, the prompt's options, and the highlighted item,
// whose colour pulses through ten shades of three frames each.
#include "game/section00/pak_screen.h"

#include "game/section00/pak_file_system.h"
#include "game/section00/scene_reset.h"
#include "osemu/os_records.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/os_calls.h"

using namespace game::section00;

namespace {

constexpr std::uint16_t kButtonsLR = osemu::kContButtonL | osemu::kContButtonR;
constexpr std::uint8_t kPakInserted = 0x01;

constexpr std::uint32_t kFramebufferBytes = kPakScreenLineBytes * kPakScreenHeight;
constexpr std::uint32_t kHighlightColours = 0x80076A6C;
constexpr std::uint32_t kHighlightPasses = 30;
// Held buttons repeat every 8 frames once held for 32.
constexpr std::uint16_t kRepeatAfter = 32;
constexpr std::uint16_t kRepeatEvery = 8;

constexpr std::uint16_t kWhite = 0xFFFF;
constexpr std::uint16_t kBlack = 0x0001;
constexpr std::uint16_t kDimmed = 0x0843;

enum Dialog : std::uint32_t { kBrowsing = 0, kDeleteHighlighted = 1, kCancelHighlighted = 2 };

enum ScreenResult : std::int32_t { kNotShown = 0, kLeftAfterError = 1, kStartNotHeld = 2, kLeft = 3 };

struct Text {
    std::uint32_t address;
    std::uint32_t length;
    std::uint32_t x;
    std::uint32_t y;
    std::uint16_t colour;
    std::uint16_t shadow;
};

constexpr Text kNoIdTitle{0x8007DE14, 15, 192, 140, 0xF801, 0x52BF};
constexpr Text kNoIdRepair{0x8007DE24, 13, 224, 260, kWhite, kWhite};
constexpr Text kNoIdRetry{0x8007DE34, 14, 192, 280, kWhite, kWhite};
constexpr Text kTitle{0x8007DDF4, 16, 96, 36, 0x843F, kBlack};
constexpr Text kPagesTitle{0x8007DE04, 4, 400, 36, 0x843F, kBlack};
constexpr std::uint8_t kPagesTitleTail[] = {18, 60, 16};
constexpr Text kColumns{0x8007DDDC, 46, 96, 64, kWhite, kBlack};
constexpr Text kFreeTitle{0x8007DE08, 4, 342, 408, kWhite, kBlack};
constexpr Text kErrorText{0x8007DE0C, 8, 160, 200, kWhite, kWhite};

class PakScreen {
public:
    PakScreen(std::uint8_t* rdram, guest_context* ctx, std::uint32_t serial_queue, std::uint32_t retrace_queue)
        : rdram_(rdram),
          ctx_(ctx),
          mem_(rdram),
          serial_queue_(serial_queue),
          retrace_queue_(retrace_queue),
          frame_(ctx, velm_pak_handle::kSize + 4 + 16 + 24 + 12),
          handle_(frame_.local(0)),
          pattern_(handle_ + velm_pak_handle::kSize),
          statuses_(pattern_ + 4),
          pads_(statuses_ + 16),
          outs_(pads_ + 24) {}

    std::int32_t run() {
        call().arg(1).call_os<controller_set_count_runtime>();
        call().arg(serial_queue_).arg(pattern_).arg(statuses_).call_os<controller_init_runtime>();
        if (mem_.u8(pattern_) == 0 || (osemu::velm_os_cont_status{mem_, statuses_}.status & kPakInserted) == 0) {
            return kNotShown;
        }
        read_pad();
        if ((buttons_ & osemu::kContButtonStart) == 0) {
            return kStartNotHeld;
        }
        const std::int32_t opened = open();
        if (opened != 0 && opened != kPakIdMissing) {
            return kNotShown;
        }
        call().arg(kPakScreenFont).call(velm_pak_screen_build_font);
        clear_framebuffer();
        call().arg(kPakScreenFramebuffer).call_os<vi_swap_buffer_runtime>();
        call().call(velm_do_nothing);
        wait_retrace();
        call().arg(0).call_os<vi_blank_runtime>();
        if (opened == kPakIdMissing) {
            offer_repair();
        }
        if (!list_notes()) {
            return kNotShown;
        }
        return browse();
    }

private:
    GuestCall call() const { return GuestCall{rdram_, ctx_}; }

    void wait(std::uint32_t queue) const {
        call().arg(queue).arg(0).arg(osemu::kOsMesgBlock).call_os<message_receive_runtime>();
    }
    void wait_retrace() const { wait(retrace_queue_); }
    void start_read() const { call().arg(serial_queue_).call_os<controller_start_read_runtime>(); }
    void take_pad() {
        call().arg(pads_).call_os<controller_read_data_runtime>();
        buttons_ = osemu::velm_os_cont_pad{mem_, pads_}.buttons;
    }
    void read_pad() {
        start_read();
        wait(serial_queue_);
        take_pad();
    }
    std::int32_t open() const { return call().arg(serial_queue_).arg(handle_).arg(0).call(velm_pak_open).s_v0(); }
    void clear_framebuffer() const { mem_.fill(kPakScreenFramebuffer, 0, kFramebufferBytes); }

    void draw(const Text& text) const {
        pak_screen_move_cursor(mem_, text.x, text.y);
        call().arg(text.address).arg(text.length).arg(text.colour).arg(text.shadow).call(velm_pak_screen_draw_string);
    }
    void draw_row(std::uint32_t kind, std::uint32_t row, std::uint32_t colour, std::uint32_t option_colour,
                  std::uint32_t shadow) const {
        call().arg(kind).arg(row).arg(colour).arg(option_colour).arg(shadow).call(velm_pak_screen_draw_row);
    }
    void draw_rows(std::uint32_t colour) const {
        for (std::uint32_t row = 0; row <= kPakScreenExitRow; ++row) {
            draw_row(kBrowsing, row, colour, kBlack, kBlack);
        }
    }
    void draw_free_pages() const { call().arg(free_pages_).call(velm_pak_screen_draw_free_pages); }

    // A pak without a valid ID: L + R writes a fresh one, any other button tries the pak again.
    void offer_repair() {
        draw(kNoIdTitle);
        draw(kNoIdRepair);
        draw(kNoIdRetry);
        call().call(velm_do_nothing);
        wait_retrace();
        for (;;) {
            read_pad();
            if (buttons_ == 0) {
                continue;
            }
            if (buttons_ == kButtonsLR) {
                call().arg(handle_).call(velm_pak_read_id);
            }
            if (open() == 0) {
                return;
            }
        }
    }

    bool list_notes() {
        const std::uint32_t most = outs_;
        const std::uint32_t used = outs_ + 4;
        const std::uint32_t free_bytes = outs_ + 8;
        if (call().arg(handle_).arg(most).arg(used).call(velm_pak_count_files).s_v0() != 0) {
            return false;
        }
        used_notes_ = mem_.s32(used);
        for (std::uint32_t n = 0; n < kPakNotes; ++n) {
            const std::int32_t state = call()
                                           .arg(handle_)
                                           .arg(n)
                                           .arg(kPakScreenFileStates + velm_pak_file_state_record::kSize * n)
                                           .call(velm_pak_file_state)
                                           .s_v0();
            mem_.set_s32(kPakScreenNoteStates + 4 * n, state);
        }
        if (call().arg(handle_).arg(free_bytes).call(velm_pak_free_bytes).s_v0() != 0) {
            return false;
        }
        free_pages_ = guest_div(mem_.s32(free_bytes), 256).lo;
        return true;
    }

    bool note_exists(std::uint32_t row) const { return mem_.s32(kPakScreenNoteStates + 4 * row) == 0; }

    std::uint32_t note_above(std::uint32_t row) const {
        for (std::uint32_t n = row == kPakScreenExitRow ? kPakNotes : row; n-- > 0;) {
            if (note_exists(n)) {
                return n;
            }
        }
        return kPakScreenExitRow;
    }
    std::uint32_t note_below(std::uint32_t row) const {
        for (std::uint32_t n = row == kPakScreenExitRow ? 0 : row + 1; n < kPakNotes; ++n) {
            if (note_exists(n)) {
                return n;
            }
        }
        return kPakScreenExitRow;
    }

    void draw_page() {
        clear_framebuffer();
        if (!error_mode_) {
            draw(kTitle);
            draw(kPagesTitle);
            for (const std::uint8_t code : kPagesTitleTail) {
                call().arg(code).arg(kTitle.colour).arg(kTitle.shadow).call(velm_pak_screen_draw_char);
            }
            draw(kColumns);
            draw(kFreeTitle);
            draw_free_pages();
            draw_rows(kWhite);
        } else {
            draw(kErrorText);
            used_notes_ = 0;
        }
        call().call(velm_do_nothing);
        wait_retrace();
    }

    enum class Step { kStay, kLeave, kRestart };

    Step react() {
        const std::uint16_t moves = pressed_ | repeat_;
        switch (dialog_) {
            case kBrowsing:
                if ((pressed_ & osemu::kContButtonA) != 0) {
                    if (cursor_ == kPakScreenExitRow) {
                        return Step::kLeave;
                    }
                    dialog_ = kCancelHighlighted;
                    draw_rows(kDimmed);
                } else if ((moves & osemu::kContButtonUp) != 0) {
                    cursor_ = note_above(cursor_);
                } else if ((moves & osemu::kContButtonDown) != 0) {
                    cursor_ = note_below(cursor_);
                } else if ((pressed_ & osemu::kContButtonB) != 0) {
                    cursor_ = kPakScreenExitRow;
                }
                return Step::kStay;
            case kDeleteHighlighted:
                if ((pressed_ & osemu::kContButtonDown) != 0) {
                    dialog_ = kCancelHighlighted;
                } else if ((pressed_ & osemu::kContButtonB) != 0) {
                    dialog_ = kBrowsing;
                } else if ((pressed_ & osemu::kContButtonA) != 0) {
                    dialog_ = kBrowsing;
                    return delete_note() ? Step::kStay : Step::kRestart;
                }
                return Step::kStay;
            default:
                if ((pressed_ & osemu::kContButtonUp) != 0) {
                    dialog_ = kDeleteHighlighted;
                } else if ((pressed_ & (osemu::kContButtonA | osemu::kContButtonB)) != 0) {
                    dialog_ = kBrowsing;
                }
                return Step::kStay;
        }
    }

    bool delete_note() {
        const velm_pak_file_state_record note{mem_, kPakScreenFileStates + velm_pak_file_state_record::kSize * cursor_};
        const std::int32_t r = call()
                                   .arg(handle_)
                                   .arg(note.company_code)
                                   .arg(note.game_code)
                                   .arg(note.name.address())
                                   .arg(note.extension.address())
                                   .call(velm_pak_delete_file)
                                   .s_v0();
        if (r != 0) {
            error_mode_ = true;
            held_passes_ = 0;
            return false;
        }
        draw_row(kDeleteHighlighted, cursor_, kBlack, kBlack, kBlack);
        draw_row(kCancelHighlighted, cursor_, kBlack, kBlack, kBlack);
        mem_.set_s32(kPakScreenNoteStates + 4 * cursor_, -1);
        free_pages_ += static_cast<std::uint8_t>(guest_divu(note.size + 255, 256).lo);
        draw_free_pages();
        cursor_ = note_below(cursor_);
        return true;
    }

    void draw_changes() {
        if (used_notes_ == 0) {
            cursor_ = kPakScreenExitRow;
        }
        if (dialog_ != previous_dialog_) {
            highlight_ = 0;
            if (dialog_ == kBrowsing) {
                draw_rows(kWhite);
                draw_row(kDeleteHighlighted, previous_cursor_, kWhite, kBlack, kBlack);
                draw_row(kCancelHighlighted, previous_cursor_, kWhite, kBlack, kBlack);
            } else {
                draw_row(kDeleteHighlighted, previous_cursor_, kWhite, kWhite, kBlack);
                draw_row(kCancelHighlighted, previous_cursor_, kWhite, kWhite, kBlack);
            }
        } else if (cursor_ != previous_cursor_) {
            draw_row(kBrowsing, previous_cursor_, kWhite, kBlack, kBlack);
            highlight_ = 0;
        }
        const std::uint16_t pulse = mem_.u16(kHighlightColours + 2 * guest_divu(highlight_, 3).lo);
        draw_row(dialog_, cursor_, pulse, pulse, pulse);
        previous_cursor_ = cursor_;
        previous_dialog_ = dialog_;
        highlight_ = highlight_ + 1 == kHighlightPasses ? 0 : highlight_ + 1;
    }

    void next_input() {
        start_read();
        call().call(velm_do_nothing);
        wait_retrace();
        wait(serial_queue_);
        const std::uint16_t previous = buttons_;
        take_pad();
        const std::uint16_t held = buttons_ & previous;
        repeat_ = 0;
        if (held != 0) {
            ++held_passes_;
            if (held_passes_ >= kRepeatAfter && held_passes_ % kRepeatEvery == 0) {
                repeat_ = held;
            }
        } else {
            held_passes_ = 0;
        }
        pressed_ = static_cast<std::uint16_t>(buttons_ & ~previous);
    }

    std::int32_t browse() {
        for (;;) {
            highlight_ = 0;
            cursor_ = kPakScreenExitRow;
            pressed_ = osemu::kContButtonDown;
            repeat_ = 0;
            draw_page();
            previous_cursor_ = kPakScreenExitRow;
            previous_dialog_ = kBrowsing;
            dialog_ = kBrowsing;
            for (Step step = Step::kStay; step == Step::kStay;) {
                step = react();
                if (step == Step::kLeave) {
                    return error_mode_ ? kLeftAfterError : kLeft;
                }
                if (step == Step::kStay) {
                    draw_changes();
                    next_input();
                }
            }
        }
    }

    std::uint8_t* rdram_;
    guest_context* ctx_;
    GuestMemory mem_;
    std::uint32_t serial_queue_;
    std::uint32_t retrace_queue_;
    GuestStackFrame frame_;
    std::uint32_t handle_;
    std::uint32_t pattern_;
    std::uint32_t statuses_;
    std::uint32_t pads_;
    std::uint32_t outs_;

    std::uint16_t buttons_ = 0;
    std::uint16_t pressed_ = 0;
    std::uint16_t repeat_ = 0;
    std::uint16_t held_passes_ = 0;
    std::int32_t used_notes_ = 0;
    std::uint32_t free_pages_ = 0;
    bool error_mode_ = false;
    std::uint32_t cursor_ = kPakScreenExitRow;
    std::uint32_t previous_cursor_ = kPakScreenExitRow;
    std::uint32_t dialog_ = kBrowsing;
    std::uint32_t previous_dialog_ = kBrowsing;
    std::uint32_t highlight_ = 0;
};

}  // namespace

// The caller ignores the result: 0 when the screen was not shown, 2 without START, 3 when the
// player left it, 1 when he left it after a failed delete.
void velm_pak_screen(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    PakScreen screen{rdram, ctx, args.u32(0), args.u32(1)};
    const std::int32_t result = screen.run();
    guest_return_s32(ctx, result);
}
