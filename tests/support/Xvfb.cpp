/*
 * Starts a virtual X server for the lifetime of an object and points DISPLAY at it. The
 * constructor spawns the server, waits for the display number on a pipe and then sets the
 * variable; the destructor stops the server and puts the old value back.
 */
#include "tests/support/Xvfb.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace topple::test {

XvfbDisplay::XvfbDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) {
        m_error = std::strerror(errno);
        return;
    }
    // Xvfb picks a free display itself and writes its number to the descriptor it is given.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb",         "-displayfd", fd,    "-screen", "0",
                                     "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
    // argv points into the strings of args, so args must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        m_error = std::string("Xvfb: ") + std::strerror(spawned);
        return;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // The 10 seconds apply anew to each byte. The parent has closed its write end, so a server
    // that quits early ends the loop through end of file.
    while (::poll(&wait, 1, 10000) > 0) {
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        m_error = "Xvfb did not report a display";
        return;
    }
    // Set only on success, so the destructor leaves DISPLAY alone after a failure.
    m_pid = pid;
    // The old value is copied, because setenv may invalidate the pointer from getenv.
    if (const char* previous = std::getenv("DISPLAY")) {
        m_hadDisplay = true;
        m_previousDisplay = previous;
    }
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
    if (m_pid <= 0) {
        return;
    }
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
    if (m_hadDisplay) {
        ::setenv("DISPLAY", m_previousDisplay.c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
}

} // namespace topple::test
