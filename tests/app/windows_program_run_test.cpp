// The Windows program started as a user starts it, from a folder of its own.
//
// With no cartridge image it says why on its error stream and in a message box of the two texts a
// user reads, and once the box's button is pressed it ends with code 2. The box is found by its
// title among the program's own windows and its button pressed as a user would.
//
// On the synthetic game image (which the check build's program accepts) it opens its window and
// runs the game's first screen, the boot screen, on the graphics API Automatic picks (Vulkan under
// Wine); the test reads the window's picture from the X screen, as a user sees it. Then it quits
// through the PC menu with the keyboard, the keys sent through the system's input queue as a
// user's keyboard sends them: Escape opens the menu, which the picture then shows, the arrows reach
// "Exit game", Return asks, and "Exit" ends the program with code 0.

#include "../audio_rsp/synthetic_microcode.h"
#include "test_support/game_image.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const wchar_t* kBoxTitle = L"Velmarch-3: supported ROM not found";
constexpr const wchar_t* kBoxText =
    L"Place the original Japanese Tibbelo 3 ROM (.z64) next to this EXE. Any filename is accepted; contents must "
    L"match the supported ROM.";
constexpr const wchar_t* kWindowTitle = L"Velmarch-3";
constexpr auto kPatience = std::chrono::seconds(90);
// More than the items of the menu's longest tab.
constexpr int kDownsToTheFooter = 40;

