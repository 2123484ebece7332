#pragma once
// A section's own float-store terms (its native home's) recorded over one tick of a stand-in
// routine that stores at the site as the section's routine does: what the routine writes there
// before the store without a hook, the value the hook sees, and what the routine leaves when the
// tick ends. A case plants the field's value as the tick began, a work counter and the overlay's
// doubles the term reads, and names the recorded equation's bits at fractions of the tick.

#include "enemy_row_recording.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace enemy_term_recording {

using namespace enemy_row_recording;

struct TermCase {
    const char* name;
    std::int16_t kind;
    std::uint32_t pc;
    // The object record's field the site stores.
    std::uint32_t field;
    float before;
    // What the routine writes there without a hook ahead of the store, if anything.
    std::optional<float> written;
    float stored;
    // What the routine leaves there when the tick ends.
    float left;
    // A work halfword counter the site reads, and the overlay's doubles.
    std::pair<std::uint32_t, std::int16_t> counter;
    std::vector<std::pair<std::uint32_t, double>> doubles;
    // The recorded equation's bits at fractions of the tick.
    std::vector<std::pair<double, std::uint32_t>> expected;
    // A work float the term reads, if any.
    std::optional<std::pair<std::uint32_t, float>> work_float = std::nullopt;
};

extern const TermCase* g_term;
extern std::uint32_t g_term_routine;
extern std::uint32_t g_term_section_rom;

void velm_stage_overlay_term_routine(std::uint8_t* rdram, guest_context* ctx);

class EnemyTermRecording : public EnemyRowRecording, public ::testing::WithParamInterface<TermCase> {
protected:
    explicit EnemyTermRecording(const game::SectionDefinition& section);
    ~EnemyTermRecording() override;

    // The case's tick recorded: its equation of the field, at each fraction the case names.
    void expect_recorded_term(const TermCase& c);
};

}  // namespace enemy_term_recording
