#pragma once
// The world as the game starts it on the game image (test_support/game_image.h): section 0's data
// where the boot copy puts it, the image's cartridge installed, and the kernel's first game
// process bringing in the common overlay and the world module from the cartridge for the world
// mode; then each tick runs the update pass and each frame the draw pass, on the translated
// world's own code and the image's data. A test may change the image's bytes before the start.

#include "test_support/section_test.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace test_support {

class WorldRun : public SectionTest {
public:
    // The world mode, its argument from the title and the stage map (the game state they set up
    // stands), and a new file's first area.
    static constexpr std::uint32_t kWorldMode = 1;
    static constexpr std::uint32_t kFromScreen = 2;
    static constexpr std::int16_t kFirstArea = 350;
    static constexpr std::uint32_t kTitleMode = 31;

protected:
    WorldRun();

    // Installs `image` as the cartridge, copies its boot region into RAM as the boot does and the
    // common overlay as the screens before the world leave it; then runs `screen_before` (what the
    // screen that chose the world did) and starts the first game process in the world mode with
    // `argument`.
    // `stage_sections` are the stage overlays the kernel may load for the areas the run visits,
    // whose code the test links.
    void start(const std::vector<std::uint8_t>& image, std::uint32_t argument,
               const std::function<void()>& screen_before,
               const std::vector<const game::SectionDefinition*>& stage_sections = {});
    // A new file's first stage, as the stage map starts it: the game state anew, the first area.
    void start_new_file(const std::vector<std::uint8_t>& image);
    // The title's demonstration of the world, as the title starts it when the player leaves it
    // alone (its first one: the demo in area 169 on recorded input).
    void start_title_demo(const std::vector<std::uint8_t>& image);
    // Controller 0's kernel tables as a read leaves them, before each tick from now on.
    void hold_pad(std::uint16_t held, std::int8_t stick_x, std::int8_t stick_y);
    // One tick (the update pass) and one frame (the draw pass), then after_step().
    void step();
    // One step with `buttons` newly pressed (and held) besides what the pad holds.
    void press(std::uint16_t buttons);
    // One step with the stick newly pushed in `direction` (the pad's direction bits), as the
    // menus read it.
    void push_stick(std::uint16_t direction);
    // Ticks, each followed by a frame, until the world's update runs (at most `limit`); whether it
    // does.
    bool run_to_world(int limit);

    // The stick, at a walk's length, that walks the player along the world direction (`dx`, `dz`):
    // the player's update turns the stick by the world camera's yaw into world axes, and this is
    // that turn undone, from the yaw as the camera's record holds it now.
    void steer_along(float dx, float dz);
    // Steps with the stick steered toward (`x`, `z`) afresh each step, as the camera follows, until
    // `arrived` holds or the player stands within a step of the point, at most `limit` steps; then
    // lets the stick go. Whether `arrived` held.
    bool walk_toward(float x, float z, const std::function<bool()>& arrived, int limit);
    // Toward the object at `record` and on through its place (a touch needs the player pressing
    // on), until `arrived` holds, at most `limit` steps.
    bool walk_through(std::uint32_t record, const std::function<bool()>& arrived, int limit);
    // The same along the world direction (`dx`, `dz`), with no point to stop at.
    bool walk_along(float dx, float dz, const std::function<bool()>& arrived, int limit);
    // The item screen's cursor taken by the stick to grid cell `cell` of `page`, as a player moves
    // it: right until the page shows (a row's end turns it), then down or up to the row and along
    // it, a few steps after each push. Whether it got there.
    bool move_item_cursor(std::int8_t page, std::int8_t cell);

    // What a test adds to every step: the frame build's own steps the world run leaves out, or
    // what it watches.
    virtual void after_step() {}

    // The player's state number, its area and its position.
    std::int32_t player_state() const;
    std::int32_t area() const;
    // The first live world object of `kind`, 0 while there is none.
    std::uint32_t live_object(std::int16_t kind) const;
    // Whether event flag `flag` is set in the game state.
    bool flag_set(std::uint32_t flag) const;

private:
    void step_with(std::uint16_t pressed, std::uint16_t stick_direction);

    std::uint16_t held_ = 0;
    std::int8_t stick_x_ = 0;
    std::int8_t stick_y_ = 0;
};

}  // namespace test_support
