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

// message: the failure's own (UTF-8); spoken: what a screen reader is told beside it, in the
// command's words, or empty.
using FailureReport = std::function<void(const QString &message, const QString &spoken)>;

// What a command tells a screen reader of its failure: which field, and what to do.
using FailureSpeech = std::function<QString(const std::exception &failure)>;

// Installs who shows a failed command's message (the application shell's error report) and
// returns the one installed before. Without one, the message goes to the log.
FailureReport setFailureReport(FailureReport report);

// Hands the message (UTF-8) and the spoken text to the installed report.
void reportFailure(const std::exception &failure, const QString &spoken = {}) noexcept;

// Runs command to its end or to its first failure, which `speech`, where given, puts in words.
// An exception of a type not derived from std::exception ends the program (noexcept) rather
// than entering Qt.
template<typename Command>
void runCommand(Command &&command, const FailureSpeech &speech = {}) noexcept
{
    try {
        command();
    } catch (const std::exception &failure) {
        reportFailure(failure, speech ? speech(failure) : QString());
    }
}

// connect(sender, signal, receiver, handler), with the handler run as a command; a failure is
// told by the receiver's `speech` where one is given.
template<typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection
connectCommand(const Sender *sender, Signal signal, Receiver *receiver, void (Receiver::*handler)(),
               QString (Receiver::*speech)(const std::exception &) const = nullptr)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler, speech] {
        FailureSpeech told;
        if (speech)
            told = [receiver, speech](const std::exception &failure) {
                return (receiver->*speech)(failure);
            };
        runCommand([receiver, handler] { (receiver->*handler)(); }, told);
    });
}

} // namespace vizozeda
