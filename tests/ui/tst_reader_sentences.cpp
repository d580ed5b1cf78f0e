// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of the main window, sentence by sentence, without a window.

#include "reader_sentences.h"

#include <QTest>

using vizozeda::AxisRanges;

Q_DECLARE_METATYPE(std::optional<vizozeda::AxisRanges>)

class TestReaderSentences : public QObject
{
    Q_OBJECT

private slots:
    void spokenNumber_data();
    void spokenNumber();
    void spokenValue();
    void readsCleanly_data();
    void readsCleanly();
    void pointsText_data();
    void pointsText();
    void rangesText_data();
    void rangesText();
    void chartDescription_data();
    void chartDescription();
    void viewSentence_data();
    void viewSentence();
    void savedSentence();
    void outcomeSentence_data();
    void outcomeSentence();
};

void TestReaderSentences::spokenNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spoken");
    const std::pair<const char *, const char *> rows[] = {
        // Whole numbers stay whole, their minus a minus sign.
        { "3", "3" },
        { "0", "0" },
        { "-1", "\u22121" },
        { "-2147483648", "\u22122147483648" },
        { "123456789012345", "123456789012345" },
        // Up to 4 significant digits a fraction is exact; the separator is the window's.
        { "-12,5", "\u221212,5" },
        { "2.5", "2.5" },
        { "0,0001", "0,0001" },
        { "-0,1234", "\u22120,1234" },
        // Beyond them it is rounded, halves away from zero, and said to be so.
        { "0,416386945839634", "примерно 0,4164" },
        { "-0,416386945839634", "примерно \u22120,4164" },
        { "0,333333333333333", "примерно 0,3333" },
        { "0,666666666666667", "примерно 0,6667" },
        { "1,23449", "примерно 1,234" },
        { "1,23450", "примерно 1,235" },
        { "0,000123456", "примерно 0,0001235" },
        // Trailing zeros of the rounding go, carries reach the whole digits.
        { "1,20001", "примерно 1,2" },
        { "9,99999", "примерно 10" },
        { "-0,99996", "примерно \u22121" },
        // The whole digits are never rounded away.
        { "12345,678", "примерно 12346" },
        { "99999,5", "примерно 100000" },
        // Exponents in words, the mantissa rounded like any fraction.
        { "1E20", "10 в степени 20" },
        { "1E-5", "10 в степени \u22125" },
        { "-1,5E-7", "\u22121,5 на 10 в степени \u22127" },
        { "1.5E17", "1.5 на 10 в степени 17" },
        { "1,79769313486232E308", "примерно 1,798 на 10 в степени 308" },
        { "9,99999E20", "примерно 10 в степени 21" },
        { "9,99999E-5", "примерно 10 в степени \u22124" },
        // Not a number text: as it is.
        { "Нулей нет!", "Нулей нет!" },
        { "", "" },
        { "1; 0", "1; 0" },
    };
    for (const auto &[text, spoken] : rows)
        QTest::newRow(text) << QString(text) << QString(spoken);
}

void TestReaderSentences::spokenNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, spoken);
    QCOMPARE(vizozeda::spokenNumber(text), spoken);
}

void TestReaderSentences::spokenValue()
{
    QCOMPARE(vizozeda::spokenNumber(vizozeda::Extended(-1) / 3, ","), "примерно \u22120,3333");
    QCOMPARE(vizozeda::spokenNumber(vizozeda::Extended(1e-7), "."), "10 в степени \u22127");
    QCOMPARE(vizozeda::spokenPoint("-1", "0,416386945839634"), "x = \u22121, y = примерно 0,4164");
}

void TestReaderSentences::readsCleanly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("clean");
    QTest::newRow("words and numbers") << "Вершина в точке x = \u22121, y = 4." << true;
    QTest::newRow("a hyphen in a word") << "Какой-то текст" << true;
    QTest::newRow("semicolon") << "вершина -1 ; 4" << false;
    QTest::newRow("colon") << "Масштаб изменён: X от" << false;
    QTest::newRow("ellipsis") << "О программе\u2026" << false;
    QTest::newRow("three dots") << "О программе..." << false;
    QTest::newRow("slash") << "в /tmp" << false;
    QTest::newRow("backslash") << "в C\\Users" << false;
    QTest::newRow("hyphen as minus") << "x = -1" << false;
    QTest::newRow("hyphen after a letter") << "1X-3" << false;
}

