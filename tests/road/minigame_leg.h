#pragma once
// The road into the minigames: what the player does on the player-count screen (game mode 35), the
// character screen (36), the minigame choice (37), in the sliding-puzzle race (6), the throwing
// game (4), the race of section 21 (2), the bomb battle (10), the four-player race (3), the
// cube race (7), the panel-throwing game (8), the shared-panel game (11) and the shooting game
// (5), and what the game shows them; and the save file's writes the runtime makes on the way.

#include "runtime/guest_memory.h"

#include <filesystem>
#include <string>
#include <vector>

namespace road_test {

constexpr std::uint32_t kPlayerCountScreen = 35;
constexpr std::uint32_t kCharacterScreen = 36;
constexpr std::uint32_t kMinigameChoice = 37;
constexpr std::uint32_t kPuzzleRace = 6;
constexpr std::uint32_t kThrowingGame = 4;
constexpr std::uint32_t kBombBattle = 10;
constexpr std::uint32_t kCourseRace = 2;
constexpr std::uint32_t kFourPlayerRace = 3;
constexpr std::uint32_t kCubeRace = 7;
constexpr std::uint32_t kPanelThrowing = 8;
constexpr std::uint32_t kSharedPanelGame = 11;
constexpr std::uint32_t kShootingGame = 5;
// The choice's entries of the minigames the road plays, where its cursor map puts them.
constexpr std::int32_t kPanelThrowingEntry = 1;
constexpr std::int32_t kFourPlayerRaceEntry = 2;
constexpr std::int32_t kRaceEntry = 0;
constexpr std::int32_t kShootingEntry = 3;
constexpr std::int32_t kThrowingEntry = 4;
constexpr std::int32_t kCubeRaceEntry = 5;
// Minigame 0 has two entries, one for each pair of courses; this one's left variant, the one its
// options screen starts on, is course 0.
constexpr std::int32_t kCourseRaceEntry = 6;
constexpr std::int32_t kBombBattleEntry = 7;
constexpr std::int32_t kSharedPanelEntry = 8;

// Whether the mode's update runs in process slot 0: a mode's word changes when the leave before it
// sets it, while the screen before still counts down in overlay RAM the new mode's loads replace.
// The entry installs the update before it sets the screen's words up, so the screen is ready only
// once the game has stepped on past the entry's step.
bool update_runs(GuestMemory mem, std::uint32_t update);

// Mode 35: one player; what the screen stored for the seats.
std::vector<std::string> choose_one_player(GuestMemory mem);
// Mode 36: the human keeps the character the screen starts on; the computers pick theirs.
std::vector<std::string> choose_a_character(GuestMemory mem);
// Mode 37 from mode 36: the cursor to the race's entry, its options screen, and the start.
std::vector<std::string> choose_the_race(GuestMemory mem);
// Mode 6: the race up to play, the human's cursor moved and A pressed, then START for the pause
// menu, its quit and the quit's confirmation.
std::vector<std::string> race_and_quit(GuestMemory mem);
// Mode 37 again, entered by a minigame's leave.
std::vector<std::string> back_on_the_choice(GuestMemory mem);
// Mode 37 once it runs: the cursor right to `entry` (round past the last entry to the first where
// `entry` lies left of it), its options screen, and the start.
std::vector<std::string> choose_the_minigame(GuestMemory mem, std::int32_t entry);
// Mode 4: the throwing game up to play, the player walked along the lane and a throw made with A,
// then the pause menu's quit as in the race.
std::vector<std::string> throw_and_quit(GuestMemory mem);
// Mode 2: the race of section 21 up to the race itself, the human's car driven with A held, then
// the pause menu's quit as in the puzzle race.
std::vector<std::string> drive_and_quit(GuestMemory mem);
// Mode 10: the bomb battle up to play, the human's actor walked with the stick while the computers
// play, then the pause menu's quit as in the race.
std::vector<std::string> battle_and_quit(GuestMemory mem);
// Mode 3: the four-player race up to the race itself, the human's swing answered with the course's
// first button until the game takes a press, then the pause menu's quit as in the puzzle race.
std::vector<std::string> swing_and_quit(GuestMemory mem);
// Mode 7: the cube race up to play, a column stopped with A while the computers wait out their
// cool-down, then the pause menu's quit as in the puzzle race.
std::vector<std::string> stop_and_quit(GuestMemory mem);
// Mode 8: the panel-throwing game up to play, the human's cursor moved with the stick and a throw
// made with A while the computers play, then the pause menu's quit as in the puzzle race.
std::vector<std::string> aim_throw_and_quit(GuestMemory mem);
// Mode 11: the shared-panel game as the panel-throwing game, the cursor starting on the board's
// centre.
std::vector<std::string> aim_at_the_shared_panels_and_quit(GuestMemory mem);
// Mode 5: the shooting game up to play, A held until the game listens for a command, then the pause
// menu's quit as in the puzzle race.
std::vector<std::string> shoot_and_quit(GuestMemory mem);

// The completed writes of the save file in the program folder's saves, counted from the latest
// `start` on (the runtime replaces the file by a rename for each write). `watch` runs before the
// program starts; `start` and `count` on the watcher's thread, each once the runtime has written
// every change made before it (or the game in `mem` has run a while without it being written).
class SaveFileWrites {
public:
    void watch(const std::filesystem::path& program_folder);
    void start(GuestMemory mem);
    int count(GuestMemory mem);

private:
    int drained_writes(GuestMemory mem);

    int inotify_ = -1;
    std::string file_name_;
};

}  // namespace road_test
