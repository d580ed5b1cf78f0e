// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: the chart, the coefficient and range fields, the result fields and the four
// commands Start, Save chart, About and Exit.

#include "accessibility.h"

#include <QWidget>
#include <exception>
#include <memory>
#include <string>

class TStepsWindow;
namespace vizozeda {
struct PassRecord;
}

namespace Ui {
class TForm1;
}

namespace vizozeda {
struct FormTexts;
class ChartReading;
} // namespace vizozeda

class TForm1 : public QWidget, public vizozeda::ReaderLayout
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The commands. Each may throw a vizozeda::Failure; the buttons run them through the
    // command guard, which reports it.
    void BitBtn1Click(); // Start: the solving pass
    void BitBtn3Click(); // Save chart: "Grafic" + SolveCount + ".wmf"
    void BitBtn2Click(); // About: the About box, modally
    void BitBtn4Click(); // Exit: closes the window, which ends the program
    void FormActivate(); // the window's one activation: SolveCount = 0

    // The decimal separator the numbers are read and written with, from the regional settings.
    const std::string &decimalSeparator() const { return m_separator; }

    // The equation line, which a reader meets as one text.
    const QWidget *lineLabel() const override;
    QList<const QWidget *> lineParts() const override;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Controls;

    void activateOnce();
    // Ctrl+R: the last pass step by step, in a window of its own made at the first press.
    void showSteps();
    // Reads the separator from the regional settings and hands it to the chart.
    void readRegionalSettings();
    void makeResultsReadable();
    // Centred on the screen, its title bar on it.
    void placeOnScreen();
    // What a screen reader learns of the chart, after every pass however it ends and after
    // every change of view; and of the equation line, after every pass.
    void describeChart();
    void passEnded();
    // The chart's keys, each told to a screen reader with the range it leaves on screen, and the
    // reading of the chart by keys.
    void installChartKeys();
    void announceView();
    QString viewSentence() const;
    // A save that succeeded, told with the file's whole path.
    void announceSaved(const QString &fileName);
    // Copy: the chart and the results on the clipboard, told to a reader.
    void copyChart();
    // The texts the window shows, as values for the sentences and the clipboard.
    vizozeda::FormTexts shownTexts() const;
    // What a reader is told of a failed pass or save beside its error report.
    QString passFailureSentence(const std::exception &failure) const;
    QString saveFailureSentence(const std::exception &failure) const;

    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<Controls> m_controls;
    std::unique_ptr<vizozeda::Announcer> m_announcer;
    vizozeda::ChartReading *m_reading = nullptr; // the trace, the shape, the sound, the table
    bool m_activated = false;
    std::string m_separator;
    std::unique_ptr<vizozeda::PassRecord> m_lastPass; // what the last pass read and computed
    TStepsWindow *m_steps = nullptr; // a child window, owned as the controls are
};

// The main window, created first at start-up.
extern TForm1 *Form1;