void TestReaderSentences::readsCleanly()
{
    QFETCH(QString, text);
    QFETCH(bool, clean);
    QCOMPARE(vizozeda::readsCleanly(text), clean);
}

void TestReaderSentences::pointsText_data()
{
    QTest::addColumn<quint64>("count");
    QTest::addColumn<QString>("text");
    // Russian takes the form of the last digit, except for 11 to 14 in the last two.
    const std::pair<quint64, const char *> rows[] = {
        { 0, "0 точек" },
        { 1, "1 точка" },
        { 2, "2 точки" },
        { 4, "4 точки" },
        { 5, "5 точек" },
        { 10, "10 точек" },
        { 11, "11 точек" },
        { 12, "12 точек" },
        { 14, "14 точек" },
        { 21, "21 точка" },
        { 22, "22 точки" },
        { 25, "25 точек" },
        { 101, "101 точка" },
        { 111, "111 точек" },
        { 112, "112 точек" },
        { 1000003, "1000003 точки" },
        { 4294967296u, "4294967296 точек" }, // the widest range
    };
    for (const auto &[count, text] : rows)
        QTest::addRow("%llu", static_cast<unsigned long long>(count)) << count << QString(text);
}

void TestReaderSentences::pointsText()
{
    QFETCH(quint64, count);
    QFETCH(QString, text);
    QCOMPARE(vizozeda::pointsText(count), text);
}

void TestReaderSentences::rangesText_data()
{
    QTest::addColumn<std::optional<AxisRanges>>("ranges");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << std::optional<AxisRanges>() << "." << QString();
    QTest::newRow("whole") << std::optional(AxisRanges { { -4, 2 }, { -5, 4 } }) << "."
                           << "X от -4 до 2, Y от -5 до 4";
    const std::optional zoomed(AxisRanges { { -2.5, 0.5 }, { -2.75, 1.75 } });
    QTest::newRow("point") << zoomed << "."
                           << "X от -2.5 до 0.5, Y от -2.75 до 1.75";
    QTest::newRow("comma") << zoomed << ","
                           << "X от -2,5 до 0,5, Y от -2,75 до 1,75";
    QTest::newRow("number texts") << std::optional(AxisRanges { { -1e20, 1e-5 }, { 0.1, 1e15 } })
                                  << "."
                                  << "X от -1E20 до 1E-5, Y от 0.1 до 1E15";
}

void TestReaderSentences::rangesText()
{
    QFETCH(std::optional<AxisRanges>, ranges);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QCOMPARE(vizozeda::rangesText(ranges, separator.toStdString()), text);
}

void TestReaderSentences::chartDescription_data()
{
    QTest::addColumn<quint64>("points");
    QTest::addColumn<qint64>("firstX");
    QTest::addColumn<qint64>("lastX");
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<QString>("description");
    // The vertex is always "-1 ; 4", the ranges when zoomed "X от -3 до 1, Y от -2 до 3".
    const QString automatic = ", вершина -1 ; 4, масштаб автоматический";
    const QString changed = ", вершина -1 ; 4, масштаб изменён: X от -3 до 1, Y от -2 до 3";
    QTest::newRow("no points") << quint64(0) << qint64(0) << qint64(0) << false
                               << "Точек нет, масштаб автоматический";
    QTest::newRow("no points, zoomed") << quint64(0) << qint64(0) << qint64(0) << true
                                       << "Точек нет, масштаб изменён: X от -3 до 1, Y от -2 до 3";
    QTest::newRow("one point") << quint64(1) << qint64(5) << qint64(5) << false
                               << "1 точка, X = 5" + automatic;
    QTest::newRow("start-up texts") << quint64(7) << qint64(-4) << qint64(2) << false
                                    << "7 точек, X от -4 до 2" + automatic;
    QTest::newRow("zoomed") << quint64(22) << qint64(-10) << qint64(11) << true
                            << "22 точки, X от -10 до 11" + changed;
    QTest::newRow("widest range") << quint64(4294967296u) << qint64(INT32_MIN) << qint64(INT32_MAX)
                                  << false
                                  << "4294967296 точек, X от -2147483648 до 2147483647" + automatic;
}

