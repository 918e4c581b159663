/*
 * Spreads numbered tasks over forked children, each of which writes its results as lines into its
 * own pipe, and gathers them in the parent by task number.
 */
#include "tools/judge/Workers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace judge {

std::vector<std::string> RunTasks(int count, int workers, const std::function<std::string(int)>& task) {
    std::vector<std::string> results(static_cast<std::size_t>(count));
    if (workers <= 1 || count <= 1) {
        for (int i = 0; i < count; ++i) {
            results[static_cast<std::size_t>(i)] = task(i);
        }
        return results;
    }
    std::vector<std::pair<pid_t, FILE*>> children;
    for (int w = 0; w < workers && w < count; ++w) {
        int ends[2];
        if (::pipe(ends) != 0) {
            break;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ends[0]);
            FILE* out = ::fdopen(ends[1], "w");
            // Tasks are dealt out in strides: with 3 workers and 8 tasks, worker 1 runs tasks 1, 4
            // and 7.
            for (int i = w; i < count; i += workers) {
                std::fprintf(out, "%d\t%s\n", i, task(i).c_str());
                std::fflush(out);
            }
            std::fclose(out);
            // Leaves without flushing the output buffers copied from the parent, which would
            // otherwise be printed twice.
            std::_Exit(0);
        }
        ::close(ends[1]);
        if (pid < 0) {
            ::close(ends[0]);
            break;
        }
        children.emplace_back(pid, ::fdopen(ends[0], "r"));
    }
    // Reading ends when a child's pipe has no writer left, which is why the parent closed its own
    // write end after the fork.
    for (auto& [pid, in] : children) {
        char* line = nullptr;
        std::size_t size = 0;
        while (::getline(&line, &size, in) > 0) {
            std::istringstream fields(line);
            int index = -1;
            std::string text;
            fields >> index;
            // Skips the tab, so the text keeps its spaces.
            fields.get();
            std::getline(fields, text);
            if (index >= 0 && index < count) {
                results[static_cast<std::size_t>(index)] = text;
            }
        }
        std::free(line);
        std::fclose(in);
        ::waitpid(pid, nullptr, 0);
    }
    return results;
}

} // namespace judge
