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
// Text too tall for the screen is tried smaller in these steps, down to the smallest size.
constexpr float kTextSizeStep = 0.125f;
constexpr float kSmallestTextSize = 0.5f;
// The screen taken when the system cannot say how large it is: the message's width, no height limit.
constexpr SDL_Rect kUnknownScreen{0, 0, kWidth, 1 << 14};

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

void redraw(SDL_Window* window, const char* title, const char* text, float text_size) {
    const float scale = window_scale(window) * text_size;
    if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
        draw_message(surface, title, text, scale);
        SDL_UpdateWindowSurface(window);
    }
}

// Lays the message out `width` pixels wide and draws it into `surface` when there is one; the
// height the whole text needs.
int lay_out_message(SDL_Surface* surface, int width, const char* title, const char* text, float scale) {
    if (surface != nullptr) {
        SDL_FillRect(
            surface, nullptr,
            SDL_MapRGB(surface->format, (kBackground >> 16) & 0xFF, (kBackground >> 8) & 0xFF, kBackground & 0xFF));
    }
    const int margin = static_cast<int>(std::lround(kMargin * scale));
    const int line_width = std::max(1, width - 2 * margin);
    const TextRaster heading(kTitlePixels * scale);
    const TextRaster body(kTextPixels * scale);
    int y = margin;
    for (const std::string& line : heading.wrap(title, line_width)) {
        if (surface != nullptr) {
            heading.draw(surface, margin, y, line, kTitleColour);
        }
        y += heading.line_height();
    }
    y += body.line_height() / 2;
    for (const std::string& line : body.wrap(std::string(text) + "\n\n" + kCloseHint, line_width)) {
        if (surface != nullptr) {
            body.draw(surface, margin, y, line, kTextColour);
        }
        y += body.line_height();
    }
    return y + margin;
}
}  // namespace

int draw_message(SDL_Surface* surface, const char* title, const char* text, float scale) {
    return lay_out_message(surface, surface->w, title, text, scale);
}

MessageLayout message_layout(const char* title, const char* text, SDL_Rect screen, float density) {
    MessageLayout layout;
    layout.width = std::max(1, std::min(kWidth, screen.w));
    const int pixel_width = static_cast<int>(std::lround(layout.width * density));
    const int screen_height = std::max(1, screen.h);
    for (float size = 1.0f;; size -= kTextSizeStep) {
        const int needed = lay_out_message(nullptr, pixel_width, title, text, density * size);
        layout.height = static_cast<int>(std::ceil(needed / density));
        layout.text_size = size;
        if (layout.height <= screen_height || size - kTextSizeStep < kSmallestTextSize) {
            layout.height = std::min(layout.height, screen_height);
            return layout;
        }
    }
}

bool show_message_window(const char* title, const char* text) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    bool shown = false;
    if (!draws_nowhere()) {
        if (SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                                  kWidth / 2, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI)) {
            // Sized to the text it has to hold, at the window's pixel density, and to the screen.
            if (SDL_GetWindowSurface(window) != nullptr) {
                SDL_Rect screen = kUnknownScreen;
                if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) != 0) {
                    screen = kUnknownScreen;
                }
                const MessageLayout layout = message_layout(title, text, screen, window_scale(window));
                SDL_SetWindowSize(window, layout.width, layout.height);
                SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
                SDL_ShowWindow(window);
                SDL_RaiseWindow(window);
                redraw(window, title, text, layout.text_size);
                shown = true;
                for (SDL_Event event; SDL_WaitEvent(&event) != 0 && !ends_the_message(event);) {
                    if (event.type == SDL_WINDOWEVENT) {
                        redraw(window, title, text, layout.text_size);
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
