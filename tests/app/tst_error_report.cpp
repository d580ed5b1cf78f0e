// SPDX-License-Identifier: GPL-3.0-or-later
// The error report: the texts it shows, copies and tells, and the floating-point environment it
// comes up on.

#include "Unit1.h"
#include "command_guard.h"
#include "error_report.h"
#include "extended.h"
#include "modal_closer.h"
#include "shell.h"

#include <QAccessible>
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
    // The no-wait form stores the word without first handling a pending x87 fault, so reading it
    // cannot itself trap.
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    return control;
}

void setX87ControlWord(unsigned short control)
{
    // Loading a word that unmasks a fault whose flag is already set makes a following x87
    // instruction trap, so callers start from the current word and change only the bits they mean
    // to.
    __asm__ __volatile__("fldcw %0" : : "m"(control));
}
#endif

} // namespace

// Table-driven slots pair with a _data slot and run once per row. The text rules are checked on
// plain strings first; the later tests put a real box on the screen and read it while it is up.
class ErrorReportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fullStop_data();
    void fullStop();
    void floatEnvironmentReset();
    void reportText_data();
    void reportText();
    void longTextCopiedAndToldWhole();
    void pastedNulQuotedWhole_data();
    void pastedNulQuotedWhole();
};

namespace {

// A message that quotes text as the report frames it: left to right, the text isolated
// between apostrophes.
QString quoting(const QString &text, const char *rest = " is not a valid floating point value.")
{
    // The default ending carries the full stop that typed() leaves out, because the report adds
    // it. Callers pass the text already escaped: typed() takes a raw NUL where quoting() takes the
    // four characters \x00.
    return QString(QChar(0x200E)) + "'" + QChar(0x2068) + text + QChar(0x2069) + "'" + rest;
}

// Builds the message as a failed conversion words it, before the report touches it: plain
// apostrophes, no marks, no full stop. It is the input side of the rows whose expected side is
// quoting().
QString typed(const QString &text, const char *rest = " is not a valid floating point value")
{
    return "'" + text + "'" + rest;
}

} // namespace

void ErrorReportTest::initTestCase()
{
    // As at start-up: it installs the report that failed commands go to.
    vizozeda::setUpApplication();
}

// The rows straddle one boundary in character order. A last character up to '.' (0x2E), which
// takes in controls, blank, '!', apostrophe, comma and hyphen, gets no stop; from '/' (0x2F)
// upwards it gets one, even after a colon or a question mark. An empty message stays empty.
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
    // In UTF-16 this ends in the low surrogate 0xDE00, far above '.', so a stop is added.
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
    // Joined from pieces because a literal would end at its NUL. The final 'z' decides, so a NUL
    // further in must not be taken for the end.
    QTest::newRow("NUL inside") << QString("'1") + QChar(0) + "x'z" << true;
    QTest::newRow("NUL last") << QString("a") + QChar(0) << false;
}

void ErrorReportTest::fullStop()
{
    QFETCH(QString, message);
    QFETCH(bool, stopAdded);
    QCOMPARE(vizozeda::withFullStop(message), stopAdded ? message + "." : message);
}

