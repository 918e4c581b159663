// A virtual X display for the window tests: starts Xvfb on a free display number and points
// DISPLAY at it while it lives.
#pragma once

#include <string>
#include <sys/types.h>

namespace topple::test {

class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool Running() const { return m_pid > 0; }
    // Why it did not start, for the skip message.
    const std::string& Error() const { return m_error; }

private:
    pid_t m_pid = -1;
    std::string m_error;
    std::string m_previousDisplay;
    bool m_hadDisplay = false;
};

} // namespace topple::test

// Skips the test, with the reason, when no virtual display can be started.
#define TOPPLE_REQUIRE_DISPLAY(display)                                                                      \
    if (!(display).Running())                                                                                \
    GTEST_SKIP() << "Xvfb could not start: " << (display).Error()
