// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told while the chart is read point by point, without a window.

#include "curve_shape.h"
#include "landmarks.h"
#include "reader_sentences.h"
#include "series_data.h"
#include "trace_sentences.h"

#include <QTest>
#include <cmath>

using namespace vizozeda;

// Checks the Russian sentences spoken while a chart is read, comparing whole strings with the
// expected wording. Single points and curve shapes come from data tables, while view counts and
// copied-row counts come from arrays of made and expected pairs. Each of these tests also adds the
// sentences that matched to one shared list. The last test adds the fixed sentences and passes the
// whole list through the check for what a voice would read aloud, so it depends on the others
// having run first in the same object.
Q_DECLARE_METATYPE(vizozeda::ParabolaPoints)

class TestTraceSentences : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data for the rows of its namesake, not as a test of its own.
    void pointSentence_data();
    void pointSentence();
    void shapeSentence_data();
    void shapeSentence();
    void viewShowsSentence();
    void copiedRowsSentence();
    // Must stay the last slot: Qt Test runs them in the order declared, and a test placed after
    // this one would add sentences that go unchecked.
    void nothingAVoiceReadsAsPunctuation();

private:
    // Every sentence a test makes, for the check of what a voice must not read aloud.
    QStringList m_said;
};

void TestTraceSentences::pointSentence_data()
{
    QTest::addColumn<quint64>("index");
    QTest::addColumn<quint64>("count");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    // Landmark flags joined with |, so one point can be several things at once.
    QTest::addColumn<unsigned>("kinds");
    QTest::addColumn<double>("neighbourX");
    QTest::addColumn<QString>("sentence");
    using namespace landmark;
    // The index counts from 0 and the sentence from 1: index 2 is spoken as point 3.
    QTest::newRow("zero") << quint64(2) << quint64(9) << -3.0 << 0.0 << unsigned(Zero) << 0.0
                          << "Точка 3 из 9. x = −3, y = 0. Ноль функции.";
    QTest::newRow("vertex, least")
            << quint64(4) << quint64(9) << -1.0 << -4.0 << unsigned(Vertex | Lowest) << 0.0
            << "Точка 5 из 9. x = −1, y = −4. Вершина, наименьшее значение.";
    QTest::newRow("y axis") << quint64(5) << quint64(9) << 0.0 << -3.0 << unsigned(YAxis) << 0.0
                            << "Точка 6 из 9. x = 0, y = −3. Пересечение с осью Y.";
    QTest::newRow("plain") << quint64(0) << quint64(9) << -5.0 << 12.0 << unsigned(First) << 0.0
                           << "Точка 1 из 9. x = −5, y = 12.";
    // The neighbour at −2 lies left of the point at −1, so it is named first although the sentence
    // is about the point.
    QTest::newRow("zero between, told left to right")
            << quint64(2) << quint64(7) << -1.0 << -1.0 << unsigned(NearZero) << -2.0
            << "Точка 3 из 7. x = −1, y = −1. Ноль функции между x = −2 и x = −1.";
    QTest::newRow("near the vertex, greatest")
            << quint64(3) << quint64(6) << 0.0 << 0.25 << unsigned(NearVertex | Highest | YAxis)
            << 0.0
            << "Точка 4 из 6. x = 0, y = 0,25. Ближайшая к вершине точка, наибольшее значение. "
               "Пересечение с осью Y.";
    // The count no longer fits in 32 bits, and y, the square of 2147483647, is long enough to be
    // spoken rounded, as a power of ten.
    QTest::newRow("the last of 2^32")
            << quint64(4294967295u) << quint64(4294967296u) << 2147483647.0 << 4611686014132420609.0
            << unsigned(Last) << 0.0
            << "Точка 4294967296 из 4294967296. x = 2147483647, y = "
               "примерно 4,612 на 10 в степени 18.";
}

void TestTraceSentences::pointSentence()
{
    QFETCH(quint64, index);
    QFETCH(quint64, count);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(unsigned, kinds);
    QFETCH(double, neighbourX);
    QFETCH(QString, sentence);
    // The qualifier is needed: inside the class the bare name finds the test slot, which takes no
    // arguments.
    const QString said = vizozeda::pointSentence({ index, count, x, y, kinds, neighbourX }, ",");
    QCOMPARE(said, sentence);
    m_said << said;
}

