// The desktop host played as a person plays it: the window's own clock replaced by uneven frame
// times, pointer input sent through the X server while it runs, and the recording replayed headless.
#include "engine/platform/GlfwPlatform.h"
#include "tests/support/AppRun.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A second client of the test's X server: finds the game's window and plays a finger (the mouse)
// on it, or tells it it is minimised as a window manager would.
class XClient {
public:
    // The game's window goes when its run ends, maybe between two events sent to it.
    XClient() : m_display(XOpenDisplay(nullptr)) {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~XClient() {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool Connected() const { return m_display != nullptr; }

    // The top-level window titled `title`, waiting up to `patience` for it to appear.
    Window Find(const std::string& title, std::chrono::milliseconds patience) {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < end) {
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            Window found = 0;
            if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count) != 0) {
                for (unsigned int i = 0; i < count && found == 0; ++i) {
                    char* name = nullptr;
                    if (XFetchName(m_display, children[i], &name) != 0 && name != nullptr) {
                        found = title == name ? children[i] : 0;
                        XFree(name);
                    }
                }
                XFree(children);
            }
            if (found != 0) {
                return found;
            }
            std::this_thread::sleep_for(50ms);
        }
        return 0;
    }

    // Pointer events in window units from the top-left, as the server would deliver them.
    void Press(Window window, int x, int y) { Button(window, ButtonPress, x, y); }
    void Release(Window window, int x, int y) { Button(window, ButtonRelease, x, y); }
    void Move(Window window, int x, int y) {
        XEvent event{};
        event.xmotion.type = MotionNotify;
        event.xmotion.display = m_display;
        event.xmotion.window = window;
        event.xmotion.x = x;
        event.xmotion.y = y;
        event.xmotion.state = m_held ? Button1Mask : 0;
        event.xmotion.same_screen = True;
        XSendEvent(m_display, window, True, PointerMotionMask, &event);
        XFlush(m_display);
    }

    // What a window manager sets when it minimises a window (IconicState) and restores it.
    void SetIconic(Window window, bool iconic) {
        const Atom state = XInternAtom(m_display, "WM_STATE", False);
        const long value[2] = {iconic ? IconicState : NormalState, 0};
        XChangeProperty(m_display, window, state, state, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(value), 2);
        XFlush(m_display);
    }

private:
    void Button(Window window, int type, int x, int y) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = m_display;
        event.xbutton.window = window;
        event.xbutton.button = Button1;
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.same_screen = True;
        XSendEvent(m_display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                   &event);
        XFlush(m_display);
        m_held = type == ButtonPress;
    }

    Display* m_display;
    bool m_held = false;
};

// The state line a run printed last, without what only a drawing run reports.
nlohmann::json FinalState(const std::string& out) {
    std::istringstream lines(out);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (line.rfind("{\"scene\"", 0) == 0) {
            last = line;
        }
    }
    nlohmann::json state = nlohmann::json::parse(last, nullptr, false);
    if (state.is_object()) {
        state.erase("drawCalls");
    }
    return state;
}