void ErrorReportTest::reportText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("shown"); // empty: the whole text

    QTest::newRow("quoting nothing") << "Floating point overflow"
                                     << "Floating point overflow."
                                     << "";
    QTest::newRow("a file name") << "Cannot create file Grafic0.wmf"
                                 << "Cannot create file Grafic0.wmf."
                                 << "";
    QTest::newRow("a typed text") << typed("abc") << quoting("abc") << "";
    QTest::newRow("an integer's") << typed("1.5", " is not a valid integer value")
                                  << quoting("1.5", " is not a valid integer value.") << "";
    QTest::newRow("apostrophes typed") << typed("a'b'") << quoting("a'b'") << "";
    QTest::newRow("nothing typed") << typed("") << quoting("") << "";
    // Directional marks and embeddings would reorder the message; isolated and shown, they
    // move nothing, and a stray end of isolate cannot end the isolation early.
    QTest::newRow("RLM first") << typed(QChar(0x200F) + QString("5")) << quoting("\\u200F5") << "";
    QTest::newRow("RLO") << typed(QChar(0x202E) + QString("5 value")) << quoting("\\u202E5 value")
                         << "";
    QTest::newRow("LRE, PDF") << typed(QChar(0x202A) + QString("5") + QChar(0x202C))
                              << quoting("\\u202A5\\u202C") << "";
    QTest::newRow("end of isolate")
            << typed("5" + QString(QChar(0x2069)) + "x") << quoting("5\\u2069x") << "";
    // Right-to-left letters stay as typed, inside the isolation.
    QTest::newRow("Hebrew") << typed("שלום") << quoting("שלום") << "";
    QTest::newRow("NUL, ESC, DEL")
            << typed(QString("1") + QChar(0) + "\x1B\x7F") << quoting("1\\x00\\x1B\\x7F") << "";
    QTest::newRow("tab, line feed, return") << typed("\t\n\r") << quoting("\\t\\n\\r") << "";
    QTest::newRow("C1 control") << typed(QString(QChar(0x85))) << quoting("\\x85") << "";
    QTest::newRow("invisible format characters")
            << typed(QString(QChar(0x200B)) + QChar(0xFEFF) + QChar(0xAD))
            << quoting("\\u200B\\uFEFF\\xAD") << "";
    QTest::newRow("line separator") << typed(QString(QChar(0x2028))) << quoting("\\u2028") << "";
    // The visible emoji stays as typed; only the invisible character from the same high range is
    // spelled out.
    QTest::newRow("outside the basic plane")
            << typed(QString("x\U0001F600") + QString::fromUcs4(U"\U000E0041"))
            << quoting("x\U0001F600\\U000E0041") << "";
    QTest::newRow("lone surrogate") << typed(QString(QChar(0xD800))) << quoting("\\uD800") << "";
    // No stop follows, since the raw message ends in character 1. Were the message escaped first,
    // it would end in the digit '1' and gain one.
    QTest::newRow("control in a message quoting nothing")
            << QString("boom") + QChar(1) << "boom\\x01"
            << "";

    // A long text: its first and last forty characters as shown, whole escapes and
    // characters only.
    const QString a(80, 'a');
    // Eighty characters is the longest quoted text shown uncut; the words around it do not count.
    QTest::newRow("as long as is shown") << typed(a) << quoting(a) << "";
    // 81 characters: the first 40 are all 'a', and the last 40 are 39 'a' and the 'b'.
    QTest::newRow("one longer") << typed(a + "b") << quoting(a + "b")
                                << quoting(QString(40, 'a') + "…" + QString(39, 'a') + "b");
    // Length is measured after escaping: each NUL takes four characters, so forty hold exactly ten
    // of them.
    QTest::newRow("NULs") << typed(QString(300, QChar(0)))
                          << quoting(QString("\\x00").repeated(300))
                          << quoting(QString("\\x00").repeated(10) + "…"
                                     + QString("\\x00").repeated(10));
    const QString middle(300, 'b');
    // 38 letters and a four-character escape make 42, past the forty allowed, so the escape is
    // dropped whole and only 38 letters remain on that side.
    QTest::newRow("an escape at each cut")
            << typed(QString(38, 'a') + "\x1B" + middle + "\x1B" + QString(38, 'c'))
            << quoting(QString(38, 'a') + "\\x1B" + middle + "\\x1B" + QString(38, 'c'))
            << quoting(QString(38, 'a') + "…" + QString(38, 'c'));
    // The emoji counts as two UTF-16 units: 39 + 2 = 41, so it goes whole rather than leaving half
    // a pair.
    QTest::newRow("a surrogate pair at each cut")
            << typed(QString(39, 'a') + "\U0001F600" + middle + "\U0001F600" + QString(39, 'c'))
            << quoting(QString(39, 'a') + "\U0001F600" + middle + "\U0001F600" + QString(39, 'c'))
            << quoting(QString(39, 'a') + "…" + QString(39, 'c'));
}

void ErrorReportTest::reportText()
{
    QFETCH(QString, message);
    QFETCH(QString, whole);
    QFETCH(QString, shown);
    const vizozeda::ReportText text = vizozeda::reportText(message);
    QCOMPARE(text.whole, whole);
    // An empty third column stands for "same as whole", so a row cannot expect an empty shown
    // text.
    QCOMPARE(text.shown, shown.isEmpty() ? whole : shown);
}

