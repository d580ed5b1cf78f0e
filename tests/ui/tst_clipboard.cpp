// SPDX-License-Identifier: GPL-3.0-or-later
// Copy in the running main window: what Ctrl+C puts on the clipboard, in every format, and that
// a field with a selection still copies only its selection.

#include "Unit1.h"
#include "chart_clipboard.h"
#include "chart_size.h"
#include "chart_widget.h"
#include "modal_closer.h"
#include "shell.h"
#include "solving_pass.h"
#include "wmf_reader.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::ModalCloser;

namespace {

// Searches the whole tree under Form1 by object name. Gives null where nothing has that name or
// the object is of another type, so click() and setField() check the pointer before using it.
template<typename T>
T *child(const char *name)
{
    return Form1->findChild<T *>(QLatin1String(name));
}

// A failed check in this helper returns from the helper alone: the case is marked as failed, but
// its caller runs on. The same holds for setField(), pressCopy() and checkChart().
void click(const char *name)
{
    auto *button = child<QPushButton>(name);
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void setField(const char *name, const QString &text)
{
    auto *edit = child<QLineEdit>(name);
    QVERIFY2(edit, name);
    edit->setText(text);
}

void pressCopy(QWidget *where)
{
    where->setFocus();
    // Focus can arrive through the event loop after setFocus() has returned, so this polls for it
    // before the key goes out.
    QTRY_VERIFY(where->hasFocus());
    QTest::keyClick(where, Qt::Key_C, Qt::ControlModifier);
}

// What Save chart writes for the window as it is now.
QByteArray savedPicture()
{
    click("BitBtn3");
    // The name is relative, so the file is looked for in the current folder, which init() makes a
    // temporary one. With a SolveCount of 1 it is Grafic1.wmf.
    const QString name = QStringLiteral("Grafic%1.wmf").arg(vizozeda::SolveCount);
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    f.remove();
    return bytes;
}

// The chart's client area as the screen shows it, in device pixels.
QImage chartOnScreen()
{
    auto *chart = child<ChartWidget>("Chart1");
    // contentsRect() leaves the widget's frame out. The conversion to RGB32 drops transparency, so
    // later comparisons are of colours alone.
    return chart->grab(chart->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Each case, and each data row, gets new windows, an empty current folder and a cleared clipboard
// from init(). The cases copy with the keyboard, then read the clipboard's data and hold it
// against the window, a saved file or expected text.
class TestClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void copiesChartAndResults_data();
    void copiesChartAndResults();
    void beforeFirstStartCopiesEmptyChart();
    void pastesTheChartAsCopied();
    void selectionCopiesOnlySelection();

private:
    // Not a slot, so Qt Test does not run it as a case of its own.
    void checkChart(const QMimeData &data);

    QString m_startDir;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestClipboard::initTestCase()
{
    vizozeda::setUpApplication();
    m_startDir = QDir::currentPath();
}

void TestClipboard::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QGuiApplication::clipboard()->clear();
    vizozeda::createWindows();
    Form1->show();
    // A widget gains keyboard focus only in an active window; without this wait the focus checks
    // in the cases could time out.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void TestClipboard::cleanup()
{
    vizozeda::destroyWindows();
    // The temporary folder is left before it is removed, since some platforms refuse to delete a
    // process's current folder.
    QDir::setCurrent(m_startDir);
    m_dir.reset();
}

// The picture as the screen shows it, and the metafile as Save chart writes it.
void TestClipboard::checkChart(const QMimeData &data)
{
    QVERIFY(data.hasFormat(QStringLiteral("image/png")));
    QImage picture;
    QVERIFY(picture.loadFromData(data.data(QStringLiteral("image/png")), "PNG"));
    const qreal ratio = Form1->devicePixelRatioF();
    // The picture is in device pixels: at a ratio of 2 it has twice the client size each way.
    QCOMPARE(picture.size(), testsupport::kChartClientSize * ratio);
    QImage screen = chartOnScreen();
    screen.setDevicePixelRatio(1); // a PNG carries none
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), screen);

    // This saves the chart the window holds now, so checkChart() suits only a copy made since the
    // last pass.
    const QByteArray saved = savedPicture();
    QVERIFY(!saved.isEmpty());
    for (const QString &type : vizozeda::metafileMimeTypes()) {
        QVERIFY2(data.hasFormat(type), qPrintable(type));
        const QByteArray metafile = data.data(type);
        const wmftest::File f = wmftest::read(metafile);
        // The message may be evaluated even when the check passes, so front() is reached only
        // where there is an error.
        QVERIFY2(f.errors.empty(), f.errors.empty() ? "" : f.errors.front().c_str());
        QVERIFY(f.placeable);
        QCOMPARE(metafile, saved);
        // Pasted at the metafile's size: the picture's resolution is its units per inch.
        QCOMPARE(qRound(picture.dotsPerMeterX() * 0.0254), f.unitsPerInch);
    }
}

void TestClipboard::copiesChartAndResults_data()
{
    QTest::addColumn<QStringList>("coefficients");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("lines");

    // Each line captioned, the numbers as the fields show them.
    QTest::newRow("two roots, from a button")
            << QStringList { "-1", "-2", "3" } << "BitBtn1"
            << QStringList { "Уравнение -1X²-2X+3 = 0", "Ветви параболы направлены вниз",
                             "Вершина параболы -1 ; 4", "Нули функции 1; 0 и -3; 0" };
    // The vertex is at x = -2 / (2·1) = -1, where y = 1 - 2 + 1 = 0, so the last line names one
    // zero.
    QTest::newRow("double root, from a field without selection")
            << QStringList { "1", "2", "1" } << "Edit1"
            << QStringList { "Уравнение 1X² +2X+ 1 = 0", "Ветви параболы направлены вверх",
                             "Вершина параболы -1 ; 0", "Нули функции -1; 0" };
    // The discriminant is 0 - 4·1·1 = -4, so the last line says there are no zeros.
    QTest::newRow("no roots, from the range field")
            << QStringList { "1", "0", "1" } << "Edit7"
            << QStringList { "Уравнение 1X² +0X+ 1 = 0", "Ветви параболы направлены вверх",
                             "Вершина параболы 0 ; 1", "Нулей нет!" };
}

void TestClipboard::copiesChartAndResults()
{
    QFETCH(QStringList, coefficients);
    QFETCH(QString, focus);
    QFETCH(QStringList, lines);
    ModalCloser closer;
    setField("Edit1", coefficients[0]);
    setField("Edit2", coefficients[1]);
    setField("Edit3", coefficients[2]);
    click("BitBtn1");
    QCOMPARE(closer.texts(), QStringList());

    // Looked up as a plain QWidget because the rows name both buttons and fields.
    auto *target = Form1->findChild<QWidget *>(focus);
    QVERIFY(target);
    pressCopy(target);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // Comparing whole lists checks the order and number of lines too; a trailing line break would
    // add an empty entry and fail.
    QCOMPARE(data->text().split(QLatin1Char('\n')), lines);
    checkChart(*data);
    QCOMPARE(closer.texts(), QStringList());
}

void TestClipboard::beforeFirstStartCopiesEmptyChart()
{
    ModalCloser closer;
    pressCopy(child<QWidget>("BitBtn1"));
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // No pass has run, so there are no results to give as text, yet the chart's formats must still
    // be there.
    QVERIFY(!data->hasText());
    checkChart(*data);
    QCOMPARE(closer.texts(), QStringList());
}

void TestClipboard::pastesTheChartAsCopied()
{
    ModalCloser closer;
    click("BitBtn1");
    pressCopy(child<QWidget>("BitBtn1"));
    // Taken before the second pass, as the window cannot show this chart afterwards.
    QImage copied = chartOnScreen();
    copied.setDevicePixelRatio(1);
    // Another pass draws another chart before a program asks for the picture.
    setField("Edit1", "2");
    click("BitBtn1");
    // Makes sure the second pass changed the chart; otherwise the comparison below could not tell
    // the copied picture from the current one.
    QVERIFY(chartOnScreen() != copied);

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    const QByteArray png = data->data(QStringLiteral("image/png"));
    QImage picture;
    QVERIFY(picture.loadFromData(png, "PNG"));
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32), copied);
    // Encoded once: asked again, it hands over the same bytes, not another encoding of them.
    QCOMPARE(data->data(QStringLiteral("image/png")).constData(), png.constData());
    QCOMPARE(closer.texts(), QStringList());
}

void TestClipboard::selectionCopiesOnlySelection()
{
    ModalCloser closer;
    click("BitBtn1");
    auto *edit = child<QLineEdit>("Edit3");
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->setSelection(0, 1); // of "3"
    // Cleared just before the key, so the text found afterwards can only come from this copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), QStringLiteral("3"));
    QVERIFY(!data->hasFormat(QStringLiteral("image/png")));

    // Without the selection the same key copies the chart.
    edit->deselect();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    // The clipboard is asked again because the earlier data pointer may not outlive the second
    // copy.
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
    QCOMPARE(closer.texts(), QStringList());
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
