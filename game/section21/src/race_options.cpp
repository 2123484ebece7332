// The race's options and the race state's starting values. The look-ahead level of the computer
// drivers is chosen from the second option and the course; a combination the game has no level
// for leaves the level as it was.
#include "game/section21/race_options.h"

#include "game/section00/progress_record.h"
#include "game/section21/addresses.h"
#include "osemu/errors.h"
#include "runtime/guest_call.h"

#include <optional>
#include <string>

using namespace game::section21;

namespace race_options {

constexpr std::int16_t kLevelFirstOption = 14;
constexpr std::int16_t kLevelSecondOptionFirstCourse = 17;
constexpr std::int16_t kLevelSecondOptionOtherCourses = 18;
constexpr std::int16_t kAltLevelFirstOption = 15;
constexpr std::int16_t kAltLevelSecondOption = 20;
constexpr std::int16_t kStartViewCount = 4;
constexpr std::int16_t kFirstPlace = 1;
constexpr std::int16_t kSetUpWaitTicks = 60;

std::int16_t option_b(GuestMemory mem) {
    return static_cast<std::int16_t>(game::section00::velm_game_state{mem}.minigame_option_b);
}

// Both options into the race's globals.
void copy_options(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    const std::int16_t course = checked_course(rdram);
    mem.set_s16(kOptionB, option_b(mem));
    mem.set_s16(kCourse, course);
}

std::optional<std::int16_t> lookahead_level(std::int16_t second_option, std::int16_t course) {
    if (second_option == 0) {
        return kLevelFirstOption;
    }
    if (second_option != 1) {
        return std::nullopt;
    }
    if (course == 0) {
        return kLevelSecondOptionFirstCourse;
    }
    if (course >= 1 && course < kCourseCount) {
        return kLevelSecondOptionOtherCourses;
    }
    return std::nullopt;
}

void set_lookahead(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    if (const auto level = lookahead_level(mem.s16(kOptionB), mem.s16(kCourse))) {
        mem.set_s16(kCpuLookahead, *level);
    }
}

}  // namespace race_options

std::int16_t game::section21::checked_course(std::uint8_t* rdram) {
    const auto course =
        static_cast<std::int16_t>(game::section00::velm_game_state{GuestMemory{rdram}}.minigame_option_a);
    if (course >= 0 && course < kCourseCount) {
        return course;
    }
    osemu::report_notice("Race: course " + std::to_string(course) + " is not one of the four courses; course 0 is run");
    return 0;
}

void velm_s21_options_load(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.set_s32(kExitCountdown, 0);
    race_options::copy_options(rdram);
    race_options::set_lookahead(rdram);
}

void velm_s21_options_reload(std::uint8_t* rdram, guest_context*) {
    race_options::copy_options(rdram);
    race_options::set_lookahead(rdram);
}

void velm_s21_options_load_alt(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_options;
    const GuestMemory mem{rdram};
    copy_options(rdram);
    const std::int16_t second_option = mem.s16(kOptionB);
    if (second_option == 0) {
        mem.set_s16(kCpuLookahead, kAltLevelFirstOption);
        guest_return_s32(ctx, kAltLevelFirstOption);
        return;
    }
    if (second_option == 1) {
        mem.set_s16(kCpuLookahead, kAltLevelSecondOption);
    }
    guest_return_s32(ctx, kAltLevelSecondOption);
}

void velm_s21_race_state_reset(std::uint8_t* rdram, guest_context*) {
    using namespace race_options;
    const GuestMemory mem{rdram};
    mem.set_s16(kViewCount, kStartViewCount);
    mem.set_s16(kNextPlace, kFirstPlace);
    mem.set_u32(kDebugMeter, 0);  // and velm_s21_contacts_begun beside it
    mem.set_s16(kComputerCount, 0);
    mem.set_s16(kPhase, 0);
    mem.set_s16(kPhaseTimer, kSetUpWaitTicks);
    mem.set_u16(kRaceClock, 0);
    mem.set_s16(kCountdownStage, 0);
    mem.set_s32(kCountdownBeeps, 0);
    mem.set_s32(kWinnerCheered, 0);
}

void velm_s21_setup(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_s21_options_load);
    GuestCall{rdram, ctx}.call(velm_s21_race_state_reset);
}
