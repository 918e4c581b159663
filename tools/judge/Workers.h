// Runs numbered tasks in worker processes: every run builds its own world, and the game's services
// are process-wide, so processes are what lets runs go side by side.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace judge {

// The text each task returns, by task number; a task is run in one of `workers` forked processes
// (in this one when `workers` is 1). Its text must not hold a newline.
std::vector<std::string> RunTasks(int count, int workers, const std::function<std::string(int)>& task);

} // namespace judge
