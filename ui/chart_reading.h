// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the chart, not only looking at it, by keys of its window: each trace step told to a
// screen reader and played as its point's tone; Alt+D, the shape in one sentence; Alt+P, the
// points in view as sound (again to stop); Ctrl+T, the table of values beside the window,
// following the trace point. Until one of these keys is pressed nothing changes on the screen.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ChartWidget;
class QWidget;
class TValueTable;

namespace vizozeda {

class Announcer;
class ChartTrace;
class TonePlayer;
enum class TraceKey;

class ChartReading : public QObject
{
    Q_OBJECT

public:
    struct Window
    {
        QWidget *window = nullptr; // whose shortcuts the keys are
        ChartWidget *chart = nullptr;
        ChartTrace *trace = nullptr;
        Announcer *announcer = nullptr;
        // Which way the branches point as the window shows it, where it shows it.
        std::function<std::optional<bool>()> opensUp;
        // What the chart keys tell of the view, for a step that scrolls it.
        std::function<QString()> viewSentence;
    };

    explicit ChartReading(const Window &window);
    ~ChartReading() override;

    // The shape in one sentence, and what a zoomed view shows; empty without points.
    QString shapeSentence() const;

    void tellShape();
    void toggleSound();
    void showTable();

    TValueTable *table() const { return m_table; } // null until first shown

private:
    // Made at the first sound: a window never played to starts no thread.
    TonePlayer &player();
    void traced(TraceKey key, std::optional<std::uint64_t> index, bool moved, bool scrolled);
    void soundUnavailable();

    Window m_window;
    TonePlayer *m_player = nullptr; // a child
    TValueTable *m_table = nullptr;
    bool m_toldNoSound = false;
    bool m_playingCurve = false; // Alt+P's sound, until it ends or another cuts it
    // The step told last, until its tone has played or failed: a failure is told with it, as a
    // later announcement would cut it short.
    QString m_stepTold;
};

} // namespace vizozeda