void TestReaderSentences::chartDescription()
{
    QFETCH(quint64, points);
    QFETCH(qint64, firstX);
    QFETCH(qint64, lastX);
    QFETCH(bool, zoomed);
    QFETCH(QString, description);
    vizozeda::ChartFacts chart;
    chart.points = points;
    chart.firstX = firstX;
    chart.lastX = lastX;
    chart.vertex = points ? "-1 ; 4" : "";
    chart.zoomed = zoomed;
    chart.ranges = "X от -3 до 1, Y от -2 до 3";
    QCOMPARE(vizozeda::chartDescription(chart), description);
}

void TestReaderSentences::viewSentence_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<QString>("sentence");
    const QString whole = "7 точек, X от -4 до 2, вершина -1 ; 4, масштаб автоматический";
    QTest::newRow("zoomed") << whole << true << "X от -2.5 до 0.5, Y от -2.75 до 1.75"
                            << "Масштаб изменён: X от -2.5 до 0.5, Y от -2.75 до 1.75.";
    QTest::newRow("automatic again") << whole << false << "X от -4 до 2, Y от -5 до 4"
                                     << "Масштаб автоматический: X от -4 до 2, Y от -5 до 4.";
    // Nothing plotted, so no ranges: the chart tells its state, its first letter lowered.
    QTest::newRow("nothing plotted") << "Точек нет, масштаб автоматический" << false << QString()
                                     << "График: точек нет, масштаб автоматический.";
}

void TestReaderSentences::viewSentence()
{
    QFETCH(QString, description);
    QFETCH(bool, zoomed);
    QFETCH(QString, ranges);
    QFETCH(QString, sentence);
    QCOMPARE(vizozeda::viewSentence("График", description, zoomed, ranges), sentence);
}

void TestReaderSentences::savedSentence()
{
#ifdef Q_OS_WIN
    QCOMPARE(vizozeda::savedSentence("C:/Users/Иван/Grafic3.wmf"),
             QString("График сохранён: C:\\Users\\Иван\\Grafic3.wmf"));
#else
    QCOMPARE(vizozeda::savedSentence("/home/иван/Grafic3.wmf"),
             QString("График сохранён: /home/иван/Grafic3.wmf"));
#endif
}

void TestReaderSentences::outcomeSentence_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("vertex");
    QTest::addColumn<QString>("firstRoot");
    QTest::addColumn<QString>("secondRoot");
    QTest::addColumn<QString>("sentence");
    const QString down = "Ветви параболы направлены вниз", up = "Ветви параболы направлены вверх";
    QTest::newRow("two roots") << down << "-1 ; 4"
                               << "1; 0"
                               << "-3; 0"
                               << "Ветви параболы направлены вниз, вершина параболы -1 ; 4, нули "
                                  "функции 1; 0 и -3; 0.";
    QTest::newRow("one root")
            << up << "-1 ; 0"
            << "-1; 0"
            << ""
            << "Ветви параболы направлены вверх, вершина параболы -1 ; 0, нули функции -1; 0.";
    // The result's own "!" ends the sentence.
    QTest::newRow("no roots")
            << up << "0 ; 1"
            << "Нулей нет!"
            << "Нулей нет!"
            << "Ветви параболы направлены вверх, вершина параболы 0 ; 1, нулей нет!";
    // An empty range shows no direction and leaves the results of an earlier pass: the chart's
    // sentence stands for the pass.
    QTest::newRow("empty range") << ""
                                 << "-1 ; 4"
                                 << "1; 0"
                                 << "-3; 0"
                                 << "График: точек нет, масштаб автоматический.";
}

void TestReaderSentences::outcomeSentence()
{
    QFETCH(QString, direction);
    QFETCH(QString, vertex);
    QFETCH(QString, firstRoot);
    QFETCH(QString, secondRoot);
    QFETCH(QString, sentence);
    vizozeda::PassTexts pass;
    pass.direction = direction;
    pass.vertexCaption = "Вершина параболы";
    pass.vertex = vertex;
    pass.rootsCaption = "Нули функции";
    pass.firstRoot = firstRoot;
    pass.secondRoot = secondRoot;
    const QString chart = vizozeda::chartSentence("График", "Точек нет, масштаб автоматический");
    QCOMPARE(vizozeda::outcomeSentence(pass, chart), sentence);
}

QTEST_GUILESS_MAIN(TestReaderSentences)
#include "tst_reader_sentences.moc"
