// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_guard.h"

#include "failure.h"

#include <QtDebug>
#include <utility>

namespace vizozeda {

namespace {
FailureReport &installedReport()
{
    static FailureReport report;
    return report;
}
} // namespace

FailureReport setFailureReport(FailureReport report)
{
    return std::exchange(installedReport(), std::move(report));
}

void reportFailure(const std::exception &failure, const QString &spoken) noexcept
{
    // A Failure's message may quote a text with a NUL in it; what() would end there.
    const auto *own = dynamic_cast<const Failure *>(&failure);
    const QString message =
            own ? QString::fromStdString(own->message()) : QString::fromUtf8(failure.what());
    if (const FailureReport &report = installedReport())
        report(message, spoken);
    else
        qCritical().noquote() << message;
}

} // namespace vizozeda
