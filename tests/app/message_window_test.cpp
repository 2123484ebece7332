// The start-up message's own window, for desktops where SDL's message box cannot start: its text
// wrapped into the window from the embedded font, and the window shown on a real X display.
#include "message_window.h"
#include "text_raster.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Whether any pixel of the rectangle differs from the background the message is drawn on.
bool has_ink(SDL_Surface* surface, SDL_Rect area) {
    const Uint32 background = *static_cast<const Uint32*>(surface->pixels);
    for (int y = area.y; y < area.y + area.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (row[x] != background) {
                return true;
            }
        }
    }
    return false;
}

TEST(MessageText, WordsWrapIntoTheWidthAndANewlineAlwaysBreaks) {
    const app::TextRaster text(17.0f);
    const int word = text.width("Velmarch");
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Velmarch Velmarch", 10 * word, {"Velmarch Velmarch"}},
        {"Velmarch Velmarch", word + 1, {"Velmarch", "Velmarch"}},
        {"Velmarch\nVelmarch", 10 * word, {"Velmarch", "Velmarch"}},
        // A word wider than the line is broken into pieces that fit, rather than cut off; a line
        // narrower than one character still takes one.
        {"a Velmarch b", text.width("Velm"), {"a", "Velm", "arch", "b"}},
        {"a Velmarch b", text.width("Velma") - 1, {"a", "Velm", "arch", "b"}},
        {"/tmp/Velmarch", text.width("/tmp/Velm"), {"/tmp/Velm", "arch"}},
        {"Velmarch", 1, {"V", "e", "l", "m", "a", "r", "c", "h"}},
        {"\xC3\xA9t\xC3\xA9", 1, {"\xC3\xA9", "t", "\xC3\xA9"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text.wrap(c.text, c.width), c.lines);
    }
    EXPECT_GT(text.width("WW"), text.width("ii"));
    EXPECT_GT(app::TextRaster(34.0f).line_height(), text.line_height());
}

TEST(MessageText, TheMessageIsDrawnInsideItsMarginsAndTellsTheHeightItNeeds) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    const std::string short_text = "Place the image next to the program.";
    const int short_height = app::draw_message(surface, "Velmarch-3: title", short_text.c_str(), 1.0f);
    std::string long_text;
    for (int i = 0; i < 12; ++i) {
        long_text += short_text + " ";
    }
    const int long_height = app::draw_message(surface, "Velmarch-3: title", long_text.c_str(), 1.0f);
    EXPECT_GT(long_height, short_height);
    ASSERT_LT(long_height, surface->h);
    constexpr int kMargin = 24;
    EXPECT_TRUE(has_ink(surface, {kMargin, kMargin, 640 - 2 * kMargin, long_height - 2 * kMargin}));
    EXPECT_FALSE(has_ink(surface, {0, 0, 640, kMargin - 4}));
    EXPECT_FALSE(has_ink(surface, {0, 0, kMargin - 2, surface->h}));
    EXPECT_FALSE(has_ink(surface, {640 - kMargin + 2, 0, kMargin - 2, surface->h}));
    EXPECT_FALSE(has_ink(surface, {0, long_height - kMargin + 4, 640, surface->h - long_height + kMargin - 4}));
    // Twice the pixel density draws the same message twice as tall.
    SDL_Surface* dense = SDL_CreateRGBSurfaceWithFormat(0, 1280, 1200, 32, SDL_PIXELFORMAT_ARGB8888);
    const int dense_height = app::draw_message(dense, "Velmarch-3: title", long_text.c_str(), 2.0f);
    EXPECT_GT(dense_height, long_height * 3 / 2);
    SDL_FreeSurface(dense);
    SDL_FreeSurface(surface);
}

// The window fits the screen it opens on: narrower where the screen is, with smaller text where
// the text would not fit its height, never past it.
TEST(MessageText, TheWindowIsLaidOutToFitTheScreen) {
    const std::string sentence = "Place the image next to the program. ";
    std::string long_text;
    for (int i = 0; i < 12; ++i) {
        long_text += sentence;
    }
    std::string endless;
    for (int i = 0; i < 200; ++i) {
        endless += sentence;
    }
    struct Case {
        const char* name;
        const std::string& text;
        SDL_Rect screen;
        float density;
        int width;
        bool full_size;
        bool capped;
    };
    const Case cases[] = {
        {"a desktop", long_text, {0, 0, 1920, 1040}, 1.0f, 640, true, false},
        {"a dense desktop", long_text, {0, 0, 1920, 1040}, 2.0f, 640, true, false},
        {"a screen of the game's size", long_text, {0, 0, 320, 240}, 1.0f, 320, false, false},
        {"a text no screen holds", endless, {0, 0, 320, 240}, 1.0f, 320, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const app::MessageLayout layout = app::message_layout("Velmarch-3: title", c.text.c_str(), c.screen, c.density);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_LE(layout.height, c.screen.h);
        EXPECT_EQ(layout.text_size == 1.0f, c.full_size) << layout.text_size;
        EXPECT_GE(layout.text_size, 0.5f);
        const int pixel_width = static_cast<int>(layout.width * c.density);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, pixel_width, 4096, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        const int needed =
            app::draw_message(surface, "Velmarch-3: title", c.text.c_str(), c.density * layout.text_size);
        SDL_FreeSurface(surface);
        if (c.capped) {
            EXPECT_EQ(layout.text_size, 0.5f);
            EXPECT_EQ(layout.height, c.screen.h);
        } else {
            // The whole text, in screen units, and not smaller than it has to be.
            EXPECT_EQ(layout.height, (needed + static_cast<int>(c.density) - 1) / static_cast<int>(c.density));
        }
    }
}

// The user's quit comes only once the window shows, from another thread: the window has to wait
// for it, and takes it (nothing is left in the queue for the program after it).
TEST(MessageWindow, OnADisplayTheWindowIsShownUntilTheUserEndsIt) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        GTEST_SKIP() << "no display: " << SDL_GetError();
    }
    static std::atomic<bool> shown{false};
    static std::atomic<bool> quit_sent{false};
    shown = false;
    quit_sent = false;
    const SDL_EventFilter watch = [](void*, SDL_Event* event) {
        if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN) {
            shown = true;
        }
        return 0;
    };
    SDL_AddEventWatch(watch, nullptr);
    std::thread user([] {
        while (!shown) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Time enough for a window that does not wait to be gone.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        quit_sent = true;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    const bool result = app::show_message_window("Velmarch-3: test", "A message.");
    const bool waited = quit_sent;
    if (!shown) {
        shown = true;  // the thread would wait for ever
    }
    user.join();
    SDL_DelEventWatch(watch, nullptr);
    EXPECT_TRUE(result);
    EXPECT_TRUE(waited) << "the window ended before the user did";
    EXPECT_FALSE(SDL_HasEvent(SDL_QUIT)) << "the window took the user's quit";
    SDL_Quit();
}

TEST(MessageWindow, ADriverThatDrawsNowhereShowsNoWindowAndDoesNotWait) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_FALSE(app::show_message_window("Velmarch-3: test", "A message."));
    SDL_Quit();
}

}  // namespace
