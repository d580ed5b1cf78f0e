// SPDX-License-Identifier: GPL-3.0-or-later
// The error report: the text it shows, and the floating-point environment it comes up on.

#include "Unit1.h"
#include "command_guard.h"
#include "error_report.h"
#include "extended.h"
#include "modal_closer.h"
#include "shell.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cfenv>
#include <stdexcept>

using testsupport::ModalCloser;

namespace {

#if defined(__i386__) || defined(__x86_64__)
// The x87 control word, read and written directly (glibc's <fpu_control.h> is Linux only).
unsigned short x87ControlWord()
{
    unsigned short control;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    return control;
}

void setX87ControlWord(unsigned short control)
{
    __asm__ __volatile__("fldcw %0" : : "m"(control));
}
#endif

} // namespace

class ErrorReportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fullStop_data();
    void fullStop();
    void floatEnvironmentReset();
    void pastedNulQuotedWhole_data();
    void pastedNulQuotedWhole();
};

void ErrorReportTest::initTestCase()
{
    // As at start-up: it installs the report that failed commands go to.
    vizozeda::setUpApplication();
}

void ErrorReportTest::fullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("stopAdded");

    QTest::newRow("Latin letter") << "'abc' is not a valid floating point value" << true;
    QTest::newRow("Cyrillic letter") << "Нулей нет" << true;
    QTest::newRow("digit") << "Grafic7" << true;
    QTest::newRow("colon") << "value:" << true;
    QTest::newRow("semicolon") << "1; 0;" << true;
    QTest::newRow("question mark") << "what?" << true;
    QTest::newRow("slash, right after '.'") << "a/" << true;
    QTest::newRow("outside the basic plane") << "x\U0001F600" << true;
    QTest::newRow("full stop") << "Done." << false;
    QTest::newRow("blank") << "trailing " << false;
    QTest::newRow("exclamation mark") << "Нулей нет!" << false;
    QTest::newRow("quote") << "'x'" << false;
    QTest::newRow("comma") << "a," << false;
    QTest::newRow("hyphen") << "a-" << false;
    QTest::newRow("tab") << "a\t" << false;
    QTest::newRow("control character") << QString("a") + QChar(1) << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("NUL inside") << QString("'1") + QChar(0) + "x'z" << true;
    QTest::newRow("NUL last") << QString("a") + QChar(0) << false;
}

void ErrorReportTest::fullStop()
{
    QFETCH(QString, message);
    QFETCH(bool, stopAdded);
    QCOMPARE(vizozeda::withFullStop(message), stopAdded ? message + "." : message);
}

void ErrorReportTest::floatEnvironmentReset()
{
#if defined(__i386__) || defined(__x86_64__)
    // Precision control 10: a 53-bit significand.
    setX87ControlWord((x87ControlWord() & ~0x300) | 0x200);
#endif
    std::fesetround(FE_UPWARD);
    std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO);

    // A failing command: its report comes up on a clean environment.
    struct Thrower : QObject
    {
        void fail() { throw std::runtime_error("boom"); }
    } thrower;
    QPushButton button;
    vizozeda::connectCommand(&button, &QPushButton::clicked, &thrower, &Thrower::fail);
    int faultsAtReport = -1;
    int roundingAtReport = -1;
    ModalCloser closer;
    closer.onBox = [&] {
        faultsAtReport = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
        roundingAtReport = std::fegetround();
    };
    button.click();

    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes.front().text, QString("boom."));
    QCOMPARE(faultsAtReport, 0);
    QCOMPARE(roundingAtReport, FE_TONEAREST);
#if defined(__i386__) || defined(__x86_64__)
    QCOMPARE(x87ControlWord() & 0x300, 0x300); // a 64-bit significand
#endif
    // Extended precision for real: 1 + 2^-60 is distinct from 1 only with a 64-bit significand.
    volatile double tiny = 0x1p-60;
    QVERIFY(vizozeda::Extended(1.0) + vizozeda::Extended(tiny) != vizozeda::Extended(1.0));
}

void ErrorReportTest::pastedNulQuotedWhole_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    const QString nul(QChar(0));
    const QString shown(QChar(0x2400));
    QTest::newRow("coefficient") << "Edit1"
                                 << "'1" + shown + "x' is not a valid floating point value.";
    QTest::newRow("range") << "Edit7"
                           << "'1" + shown + "x' is not a valid integer value.";
}

// A text pasted with a NUL in it, through the window's own field, pass and report.
void ErrorReportTest::pastedNulQuotedWhole()
{
    QFETCH(QString, field);
    QFETCH(QString, message);
    vizozeda::createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    auto *edit = Form1->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    const QString pasted = QString("1") + QChar(0) + "x";
    QGuiApplication::clipboard()->setText(pasted);
    edit->selectAll();
    edit->paste();
    QCOMPARE(edit->text(), pasted); // the field keeps the NUL
    ModalCloser closer;
    QTest::mouseClick(Form1->findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
    const QStringList texts = closer.texts();
    vizozeda::destroyWindows();
    QCOMPARE(texts, QStringList { message });
}

QTEST_MAIN(ErrorReportTest)
#include "tst_error_report.moc"
