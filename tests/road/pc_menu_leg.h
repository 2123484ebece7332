#pragma once
// The PC menu in the smallest window the program allows (the game's 320 x 240), as the player at
// the controller meets it at the boot screen: opened with Back, every tab walked with the d-pad
// from its tab down to the footer's buttons and back up, each tab chosen with A, then closed with
// Back. Whether a press moved the cursor is the menu's own record of it; after each press the
// window's picture, once it shows the move, shows where the cursor went: its frame (the one thing
// the menu draws in ImGui's navigation colour) shown inside the menu's window, and the footer's
// buttons inside it above its bottom edge.

#include <string>
#include <vector>

namespace road_test {

// What the player saw: "menu open", a line for each tab walked ("<tab> walked"), or what went wrong
// at the stop it went wrong ("<tab>: <what> at stop <n>"), and "menu closed".
std::vector<std::string> walk_the_pc_menu();

// The PC menu opened (or closed) with the controller's Back button, pressed again while the shell
// missed the press; whether it is as asked.
bool turn_the_pc_menu(bool open);

}  // namespace road_test
