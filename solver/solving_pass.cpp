#include "solving_pass.h"

namespace vizozeda {

std::int32_t SolveCount = 0;

void solvingPass(SolverWindow &window)
{
    // Placeholder until the solver lands.
    window.clearSeries();
    window.repaintChart();
}

} // namespace vizozeda
