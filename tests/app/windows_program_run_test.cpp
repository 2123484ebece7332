// The Windows program started as a user starts it, from a folder of its own with no cartridge
// image: it says why on its error stream and in a message box of the two texts a user reads, and
// once the box's button is pressed it ends with code 2. The box is found by its title among the
// program's own windows and its button pressed as a user would.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const wchar_t* kBoxTitle = L"Velmarch-3: supported ROM not found";
constexpr const wchar_t* kBoxText =
    L"Place the original Japanese Tibbelo 3 ROM (.z64) next to this EXE. Any filename is accepted; contents must "
    L"match the supported ROM.";
constexpr auto kPatience = std::chrono::seconds(90);

std::filesystem::path ownFolder() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return std::filesystem::path(path).parent_path();
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct BoxParts {
    std::vector<std::wstring> texts;
    HWND button = nullptr;
};

BOOL CALLBACK collectChild(HWND child, LPARAM context) {
    auto* parts = reinterpret_cast<BoxParts*>(context);
    wchar_t className[64]{};
    GetClassNameW(child, className, 64);
    std::wstring text(size_t(GetWindowTextLengthW(child)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(child, text.data(), int(text.size()))));
    if (_wcsicmp(className, L"Button") == 0) {
        parts->button = child;
    } else {
        parts->texts.push_back(text);
    }
    return TRUE;
}

struct Found {
    DWORD process;
    HWND window = nullptr;
};

BOOL CALLBACK findBox(HWND window, LPARAM context) {
    auto* found = reinterpret_cast<Found*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    std::wstring title(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    title.resize(size_t(GetWindowTextW(window, title.data(), int(title.size()))));
    if (process == found->process && title == kBoxTitle) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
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

TEST(WindowsProgramRun, WithoutACartridgeItShowsWhyAndEndsWithCode2) {
    const std::filesystem::path program = ownFolder() / VELM_PROGRAM_FROM_TESTS;
    ASSERT_TRUE(std::filesystem::exists(program)) << program.string();
    ProgramFolder folder;
    const std::filesystem::path copy = folder.path() / "velmarch3.exe";
    std::filesystem::copy_file(program, copy);
    const std::filesystem::path errorFile = folder.path() / "stderr.txt";

    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE error = CreateFileW(errorFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(error, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = error;
    startup.hStdError = error;
    PROCESS_INFORMATION started{};
    std::wstring commandLine = L"\"" + copy.wstring() + L"\"";
    ASSERT_TRUE(CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               folder.path().c_str(), &startup, &started));
    CloseHandle(error);

    // The box's title comes before its controls: it is read once its text and button are there.
    Found found{started.dwProcessId};
    BoxParts parts;
    const auto complete = [&parts] {
        return parts.button != nullptr &&
               std::find(parts.texts.begin(), parts.texts.end(), kBoxText) != parts.texts.end();
    };
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!complete() && std::chrono::steady_clock::now() < deadline &&
           WaitForSingleObject(started.hProcess, 0) == WAIT_TIMEOUT) {
        found.window = nullptr;
        EnumWindows(&findBox, reinterpret_cast<LPARAM>(&found));
        parts = BoxParts{};
        if (found.window != nullptr) {
            EnumChildWindows(found.window, &collectChild, reinterpret_cast<LPARAM>(&parts));
        }
        if (!complete()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (parts.button != nullptr) {
        SendMessageW(parts.button, BM_CLICK, 0, 0);
    }
    const bool ended =
        WaitForSingleObject(started.hProcess, DWORD(kPatience / std::chrono::milliseconds(1))) == WAIT_OBJECT_0;
    if (!ended) {
        TerminateProcess(started.hProcess, 99);
        WaitForSingleObject(started.hProcess, INFINITE);
    }
    DWORD code = 0;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);

    ASSERT_NE(found.window, nullptr) << "no message box titled as the program's; its error stream:\n"
                                     << readText(errorFile);
    EXPECT_NE(std::find(parts.texts.begin(), parts.texts.end(), kBoxText), parts.texts.end());
    ASSERT_NE(parts.button, nullptr);
    ASSERT_TRUE(ended) << "the program did not end once its box was closed";
    EXPECT_EQ(code, 2u);
    // The error stream is a text stream: its lines end in CR LF on Windows.
    std::string errors = readText(errorFile);
    std::erase(errors, '\r');
    EXPECT_EQ(errors.rfind("Velmarch-3: supported ROM not found\nPlace the original Japanese Tibbelo 3 ROM", 0), 0u)
        << errors;
    EXPECT_NE(errors.find("No .z64 file in "), std::string::npos) << errors;
}

}  // namespace
