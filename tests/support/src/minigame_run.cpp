#include "test_support/minigame_run.h"

#include "test_support/booted_kernel.h"

#include "test_support/image_bytes.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_build.h"
#include "game/section00/game_loop.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_player.h"
#include "game/section00/sprite_anims.h"
#include "game/section_definitions.h"
#include "native/frame_clock.h"
#include "native/minigame_program.h"
#include "native/native_program.h"
#include "native/presentation_services.h"
#include "runtime/os_calls.h"
#include "runtime/overlays.h"
#include "test_support/minigame_shadow_check.h"
#include "test_support/reference_random.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

namespace {

namespace s0 = game::section00;

// The overlays every minigame mode loads before its own section.
constexpr std::uint32_t kCommonOverlay = 1;
constexpr std::uint32_t kFramework = 20;

// ROM table 0: its offsets in section 0's data and its items' base in the cartridge.
constexpr std::uint32_t kImageOffsets = 0x80071B80;
constexpr std::uint32_t kImageItemsBase = 0x1C5DE0;
constexpr std::uint32_t kImageItemSize = 32;
// Item n lies at 48 n behind the table's base, its header and its bytes, so that the end of one
// item is the start of the next as the table holds them.
constexpr std::uint32_t kImageItemStride = 16 + kImageItemSize;
// Items of their own contents lie from here, past the bare blocks of every item number the
// table holds.
constexpr std::uint32_t kStoredItemsOffset = 0x600000 - kImageItemsBase;
constexpr std::uint32_t kItemHeaderSize = 16;
// ROM table 50: its offsets in section 0's data and its items' base in the cartridge.
constexpr std::uint32_t kTable50Offsets = 0x80074C68;
constexpr std::uint32_t kTable50Base = 0x56FC40;
constexpr std::uint32_t kStoredMethod = 0;

std::vector<std::uint32_t> loaded_overlays(std::uint32_t minigame) { return {kCommonOverlay, kFramework, minigame}; }

// The sprite scripts' one frame list and delay list, in RAM no scene heap reaches.
constexpr std::uint32_t kScriptFrames = 0x80470000;
constexpr std::uint32_t kScriptDelays = 0x80470010;

// The game modes' bytes, one a mode.
constexpr std::uint32_t kModeByteCount = 0x100;

// The console's 8 MiB of RAM, which a redraw's changes are looked for in.
constexpr std::uint32_t kRamStart = 0x80000000;
constexpr std::uint32_t kRamBytes = 0x800000;

// The presentation's clock: the ticks at 20 per second from the first, the program's tick time
// measured on video fields of 1/60 s at the divider the minigames set.
constexpr std::int64_t kFirstTick = 1'000'000'000;
constexpr std::int64_t kTickLength = 50'000'000;
constexpr std::uint32_t kDivider = 3;
std::int64_t g_clock = 0;
std::int64_t clock_now() { return g_clock; }

// The native program's part of a presentation, put back as the application leaves it when the
// presentation ends, however it ends.
class PresentationScope {
public:
    explicit PresentationScope(std::int32_t rate) {
        velm::native_session::native_install_presentation_services(
            {&clock_now, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
        velm::native_time::install_minigame_hooks();
        velm::native_session::apply_frame_rate_setting(
            static_cast<std::int32_t>(velm::native_time::kFrameRateModeManual), rate);
        velm::native_time::native_minigame_release(nullptr);
    }
    ~PresentationScope() {
        velm::native_time::native_minigame_recorder().drawing = false;
        velm::native_time::native_minigame_release(nullptr);
        velm::native_session::apply_frame_rate_setting(0, 0);
        velm::native_session::native_install_presentation_services({});
    }
    PresentationScope(const PresentationScope&) = delete;
    PresentationScope& operator=(const PresentationScope&) = delete;
};

}  // namespace

void plant_sprite_scripts(const GuestMemory& mem, const std::vector<std::uint32_t>& scripts,
                          const std::vector<SpriteFrame>& frames) {
    // The frame list's end marker takes the byte after the last picture, before the delay list.
    if (frames.size() >= kScriptDelays - kScriptFrames) {
        throw std::invalid_argument("a sprite script of " + std::to_string(frames.size()) + " frames");
    }
    for (std::uint32_t k = 0; k < frames.size(); ++k) {
        mem.set_u8(kScriptFrames + k, frames[k].picture);
        mem.set_u8(kScriptDelays + k, frames[k].ticks);
    }
    mem.set_u8(kScriptFrames + static_cast<std::uint32_t>(frames.size()), s0::kSpriteFramesEnd);
    for (const std::uint32_t address : scripts) {
        const s0::velm_sprite_anim_script script{mem, address};
        script.frames = kScriptFrames;
        script.delays = kScriptDelays;
    }
}

std::optional<std::uint32_t> random_draws_between(std::uint16_t from, std::uint16_t to) {
    std::uint16_t state = from;
    for (std::uint32_t steps = 0; steps < 0x10000; ++steps) {
        if (state == to) {
            return steps;
        }
        state = ReferenceRandom::step(state);
    }
    return std::nullopt;
}

float presented_step(float at, float step, double fraction) {
    const double base = at;
    const double sum = (fraction + 1.0) * static_cast<double>(step) - static_cast<double>(step);
    const double accumulated = base + sum;
    const double offset = base + (accumulated - base);
    return static_cast<float>(base + (offset - base));
}

float presented_turn(float at, float step, double fraction) {
    const double base = at;
    const double sum = (fraction + 1.0) * static_cast<double>(step) - static_cast<double>(step);
    double angle = base + sum;
    if (angle >= 360.0) {
        angle -= 360.0;
    } else if (angle < 0.0) {
        angle += 360.0;
    }
    return static_cast<float>(angle);
}

BoundedPresentation presented_within(float before, float at, std::optional<float> own, const StepBounds& bounds,
                                     double fraction) {
    const float added = at - before;
    const float step_on = own.value_or(added);
    const bool held = added == 0.0f || (at <= bounds.lower && step_on < 0.0f) || (at >= bounds.upper && step_on > 0.0f);
    const float step = held ? 0.0f : step_on;
    const float shown = presented_step(at, step, fraction);
    return {bounds.clamp ? std::clamp(shown, bounds.lower, bounds.upper) : shown, step != 0.0f};
}

MinigameRun::MinigameRun(const game::SectionDefinition& minigame_section, std::uint32_t game_mode)
    : SectionTest(minigame_section,
                  {&velm_section20_definition(), &velm_section01_definition(), &velm_section00_definition()}),
      minigame(minigame_section),
      mode(game_mode),
      next_item_offset_(kStoredItemsOffset) {
    plant_booted_kernel(mem);
}

MinigameRun::~MinigameRun() {
    if (precision_probe_) {
        for (const std::string& fault : doubles_rounded_to_single(*precision_probe_)) {
            ADD_FAILURE() << fault;
        }
    }
}

void MinigameRun::plant_factor_double(std::uint32_t address, double value) {
    mem.set_f64(address, value);
    std::vector<ProbedDouble> watched = precision_probe_ ? precision_probe_->watched() : std::vector<ProbedDouble>{};
    watched.push_back({address, value});
    precision_probe_.emplace(std::move(watched), [this](bool paused) {
        calls.pause(paused);
        if (sounds_) {
            sounds_->pause(paused);
        }
    });
}

void MinigameRun::hear_sounds() {
    sounds_.emplace(mem);
    heard_.clear();
}

void MinigameRun::seat_computers(const std::array<std::int32_t, kPlayers>& characters) const {
    for (std::uint32_t n = 0; n < kPlayers; ++n) {
        mem.set_s32(s0::velm_game_state::kMinigamePlayerCharacters + 4 * n, characters[n]);
        mem.set_s32(s0::velm_game_state::kMinigameComputerFlags + 4 * n, 1);
    }
}

void MinigameRun::seed(std::uint16_t state) {
    seed_ = state;
    mem.set_u16(s0::kRandomState, state);
}

void MinigameRun::before_each_tick(std::function<void()> input) { input_ = std::move(input); }

void MinigameRun::set_pad(std::uint32_t n, std::uint16_t held, std::uint16_t pressed, std::int8_t stick_x,
                          std::int8_t stick_y) const {
    mem.set_u16(s0::kPadHeld + 2 * n, held);
    mem.set_u16(s0::kPadNewlyPressed + 2 * n, pressed);
    mem.set_s8(s0::kPadStickX + n, stick_x);
    mem.set_s8(s0::kPadStickY + n, stick_y);
}

void MinigameRun::plant_image_item(std::uint32_t item) {
    const std::uint32_t offset = kImageItemStride * item;
    mem.set_u32(kImageOffsets + 4 * item, offset);
    mem.set_u32(kImageOffsets + 4 * (item + 1), offset + 16 + kImageItemSize);
    cartridge.put_item(kImageItemsBase + offset, 0, std::vector<std::uint8_t>(kImageItemSize, 0), kImageItemSize);
}

void MinigameRun::plant_item(std::uint32_t item, const std::vector<std::uint8_t>& bytes) {
    const auto size = static_cast<std::uint32_t>(bytes.size());
    mem.set_u32(kImageOffsets + 4 * item, next_item_offset_);
    cartridge.put_item(kImageItemsBase + next_item_offset_, kStoredMethod, bytes, size);
    // Each item starts on a word.
    next_item_offset_ += kItemHeaderSize + ((size + 3) & ~3u);
}

void MinigameRun::plant_table50_items(const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>& items) {
    std::uint32_t offset = 0;
    for (const auto& [item, bytes] : items) {
        const auto size = static_cast<std::uint32_t>(bytes.size());
        mem.set_u32(kTable50Offsets + 4 * item, offset);
        mem.set_u32(kTable50Offsets + 4 * (item + 1), offset + kItemHeaderSize + size);
        cartridge.put_item(kTable50Base + offset, kStoredMethod, bytes, size);
        offset += kItemHeaderSize + size;
    }
}

std::vector<std::uint8_t> MinigameRun::still_animation_block(float length) {
    return image_bytes::one_channel_animation(length);
}

void MinigameRun::start() {
    // The section table is this run's own, also where another run was made since the constructor.
    std::vector<OverlaySection> overlays;
    for (const std::uint32_t section : loaded_overlays(minigame.index)) {
        overlays.push_back(test_support::mode_overlays({section}).front());
    }
    install_overlay_sections(overlays);
    update_ticks_ = 0;
    for (const std::uint32_t section : loaded_overlays(minigame.index)) {
        const s0::OverlayPlacement& placed = *s0::overlay_placement(section);
        cartridge.put(placed.rom, ram.read_bytes(placed.ram, placed.size));
        mem.fill(placed.ram, 0, placed.size);
    }
    cartridge.install();
    start_first_game_process(rdram, &ctx, mode, 0);
}

void MinigameRun::tick() {
    if (input_) {
        input_();
    }
    // From the mode's update on (the loads before it are no steps of the game's), and on a write
    // journal of the probe's own, of which one may be open at a time.
    if (precision_probe_ && update_entry_ != 0 && !presenting_ && guest_write_journal::g_open.load() == nullptr) {
        precision_probe_->run(rdram, &ctx, run_update_processes);
        run_pending_mode_switch(rdram, &ctx);
    } else {
        run_update_pass(rdram, &ctx);
    }
    hear_what_was_asked(update_entry_ == 0 ? -1 : update_ticks_++);
}

void MinigameRun::hear_what_was_asked(int tick) {
    if (sounds_) {
        for (const HeardSound& sound : sounds_->take()) {
            heard_.push_back({tick, sound});
        }
    }
}

void MinigameRun::draw() { run_draw_pass(rdram, &ctx); }

void MinigameRun::note_update_entry() {
    const s0::velm_process_slot slot = s0::process_slots(mem)[0];
    const std::uint32_t entry = slot.entry;
    if (update_entry_ != 0 || slot.state != s0::kProcessRunning || entry == s0::fn::velm_initial_game_process) {
        return;
    }
    for (const s0::GameMode& row : s0::game_modes()) {
        if (row.mode == mode && row.entry != entry) {
            update_entry_ = entry;
        }
    }
}

void MinigameRun::play(int ticks) {
    for (int t = 0; t < ticks; ++t) {
        tick();
        note_update_entry();
        draw();
    }
}

int MinigameRun::run_to_update(int limit) {
    int ticks = 0;
    while (update_entry_ == 0 && ticks < limit) {
        tick();
        note_update_entry();
        draw();
        ++ticks;
    }
    return ticks;
}

MinigameOutcome MinigameRun::run_to_hand_back(int limit, const std::function<void()>& after_tick) {
    MinigameOutcome outcome;
    while (outcome.ticks < limit) {
        tick();
        ++outcome.ticks;
        if (after_tick) {
            after_tick();
        }
        note_update_entry();
        if (update_entry_ != 0 && s0::process_slots(mem)[0].entry == s0::fn::velm_initial_game_process) {
            outcome.handed_back = true;
            break;
        }
        draw();
    }
    outcome.draws = draws_so_far();
    return outcome;
}

void MinigameRun::play_game(MinigameGame& game, int limit, const std::function<std::int32_t()>& phase,
                            const std::vector<std::size_t>& redraw_after,
                            const std::function<void()>& each_update_tick) {
    game.outcome = run_to_hand_back(limit, [&] {
        if (update_entry_ == 0) {
            return;
        }
        game.phases.push_back(phase());
        if (each_update_tick) {
            each_update_tick();
        }
        if (std::find(redraw_after.begin(), redraw_after.end(), game.phases.size() - 1) != redraw_after.end()) {
            game.redrawn.push_back(words_a_redraw_changes());
        }
    });
    game.next_mode = mem.u32(s0::kGameMode);
    // A mode past the modes' byte table reads no byte: a faulty leave's word stays a failed check.
    game.next_mode_byte = game.next_mode < kModeByteCount ? mem.u8(s0::kGameModeBytes + game.next_mode) : 0;
    game.pending_called = any_pending_called();
    game.overlays_loaded = overlays_loaded();
}

MinigamePresentation MinigameRun::present(int ticks, int rate, const std::function<void(int)>& at_tick,
                                          const std::function<void(int, double)>& at_frame) {
    namespace native = velm::native_time;
    const PresentationScope scope{rate};
    // The presented ticks are the native program's to record once each.
    presenting_ = true;
    const MinigameShadowCheck shadows;
    MinigamePresentation presentation;
    g_clock = kFirstTick;
    native::native_minigame_activate(rdram, g_clock, kDivider);
    const std::int64_t frame_length = 1'000'000'000 / rate;
    std::int64_t presented = kFirstTick;
    for (int t = 0; t < ticks; ++t) {
        const std::int64_t tick_time = kFirstTick + kTickLength * t;
        g_clock = tick_time;
        native::native_minigame_source_update(rdram, tick_time);
        tick();
        note_update_entry();
        at_tick(t);
        for (; presented < tick_time + kTickLength; presented += frame_length) {
            if (presented <= tick_time) {
                continue;
            }
            g_clock = presented;
            native::native_minigame_frame(rdram, &ctx, presented);
            at_frame(t, std::min(1.0, static_cast<double>(presented - tick_time) * 60.0 / (kDivider * 1e9)));
            std::uint8_t* const handle = native::native_minigame_take_draw(rdram);
            draw();
            native::native_minigame_release_draw(handle);
            ++presentation.frames;
        }
    }
    g_clock = kFirstTick + kTickLength * ticks;
    native::native_minigame_source_update(rdram, g_clock);
    native::native_minigame_release(rdram);
    presenting_ = false;
    presentation.rejected = shadows.rejected();
    if (shadows.recorded_steps() == 0) {
        presentation.rejected.push_back("no tick was recorded");
    }
    return presentation;
}

std::vector<std::uint32_t> MinigameRun::values_of(const std::vector<std::uint32_t>& words) const {
    std::vector<std::uint32_t> values;
    for (const std::uint32_t word : words) {
        values.push_back(mem.u32(word));
    }
    return values;
}

std::vector<std::uint32_t> MinigameRun::words_a_redraw_changes() {
    // A word keeps its four bytes together in host memory (guest RAM swaps bytes within a word), so
    // the RAM is compared as it lies, page by page, then word by word in a page that differs.
    constexpr std::uint32_t kPage = 0x1000;
    const std::uint8_t* const host = mem.host(kRamStart);
    draw();
    const std::vector<std::uint8_t> before(host, host + kRamBytes);
    draw();
    const s0::velm_frame_bank bank{mem, s0::frame_bank(0)};
    const std::uint32_t stack_bottom = static_cast<std::uint32_t>(ctx.r[reg::sp]) - 0x10000;
    const auto ignored = [&](std::uint32_t address) {
        return (address >= bank.address() && address < bank.display_list_end()) ||
               (address >= stack_bottom && address < kStackTop);
    };
    std::vector<std::uint32_t> changed;
    for (std::uint32_t page = 0; page < kRamBytes; page += kPage) {
        if (std::memcmp(before.data() + page, host + page, kPage) == 0) {
            continue;
        }
        for (std::uint32_t offset = page; offset < page + kPage; offset += 4) {
            const std::uint32_t address = kRamStart + offset;
            if (!ignored(address) && std::memcmp(before.data() + offset, host + offset, 4) != 0) {
                changed.push_back(address);
            }
        }
    }
    return changed;
}

bool MinigameRun::overlays_loaded() const {
    const std::vector<std::uint32_t> overlays = loaded_overlays(minigame.index);
    return std::all_of(overlays.begin(), overlays.end(), [](std::uint32_t section) {
        return native_overlay_section_is_loaded(s0::overlay_placement(section)->rom) != 0;
    });
}

std::uint32_t MinigameRun::draws_so_far() const {
    return random_draws_between(seed_, mem.u16(s0::kRandomState)).value_or(0x10000);
}

}  // namespace test_support
