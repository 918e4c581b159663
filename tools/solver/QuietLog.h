// The log of the tools that play the game many times: only warnings and errors, on standard error.
#pragma once

namespace solver {

// Every play sets the game's services up again, so their info lines would drown what matters.
void ShowOnlyTrouble();

} // namespace solver
