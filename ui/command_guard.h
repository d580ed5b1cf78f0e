// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's commands are its event handlers, and their failures are C++ exceptions. Qt's
// libraries are built without exception support, so nothing may unwind through the event loop
// or a signal: every handler is connected through connectCommand, which runs it inside
// runCommand and hands whatever it throws to the error report.

#include <QObject>
#include <QString>
#include <exception>
#include <functional>

namespace vizozeda {

using FailureReport = std::function<void(const QString &message)>;

// Installs who shows a failed command's message (the application shell's error report) and
// returns the one installed before. Without one, the message goes to the log.
FailureReport setFailureReport(FailureReport report);

// Hands the message (UTF-8) to the installed report.
void reportFailure(const std::exception &failure) noexcept;

// Runs command to its end or to its first failure. An exception of a type not derived from
// std::exception ends the program (noexcept) rather than entering Qt.
template<typename Command>
void runCommand(Command &&command) noexcept
{
    try {
        command();
    } catch (const std::exception &failure) {
        reportFailure(failure);
    }
}

// connect(sender, signal, receiver, handler), with the handler run as a command.
template<typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection connectCommand(const Sender *sender, Signal signal, Receiver *receiver,
                                       void (Receiver::*handler)())
{
    return QObject::connect(sender, signal, receiver, [receiver, handler] {
        runCommand([receiver, handler] { (receiver->*handler)(); });
    });
}

} // namespace vizozeda
