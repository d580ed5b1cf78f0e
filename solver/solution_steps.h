// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The solution of the last pass step by step, one line a step, as the page shows it and as a
// voice reads it.

#include "exact_text.h"
#include "pass_record.h"

#include <vector>

namespace vizozeda {

// The lines for what the pass read and computed: the equation, D, the case, the roots, the
// vertex, the branches, the factorisation and Vieta's theorem. Every decimal is the pass's own
// value in the program's number text with its separator (and a true minus); beside it, where
// the typed coefficients give a short one, its exact form. Where the pass failed, the step
// that failed and why; before any pass, "Нажмите «Пуск»." The spoken lines are words, each
// number in them as speak reads it.
std::vector<Phrase> solutionSteps(const PassRecord &pass, const NumberSpeaker &speak);

} // namespace vizozeda