// Starts `topple` with `arguments`, its output going to `log`; the process id, or -1.
pid_t Launch(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
    std::vector<std::string> args = {topple::test::AppPath().string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

bool Exited(pid_t pid, int& status) {
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Frames alternate between 1/30 s and 1/144 s, with a 500 ms stall among them, while a finger taps
// and swipes on the window in real time: wherever its events fall among the steps, the recording
// replays headless to the same state, the level drawn with the run's fresh seed included.
TEST(WindowLivePlay, ARecordingAtUnevenFrameTimesReplaysHeadlessToTheSameState) {
    topple::test::XvfbDisplay display;
    TOPPLE_REQUIRE_DISPLAY(display);
    XClient x;
    ASSERT_TRUE(x.Connected());
    topple::test::TempFolder folder;
    const auto record = folder.Path() / "live.json";
    const auto log = folder.Path() / "live.log";
    // Past the designed levels, so the level played is drawn with the run's fresh seed.
    folder.Write("live/store.json", R"({"LEVEL_DATA_KEY": 9})");
    std::filesystem::create_directories(folder.Path() / "replayed");
    const pid_t game =
        Launch({"--mode", "runner", "--scene", "RunnerMainGame", "--frames", "900", "--record",
                record.string(), "--data-dir", (folder.Path() / "live").string(), "--frame-times",
                "0.0333333,0.0069444,0.0333333,0.0069444,0.0333333,0.0069444,0.5"},
               log);
    ASSERT_GT(game, 0);
    const Window window = x.Find(engine::Application::ProductName(), 20s);
    int status = 0;
    // Taps, then swipes to either side with a pause held still, until the run ends.
    for (int gesture = 0; window != 0 && !Exited(game, status); ++gesture) {
        const int side = gesture % 2 == 0 ? 1 : -1;
        x.Press(window, 270, 600);
        for (int i = 1; i <= 6; ++i) {
            std::this_thread::sleep_for(12ms);
            x.Move(window, 270 + side * 25 * i, 600 - 5 * i);
        }
        std::this_thread::sleep_for(40ms);
        x.Release(window, 270 + side * 150, 570);
        std::this_thread::sleep_for(30ms);
    }
    if (window == 0) {
        ::kill(game, SIGTERM);
    }
    if (window == 0 || !WIFEXITED(status)) {
        ::waitpid(game, &status, 0);
    }
    ASSERT_NE(window, 0u) << "the game's window did not show\n" << ReadAll(log);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(log);
    const nlohmann::json live = FinalState(ReadAll(log));
    ASSERT_TRUE(live.is_object()) << ReadAll(log);
    EXPECT_EQ(live["frames"], 900);
    EXPECT_NE(live["seed"], 1) << "a window run without --seed takes a fresh seed";

    const std::string recorded = ReadAll(record);
    EXPECT_NE(recorded.find("\"down\""), std::string::npos) << "no press was recorded";
    EXPECT_NE(recorded.find("\"move\""), std::string::npos) << "no drag was recorded";
    const auto replayed = topple::test::RunApp("--headless --replay " + record.string() + " --data-dir " +
                                               (folder.Path() / "replayed").string());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
    EXPECT_EQ(FinalState(replayed.out), live);
}

// A minimised window runs no frames, and the first one after it comes back is not handed the time
// it was away.
TEST(WindowLivePlay, AMinimisedWindowRunsNoFramesAndDoesNotLeapBack) {
    topple::test::XvfbDisplay display;
    TOPPLE_REQUIRE_DISPLAY(display);
    XClient x;
    ASSERT_TRUE(x.Connected());
    std::string error;
    std::unique_ptr<engine::GlfwPlatform> platform =
        engine::GlfwPlatform::Open(engine::WindowSettings{}, error);
    ASSERT_NE(platform, nullptr) << error;
    const Window window = x.Find(engine::Application::ProductName(), 5s);
    ASSERT_NE(window, 0u);

    struct Shown {
        std::chrono::steady_clock::time_point at;
        float delta;
    };
    std::vector<Shown> frames;
    std::thread restore;
    constexpr auto kAway = 600ms;
    platform->Run([&](float delta) {
        frames.push_back({std::chrono::steady_clock::now(), delta});
        if (frames.size() == 5) {
            x.SetIconic(window, true);
            restore = std::thread([&x, window, kAway] {
                std::this_thread::sleep_for(kAway);
                x.SetIconic(window, false);
            });
        }
        return frames.size() < 12;
    });
    restore.join();
    ASSERT_EQ(frames.size(), 12u);
    // The frame that came after the longest wait.
    std::size_t gap = 1;
    for (std::size_t i = 2; i < frames.size(); ++i) {
        if (frames[i].at - frames[i - 1].at > frames[gap].at - frames[gap - 1].at) {
            gap = i;
        }
    }
    EXPECT_GE(frames[gap].at - frames[gap - 1].at, kAway - 50ms) << "the window kept running while minimised";
    EXPECT_LT(frames[gap].delta, 0.1f) << "the time away reached the game";
}

} // namespace
