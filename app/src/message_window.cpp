#include "message_window.h"

#include "text_raster.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace app {

namespace {
constexpr int kWidth = 640;
constexpr int kMargin = 24;
constexpr float kTitlePixels = 22.0f;
constexpr float kTextPixels = 17.0f;
constexpr Uint32 kBackground = 0x0A0E16;
constexpr Uint32 kTitleColour = 0xFF9A8C;
constexpr Uint32 kTextColour = 0xE8ECF2;
constexpr const char* kCloseHint = "Press any key or click to close.";

bool draws_nowhere() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "";
    return name == "dummy" || name == "offscreen";
}

bool ends_the_message(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONUP:
            return true;
        case SDL_WINDOWEVENT:
            return event.window.event == SDL_WINDOWEVENT_CLOSE;
        default:
            return false;
    }
}

float window_scale(SDL_Window* window) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    return surface != nullptr && width > 0 ? std::max(1.0f, static_cast<float>(surface->w) / width) : 1.0f;
}

void redraw(SDL_Window* window, const char* title, const char* text) {
    const float scale = window_scale(window);
    if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
        draw_message(surface, title, text, scale);
        SDL_UpdateWindowSurface(window);
    }
}
}  // namespace

int draw_message(SDL_Surface* surface, const char* title, const char* text, float scale) {
    SDL_FillRect(
        surface, nullptr,
        SDL_MapRGB(surface->format, (kBackground >> 16) & 0xFF, (kBackground >> 8) & 0xFF, kBackground & 0xFF));
    const int margin = static_cast<int>(std::lround(kMargin * scale));
    const int width = std::max(1, surface->w - 2 * margin);
    const TextRaster heading(kTitlePixels * scale);
    const TextRaster body(kTextPixels * scale);
    int y = margin;
    for (const std::string& line : heading.wrap(title, width)) {
        heading.draw(surface, margin, y, line, kTitleColour);
        y += heading.line_height();
    }
    y += body.line_height() / 2;
    for (const std::string& line : body.wrap(std::string(text) + "\n\n" + kCloseHint, width)) {
        body.draw(surface, margin, y, line, kTextColour);
        y += body.line_height();
    }
    return y + margin;
}

bool show_message_window(const char* title, const char* text) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    bool shown = false;
    if (!draws_nowhere()) {
        if (SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                                  kWidth / 2, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI)) {
            // Sized to the text it has to hold, at the window's pixel density.
            if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
                const float scale = window_scale(window);
                const int needed = draw_message(surface, title, text, scale);
                SDL_SetWindowSize(window, kWidth, static_cast<int>(std::ceil(needed / scale)));
                SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
                SDL_ShowWindow(window);
                SDL_RaiseWindow(window);
                redraw(window, title, text);
                shown = true;
                for (SDL_Event event; SDL_WaitEvent(&event) != 0 && !ends_the_message(event);) {
                    if (event.type == SDL_WINDOWEVENT) {
                        redraw(window, title, text);
                    }
                }
            }
            SDL_DestroyWindow(window);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

}  // namespace app
