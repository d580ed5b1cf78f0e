// SPDX-License-Identifier: GPL-3.0-or-later
// The Save chart button in the running main window: which file each press writes.

#include "Unit1.h"
#include "about_visit.h"
#include "failure.h"
#include "modal_closer.h"
#include "shell.h"
#include "solving_pass.h"
#include "wmf_reader.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_LINUX
#include "user_namespace.h"
#endif
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using testsupport::ModalCloser;

namespace {

// A failed QVERIFY2 returns from this helper alone: the test is marked as failed, but the caller
// goes on with its next line.
void click(const char *name)
{
    auto *button = Form1->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// A file that cannot be opened reads as empty, just like an empty one; callers must tell the two
// apart themselves.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Folders are listed too, so a stray one fails the comparison. Sorting by name keeps the expected
// lists fixed.
QStringList files()
{
    return QDir::current().entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The chart is saved under a relative name, so each test gets an empty temporary folder as its
// current one, and new windows. The count of Start presses begins again from zero: several tests
// expect Grafic1.wmf after a single press.
class TestSaveChart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstSaveIsGrafic0();
    void saveAgainReplaces();
    void numberedByStartPresses();
    void emptyPlotSavesToo();
    void plantedLinkRefused();

private:
    QString m_startDir;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSaveChart::initTestCase()
{
    vizozeda::setUpApplication();
    m_startDir = QDir::currentPath();
}

void TestSaveChart::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
    vizozeda::createWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void TestSaveChart::cleanup()
{
    vizozeda::destroyWindows();
    // Leave the folder before it is removed, since Windows does not delete a process's current
    // directory.
    QDir::setCurrent(m_startDir);
    m_dir.reset();
}

void TestSaveChart::firstSaveIsGrafic0()
{
    ModalCloser closer;
    click("BitBtn3");
    QCOMPARE(closer.texts(), QStringList());
    QCOMPARE(files(), QStringList { "Grafic0.wmf" });
    const wmftest::File f = wmftest::read(readAll("Grafic0.wmf"));
    QVERIFY2(f.errors.empty(), f.errors.empty() ? "" : f.errors.front().c_str());
    QCOMPARE(f.unitsPerInch, 96);
}

void TestSaveChart::saveAgainReplaces()
{
    ModalCloser closer;
    click("BitBtn1");
    click("BitBtn3");
    const QByteArray first = readAll("Grafic1.wmf");
    // A missing file would read as empty both times and make the later comparison pass.
    QVERIFY(!first.isEmpty());
    {
        // Spoiling the file proves that the second press really writes it. The block closes the
        // file before that press.
        QFile spoil("Grafic1.wmf");
        QVERIFY(spoil.open(QIODevice::WriteOnly | QIODevice::Truncate));
        spoil.write("not a picture");
    }
    click("BitBtn3");
    QCOMPARE(closer.texts(), QStringList());
    QCOMPARE(readAll("Grafic1.wmf"), first);
    QCOMPARE(files(), QStringList { "Grafic1.wmf" });
}

// Start, Start, Save writes Grafic2.wmf; the About box in between changes nothing.
void TestSaveChart::numberedByStartPresses()
{
    ModalCloser closer;
    testsupport::pressStart(2);
    click("BitBtn3");
    QVERIFY(testsupport::visitAbout());
    QCOMPARE(closer.aboutBoxes, 1);
    // Activation comes back through the event loop after the box closes, so wait for it before
    // clicking again.
    QTRY_COMPARE(QApplication::activeWindow(), Form1);
    testsupport::pressStart();
    click("BitBtn3");
    QCOMPARE(closer.texts(), QStringList());
    // Grafic1.wmf is absent because nothing was saved between the first two presses.
    QCOMPARE(files(), (QStringList { "Grafic2.wmf", "Grafic3.wmf" }));
    QCOMPARE(vizozeda::SolveCount, 3);
}

void TestSaveChart::emptyPlotSavesToo()
{
    ModalCloser closer;
    auto *maxX = Form1->findChild<QLineEdit *>(QStringLiteral("Edit7"));
    QVERIFY(maxX);
    maxX->setText(QStringLiteral("-10")); // below the minimum: no points
    click("BitBtn1");
    click("BitBtn3");
    QCOMPARE(closer.texts(), QStringList());
    const wmftest::File f = wmftest::read(readAll("Grafic1.wmf"));
    QVERIFY2(f.errors.empty(), f.errors.empty() ? "" : f.errors.front().c_str());
}

// Another user's link in a folder like the shared temporary one, leading to a file of the
// user's that nobody else may read: the save is refused and the file stays as it was.
void TestSaveChart::plantedLinkRefused()
{
#ifndef Q_OS_UNIX
    QSKIP("links and their owners are Unix's");
#else
#ifdef Q_OS_LINUX
    // The lchown() below needs root, so without it the test is handed over and this run stops
    // here.
    if (geteuid() != 0)
        return testsupport::rerunAsNamespaceRoot();
#else
    if (geteuid() != 0)
        QSKIP("only root may give a link to another user");
#endif
    QVERIFY(chmod(".", 01777) == 0);
    QVERIFY(QDir().mkdir("own"));
    {
        QFile secret("own/secret");
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("root's own");
    }
    QVERIFY(chmod("own/secret", 0600) == 0);
    QVERIFY(QFile::link("own/secret", "Grafic0.wmf"));
    // lchown() changes the link itself; chown() would follow it and give away the secret file.
    QVERIFY(lchown("Grafic0.wmf", 65534, 65534) == 0);
    ModalCloser closer;
    click("BitBtn3");
    QCOMPARE(closer.texts(), QStringList { "Cannot create file Grafic0.wmf." });
    QCOMPARE(readAll("own/secret"), QByteArray("root's own"));
    QVERIFY(QFileInfo("Grafic0.wmf").isSymLink());
    QCOMPARE(files(), (QStringList { "Grafic0.wmf", "own" }));
    // Hidden entries are listed as well, so a temporary file left beside the link's target would
    // be noticed.
    QCOMPARE(QDir("own").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList { "secret" });
#endif
}

QTEST_MAIN(TestSaveChart)
#include "tst_save_chart.moc"
