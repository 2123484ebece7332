#pragma once
// The player of a played stage run: the player record of slot 1 moved by a script in place of the
// player's own update. It takes the spawned objects in turn (the nearest live one of the kinds not
// yet visited): it first stands still far off, so the waiting kinds wait, then walks up until it
// is touched and backs off; from the second round of visits on it then shoots with its current
// item (the straight shot, kind 91, in the played world) until the object is down or the time is
// up, so every kind meets the player before a stray shot can end it. Near an object it keeps to
// the object's height, so fliers are touched and hit too, and it aims where the object will be.
// While it is touched, once none of its shots is in flight, it uses the first of its items that
// can be used there, again after each use has ended, as often on objects of one kind as the item
// allows. By
// the objects of the kinds it waits by (those that answer only at times), it stays longer at the
// touch, keeping up with the object and pressing the action button again and again. It stands in
// for the player's update in two more ways: a stop of the world holds it, and the hit flash a
// touch leaves it is cleared after the hurt time.

#include "game/section00/resource_manager.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace stage_overlay_test {

// An item the party holds `count` of; the player uses it at most `per_kind` times on objects of
// one kind.
struct ItemUse {
    std::int32_t item;
    int count = 1;
    int per_kind = 1;
};

class ScriptedPlayer {
public:
    // The distances and times of each visit.
    static constexpr float kFarOff = 700.0f;
    static constexpr float kTouching = 30.0f;
    static constexpr float kShootingFrom = 120.0f;
    static constexpr float kStep = 9.0f;
    static constexpr int kWaitTicks = 40;
    static constexpr int kTouchTicks = 20;
    // The tick of a touch on which it presses the action button; its items follow.
    static constexpr int kTalkTick = 2;
    // By a kind it waits by: how long it stays at the touch, and how often it presses again (every
    // few ticks, so that each press is a new one).
    static constexpr int kPatientTouchTicks = 320;
    static constexpr int kTalkInterval = 8;
    static constexpr int kShootTicks = 96;
    static constexpr int kShotInterval = 8;
    // How far the straight shot flies in a tick.
    static constexpr float kShotSpeed = 30.0f;
    static constexpr int kHurtTicks = 30;
    // How long it reads each page of a message.
    static constexpr int kReadTicks = 20;
    // A walk that has not arrived by then (the object moves off, or keeps up) ends anyway.
    static constexpr int kWalkTicks = 80;
    // The player keeps inside the room's rim.
    static constexpr float kReach = 3560.0f;

    ScriptedPlayer(std::vector<std::int16_t> kinds, std::vector<ItemUse> items,
                   std::vector<std::int16_t> waited_by = {});

    // One tick of the script, where the world's main update runs the player's update.
    void step(std::uint8_t* rdram, guest_context* ctx);

    // After the message window has read the tick's buttons: a press that read on through a message
    // is up again by the next tick's contact pass, as the next pad read has it. Held on, the press
    // that closed the message would examine the object again as the world runs on.
    void end_tick(const GuestMemory& mem);

private:
    enum class Phase { Leave, Wait, Approach, Touch, BackOff, Shoot };
    // The state the kinds are in once their hit points are gone.
    static constexpr std::int32_t kDown = 10;

    bool live(const GuestMemory& mem, std::uint32_t record) const;

    bool waits_by(const GuestMemory& mem, const game::section00::velm_object_record& r) const;

    // The nearest live object of the kinds not visited yet; once all were, the visits begin again.
    void choose(const GuestMemory& mem, const game::section00::velm_object_record& player);

    // The action button (B) as newly pressed this tick, or not.
    static void press(const GuestMemory& mem, bool down);

    static bool shot_in_flight(const GuestMemory& mem);

    // The first item the party holds that can be used here on an object of a kind it was used on
    // fewer times than the item allows (the object its check finds), as the item screen uses it:
    // its check, then the start of its use, which the world's tick runs on; false when none. As
    // the item screen, which does not open while a use runs (a scene's message may let the world
    // run on before the scene has ended), no second use begins over the first.
    bool use_items(std::uint8_t* rdram, guest_context* ctx);

    void next(Phase phase);

    // A step of at most kStep and at most `left` along (dx, dz); false when the rim stops it.
    static bool walk(const game::section00::velm_object_record& player, float dx, float dz, float distance, float left);

    // The player turns to where the object will be when a shot from here reaches it.
    static void aim(const GuestMemory& mem, const game::section00::velm_object_record& player,
                    const game::section00::velm_object_record& target, float distance);
    static void face(const game::section00::velm_object_record& player, float dx, float dz);

    void recover(const GuestMemory& mem, const game::section00::velm_object_record& player);

    std::vector<std::int16_t> kinds_;
    std::vector<ItemUse> items_;
    std::vector<std::int16_t> waited_by_;
    std::set<std::uint32_t> visited_;
    std::map<std::pair<std::int32_t, std::int16_t>, int> used_on_;
    std::uint32_t target_ = 0;
    Phase phase_ = Phase::Leave;
    int ticks_ = 0;
    int hurt_ticks_ = 0;
    int held_ticks_ = 0;
    bool reading_press_ = false;
    int round_ = 0;
};

}  // namespace stage_overlay_test
