// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "ui_Unit1.h"

#include "Unit2.h"
#include "command_guard.h"
#include "locale_separator.h"
#include "picture_export.h"
#include "pictures.h"
#include "solving_pass.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

TForm1 *Form1 = nullptr;

// What the solving pass reads and writes, over the form's controls.
class TForm1::Controls : public vizozeda::SolverWindow
{
public:
    explicit Controls(Ui::TForm1 &ui) : m_ui(ui) { }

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
    : QWidget(parent),
      ui(std::make_unique<Ui::TForm1>()),
      m_controls(std::make_unique<Controls>(*ui))
{
    ui->setupUi(this);
    ui->BitBtn1->setIcon(vizozeda::pictureIcon(QStringLiteral("start")));
    // Fixed border with a system menu, minimise and close, no maximise; the close button has
    // to be asked for once the hints are given one by one.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->objectName().startsWith(QLatin1String("Label")))
            label->adjustSize();
    }

    auto *hintFilter = new DisabledHintFilter(this);
    ui->Edit4->installEventFilter(hintFilter);
    ui->Edit5->installEventFilter(hintFilter);

    // Where no window manager activates a new window, the click that gives it the focus can
    // reach a button before the activation does; that press is the activation.
    for (QPushButton *button : { ui->BitBtn1, ui->BitBtn3, ui->BitBtn2, ui->BitBtn4 })
        connect(button, &QPushButton::pressed, this, &TForm1::activateOnce);
    using vizozeda::connectCommand;
    connectCommand(ui->BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connectCommand(ui->BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    connectCommand(ui->BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connectCommand(ui->BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);

    // Centred by its client area, the part of known size: the frame is the window manager's.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QRect(screen->geometry().center() - rect().center(), size()));
    ui->BitBtn1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::BitBtn1Click()
{
    vizozeda::solvingPass(*m_controls);
}

void TForm1::BitBtn3Click()
{
    vizozeda::savePicture(*ui->Chart1, vizozeda::pictureFileName(vizozeda::SolveCount));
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

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        vizozeda::readDecimalSeparator();
    QWidget::changeEvent(event);
}
