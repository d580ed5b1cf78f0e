// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start and About pressed in the running main window (Form1) as the user presses them: each
// click delivered to the window as the window system delivers it, so that a modal box in front
// keeps it from the button.

#include <functional>

namespace testsupport {

// Clicks Start `times` times.
void pressStart(int times = 1);

// Clicks About and returns when the box has closed: true when it closed within 10 s, false
// when it had to be closed by force. whileUp runs once the box is on the screen; it closes the
// box, or a ModalCloser living around the call does.
[[nodiscard]] bool visitAbout(const std::function<void()> &whileUp = {});

} // namespace testsupport
