#pragma once
// A slot-A overlay's enemies with the object library stood in: each query answers as the case sets it
// (contact, wall, floor, the player's distance, animation end), and the motion calls are recorded.
// A fixture that runs the real object library instead (a stage run) asks for it: then nothing is
// stood in and the knobs below answer nothing.

#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "runtime/guest_arith.h"
#include "runtime/native_hooks/object_library.h"
#include "stage_overlay_fixture.h"

#include <bit>
#include <cstdint>
#include <ostream>
#include <vector>

namespace stage_overlay_test {

// The equation sites the native enemy layer was handed, in order; each fixture starts it empty.
extern std::vector<std::uint32_t> g_world_equation_sites;

class EnemyWorldTest : public StageOverlayTest {
protected:
    enum class Library { StoodIn, Real };

    explicit EnemyWorldTest(const game::SectionDefinition& overlay, Overlay placed = Overlay::Resident,
                            Library library = Library::StoodIn);

private:
    void stand_in_library();

protected:
    // A change of state as the overlays make it: the new state's set-up runs on its next tick.
    void enter(std::int32_t state);
    void answer(std::uint32_t address, const std::uint32_t& value);
    void answer_float(std::uint32_t address, const float& value);
    // One sound an enemy asked its object library for: the object's sound slot, the effect and
    // the parameter the effect starts with.
    struct PlayedSound {
        std::uint32_t slot;
        std::uint32_t effect;
        std::uint32_t parameter;
        bool operator==(const PlayedSound&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const PlayedSound& s) {
            return out << "effect " << s.effect << " on slot " << s.slot << " with " << s.parameter;
        }
    };
    std::vector<PlayedSound> sounds_played() const;
    std::vector<std::uint32_t> animations_started() const;

    std::uint32_t contact = 0;
    std::uint32_t blocked = 0;
    std::uint32_t ended = 0;
    float reversed = 0.0f;
    float bounced = 0.0f;
    float turned = 0.0f;
    float player_distance = 5000.0f;
    float ground = 0.0f;
    float sine = 0.0f;
    std::vector<float> sine_arguments;
};

}  // namespace stage_overlay_test
