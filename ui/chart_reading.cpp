// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_reading.h"

#include "accessibility.h"
#include "chart_trace.h"
#include "chart_widget.h"
#include "curve_shape.h"
#include "curve_tones.h"
#include "tone_player.h"
#include "trace_sentences.h"
#include "value_table.h"
#include "value_table_view.h"

#include <QAction>
#include <QKeySequence>
#include <utility>

namespace vizozeda {

// Turns the chart's series, landmarks and visible axis ranges into spoken sentences, tones and a
// table. Window shortcuts start the shape, sound and table commands, while the trace's stepped
// signal drives the per-step sentence and tone; both routes end at the shared announcer and a tone
// player made on demand. Two pieces of state tie the sound paths together: whether the whole curve
// is playing, and the sentence of the last step, kept in case its tone cannot be played. The
// pointers in the given struct are used unchecked, so they must be set and outlive this object,
// which is a child of the window.
ChartReading::ChartReading(const Window &window)
    : QObject(window.window)
    , m_window(window)
{
    // The action belongs to this object, but its shortcut works only once the action is added to a
    // widget, hence the addAction on the window.
    const auto add = [this](const QKeySequence &keys, void (ChartReading::*what)()) {
        auto *action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, what);
        m_window.window->addAction(action);
    };
    add(QKeySequence(Qt::ALT | Qt::Key_D), &ChartReading::tellShape);
    add(QKeySequence(Qt::ALT | Qt::Key_P), &ChartReading::toggleSound);
    add(QKeySequence(Qt::CTRL | Qt::Key_T), &ChartReading::showTable);
    connect(m_window.trace, &ChartTrace::stepped, this, &ChartReading::traced);
    // A new pass silences the old curve.
    connect(m_window.chart, &ChartWidget::seriesChanged, this, [this] {
        // Cleared so that the next Alt+P starts the new curve instead of being taken as a request
        // to stop.
        m_playingCurve = false;
        if (m_player)
            m_player->stop();
    });
}

TonePlayer &ChartReading::player()
{
    // Both connections are made together with the player, so later calls cannot double them.
    if (!m_player) {
        m_player = new TonePlayer(this);
        connect(m_player, &TonePlayer::unavailable, this, &ChartReading::soundUnavailable);
        connect(m_player, &TonePlayer::finished, this, [this] { m_playingCurve = false; });
    }
    return *m_player;
}

ChartReading::~ChartReading() = default;

QString ChartReading::shapeSentence() const
{
    const SeriesChain &series = m_window.chart->Series1();
    const std::vector<Landmark> &landmarks = m_window.trace->landmarks();
    const std::string &separator = m_window.chart->decimalSeparator();
    QString sentence =
            vizozeda::shapeSentence(curveShape(series, landmarks), m_window.opensUp(), separator);
    const std::optional<AxisRanges> view = m_window.chart->axisRanges();
    // The ranges are dereferenced below, so a missing view must leave here, as must an unzoomed
    // chart, where the shape says enough.
    if (sentence.isEmpty() || !m_window.chart->isZoomed() || !view)
        return sentence;
    // Stays 0 when no landmark is a vertex or near one; with several, the last one decides.
    unsigned vertexSides = 0;
    for (const Landmark &l : landmarks) {
        if (l.kinds & (landmark::Vertex | landmark::NearVertex))
            vertexSides = sidesOutside(*view, series.x(l.index), series.y(l.index));
    }
    return sentence + QLatin1Char(' ')
           + viewShowsSentence(pointsInView(series, *view), series.size(), vertexSides);
}

void ChartReading::tellShape()
{
    const QString shape = shapeSentence();
    m_window.announcer->announce(shape.isEmpty() ? noPointsSentence() : shape);
}

