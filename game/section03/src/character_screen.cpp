// In-world screen C, the character select. A step of the selection starts the carousel where it
// stood (the turn cancels the new 60-degree offset) and eases it into place as the turn decays;
// input waits until the turn is exactly 0. The player is rebuilt through the player's set-up at
// its addresses, as the world's other callers of it do.
#include "game/section03/character_screen.h"

#include "game/section00/display_list.h"
#include "game/section00/math.h"
#include "game/section00/progress_record.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section01/window_frames.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/screen_frame.h"
#include "osemu/os_records.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"
#include "runtime/native_hooks/windows_and_text.h"
#include "screen_steps.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;
namespace cs = game::section03::velm_character_screen;
namespace frame = game::section03::velm_screen_frame;
namespace steps = game::section03::screen_steps;
namespace gbi = game::section00::gbi;
using game::section00::velm_game_state;

namespace character_screen {

constexpr std::uint32_t kScreenBit = 0x1000;
constexpr std::uint32_t kLayer = 9;
constexpr std::int32_t kStepDegrees = 60;
constexpr float kRadius = 120.0f;
constexpr float kSelectedPedestalScale = 1.8f;
constexpr std::int32_t kLivingPedestal = 2667;
constexpr std::int32_t kFallenPedestal = 2668;
constexpr float kPedestalCreatedScale = 1.5f;
constexpr std::uint32_t kFacePart = 1;
constexpr std::uint32_t kDescriptionLines = 9;
// Arguments 1 and 2 come from the player's defeat: no cancelling; 2 also returns to the area.
constexpr std::uint8_t kReturnToArea = 2;
constexpr std::uint32_t kReturnTransition = 4;
constexpr std::uint32_t kEmptyCellAlpha = 64;
constexpr std::uint32_t kViewportCommand = 0xDC080008;

constexpr std::int32_t kImageItems[] = {2565, 2566, 2666};
constexpr std::uint32_t kImageHandles[] = {cs::kEvenHalfCell, cs::kOddHalfCell, cs::kTitle};

struct velm_character_model_row : GuestRecord {
    static constexpr std::uint32_t kSize = 12;
    velm_character_model_row(GuestMemory mem, std::int32_t c)
        : GuestRecord(mem, cs::kModelRows + kSize * static_cast<std::uint32_t>(c)) {}
    GuestField<std::int16_t> model{this, 0x00};
    GuestArrayField<std::int16_t, 2> animation{this, 0x02};
    GuestArrayField<std::int16_t, 2> image{this, 0x06};
    GuestField<std::int16_t> base_angle{this, 0x0A};
};

velm_object_record character(const GuestMemory& mem, std::int32_t c) {
    return steps::screen_record(mem, cs::kFirstCharacterRecord + c);
}
velm_object_record pedestal(const GuestMemory& mem, std::int32_t c) {
    return steps::screen_record(mem, cs::kFirstPedestalRecord + c);
}

bool has_health(const GuestMemory& mem, std::int32_t c) { return velm_game_state{mem}.health(c) != 0; }

void load(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& object, std::int32_t kind,
          std::int32_t slot, std::int32_t item) {
    GuestCall{rdram, ctx}.arg(object.address()).arg(kind).arg(slot).arg(0).arg(item).call(velm_s0_8002E214);
}

// The carousel angle of a record with base angle `base` for the selection and the turn left.
float carousel_angle(std::uint8_t* rdram, guest_context* ctx, std::int16_t base) {
    const GuestMemory mem{rdram};
    const std::int32_t selected = mem.s8(cs::kSelection);
    const float a =
        steps::wrap_degrees(rdram, ctx, static_cast<float>(base), static_cast<float>(-kStepDegrees * selected));
    return steps::wrap_degrees(rdram, ctx, a, static_cast<float>(mem.s16(cs::kTurn)));
}

void place(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& object, std::uint32_t radians) {
    const GuestMemory mem{rdram};
    const float a = carousel_angle(rdram, ctx, velm_object_work{mem, object.work}.counter[0]);
    const auto r = static_cast<float>(static_cast<double>(a) * mem.f64(radians));
    object.view_x = kRadius * GuestCall{rdram, ctx}.f12(r).call(velm_sinf).f0();
    object.view_y = 0.0f;
    object.view_z = kRadius * GuestCall{rdram, ctx}.f12(r).call(velm_cosf).f0();
}

void leave(std::uint8_t* rdram, guest_context* ctx, std::int32_t sound) {
    GuestMemory{rdram}.set_s8(frame::kSubState, frame::kClosing);
    GuestCall{rdram, ctx}.call(velm_character_screen_close);
    GuestCall{rdram, ctx}.arg(frame::kBlankFrames).call(velm_world_blank_frames_set);
    steps::play(rdram, ctx, sound);
}

// A new selection keeps the carousel where it stands: the turn is the old offset less the new,
// the short way round in the direction of the step.
void step_to(std::uint8_t* rdram, guest_context* ctx, std::int32_t step) {
    const GuestMemory mem{rdram};
    const std::int32_t c = mem.s8(cs::kSelection);
    const auto n = static_cast<std::int32_t>(
        GuestCall{rdram, ctx}.arg(c).arg(step).arg(frame::kAnyMember).call(velm_party_step_member).v0());
    mem.set_s8(cs::kSelection, static_cast<std::int8_t>(n));
    std::int32_t turn = kStepDegrees * (n - c);
    if (step < 0 && turn > 0) {
        turn -= 360;
    } else if (step > 0 && turn < 0) {
        turn += 360;
    }
    mem.set_s16(cs::kTurn, static_cast<std::int16_t>(turn));
    steps::play(rdram, ctx, steps::kSoundMove);
}

void draw_handle(std::uint8_t* rdram, guest_context* ctx, std::int16_t handle, float x, float y, std::uint32_t width,
                 std::uint32_t height) {
    steps::draw_image(rdram, ctx, steps::screen_image(rdram, ctx, handle), x, y, width, height);
}

}  // namespace character_screen

