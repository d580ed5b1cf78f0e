// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of values as screen readers meet it: a table of two columns with the headers x and
// y, its cells named by their values and the current row's cell in the current column focused. The
// accessible interfaces count in int: up to kAccessibleRows rows the rows are told as they are; a
// longer table is shown as a window of that many rows around the current one.

#include <cstdint>

class ValueTableView;

namespace vizozeda {

inline constexpr std::uint64_t kAccessibleRows = std::uint64_t(1) << 29;

// Installs the interface's factory; safe to call more than once.
void installValueTableAccessibility();
// The rows changed: cells told before are gone.
void valueTableReset(ValueTableView *view);
// The current row changed while the table has the focus.
void valueTableFocusMoved(ValueTableView *view);

} // namespace vizozeda
