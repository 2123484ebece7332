// The window wrapper: display rates, the new window's placement, the state the event thread
// publishes for the present thread, and the event filter chained before the embedding program's.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "prism/application/application_window.h"

namespace {

TEST(RefreshRateTest, ReportedRatesBecomeWholeDisplayRates) {
    const struct {
        uint32_t reported;
        bool interlaced;
        uint32_t expected;
    } cases[] = {
        {59, false, 60}, {30, true, 60}, {144, false, 144}, {239, false, 240},
        {60, false, 60}, {29, true, 58}, {119, false, 120}, {0, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Prism::normaliseRefreshRate(c.reported, c.interlaced), c.expected)
            << c.reported << (c.interlaced ? " interlaced" : "");
    }
}

TEST(NewWindowRectTest, CentredOnTheScreenTruncatedTowardZero) {
    const struct {
        int32_t screenWidth, screenHeight, left, top;
    } cases[] = {
        {1920, 1080, 320, 180},
        {1024, 768, -128, 24},
        {1279, 719, 0, 0},  // -1 / 2 truncates to 0, not -1
        {1282, 723, 1, 1},
    };
    for (const auto& c : cases) {
        const Prism::WindowRect rect = Prism::centredWindowRect(c.screenWidth, c.screenHeight);
        EXPECT_EQ(rect.left, c.left) << c.screenWidth;
        EXPECT_EQ(rect.top, c.top) << c.screenHeight;
        EXPECT_EQ(rect.width, 1280);
        EXPECT_EQ(rect.height, 720);
    }
}

TEST(PublishedWindowStateTest, PresentThreadTakesUpWhatTheEventThreadPublished) {
    Prism::ApplicationWindow window;
    window.setup(nullptr, nullptr);
    window.publish(100, 200, 59, false);

    bool firstMove = false;
    bool secondMove = true;
    std::thread present([&] {
        window.detectRefreshRate();
        firstMove = window.detectWindowMoved();
        secondMove = window.detectWindowMoved();
    });
    present.join();
    EXPECT_EQ(window.refreshRate(), 60u);
    EXPECT_TRUE(firstMove);
    EXPECT_FALSE(secondMove);

    // A display whose rate is unknown keeps the rate measured before; a move is seen.
    window.publish(101, 200, 0, false);
    window.detectRefreshRate();
    EXPECT_EQ(window.refreshRate(), 60u);
    EXPECT_TRUE(window.detectWindowMoved());
    window.publish(101, 200, 144, false);
    window.detectRefreshRate();
    EXPECT_EQ(window.refreshRate(), 144u);
    EXPECT_FALSE(window.detectWindowMoved());
}

TEST(PublishedWindowStateTest, FirstMoveCheckIsTrueEvenBeforeAnythingWasPublished) {
    Prism::ApplicationWindow window;
    window.setup(nullptr, nullptr);
    EXPECT_TRUE(window.detectWindowMoved());
    EXPECT_FALSE(window.detectWindowMoved());
    window.detectRefreshRate();
    EXPECT_EQ(window.refreshRate(), 0u);
}

// Consumes key presses only.
class KeyListener : public Prism::ApplicationWindow::Listener {
public:
    explicit KeyListener(bool wants) : wants_(wants) {}
    bool wantsWindowEvents() override { return wants_; }
    bool sdlEventFilter(SDL_Event* event) override {
        seen.push_back(event->type);
        return event->type == SDL_KEYDOWN;
    }
    std::vector<uint32_t> seen;

private:
    bool wants_;
};

struct EarlierFilter {
    std::vector<uint32_t> seen;
    int verdict = 1;
    static int filter(void* userdata, SDL_Event* event) {
        auto* self = static_cast<EarlierFilter*>(userdata);
        self->seen.push_back(event->type);
        return self->verdict;
    }
};

class EventFilterTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        window = SDL_CreateWindow("filter test", 0, 0, 64, 48, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_SetEventFilter(&EarlierFilter::filter, &earlier);
    }
    void TearDown() override {
        SDL_SetEventFilter(nullptr, nullptr);
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }
    // SDL runs the filter on the pushing thread; 1 when the event reached the queue.
    static int push(uint32_t type) {
        SDL_Event event{};
        event.type = type;
        return SDL_PushEvent(&event);
    }