namespace chs = character_screen;

void velm_character_screen_cameras_reset(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const game::section00::velm_camera carousel{mem, frame::kScreenCamera};
    carousel.target_x = 0.0f;
    carousel.target_y = 80.0f;
    carousel.target_z = 0.0f;
    carousel.pitch = 20.0f;
    carousel.yaw = 0.0f;
    carousel.cleared_with_yaw = 0.0f;
    carousel.distance = 600.0f;
    const game::section00::velm_camera backdrop{mem, frame::kScreenModelCamera};
    backdrop.target_x = 0.0f;
    backdrop.target_y = 0.0f;
    backdrop.target_z = 0.0f;
    backdrop.pitch = 0.0f;
    backdrop.yaw = 0.0f;
    backdrop.cleared_with_yaw = 0.0f;
    backdrop.distance = 450.0f;
}

void velm_character_screen_load_images(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t c = 0; c < cs::kCharacters; ++c) {
        for (std::uint32_t k = 0; k < 2; ++k) {
            mem.set_s16(cs::kPortraits + 4 * c + 2 * k,
                        steps::load_image(rdram, ctx, mem.s16(cs::kPortraitItems + 4 * c + 2 * k)));
        }
    }
    for (std::uint32_t c = 0; c < cs::kCharacters; ++c) {
        mem.set_s16(cs::kNames + 2 * c, steps::load_image(rdram, ctx, mem.s16(cs::kNameItems + 2 * c)));
    }
    for (std::uint32_t i = 0; i < std::size(chs::kImageItems); ++i) {
        mem.set_s16(chs::kImageHandles[i], steps::load_image(rdram, ctx, chs::kImageItems[i]));
    }
    for (std::uint32_t k = 0; k < 5; ++k) {
        mem.set_s8(cs::kHealthCells + k, -1);
    }
}

void velm_character_screen_close_images(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < 2 * cs::kCharacters; ++i) {
        steps::keep_image(rdram, ctx, mem.s16(cs::kPortraits + 2 * i));
    }
    for (std::uint32_t c = 0; c < cs::kCharacters; ++c) {
        steps::keep_image(rdram, ctx, mem.s16(cs::kNames + 2 * c));
    }
    for (const std::uint32_t handle : chs::kImageHandles) {
        steps::keep_image(rdram, ctx, mem.s16(handle));
    }
}

void velm_character_screen_update_health_cells(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const std::int32_t c = mem.s8(cs::kSelection);
    const std::int8_t health = velm_game_state{mem}.health(c);
    const std::int8_t maximum = game::section01::velm_character_record{mem, c}.maximum_health;
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(cs::kHealthCellCount); ++k) {
        std::int8_t cell = -1;
        if (k < health) {
            cell = static_cast<std::int8_t>(k & 1);
        } else if (k < maximum) {
            cell = static_cast<std::int8_t>((k & 1) + 2);
        }
        mem.set_s8(cs::kHealthCells + static_cast<std::uint32_t>(k), cell);
    }
}