std::filesystem::path ownFolder() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return std::filesystem::path(path).parent_path();
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::wstring windowText(HWND window) {
    std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

// Asks `ready` every 50 ms until it holds, the program has ended or the patience is used up.
bool waitFor(HANDLE process, const std::function<bool()>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline || WaitForSingleObject(process, 0) != WAIT_TIMEOUT) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

struct BoxParts {
    std::vector<std::wstring> texts;
    HWND button = nullptr;
};

BOOL CALLBACK collectChild(HWND child, LPARAM context) {
    auto* parts = reinterpret_cast<BoxParts*>(context);
    wchar_t className[64]{};
    GetClassNameW(child, className, 64);
    if (_wcsicmp(className, L"Button") == 0) {
        parts->button = child;
    } else {
        parts->texts.push_back(windowText(child));
    }
    return TRUE;
}

// The program's visible top-level window of the given title.
struct Found {
    DWORD process;
    const wchar_t* title;
    HWND window = nullptr;
};

BOOL CALLBACK findWindow(HWND window, LPARAM context) {
    auto* found = reinterpret_cast<Found*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == found->process && IsWindowVisible(window) && windowText(window) == found->title) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

HWND programWindow(DWORD process, const wchar_t* title) {
    Found found{process, title};
    EnumWindows(&findWindow, reinterpret_cast<LPARAM>(&found));
    return found.window;
}

class ProgramFolder {
public:
    ProgramFolder()
        : path_(std::filesystem::temp_directory_path() / ("velm-program-" + std::to_string(GetCurrentProcessId()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ProgramFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A copy of the program in a folder of its own, started there with its standard output and error
// in a file beside it. It is made to end, if it has not, when the test is done with it.
class ProgramCopy {
public:
    explicit ProgramCopy(const ProgramFolder& folder) : errorFile_(folder.path() / "stderr.txt") {
        const std::filesystem::path program = ownFolder() / VELM_PROGRAM_FROM_TESTS;
        copy_ = folder.path() / "velmarch3.exe";
        std::filesystem::copy_file(program, copy_);
        std::filesystem::copy(program.parent_path() / "assets", folder.path() / "assets",
                              std::filesystem::copy_options::recursive);
    }
    ~ProgramCopy() {
        if (started_.hProcess != nullptr) {
            end();
            CloseHandle(started_.hThread);
            CloseHandle(started_.hProcess);
        }
    }

    // `environment` adds "NAME=value" entries to the test's own for the program.
    bool start(const std::vector<std::wstring>& environment = {}) {
        std::wstring block;
        wchar_t* own = GetEnvironmentStringsW();
        for (const wchar_t* entry = own; *entry != L'\0'; entry += wcslen(entry) + 1) {
            block.append(entry).push_back(L'\0');
        }
        FreeEnvironmentStringsW(own);
        for (const std::wstring& entry : environment) {
            block.append(entry).push_back(L'\0');
        }
        block.push_back(L'\0');
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE error = CreateFileW(errorFile_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (error == INVALID_HANDLE_VALUE) {
            return false;
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = error;
        startup.hStdError = error;
        std::wstring commandLine = L"\"" + copy_.wstring() + L"\"";
        const bool started =
            CreateProcessW(copy_.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                           block.data(), copy_.parent_path().c_str(), &startup, &started_);
        CloseHandle(error);
        return started;
    }
    HANDLE process() const { return started_.hProcess; }
    DWORD id() const { return started_.dwProcessId; }
    // Waits for the program's end (ending it with code 99 past the patience) and gives its code.
    DWORD end() {
        if (WaitForSingleObject(started_.hProcess, DWORD(kPatience / std::chrono::milliseconds(1))) != WAIT_OBJECT_0) {
            TerminateProcess(started_.hProcess, 99);
            WaitForSingleObject(started_.hProcess, INFINITE);
        }
        DWORD code = 0;
        GetExitCodeProcess(started_.hProcess, &code);
        return code;
    }
    // The error stream is a text stream: its lines end in CR LF on Windows.
    std::string errors() const {
        std::string text = readText(errorFile_);
        std::erase(text, '\r');
        return text;
    }

private:
    std::filesystem::path copy_;
    std::filesystem::path errorFile_;
    PROCESS_INFORMATION started_{};
};

TEST(WindowsProgramRun, WithoutACartridgeItShowsWhyAndEndsWithCode2) {
    ProgramFolder folder;
    ProgramCopy program(folder);
    ASSERT_TRUE(program.start());

    // The box's title comes before its controls: it is read once its text and button are there.
    HWND box = nullptr;
    BoxParts parts;
    const bool complete = waitFor(program.process(), [&] {
        box = programWindow(program.id(), kBoxTitle);
        parts = BoxParts{};
        if (box != nullptr) {
            EnumChildWindows(box, &collectChild, reinterpret_cast<LPARAM>(&parts));
        }
        return parts.button != nullptr &&
               std::find(parts.texts.begin(), parts.texts.end(), kBoxText) != parts.texts.end();
    });
    if (parts.button != nullptr) {
        SendMessageW(parts.button, BM_CLICK, 0, 0);
    }
    const DWORD code = program.end();

    ASSERT_NE(box, nullptr) << "no message box titled as the program's; its error stream:\n" << program.errors();
    EXPECT_TRUE(complete) << "the box lacks its text or its button";
    EXPECT_EQ(code, 2u);
    const std::string errors = program.errors();
    EXPECT_EQ(errors.rfind("Velmarch-3: supported ROM not found\nPlace the original Japanese Tibbelo 3 ROM", 0), 0u)
        << errors;
    EXPECT_NE(errors.find("No .z64 file in "), std::string::npos) << errors;
}

// The program's exit code, or STILL_ACTIVE while it runs.
DWORD programCode(const ProgramCopy& program) {
    DWORD code = 0;
    GetExitCodeProcess(program.process(), &code);
    return code;
}

// A picture, one 0xRRGGBB value a pixel, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::size_t colours() const { return std::set<std::uint32_t>(pixels.begin(), pixels.end()).size(); }
    bool operator==(const Picture&) const = default;
};

// The X screen, as tests/app/x_screen_reader.py reads it for this program in the folder
// VELM_SCREEN_READER names (tests/app/with_screen_reader.sh starts it): Wine's GDI shows a window's
// own drawing only, not what a Vulkan swapchain presented into it. Empty when no reader answers.
Picture xScreen() {
    Picture picture;
    const char* folder = std::getenv("VELM_SCREEN_READER");
    if (folder == nullptr) {
        return picture;
    }
    const std::filesystem::path unixFolder = std::filesystem::path("Z:") / folder;
    const std::filesystem::path answer = unixFolder / "screen.ppm";
    std::filesystem::remove(answer);
    std::ofstream(unixFolder / "request").close();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(answer) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream file(answer, std::ios::binary);
    std::string magic;
    int maximum = 0;
    if (!(file >> magic >> picture.width >> picture.height >> maximum) || magic != "P6" || maximum != 255) {
        return {};
    }
    file.get();
    picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
    for (std::uint32_t& pixel : picture.pixels) {
        unsigned char rgb[3]{};
        file.read(reinterpret_cast<char*>(rgb), 3);
        pixel = std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
    }
    if (!file) {
        return {};
    }
    return picture;
}

// The part of the window's client area that lies on the X screen (Wine draws the window's frame
// itself, without a window manager, so the client area may reach past the screen's bottom).
Picture clientPicture(HWND window) {
    Picture picture;
    RECT client{};
    POINT origin{0, 0};
    const Picture screen = xScreen();
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin) || origin.x < 0 || origin.y < 0) {
        return picture;
    }
    picture.width = std::max(0, std::min(int(client.right), screen.width - int(origin.x)));
    picture.height = std::max(0, std::min(int(client.bottom), screen.height - int(origin.y)));
    for (int row = 0; row < picture.height; ++row) {
        const auto first = screen.pixels.begin() + (origin.y + row) * screen.width + origin.x;
        picture.pixels.insert(picture.pixels.end(), first, first + picture.width);
    }
    return picture;
}

// One key pressed and let go through the system's input queue, as a keyboard sends it, to the
// window brought to the front; the waits give the program's event pump, which reads the keys
// between its frames, time to see each state.
void press(HWND window, WORD key) {
    SetForegroundWindow(window);
    const bool extended = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = WORD(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = extended ? KEYEVENTF_EXTENDEDKEY : 0;
    SendInput(1, &input, sizeof(INPUT));
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    input.ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(INPUT));
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
}

TEST(WindowsProgramRun, OnTheGameImageItPresentsTheGameAndQuitsThroughThePcMenu) {
    if (!VELM_PROGRAM_TAKES_GAME_IMAGE) {
        GTEST_SKIP() << "this build's program accepts the supported cartridge only (VELM_SYNTHETIC_CARTRIDGE)";
    }
    ProgramFolder folder;
    test_support::GameImage{audio_rsp_test::microcode_data()}.write(folder.path() / "tibbelo3.z64");
    // A window of the 320x240 X screen's size (the test run's), so that nearly all of its picture
    // is on the screen: all but the strip of Wine's own frame at its top.
    std::ofstream(folder.path() / "port_pc_settings.json")
        << R"({"graphics": {"display_width": 320, "display_height": 240}})";
    ProgramCopy program(folder);
    // Wine has no sound device here; SDL's own driver that plays nowhere stands in for it.
    ASSERT_TRUE(program.start({L"SDL_AUDIODRIVER=dummy"}));

    HWND window = nullptr;
    const bool opened =
        waitFor(program.process(), [&] { return (window = programWindow(program.id(), kWindowTitle)); });
    ASSERT_TRUE(opened) << "no window of the program's; its error stream:\n" << program.errors();

    // The game's first screens run (the synthetic boot screen is black) until the keys come.
    ASSERT_FALSE(xScreen().pixels.empty()) << "no picture of the X screen: the program runs under "
                                              "tests/app/with_screen_reader.sh";
    // SDL places the window once it has made it.
    Picture before;
    ASSERT_TRUE(waitFor(program.process(), [&] { return !(before = clientPicture(window)).pixels.empty(); }))
        << "the window never lay on the screen; the program's code " << programCode(program) << ", its error stream:\n"
        << program.errors();

    // Escape opens the PC menu, which the renderer draws over the game's picture: the presented
    // picture changes and holds more than one colour.
    press(window, VK_ESCAPE);
    Picture menu;
    const bool drawn = waitFor(program.process(), [&] {
        menu = clientPicture(window);
        return menu != before && menu.colours() > 1;
    });
    EXPECT_TRUE(drawn) << "the window shows " << menu.colours() << " colour(s) of " << menu.width << "x" << menu.height
                       << "; its error stream:\n"
                       << program.errors();

    // Down until the cursor has passed the longest tab's items and stands in the footer, which ends
    // the menu (the cursor does not wrap); Right past "Continue" and "Reset game" to "Exit game",
    // whose popup opens with the cursor on "Cancel", left of which "Exit" stands.
    for (int step = 0; step < kDownsToTheFooter; ++step) {
        press(window, VK_DOWN);
    }
    for (const WORD key : {VK_RIGHT, VK_RIGHT, VK_RETURN, VK_LEFT}) {
        press(window, key);
    }
    EXPECT_EQ(WaitForSingleObject(program.process(), 0), DWORD(WAIT_TIMEOUT)) << "the program ended before \"Exit\"";
    press(window, VK_RETURN);
    const DWORD code = program.end();
    const std::string errors = program.errors();
    EXPECT_EQ(code, 0u) << errors;
    // Under Wine Automatic takes Vulkan, and says so.
    EXPECT_NE(errors.find("Graphics API: Vulkan (Automatic"), std::string::npos) << errors;
}

}  // namespace