void TestTraceSentences::shapeSentence_data()
{
    // A column of this type, and fetching it back, needs the metatype declaration above.
    QTest::addColumn<ParabolaPoints>("points");
    QTest::addColumn<int>("opens"); // 1 up, -1 down, 0 not known
    QTest::addColumn<QString>("sentence");
    // The values are a, b, c, the first x and the number of points: x runs from −5 to 3, and y at
    // −5 is 25 − 10 − 3 = 12.
    QTest::newRow("turn, two zeros, y axis")
            << ParabolaPoints { 1, 2, -3, -5, 9 } << 1
            << "Парабола, ветви вверх. Слева направо y убывает от 12 при x = −5 до −4 при x = −1, "
               "затем возрастает до 12 при x = 3. Ось X пересекается при x = −3 и x = 1, ось Y "
               "при y = −3.";
    // The roots, about ±1.41, fall between whole x, so each crossing is given by the points on
    // either side.
    QTest::newRow("zeros between points")
            << ParabolaPoints { -1, 0, 2, -3, 7 } << -1
            << "Парабола, ветви вниз. Слева направо y возрастает от −7 при x = −3 до 2 при x = 0, "
               "затем убывает до −7 при x = 3. Ось X пересекается между x = −2 и x = −1 и между "
               "x = 1 и x = 2, ось Y при y = 2.";
    // The vertex at x = 0 lies left of the first point, so y only rises, from 0.5 + 1 = 1.5 to 4.5
    // + 1 = 5.5.
    QTest::newRow("one side, no crossing")
            << ParabolaPoints { 0.5, 0, 1, 1, 3 } << 1
            << "Парабола, ветви вверх. Слева направо y возрастает от 1,5 при x = 1 до 5,5 при "
               "x = 3. Ось X на графике не пересекается, ось Y на графике не пересекается.";
    QTest::newRow("one point") << ParabolaPoints { 1, 0, 0, 2, 1 } << 0
                               << "Одна точка, x = 2, y = 4. Ось X на графике не пересекается, "
                                  "ось Y на графике не пересекается.";
    // Without points the sentence is empty, even though the direction is known.
    QTest::newRow("no points") << ParabolaPoints { 1, 0, 0, 2, 0 } << 1 << QString();
}

void TestTraceSentences::shapeSentence()
{
    QFETCH(ParabolaPoints, points);
    QFETCH(int, opens);
    QFETCH(QString, sentence);
    const ParabolaSeries series(points);
    // The table's int becomes three states: 1 gives true, −1 false and 0 no value.
    const std::optional<bool> opensUp = opens == 0 ? std::nullopt : std::optional(opens > 0);
    const QString said =
            vizozeda::shapeSentence(curveShape(series, findLandmarks(series)), opensUp, ",");
    QVERIFY2(said == sentence, qPrintable(said));
    m_said << said;
}

void TestTraceSentences::viewShowsSentence()
{
    using namespace outside;
    // The numbers cover the Russian plural forms: 1 and 21 take the singular, 3 the form for few,
    // 0 and 11 the form for many. The verb changes with them.
    const std::pair<QString, QString> rows[] = {
        { vizozeda::viewShowsSentence(3, 9, Below),
          "Видно 3 точки из 9. Вершина ниже видимой области." },
        { vizozeda::viewShowsSentence(1, 9, 0), "Видна 1 точка из 9." },
        { vizozeda::viewShowsSentence(0, 9, Left),
          "Видно 0 точек из 9. Вершина левее видимой области." },
        { vizozeda::viewShowsSentence(21, 4294967296u, Above | Right),
          "Видна 21 точка из 4294967296. Вершина выше и правее видимой области." },
        { vizozeda::viewShowsSentence(11, 12, 0), "Видно 11 точек из 12." },
    };
    for (const auto &[said, expected] : rows) {
        QCOMPARE(said, expected);
        m_said << said;
    }
}

void TestTraceSentences::copiedRowsSentence()
{
    // When fewer rows were copied than there are, as in the last pair, the sentence gives both
    // numbers.
    const std::pair<QString, QString> rows[] = {
        { vizozeda::copiedRowsSentence(1, 1), "Скопирована 1 строка." },
        { vizozeda::copiedRowsSentence(3, 3), "Скопированы 3 строки." },
        { vizozeda::copiedRowsSentence(5, 5), "Скопировано 5 строк." },
        { vizozeda::copiedRowsSentence(11, 11), "Скопировано 11 строк." },
        { vizozeda::copiedRowsSentence(21, 21), "Скопирована 21 строка." },
        { vizozeda::copiedRowsSentence(100000, 4294967296u),
          "Скопированы первые 100000 строк из 4294967296." },
    };
    for (const auto &[said, expected] : rows) {
        QCOMPARE(said, expected);
        m_said << said;
    }
}

void TestTraceSentences::nothingAVoiceReadsAsPunctuation()
{
    m_said << vizozeda::endSentence(true) << vizozeda::endSentence(false)
           << vizozeda::noPointsSentence() << vizozeda::soundUnavailableSentence()
           << vizozeda::nothingInViewSentence();
    // Guards against a nearly empty list. This test adds only five sentences itself, so it fails
    // when run alone.
    QVERIFY(m_said.size() > 15);
    for (const QString &said : m_said)
        QVERIFY2(vizozeda::readsCleanly(said), qPrintable(said));
}

// No application object is created, so the sentences must be made without one.
QTEST_APPLESS_MAIN(TestTraceSentences)
#include "tst_trace_sentences.moc"
