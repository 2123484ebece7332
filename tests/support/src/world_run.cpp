#include "test_support/world_run.h"

#include "game/section00/addresses.h"
#include "game/section00/boot.h"
#include "game/section00/controller_tables.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section01/functions.h"
#include "game/section01/game_state.h"
#include "game/section02/title_screen.h"
#include "game/section03/item_screen.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "game/section03/world_module.h"
#include "game/section_definitions.h"
#include "osemu/os_records.h"
#include "runtime/rom.h"
#include "runtime/runtime.h"
#include "test_support/booted_kernel.h"
#include "test_support/world_stick.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace test_support {

namespace {

namespace s0 = game::section00;

// The overlays the world mode loads; the first is the common overlay, resident already.
constexpr std::uint32_t kCommonOverlay = 1;
constexpr std::uint32_t kWorldOverlays[] = {kCommonOverlay, 3};
// The title's leave that starts a demonstration.
constexpr std::uint32_t kTitleDemoChoice = 1;
// A walk's stick length: past the top stick level's limit.
constexpr double kWalkStick = 80.0;
// How far past an object's place a walk through it aims: beyond any kind's reach.
constexpr float kThrough = 100.0f;
// The steps the item screen's cursor takes to settle after a push.
constexpr int kCursorSettleSteps = 3;
constexpr int kCursorPushLimit = 60;

}  // namespace

WorldRun::WorldRun()
    : SectionTest(velm_section03_definition(), {&velm_section01_definition(), &velm_section00_definition()}) {}

void WorldRun::start(const std::vector<std::uint8_t>& image, std::uint32_t argument,
                     const std::function<void()>& screen_before,
                     const std::vector<const game::SectionDefinition*>& stage_sections) {
    std::vector<OverlaySection> overlays;
    for (const std::uint32_t section : kWorldOverlays) {
        overlays.push_back(test_support::mode_overlays({section}).front());
    }
    for (const game::SectionDefinition* section : stage_sections) {
        overlays.push_back({section->index,
                            section->rom_addr,
                            section->ram_addr,
                            section->size,
                            {section->functions.begin(), section->functions.end()},
                            section->loaded_over});
    }
    install_overlay_sections(overlays);
    mem.write_be(s0::fn::velm_entry,
                 std::span<const std::uint8_t>{image}.subspan(runtime::kBootRomOffset, runtime::kBootCopySize));
    plant_booted_kernel(mem);
    const s0::OverlayPlacement& common = *s0::overlay_placement(kCommonOverlay);
    mem.write_be(common.ram, std::span<const std::uint8_t>{image}.subspan(common.rom, common.size));
    runtime::set_rom_copy(image);
    screen_before();
    start_first_game_process(rdram, &ctx, kWorldMode, argument);
}

void WorldRun::start_new_file(const std::vector<std::uint8_t>& image) {
    start(image, kFromScreen, [this] {
        call().arg(0).call_at(game::section01::fn::velm_game_state_init);
        const s0::velm_game_state state{mem};
        state.current_area_number = kFirstArea;
        state.continue_game = 0;
        state.demo = 0;
    });
}

void WorldRun::start_title_demo(const std::vector<std::uint8_t>& image) {
    start(image, kFromScreen, [this] {
        // The title as its idle timer leaves it: its mode, then its leave to the demonstration.
        call().arg(kTitleMode).arg(kFromScreen).call(velm_game_mode_set);
        call().arg(kTitleDemoChoice).call(velm_title_screen_leave);
    });
}

void WorldRun::hold_pad(std::uint16_t held, std::int8_t stick_x, std::int8_t stick_y) {
    held_ = held;
    stick_x_ = stick_x;
    stick_y_ = stick_y;
}

void WorldRun::step() { step_with(0, 0); }

void WorldRun::press(std::uint16_t buttons) { step_with(buttons, 0); }

void WorldRun::push_stick(std::uint16_t direction) { step_with(0, direction); }