// The box lays out the short text; Ctrl+C and the screen reader have the whole one.
void ErrorReportTest::longTextCopiedAndToldWhole()
{
    // 10,000 digits force the shortening, and the final escape character makes the whole text
    // differ from what was pasted. A raw or a shortened copy would both fail below.
    const QString pasted = QString("12345").repeated(2000) + QChar(0x1B);
    const vizozeda::ReportText text = vizozeda::reportText(typed(pasted));
    QStringList names;
    QString copied;
    ModalCloser closer;
    // Set up before the report is shown, as the box can be examined only while it is open; the
    // results are compared after it has gone.
    closer.onBox = [&] {
        QWidget *box = QApplication::activeModalWidget();
        QAccessibleInterface *boxInterface = QAccessible::queryAccessibleInterface(box);
        // Without an accessible interface the loop is skipped, and the empty list fails the check
        // below.
        for (int i = 0; boxInterface && i < boxInterface->childCount(); ++i)
            names.append(boxInterface->child(i)->text(QAccessible::Name));
        // Emptied first, so text left by an earlier copy cannot pass for this one.
        QGuiApplication::clipboard()->clear();
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : box, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
    };
    vizozeda::showErrorReport(typed(pasted));
    QCOMPARE(closer.texts(), QStringList { text.shown });
    QVERIFY(names.contains(text.whole));
    // As a Windows message box copies itself, there and here.
    const QString line = "---------------------------\n";
    QCOMPARE(copied, line + "Vizozeda\n" + line + text.whole + "\n" + line + "OK   \n" + line);
}

void ErrorReportTest::floatEnvironmentReset()
{
#if defined(__i386__) || defined(__x86_64__)
    // Precision control 10: a 53-bit significand.
    setX87ControlWord((x87ControlWord() & ~0x300) | 0x200);
#endif
    std::fesetround(FE_UPWARD);
    // Faults stay masked, so this only sets flags for the report to find and clear.
    std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO);

    // A failing command: its report comes up on a clean environment.
    struct Thrower : QObject
    {
        void fail() { throw std::runtime_error("boom"); }
    } thrower;
    QPushButton button;
    vizozeda::connectCommand(&button, &QPushButton::clicked, &thrower, &Thrower::fail);
    // -1 is neither a flag set nor the expected rounding mode, so a box that never appears fails
    // the comparisons.
    int faultsAtReport = -1;
    int roundingAtReport = -1;
    ModalCloser closer;
    closer.onBox = [&] {
        // Sampled inside the callback, since later code could change the flags. Inexact is left
        // out because ordinary arithmetic raises it.
        faultsAtReport = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
        roundingAtReport = std::fegetround();
    };
    button.click();

    // Checked before front(), which is undefined on an empty container.
    QCOMPARE(closer.boxes.size(), 1);
    QCOMPARE(closer.boxes.front().text, QString("boom."));
    QCOMPARE(faultsAtReport, 0);
    QCOMPARE(roundingAtReport, FE_TONEAREST);
#if defined(__i386__) || defined(__x86_64__)
    QCOMPARE(x87ControlWord() & 0x300, 0x300); // a 64-bit significand
#endif
    // Extended precision for real: 1 + 2^-60 is distinct from 1 only with a 64-bit significand.
    volatile double tiny = 0x1p-60;
    // The volatile operand keeps the sum from being folded at compile time, so it runs under the
    // control word being tested. It needs 61 significant bits; with 53 it would round back to 1.
    QVERIFY(vizozeda::Extended(1.0) + vizozeda::Extended(tiny) != vizozeda::Extended(1.0));
}

void ErrorReportTest::pastedNulQuotedWhole_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    // Both fields get the same pasted text; only the kind of number expected changes the message.
    QTest::newRow("coefficient") << "Edit1" << quoting("1\\x00x");
    QTest::newRow("range") << "Edit7" << quoting("1\\x00x", " is not a valid integer value.");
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
    // Built by pieces, as a literal would stop at the NUL and leave just "1".
    const QString pasted = QString("1") + QChar(0) + "x";
    QGuiApplication::clipboard()->setText(pasted);
    edit->selectAll();
    edit->paste();
    QCOMPARE(edit->text(), pasted); // the field keeps the NUL
    // Must exist before the click, which runs the pass and brings up the report.
    ModalCloser closer;
    QTest::mouseClick(Form1->findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
    // Taken before the windows are destroyed and compared afterwards, so a mismatch still leaves
    // no windows behind for the next row.
    const QStringList texts = closer.texts();
    vizozeda::destroyWindows();
    QCOMPARE(texts, QStringList { message });
}

// Supplies main() with the application object that widgets, clipboard and focus need.
QTEST_MAIN(ErrorReportTest)
#include "tst_error_report.moc"
