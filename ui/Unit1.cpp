// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "ui_Unit1.h"

#include "Unit2.h"
#include "accessibility.h"
#include "chart_clipboard.h"
#include "chart_keys.h"
#include "command_guard.h"
#include "disabled_text.h"
#include "locale_separator.h"
#include "number_text.h"
#include "picture_export.h"
#include "pictures.h"
#include "solving_pass.h"

#include <QAccessible>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

TForm1 *Form1 = nullptr;

// What the solving pass reads and writes, over the form's controls.
class TForm1::Controls : public vizozeda::SolverWindow
{
public:
    explicit Controls(Ui::TForm1 &ui)
        : m_ui(ui)
    {
    }

    std::string text(vizozeda::Field field) const override
    {
        return edit(field)->text().toStdString();
    }

    void setText(vizozeda::Field field, const std::string &text) override
    {
        QLineEdit *target = edit(field);
        target->setText(QString::fromStdString(text));
        // A long result reads from its start, not scrolled to the caret at its end.
        target->setCursorPosition(0);
    }

    void setCaption(vizozeda::Caption caption, const std::string &text) override
    {
        QLabel *label = nullptr;
        switch (caption) {
        case vizozeda::Caption::Label5:
            label = m_ui.Label5;
            break;
        case vizozeda::Caption::Label12:
            label = m_ui.Label12;
            break;
        case vizozeda::Caption::Label13:
            label = m_ui.Label13;
            break;
        }
        label->setText(QString::fromStdString(text));
        label->adjustSize(); // labels size themselves to their text
    }

    void setVisible(vizozeda::StaticText staticText, bool visible) override
    {
        (staticText == vizozeda::StaticText::StaticText1 ? m_ui.StaticText1 : m_ui.StaticText2)
                ->setVisible(visible);
    }

    void clearSeries() override { m_ui.Chart1->clearSeries(); }
    void addPoints(const vizozeda::ParabolaPoints &points) override
    {
        m_ui.Chart1->addPoints(points);
    }
    void repaintChart() override { m_ui.Chart1->repaintNow(); }

private:
    QLineEdit *edit(vizozeda::Field field) const
    {
        switch (field) {
        case vizozeda::Field::Edit1:
            return m_ui.Edit1;
        case vizozeda::Field::Edit2:
            return m_ui.Edit2;
        case vizozeda::Field::Edit3:
            return m_ui.Edit3;
        case vizozeda::Field::Edit4:
            return m_ui.Edit4;
        case vizozeda::Field::Edit5:
            return m_ui.Edit5;
        case vizozeda::Field::Edit6:
            return m_ui.Edit6;
        case vizozeda::Field::Edit7:
            return m_ui.Edit7;
        case vizozeda::Field::Edit8:
            return m_ui.Edit8;
        }
        Q_UNREACHABLE();
        return nullptr;
    }

    Ui::TForm1 &m_ui;
};