void WorldRun::step_with(std::uint16_t pressed, std::uint16_t stick_direction) {
    mem.set_u16(s0::kPadHeld, static_cast<std::uint16_t>(held_ | pressed));
    mem.set_u16(s0::kPadNewlyPressed, pressed);
    mem.set_u16(s0::kPadStickHeld, stick_direction);
    mem.set_u16(s0::kPadStickNewlyEntered, stick_direction);
    mem.set_s8(s0::kPadStickX, stick_x_);
    mem.set_s8(s0::kPadStickY, stick_y_);
    run_update_pass(rdram, &ctx);
    run_draw_pass(rdram, &ctx);
    after_step();
}

void WorldRun::steer_along(float dx, float dz) {
    const StickDirection stick = stick_along(mem, dx, dz);
    hold_pad(held_, static_cast<std::int8_t>(std::lround(kWalkStick * stick.x)),
             static_cast<std::int8_t>(std::lround(kWalkStick * stick.y)));
}

bool WorldRun::walk_toward(float x, float z, const std::function<bool()>& arrived, int limit) {
    namespace s3 = game::section03;
    for (int t = 0; t < limit && !arrived(); ++t) {
        const s0::velm_object_record player = s3::player_record(mem);
        const float dx = x - player.x;
        const float dz = z - player.z;
        const float a_step = std::max(static_cast<float>(s3::player_work(mem).speed), 1.0f);
        if (std::hypot(dx, dz) <= a_step) {
            break;
        }
        steer_along(dx, dz);
        step();
    }
    hold_pad(held_, 0, 0);
    return arrived();
}

bool WorldRun::walk_through(std::uint32_t record, const std::function<bool()>& arrived, int limit) {
    const s0::velm_object_record player = game::section03::player_record(mem);
    const s0::velm_object_record object{mem, record};
    const float dx = object.x - player.x;
    const float dz = object.z - player.z;
    const float length = std::hypot(dx, dz);
    const float past = length == 0.0f ? 0.0f : kThrough / length;
    return walk_toward(object.x + dx * past, object.z + dz * past, arrived, limit);
}

bool WorldRun::walk_along(float dx, float dz, const std::function<bool()>& arrived, int limit) {
    for (int t = 0; t < limit && !arrived(); ++t) {
        steer_along(dx, dz);
        step();
    }
    hold_pad(held_, 0, 0);
    return arrived();
}

bool WorldRun::move_item_cursor(std::int8_t page, std::int8_t cell) {
    namespace item = game::section03::velm_item_screen;
    const auto there = [&] { return mem.s8(item::kPage) == page && mem.s8(item::kCell) == cell; };
    for (int push = 0; push < kCursorPushLimit && !there(); ++push) {
        const std::int8_t at = mem.s8(item::kCell);
        std::uint16_t direction = osemu::kContButtonRight;
        if (mem.s8(item::kPage) == page) {
            direction = at / item::kColumns < cell / item::kColumns   ? osemu::kContButtonDown
                        : at / item::kColumns > cell / item::kColumns ? osemu::kContButtonUp
                        : at < cell                                   ? osemu::kContButtonRight
                                                                      : osemu::kContButtonLeft;
        }
        push_stick(direction);
        for (int t = 0; t < kCursorSettleSteps; ++t) {
            step();
        }
    }
    return there();
}

bool WorldRun::run_to_world(int limit) {
    for (int t = 0; t < limit; ++t) {
        if (s0::process_slots(mem)[0].entry == game::section03::fn::velm_world_update) {
            return true;
        }
        step();
    }
    return false;
}

std::int32_t WorldRun::player_state() const {
    return s0::velm_object_record{mem, game::section03::object_record_address(1)}.state;
}

std::int32_t WorldRun::area() const { return s0::velm_game_state{mem}.current_area_number; }

std::uint32_t WorldRun::live_object(std::int16_t kind) const {
    namespace s3 = game::section03;
    for (std::int32_t slot = s3::kFirstWorldObjectSlot; slot < s3::kPoolSlots; ++slot) {
        const s0::velm_object_record record{mem, s3::object_record_address(slot)};
        if (record.state != s0::velm_object_record::kFree && record.work != 0 &&
            s3::velm_object_work{mem, record.work}.kind == kind) {
            return record.address();
        }
    }
    return 0;
}

bool WorldRun::flag_set(std::uint32_t flag) const {
    return ((s0::velm_game_state{mem}.flag_word(static_cast<std::int32_t>(flag / 32)) >> (flag % 32)) & 1) != 0;
}

}  // namespace test_support
