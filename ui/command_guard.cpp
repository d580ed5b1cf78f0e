// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_guard.h"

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

void reportFailure(const std::exception &failure) noexcept
{
    const QString message = QString::fromUtf8(failure.what());
    if (const FailureReport &report = installedReport())
        report(message);
    else
        qCritical().noquote() << message;
}

} // namespace vizozeda
