#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>

#include "engine/backends/headless/HeadlessWindow.h"
#include "engine/backends/sdl/SdlWindow.h"

using namespace eng;

TEST(HeadlessWindow, EventsTimeAndScreenshots) {
    HeadlessWindow w;
    EXPECT_EQ(w.Size(), (Vec2{720, 1280}));
    EXPECT_EQ(w.SafeArea(), (Rect{0, 0, 720, 1280}));
    w.PushPointer(PlatformEvent::Type::PointerDown, {10, 20});
    w.SetMinimised(true);
    w.SetMinimised(true);  // no second Pause
    std::vector<PlatformEvent> events;
    w.PollEvents(events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, PlatformEvent::Type::PointerDown);
    EXPECT_EQ(events[0].position, (Vec2{10, 20}));
    EXPECT_EQ(events[1].type, PlatformEvent::Type::Pause);
    EXPECT_TRUE(w.IsMinimised());
    events.clear();
    w.PollEvents(events);
    EXPECT_TRUE(events.empty());

    // Virtual time: waiting jumps ahead at once and never goes back.
    auto start = std::chrono::steady_clock::now();
    w.WaitUntil(3600.0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_DOUBLE_EQ(w.Now(), 3600.0);
    w.WaitUntil(10.0);
    EXPECT_DOUBLE_EQ(w.Now(), 3600.0);

    std::string path = std::string(FINMERRY_TEST_OUTPUT) + "/headless_shot.png";
    std::filesystem::create_directories(FINMERRY_TEST_OUTPUT);
    EXPECT_FALSE(w.Screenshot(path));  // nothing presented yet
    w.SetSize(90, 160);
    DrawList list;
    list.width = 90;
    list.height = 160;
    list.clearColor = Color::Hex(0x336699);
    DrawCmd cmd;
    cmd.rect = {10, 10, 20, 20};
    list.cmds.push_back(cmd);
    w.Present(list);
    list.cmds.clear();  // the window kept its own copy
    ASSERT_TRUE(w.Screenshot(path));
    const Image& img = w.RenderLastFrame();
    EXPECT_EQ(img.width, 90);
    EXPECT_EQ(img.rgba[(15 * 90 + 15) * 4], 255);
    EXPECT_EQ(img.rgba[0], 0x33);
}

TEST(SdlWindow, NoDisplayGivesNull) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_EQ(SdlWindow::Create(), nullptr);
    unsetenv("SDL_VIDEODRIVER");
}

TEST(SdlWindow, PortraitWindowPresentsAndWaitsWithoutSpinning) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto w = SdlWindow::Create();
    ASSERT_NE(w, nullptr);
    Vec2 size = w->Size();
    EXPECT_GT(size.y, size.x);
    EXPECT_NEAR(size.x / size.y, 9.0f / 16.0f, 0.01f);
    DrawList list;
    list.clearColor = Color::Hex(0x204060);
    w->Present(list);
    std::vector<PlatformEvent> events;
    w->PollEvents(events);

    std::clock_t cpu0 = std::clock();
    double t0 = w->Now();
    w->WaitUntil(t0 + 0.2);
    double waited = w->Now() - t0;
    double cpu = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    EXPECT_GE(waited, 0.0);
    EXPECT_LE(waited, 0.5);
    EXPECT_LT(cpu, 0.15);  // a sleep, not a spin

    // Window events become platform events.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 5;
    e.button.y = 7;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    events.clear();
    w->PollEvents(events);
    bool down = false, gotQuit = false;
    for (const auto& ev : events) {
        down |= ev.type == PlatformEvent::Type::PointerDown && ev.position == Vec2{5, 7};
        gotQuit |= ev.type == PlatformEvent::Type::Quit;
    }
    EXPECT_TRUE(down);
    EXPECT_TRUE(gotQuit);
    unsetenv("SDL_VIDEODRIVER");
}

TEST(SdlWindow, TextEntryIsOnOnlyWhileAskedAndTypedTextArrives) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto w = SdlWindow::Create();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive());  // a game key must not open the input method
    w->SetTextInput(true, {10, 20, 300, 40});
    EXPECT_TRUE(SDL_IsTextInputActive());

    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "\xc3\xa9\xe6\x97\xa5", sizeof(e.text.text));
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&key);
    std::vector<PlatformEvent> events;
    w->PollEvents(events);
    std::vector<std::string> seen;
    for (const auto& ev : events) {
        if (ev.type == PlatformEvent::Type::Text) seen.push_back("text:" + ev.text);
        if (ev.type == PlatformEvent::Type::Key) seen.push_back("key:" + ev.key);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"text:\xc3\xa9\xe6\x97\xa5", "key:Backspace"}));

    w->SetTextInput(false, {});
    EXPECT_FALSE(SDL_IsTextInputActive());
    unsetenv("SDL_VIDEODRIVER");
}