void velm_character_screen_draw_header(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t c = mem.s8(cs::kSelection);
    const auto k = static_cast<std::uint32_t>(c);
    GuestCall{rdram, ctx}.arg(1).arg(32).arg(32).arg(288).arg(72).call_at(game::section01::fn::velm_window_draw_frame);
    steps::world_state_a(rdram, ctx);
    chs::draw_handle(rdram, ctx, mem.s16(cs::kTitle), 124.0f, 26.0f, 72, 12);
    steps::world_state_a(rdram, ctx);
    const std::uint32_t portrait = chs::has_health(mem, c) ? 0 : 1;
    chs::draw_handle(rdram, ctx, mem.s16(cs::kPortraits + 4 * k + 2 * portrait), 44.0f, 36.0f, 32, 32);
    steps::world_state_a(rdram, ctx);
    const steps::ScreenImage name = steps::screen_image(rdram, ctx, mem.s16(cs::kNames + 2 * k));
    const auto width = static_cast<std::int32_t>(name.width);
    const std::int32_t x = guest_quotient(320 - width, 2) - 28;
    steps::draw_image(rdram, ctx, name, static_cast<float>(x), 44.0f, name.width, 16);
    std::int32_t cell_x = 188;
    for (std::uint32_t n = 0; n < cs::kHealthCellCount; ++n) {
        const std::int8_t cell = mem.s8(cs::kHealthCells + n);
        if (cell != -1) {
            if ((cell & 2) != 0) {
                steps::world_state_b(rdram, ctx, chs::kEmptyCellAlpha);
            } else {
                steps::world_state_a(rdram, ctx);
            }
            const std::uint32_t handle = (n & 1) == 0 ? cs::kEvenHalfCell : cs::kOddHalfCell;
            chs::draw_handle(rdram, ctx, mem.s16(handle), static_cast<float>(cell_x), 44.0f, 8, 16);
        }
        cell_x += (n & 1) == 0 ? 8 : 10;
    }
}

void velm_character_screen_draw_description(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const auto c = static_cast<std::uint32_t>(mem.s8(cs::kSelection));
    GuestCall{rdram, ctx}.arg(1).arg(192).arg(80).arg(288).arg(220).call_at(
        game::section01::fn::velm_window_draw_frame);
    const std::uint32_t lines = mem.u32(cs::kDescriptions + 4 * c);
    for (std::uint32_t n = 0; n < chs::kDescriptionLines; ++n) {
        steps::text_setup(rdram, ctx);
        steps::draw_text(rdram, ctx, mem.u32(lines + 4 * n), 198, 86 + 14 * static_cast<std::int32_t>(n));
    }
}