namespace {

// Qt shows the tool tip of a disabled widget; the root fields' hints are meant to stay
// hidden while the fields are disabled.
class DisabledHintFilter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            const auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && !widget->isEnabled())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , m_controls(std::make_unique<Controls>(*ui))
{
    vizozeda::installFormAccessibility();
    // Fixed border with a system menu, minimise and close, no maximise; the close button has
    // to be asked for once the hints are given one by one. Set before the controls exist:
    // afterwards it would polish every one of them against the style sheet a second time.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ui->setupUi(this);
    m_announcer = std::make_unique<vizozeda::Announcer>(*this);
    readRegionalSettings();
    vizozeda::watchRegionalSettings(this, [this] { readRegionalSettings(); });
    ui->BitBtn1->setIcon(vizozeda::pictureIcon(QStringLiteral("start")));

    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->objectName().startsWith(QLatin1String("Label")))
            label->adjustSize();
    }

    makeResultsReadable();

    auto *hintFilter = new DisabledHintFilter(this);
    ui->Edit4->installEventFilter(hintFilter);
    ui->Edit5->installEventFilter(hintFilter);
    vizozeda::installChartCopy(*this, *ui->Chart1);

    // Where no window manager activates a new window, the click that gives it the focus can
    // reach a button before the activation does; that press is the activation.
    for (QPushButton *button : { ui->BitBtn1, ui->BitBtn3, ui->BitBtn2, ui->BitBtn4 })
        connect(button, &QPushButton::pressed, this, &TForm1::activateOnce);
    using vizozeda::connectCommand;
    connectCommand(ui->BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connectCommand(ui->BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    connectCommand(ui->BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connectCommand(ui->BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
    connect(ui->Chart1, &ChartWidget::viewChanged, this, &TForm1::describeChart);
    describeChart();
    installChartKeys();

    // Centred by its client area, the part of known size: the frame is the window manager's.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QRect(screen->geometry().center() - rect().center(), size()));
    ui->BitBtn1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::BitBtn1Click()
{
    try {
        vizozeda::solvingPass(*m_controls, m_separator);
    } catch (...) {
        passEnded(); // the error report speaks for itself
        throw;
    }
    passEnded();
    m_announcer->announce(outcome());
}

void TForm1::BitBtn3Click()
{
    const QString fileName = vizozeda::pictureFileName(vizozeda::SolveCount);
    vizozeda::savePicture(*ui->Chart1, fileName);
    announceSaved(fileName);
}

void TForm1::BitBtn2Click()
{
    if (!AboutBox)
        return;
    AboutBox->exec();
    // Back to this window even where no window manager hands the activation back.
    activateWindow();
}

void TForm1::BitBtn4Click()
{
    close();
}

void TForm1::FormActivate()
{
    vizozeda::SolveCount = 0;
}

void TForm1::activateOnce()
{
    // Only the first activation counts: coming back from a modal box, from another program or
    // from the task bar is not a new start.
    if (m_activated)
        return;
    m_activated = true;
    vizozeda::runCommand([this] { FormActivate(); });
}

bool TForm1::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        activateOnce();
    return QWidget::event(event);
}

namespace {

// "точка" in the form a count of n takes: 1 точка, 2 точки, 5 точек, 11 точек, 21 точка.
QString pointsText(std::uint64_t n)
{
    const std::uint64_t lastTwo = n % 100, last = n % 10;
    const char *word = "точек";
    if (last == 1 && lastTwo != 11)
        word = "точка";
    else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        word = "точки";
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(word);
}

QString lowerFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

} // namespace

void TForm1::describeChart()
{
    const vizozeda::SeriesChain &series = ui->Chart1->Series1();
    QString description;
    if (series.size() == 0) {
        description = QStringLiteral("Точек нет");
    } else {
        // The points lie at consecutive integers, in order.
        const auto first = qint64(series.x(0));
        const auto last = qint64(series.x(series.size() - 1));
        description = pointsText(series.size())
                      + (first == last ? QStringLiteral(", X = %1").arg(first)
                                       : QStringLiteral(", X от %1 до %2").arg(first).arg(last))
                      + QStringLiteral(", вершина ") + ui->Edit6->text();
    }
    description += ui->Chart1->isZoomed() ? QStringLiteral(", масштаб изменён: ") + rangesText()
                                          : QStringLiteral(", масштаб автоматический");
    if (ui->Chart1->accessibleDescription() != description) {
        ui->Chart1->setAccessibleDescription(description);
        // The chart's accessible name carries its description.
        QAccessibleEvent renamed(ui->Chart1, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

QString TForm1::rangesText() const
{
    const std::optional<vizozeda::AxisRanges> ranges = ui->Chart1->axisRanges();
    if (!ranges)
        return {};
    const auto number = [this](const auto &value) {
        return QString::fromStdString(vizozeda::numberText(value, m_separator));
    };
    return QStringLiteral("X от %1 до %2, Y от %3 до %4")
            .arg(number(ranges->x.lo), number(ranges->x.hi), number(ranges->y.lo),
                 number(ranges->y.hi));
}

void TForm1::installChartKeys()
{
    auto *keys = new vizozeda::ChartKeys(ui->Chart1);
    connect(keys, &vizozeda::ChartKeys::pressed, this, &TForm1::announceView);
}

void TForm1::announceView()
{
    const QString ranges = rangesText();
    if (ranges.isEmpty()) {
        m_announcer->announce(ui->Chart1->accessibleName() + QStringLiteral(": ")
                              + lowerFirst(ui->Chart1->accessibleDescription()) + QLatin1Char('.'));
        return;
    }
    m_announcer->announce((ui->Chart1->isZoomed() ? QStringLiteral("Масштаб изменён: ")
                                                  : QStringLiteral("Масштаб автоматический: "))
                          + ranges + QLatin1Char('.'));
}

void TForm1::announceSaved(const QString &fileName)
{
    m_announcer->announce(QStringLiteral("График сохранён: ")
                          + QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()));
}

void TForm1::passEnded()
{
    describeChart();
    // The equation line's parts changed under the one text that stands for them.
    QAccessibleEvent changed(ui->Label5, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

QString TForm1::outcome() const
{
    // A pass over an empty range shows no direction and sets no result: the chart says it.
    const QLabel *direction = !ui->StaticText1->isHidden()   ? ui->StaticText1
                              : !ui->StaticText2->isHidden() ? ui->StaticText2
                                                             : nullptr;
    if (!direction)
        return ui->Chart1->accessibleName() + QStringLiteral(": ")
               + lowerFirst(ui->Chart1->accessibleDescription()) + QLatin1Char('.');
    QStringList parts { direction->text(),
                        lowerFirst(ui->Label14->text()) + QLatin1Char(' ') + ui->Edit6->text() };
    const QString first = ui->Edit4->text(), second = ui->Edit5->text();
    if (first == second) // "Нулей нет!" in both
        parts << lowerFirst(first);
    else
        parts << lowerFirst(ui->Label4->text()) + QLatin1Char(' ') + first
                         + (second.isEmpty() ? QString() : QStringLiteral(" и ") + second);
    QString sentence = parts.join(QStringLiteral(", "));
    if (!sentence.endsWith(QLatin1Char('!')))
        sentence += QLatin1Char('.');
    return sentence;
}

void TForm1::makeResultsReadable()
{
    // The style's grey for disabled text is too faint to read on a disabled field's background.
    QPalette readable = palette();
    readable.setColor(QPalette::Disabled, QPalette::Text,
                      vizozeda::readableDisabledText(readable, vizozeda::kReadableTextContrast));
    for (QLineEdit *field : { ui->Edit4, ui->Edit5, ui->Edit6 }) {
        // Polishing under the form's style sheet sets the field's palette afresh: polish first.
        field->ensurePolished();
        field->setPalette(readable);
    }
}

void TForm1::readRegionalSettings()
{
    m_separator = vizozeda::regionalDecimalSeparator();
    ui->Chart1->setDecimalSeparator(m_separator);
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        readRegionalSettings();
    QWidget::changeEvent(event);
}

#include "Unit1.moc"