void ChartReading::toggleSound()
{
    // A failure of the curve's sound must not repeat the sentence of an earlier step.
    m_stepTold.clear();
    if (m_playingCurve) {
        m_playingCurve = false;
        // The player exists here, since the flag is set only after player() has made it.
        m_player->stop();
        return;
    }
    const SeriesChain &series = m_window.chart->Series1();
    const std::optional<AxisRanges> view = m_window.chart->axisRanges();
    if (series.size() == 0 || !view) {
        m_window.announcer->announce(noPointsSentence());
        return;
    }
    const CurveSound sound = curveSound(series, m_window.trace->landmarks(), *view);
    if (sound.tones.empty()) {
        m_window.announcer->announce(nothingInViewSentence());
        return;
    }
    player().play(sound);
    m_playingCurve = true;
}

void ChartReading::traced(TraceKey key, std::optional<std::uint64_t> index, bool moved,
                          bool scrolled)
{
    m_stepTold.clear();
    if (!index) {
        m_window.announcer->announce(noPointsSentence());
        return;
    }
    // The trace stayed where it was: a forward key gives the sentence for the last end, any other
    // key the one for the first.
    if (!moved) {
        const bool last = key == TraceKey::Next || key == TraceKey::NextLandmark;
        m_window.announcer->announce(endSentence(last));
        return;
    }
    const SeriesChain &series = m_window.chart->Series1();
    const Landmark mark = m_window.trace->landmarkAt(*index);
    TracedPoint point { *index, series.size(), series.x(*index), series.y(*index), mark.kinds, 0 };
    // The neighbour is read only under this flag; otherwise neighbourX stays 0.
    if (mark.kinds & landmark::NearZero)
        point.neighbourX = series.x(mark.neighbour);
    QString sentence = pointSentence(point, m_window.chart->decimalSeparator());
    if (scrolled)
        sentence += QLatin1Char(' ') + m_window.viewSentence();
    m_window.announcer->announce(sentence);
    if (const std::optional<AxisRanges> view = m_window.chart->axisRanges()) {
        // Stored before play, so that soundUnavailable finds it even if the signal comes during
        // that call.
        if (!m_toldNoSound)
            m_stepTold = sentence;
        player().play(pointSound(point.x, point.y, *view));
        // The step's tone has replaced the curve, so Alt+P must start it afresh.
        m_playingCurve = false;
    }
}

void ChartReading::soundUnavailable()
{
    // Told once: after that the keys work as before, silently.
    if (m_toldNoSound)
        return;
    m_toldNoSound = true;
    // Taken and emptied in one go, so the step is repeated at most once, ahead of the notice.
    const QString step = std::exchange(m_stepTold, QString());
    m_window.announcer->announce(step.isEmpty()
                                         ? soundUnavailableSentence()
                                         : step + QLatin1Char(' ') + soundUnavailableSentence());
}

void ChartReading::showTable()
{
    // Table and connections are made on the first call only; later calls just place the row and
    // show it.
    if (!m_table) {
        m_table = new TValueTable(m_window.window);
        ValueTableView *view = m_table->table();
        ChartWidget *chart = m_window.chart;
        // The separator is fetched through the chart at each call, so a later change is picked up.
        view->setSource(&chart->Series1(), [chart] { return chart->decimalSeparator(); });
        connect(chart, &ChartWidget::seriesChanged, view, &ValueTableView::reset);
        // The table follows the trace point, and the point follows the table.
        connect(m_window.trace, &ChartTrace::movedTo, view,
                [view](std::uint64_t row) { view->setCurrentRow(row); });
        connect(view, &ValueTableView::currentChanged, m_window.trace, &ChartTrace::moveTo);
        connect(view, &ValueTableView::copied, this, [this](std::uint64_t rows, std::uint64_t of) {
            m_window.announcer->announce(copiedRowsSentence(rows, of));
        });
    }
    // movedTo reports only moves made after connecting, so the present point is handed over here.
    if (const std::optional<std::uint64_t> at = m_window.trace->index())
        m_table->table()->setCurrentRow(*at);
    m_table->showBesideOwner();
}

} // namespace vizozeda