    SDL_Window* window = nullptr;
    EarlierFilter earlier;
};

TEST_F(EventFilterTest, UnconsumedEventsReachTheEarlierFilterWithItsOwnUserdata) {
    KeyListener listener(true);
    {
        Prism::ApplicationWindow wrapper;
        wrapper.setup(window, &listener);
        wrapper.installEventFilter();
        wrapper.installEventFilter();  // every screen update asks again: installed once
        EXPECT_EQ(wrapper.previousEventFilter(), &EarlierFilter::filter);
        EXPECT_EQ(wrapper.previousEventFilterUserdata(), &earlier);

        EXPECT_EQ(push(SDL_KEYDOWN), 0);  // consumed by the listener: dropped
        EXPECT_EQ(push(SDL_MOUSEMOTION), 1);
        earlier.verdict = 0;
        EXPECT_EQ(push(SDL_KEYUP), 0);  // the earlier filter's verdict stands
        EXPECT_EQ(listener.seen, (std::vector<uint32_t>{SDL_KEYDOWN, SDL_MOUSEMOTION, SDL_KEYUP}));
        EXPECT_EQ(earlier.seen, (std::vector<uint32_t>{SDL_MOUSEMOTION, SDL_KEYUP}));
    }
    // Gone with the wrapper: the earlier filter is back, and nothing calls the destroyed one.
    SDL_EventFilter filter = nullptr;
    void* userdata = nullptr;
    ASSERT_EQ(SDL_GetEventFilter(&filter, &userdata), SDL_TRUE);
    EXPECT_EQ(filter, &EarlierFilter::filter);
    EXPECT_EQ(userdata, &earlier);
}

// SDL itself discards the waiting events when a filter is set: a quit pushed just before the
// renderer's first screen update was lost, and the program never ended.
TEST_F(EventFilterTest, EventsWaitingWhenTheFilterGoesInAndOutAreKeptInOrder) {
    KeyListener listener(true);
    const auto waiting_types = [] {
        SDL_Event events[8];
        const int count = SDL_PeepEvents(events, 8, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        std::vector<uint32_t> types;
        for (int i = 0; i < count; ++i) {
            types.push_back(events[i].type);
        }
        return types;
    };
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    {
        Prism::ApplicationWindow wrapper;
        wrapper.setup(window, &listener);
        ASSERT_EQ(push(SDL_QUIT), 1);
        ASSERT_EQ(push(SDL_KEYDOWN), 1);
        ASSERT_EQ(push(SDL_USEREVENT), 1);
        wrapper.installEventFilter();
        EXPECT_EQ(waiting_types(), (std::vector<uint32_t>{SDL_QUIT, SDL_KEYDOWN, SDL_USEREVENT}));
        EXPECT_TRUE(listener.seen.empty());  // they came before the filter
        ASSERT_EQ(push(SDL_MOUSEMOTION), 1);
    }
    EXPECT_EQ(waiting_types(), (std::vector<uint32_t>{SDL_QUIT, SDL_KEYDOWN, SDL_USEREVENT, SDL_MOUSEMOTION}));
}

TEST_F(EventFilterTest, ListenerThatWantsNoEventsGetsNoFilter) {
    KeyListener listener(false);
    Prism::ApplicationWindow wrapper;
    wrapper.setup(window, &listener);
    wrapper.installEventFilter();
    EXPECT_FALSE(wrapper.eventFilterInstalled());
    EXPECT_EQ(push(SDL_KEYDOWN), 1);
    EXPECT_TRUE(listener.seen.empty());
}

TEST_F(EventFilterTest, FirstEventPublishesTheWindowState) {
    SDL_SetWindowPosition(window, 37, 41);
    KeyListener listener(true);
    Prism::ApplicationWindow wrapper;
    wrapper.setup(window, &listener);
    wrapper.installEventFilter();
    ASSERT_TRUE(wrapper.detectWindowMoved());  // nothing published yet: unknown position
    EXPECT_FALSE(wrapper.detectWindowMoved());
    push(SDL_MOUSEMOTION);
    EXPECT_TRUE(wrapper.detectWindowMoved());
    EXPECT_FALSE(wrapper.detectWindowMoved());
}

}  // namespace
