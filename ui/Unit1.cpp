// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "ui_Unit1.h"

#include "Unit2.h"
#include "accessibility.h"
#include "chart_clipboard.h"
#include "chart_interaction.h"
#include "chart_keys.h"
#include "chart_reading.h"
#include "command_guard.h"
#include "disabled_text.h"
#include "failure.h"
#include "font_faces.h"
#include "locale_separator.h"
#include "picture_export.h"
#include "pictures.h"
#include "pixel_fonts.h"
#include "reader_sentences.h"
#include "solving_pass.h"
#include "steps_window.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <algorithm>
#include <optional>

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

private:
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
    , m_lastPass(std::make_unique<vizozeda::PassRecord>())
{
    vizozeda::installFormAccessibility();
    // Fixed border with a system menu, minimise and close, no maximise; the close button has
    // to be asked for once the hints are given one by one. Set before the controls exist, so
    // that the change reaches none of them.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    {
        // Each control lays out its text in the font it is created with, before it is given its
        // own: created in the form's own font (as the form gives it), none loads a face that
        // nothing on the form shows. Windows created later keep the usual font.
        const QFont usual = QApplication::font();
        QFont start(vizozeda::standInFamily(QStringLiteral("MS Sans Serif")));
        start.setPixelSize(11);
        QApplication::setFont(start);
        setFont(start);
        ui->setupUi(this);
        QApplication::setFont(usual);
    }
    vizozeda::applyPixelFonts(*this);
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
    vizozeda::installCopyKey(*this, [this] { vizozeda::runCommand([this] { copyChart(); }); });

    // Where no window manager activates a new window, the click that gives it the focus can
    // reach a button before the activation does; that press is the activation.
    for (QPushButton *button : { ui->BitBtn1, ui->BitBtn3, ui->BitBtn2, ui->BitBtn4 })
        connect(button, &QPushButton::pressed, this, &TForm1::activateOnce);
    using vizozeda::connectCommand;
    connectCommand(ui->BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click,
                   &TForm1::passFailureSentence);
    // Enter in an input field solves, as Пуск does, and leaves the focus in the field.
    for (QLineEdit *field : { ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit7, ui->Edit8 })
        connectCommand(field, &QLineEdit::returnPressed, this, &TForm1::BitBtn1Click,
                       &TForm1::passFailureSentence);
    connectCommand(ui->BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click,
                   &TForm1::saveFailureSentence);
    connectCommand(ui->BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connectCommand(ui->BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
    connect(ui->Chart1, &ChartWidget::viewChanged, this, &TForm1::describeChart);
    describeChart();
    ui->Label5->setAccessibleName(vizozeda::equationSentence(shownTexts().equation));
    installChartKeys();
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this), &QShortcut::activated, this,
            &TForm1::showSteps);

    placeOnScreen();
    ui->BitBtn1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::BitBtn1Click()
{
    try {
        vizozeda::solvingPass(*m_controls, m_separator, m_lastPass.get());
    } catch (...) {
        passEnded(); // the error report speaks for itself
        throw;
    }
    passEnded();
    m_announcer->announce(vizozeda::outcomeSentence(shownTexts()));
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

void TForm1::describeChart()
{
    const vizozeda::SeriesChain &series = ui->Chart1->Series1();
    vizozeda::ChartFacts chart;
    chart.points = series.size();
    if (chart.points != 0) {
        // The points lie at consecutive integers, in order.
        chart.firstX = qint64(series.x(0));
        chart.lastX = qint64(series.x(series.size() - 1));
        chart.vertex = ui->Edit6->text();
    }
    chart.zoomed = ui->Chart1->isZoomed();
    if (chart.zoomed)
        chart.ranges = vizozeda::rangesText(ui->Chart1->axisRanges(), m_separator);
    QString description = vizozeda::chartDescription(chart);
    if (const QString shape = m_reading ? m_reading->shapeSentence() : QString(); !shape.isEmpty())
        description += QStringLiteral(". ") + shape;
    if (ui->Chart1->accessibleDescription() != description) {
        ui->Chart1->setAccessibleDescription(description);
        // The chart's accessible name carries its description.
        QAccessibleEvent renamed(ui->Chart1, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

void TForm1::installChartKeys()
{
    const vizozeda::ChartInteraction made = vizozeda::installChartInteraction(*ui->Chart1);
    connect(made.keys, &vizozeda::ChartKeys::pressed, this, &TForm1::announceView);
    const auto opensUp = [this]() -> std::optional<bool> {
        if (!ui->StaticText2->isHidden())
            return true;
        if (!ui->StaticText1->isHidden())
            return false;
        return std::nullopt;
    };
    m_reading = new vizozeda::ChartReading({ this, ui->Chart1, made.trace, m_announcer.get(),
                                             opensUp, [this] { return viewSentence(); } });
}

void TForm1::announceView()
{
    m_announcer->announce(viewSentence());
}

QString TForm1::viewSentence() const
{
    return vizozeda::viewSentence(ui->Chart1->accessibleName(), ui->Chart1->accessibleDescription(),
                                  ui->Chart1->isZoomed(),
                                  vizozeda::rangesText(ui->Chart1->axisRanges(), m_separator));
}

void TForm1::announceSaved(const QString &fileName)
{
    m_announcer->announce(vizozeda::savedSentence(QFileInfo(fileName).absoluteFilePath()));
}

void TForm1::passEnded()
{
    if (m_steps)
        m_steps->showPass(*m_lastPass);
    describeChart();
    // The equation line's parts changed under the one text that stands for them.
    ui->Label5->setAccessibleName(vizozeda::equationSentence(shownTexts().equation));
}

void TForm1::copyChart()
{
    const QStringList lines = vizozeda::clipboardLines(shownTexts());
    vizozeda::putOnClipboard(vizozeda::chartCopy(*ui->Chart1, lines, vizozeda::screenMetrics()),
                             *this);
    m_announcer->announce(vizozeda::copiedSentence(!lines.isEmpty()));
}

const QWidget *TForm1::lineLabel() const
{
    return ui->Label5;
}

QList<const QWidget *> TForm1::lineParts() const
{
    QList<const QWidget *> parts;
    // Null while the form is being built.
    for (const QWidget *part : { ui->Label10, ui->Label9, ui->Label12, ui->Label11, ui->Label13 })
        if (part)
            parts << part;
    return parts;
}

vizozeda::FormTexts TForm1::shownTexts() const
{
    vizozeda::FormTexts texts;
    texts.equation = { ui->Label5->text(),  ui->Label10->text(), ui->Label9->text(),
                       ui->Label12->text(), ui->Label11->text(), ui->Label13->text() };
    if (!ui->StaticText1->isHidden())
        texts.direction = ui->StaticText1->text();
    else if (!ui->StaticText2->isHidden())
        texts.direction = ui->StaticText2->text();
    texts.vertexCaption = ui->Label14->text();
    texts.vertex = ui->Edit6->text();
    texts.rootsCaption = ui->Label4->text();
    texts.firstRoot = ui->Edit4->text();
    texts.secondRoot = ui->Edit5->text();
    return texts;
}

QString TForm1::passFailureSentence(const std::exception &failure) const
{
    using vizozeda::Field;
    using Kind = vizozeda::FailureFacts::Kind;
    const auto *own = dynamic_cast<const vizozeda::Failure *>(&failure);
    if (!own)
        return {};
    const std::optional<Field> field = own->field();
    vizozeda::FailureFacts facts;
    facts.separator = QString::fromStdString(m_separator);
    if (dynamic_cast<const vizozeda::ConvertError *>(own))
        facts.kind = field == Field::Edit7 || field == Field::Edit8 ? Kind::NotAnInteger
                                                                    : Kind::NotANumber;
    else if (dynamic_cast<const vizozeda::FloatingPointError *>(own))
        facts.kind = own->message() == vizozeda::kOverflowMessage ? Kind::Overflow : Kind::ZeroA;
    else
        return {};
    if (field) {
        const QLineEdit *edit = m_controls->edit(*field);
        // The roots share their caption; every other field has a name of its own. The user
        // types into the enabled ones.
        facts.field = field == Field::Edit4 || field == Field::Edit5 ? ui->Label4->text()
                                                                     : edit->accessibleName();
        if (edit->isEnabled())
            facts.typed = edit->text();
    }
    return vizozeda::failureSentence(facts);
}

QString TForm1::saveFailureSentence(const std::exception &) const
{
    return vizozeda::saveFailedSentence(vizozeda::pictureFileName(vizozeda::SolveCount));
}

void TForm1::placeOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Centred by its client area, the part of known size: the frame is the window manager's.
    const QRect centred(screen->geometry().center() - rect().center(), size());
    // A window too large for the screen (a high scale on a small screen) would have its title
    // bar above the top, out of reach: then its frame goes to the top of the free area, and
    // no further left than the area's edge.
    const QRect area = screen->availableGeometry();
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    if (centred.top() - titleBar < area.top() || centred.left() < area.left())
        move(std::max(centred.left(), area.left()), std::max(centred.top() - titleBar, area.top()));
    else
        setGeometry(centred);
}

void TForm1::showSteps()
{
    if (!m_steps) {
        m_steps = new TStepsWindow(this);
        m_steps->showPass(*m_lastPass);
    }
    m_steps->present();
}

void TForm1::makeResultsReadable()
{
    // The style's grey for disabled text is too faint to read on a disabled field's background.
    QPalette readable = palette();
    readable.setColor(QPalette::Disabled, QPalette::Text,
                      vizozeda::readableDisabledText(readable, vizozeda::kReadableTextContrast));
    for (QLineEdit *field : { ui->Edit4, ui->Edit5, ui->Edit6 }) {
        // A polish may set the field's palette afresh: polish first.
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
