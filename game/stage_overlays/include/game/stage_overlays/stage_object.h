#pragma once
// What the slot-C stage objects share beyond the enemies' steps: the native layer's offer of the
// tick through its gate (only kinds with rows of their own are run natively), the event flags, the
// parts shown and hidden, the ground shadow, the world messages, the items handed over and the end
// of a scene an area trigger handed the object.

#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::stage_overlays {

class StageObject : public EnemyKind {
public:
    using EnemyKind::EnemyKind;

    // True when the native enemy layer has run the object for this tick under `routine`, the
    // behaviour routine at `address` of the overlay at `section_rom`.
    bool object_layer_ran(std::uint32_t address, std::uint32_t section_rom, guest_func routine) const {
        return velm_native_enemy_update_gate(rdram(), context(), address, section_rom, routine) != 0;
    }
    // A value in float register `fpr` handed to the native layer right before its store.
    float equation_in(std::uint32_t site, unsigned fpr, float value) const;

    // True for a flag number the game state has room for; a spawn parameter a patched cartridge
    // set past them names no flag.
    static bool is_event_flag(std::int32_t flag);
    bool flag_set(std::uint32_t flag) const;
    void set_flag(std::uint32_t flag) const;
    // Part `slot` of the object at `record` hidden or shown.
    void set_part_hidden(std::uint32_t record, std::uint32_t slot, bool hidden) const;
    void set_part_hidden(bool hidden) const { set_part_hidden(object.address(), 0, hidden); }
    void set_shadow(std::uint32_t record, bool on) const;
    void set_shadow(bool on) const { set_shadow(object.address(), on); }
    // The sound `effect` in sound slot `slot`, not restarted while it still plays; and its stop.
    void play_sound_in(std::uint32_t record, std::uint32_t slot, std::uint32_t effect) const;
    void play_sound_in(std::uint32_t slot, std::uint32_t effect) const {
        play_sound_in(object.address(), slot, effect);
    }
    void set_sound_param(std::uint32_t record, std::uint32_t slot, std::uint32_t value) const;
    // Once event flag `flag` is set, a second model: resource slot 1 in part slot 1, hung from node
    // 1 of part 0's model by its node 0; work +0x44 marks it made.
    void make_second_model_once(std::uint32_t flag) const;
    float cos(float x) const;

    // The world message at `message`; the world stays frozen when its window closes.
    void show_message_frozen(std::uint32_t message) const;
    bool message_pending() const;
    void give_item(std::uint32_t item, std::int32_t count) const;
    // The object's scene is over: the area trigger that handed it over resumes the world.
    void report_scene_done() const;
    // The whole screen fades out to black, 16 levels a frame: the way out of a stage.
    void fade_screen_out() const;
    // The pickup `created` for an item whose count was credited directly shows as already
    // collected; nothing when no pickup could be created (0).
    void show_as_collected(std::uint32_t created) const;
};

}  // namespace game::stage_overlays
