// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For the start-up probes: once a window has been painted for the first time (and the flush
// after that paint is done), write "painted RSS" to standard output, RSS being the resident
// memory in KiB at that moment, and quit; or do something else given instead.

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>

inline long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

class FirstPaint : public QObject
{
    Q_OBJECT

public:
    explicit FirstPaint(QObject *parent, std::function<void()> then = {})
        : QObject(parent)
        , m_then(std::move(then))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] {
                if (m_then) {
                    m_then();
                    return;
                }
                std::printf("painted %ld\n", residentKiB());
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_then;
    bool m_seen = false;
};

inline void reportFirstPaint(QWidget &window)
{
    window.installEventFilter(new FirstPaint(&window));
}