void velm_character_screen_create_models(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_game_state state{mem};
    for (std::int32_t i = 0; i < cs::kCharacters; ++i) {
        const chs::velm_character_model_row row{mem, i};
        const velm_object_record r = chs::character(mem, i);
        steps::give_work_block(rdram, ctx, r);
        r.state = 1;
        GuestCall{rdram, ctx}.arg(r.address()).arg(1).arg(1).call(velm_s0_8002E5D0);
        GuestCall{rdram, ctx}.arg(r.address()).arg(2).arg(2).call(velm_s0_8002E5D0);
        GuestCall{rdram, ctx}.arg(r.address()).arg(3).arg(2).call(velm_s0_8002E5D0);
        chs::load(rdram, ctx, r, 1, 0, row.model);
        chs::load(rdram, ctx, r, 2, 0, row.animation[0]);
        chs::load(rdram, ctx, r, 2, 1, row.animation[1]);
        chs::load(rdram, ctx, r, 3, 0, row.image[0]);
        chs::load(rdram, ctx, r, 3, 1, row.image[1]);
        velm_object_work{mem, r.work}.counter[0] = row.base_angle;
        GuestCall{rdram, ctx}.arg(r.address()).arg(0).arg(0).call(velm_object_part_create_model);
        std::uint32_t script = cs::kLivingFaceScript;
        if (state.joined(i) == 0) {
            steps::hide_part(rdram, ctx, r);
            GuestCall{rdram, ctx}.arg(r.address()).arg(0).arg(0).call(velm_object_part_set_animation);
        } else if (chs::has_health(mem, i)) {
            GuestCall{rdram, ctx}.arg(r.address()).arg(0).arg(0).call(velm_object_part_set_animation);
        } else {
            GuestCall{rdram, ctx}.arg(r.address()).arg(0).arg(1).call(velm_object_part_set_animation);
            GuestCall{rdram, ctx}.arg(r.address()).arg(0).arg(1).call(velm_object_part_set_anim_hold);
            script = cs::kFallenFaceScript;
        }
        GuestCall{rdram, ctx}.arg(r.address()).arg(chs::kFacePart).arg(script).call(velm_object_part_start_sprite_anim);
    }
    for (std::int32_t i = 0; i < cs::kCharacters; ++i) {
        const velm_object_record p = chs::pedestal(mem, i);
        steps::give_work_block(rdram, ctx, p);
        p.state = 1;
        GuestCall{rdram, ctx}.arg(p.address()).arg(1).arg(1).call(velm_s0_8002E5D0);
        chs::load(rdram, ctx, p, 1, 0, chs::has_health(mem, i) ? chs::kLivingPedestal : chs::kFallenPedestal);
        velm_object_work{mem, p.work}.counter[0] = chs::velm_character_model_row{mem, i}.base_angle;
        GuestCall{rdram, ctx}.arg(p.address()).arg(0).arg(0).call(velm_object_part_create_model);
        steps::set_uniform_scale(p, chs::kPedestalCreatedScale);
    }
}

void velm_character_screen_release_models(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::int32_t first : {cs::kFirstCharacterRecord, cs::kFirstPedestalRecord}) {
        for (std::int32_t i = 0; i < cs::kCharacters; ++i) {
            const velm_object_record r = steps::screen_record(mem, first + i);
            if (r.state != 0) {
                release(rdram, ctx, r);
            }
        }
    }
}

void velm_character_screen_run(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    velm_native_ui_mark_screen(rdram, chs::kScreenBit);
    if (mem.s16(cs::kTurn) == 0) {
        const std::int32_t c = mem.s8(cs::kSelection);
        const std::uint16_t presses = steps::new_presses(mem);
        const std::uint16_t pad = steps::pad_repeat(mem);
        const std::uint8_t argument = mem.u8(frame::kArgument);
        if ((presses & osemu::kContButtonA) != 0) {
            if (velm_game_state{mem}.joined(c) != 0 && chs::has_health(mem, c)) {
                velm_game_state{mem}.current_character = static_cast<std::uint8_t>(c);
                GuestCall{rdram, ctx}.call_at(argument == 0
                                                  ? game::section03::fn::velm_player_switch_character
                                                  : game::section03::fn::velm_player_switch_character_respawn);
                chs::leave(rdram, ctx, mem.s16(cs::kConfirmSounds + 2 * static_cast<std::uint32_t>(c)));
            }
        } else if ((presses & osemu::kContButtonB) != 0) {
            if (argument == 0) {
                chs::leave(rdram, ctx, steps::kSoundBack);
            }
        } else if ((pad & osemu::kContButtonRight) != 0) {
            chs::step_to(rdram, ctx, -1);
        } else if ((pad & osemu::kContButtonLeft) != 0) {
            chs::step_to(rdram, ctx, 1);
        }
    }
    const double decayed = static_cast<double>(mem.s16(cs::kTurn)) * mem.f64(cs::kTurnDecay);
    mem.set_s16(cs::kTurn, static_cast<std::int16_t>(guest_trunc_w(decayed)));
    for (std::int32_t i = 0; i < cs::kCharacters; ++i) {
        const velm_object_record r = chs::character(mem, i);
        if (r.state == 0) {
            continue;
        }
        chs::place(rdram, ctx, r, cs::kCharacterRadians);
        steps::advance_animation(rdram, ctx, r);
        GuestCall{rdram, ctx}.arg(r.address()).arg(chs::kFacePart).call(velm_object_part_sprite_anim_step);
    }
    const std::int32_t selected = mem.s8(cs::kSelection);
    for (std::int32_t i = 0; i < cs::kCharacters; ++i) {
        const velm_object_record p = chs::pedestal(mem, i);
        if (p.state == 0) {
            continue;
        }
        chs::place(rdram, ctx, p, cs::kPedestalRadians);
        steps::set_uniform_scale(p, i == selected ? chs::kSelectedPedestalScale : 1.0f);
    }
}

void velm_character_screen_draw_models(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t pass = GuestArgs{rdram, ctx}.u32(0);
    steps::set_draw_mode(rdram, ctx, pass + 1);
    for (std::int32_t first : {cs::kFirstCharacterRecord, cs::kFirstPedestalRecord}) {
        for (std::int32_t i = 0; i < cs::kCharacters; ++i) {
            const velm_object_record r = steps::screen_record(mem, first + i);
            steps::load_object_matrices(rdram, ctx, r);
            GuestCall{rdram, ctx}.call(velm_world_fog_clear);
            if (first == cs::kFirstCharacterRecord) {
                GuestCall{rdram, ctx}.arg(r.address()).arg(chs::kFacePart).call(velm_object_part_bind_sprite_frame);
            }
            steps::draw_part(rdram, ctx, r);
        }
    }
}

void velm_character_screen_open(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_s16(cs::kTurn, 0);
    mem.set_s8(cs::kSelection, static_cast<std::int8_t>(velm_game_state{mem}.current_character));
    GuestCall{rdram, ctx}.call(velm_character_screen_load_images);
    GuestCall{rdram, ctx}.call(velm_character_screen_create_models);
    GuestCall{rdram, ctx}.arg(1).call(velm_screen_backdrop_create);
}

void velm_character_screen_close(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_character_screen_close_images);
    GuestCall{rdram, ctx}.call(velm_character_screen_release_models);
    GuestCall{rdram, ctx}.call(velm_screen_backdrop_release);
}

void velm_character_screen_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_character_screen_cameras_reset);
    GuestCall{rdram, ctx}.call(velm_screen_backdrop_animate);
    switch (mem.s8(frame::kSubState)) {
        case frame::kOpening:
            mem.set_s8(frame::kSubState, frame::kRunning);
            GuestCall{rdram, ctx}.call(velm_character_screen_open);
            steps::fade_in_from_black(rdram, ctx);
            break;
        case frame::kRunning:
            GuestCall{rdram, ctx}.call(velm_character_screen_run);
            GuestCall{rdram, ctx}.call(velm_character_screen_update_health_cells);
            break;
        case frame::kClosing: {
            const std::uint8_t argument = mem.u8(frame::kArgument);
            if (argument < chs::kReturnToArea) {
                steps::close_to_play(rdram, ctx);
            } else if (argument == chs::kReturnToArea) {
                // Back to the area's entry: the room comes back under a covered fade, with no fade-in here.
                GuestCall{rdram, ctx}.arg(0).call(velm_world_close_screen);
                GuestCall{rdram, ctx}.arg(0).call(velm_world_mode_set);
                mem.set_s8(frame::kSelectorOpen, 0);
                GuestCall{rdram, ctx}.arg(0).arg(0).arg(0).arg(16).call(velm_fade_set_colour);
                GuestCall{rdram, ctx}.call(velm_fade_set_covered);
                GuestCall{rdram, ctx}.arg(chs::kReturnTransition).call(velm_world_request_return_area);
            }
            break;
        }
        default:
            break;
    }
    steps::orbit_cameras(rdram, ctx);
}

void velm_character_screen_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    velm_native_widescreen_layer_begin(rdram, ctx, chs::kLayer);
    if (mem.s8(frame::kSubState) == frame::kRunning) {
        game::section00::dl_append(mem, chs::kViewportCommand, cs::kBackdropViewport);
        steps::screen_view(rdram, ctx, 1, frame::kScreenModelCamera);
        GuestCall{rdram, ctx}.call(velm_screen_backdrop_draw);
        game::section00::dl_append(mem, chs::kViewportCommand, cs::kCarouselViewport);
        steps::screen_view(rdram, ctx, 0, frame::kScreenCamera);
        GuestCall{rdram, ctx}.arg(0).call(velm_character_screen_draw_models);
        GuestCall{rdram, ctx}.arg(1).call(velm_character_screen_draw_models);
        GuestCall{rdram, ctx}.call(velm_character_screen_draw_header);
        GuestCall{rdram, ctx}.call(velm_character_screen_draw_description);
    }
    velm_native_widescreen_layer_end(rdram, ctx, chs::kLayer);
}
