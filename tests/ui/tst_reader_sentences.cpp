// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of the main window, sentence by sentence, without a window.

#include "reader_sentences.h"

#include <QTest>

using vizozeda::AxisRanges;

// Compares, character for character, the Russian sentences built for speech and the lines built
// for the clipboard with expected texts. Qt Test calls each _data() slot first to fill a table,
// then runs the slot of the same name once per row, where QFETCH reads the columns back by name
// and type. The tests share no state, so they may run in any order. Their input is plain strings
// and structs, put together by equation() and form() where a whole form is needed. Spoken numbers
// carry the minus sign U+2212, while clipboard lines and quoted input keep the hyphen that was
// typed or shown.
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
    void equationSentence_data();
    void equationSentence();
    void outcomeSentence_data();
    void outcomeSentence();
    void clipboardLines_data();
    void clipboardLines();
    void failureSentence_data();
    void failureSentence();
};

namespace {

// The direction is handed over as text and is not derived from the coefficients, so each row must
// pair it with the sign of A itself: this one with "-1", kUp with "1". The expected outcome
// sentences spell the words out again, so a change here must be made there too.
const QString kDown = "Ветви параболы направлены вниз";
const QString kUp = "Ветви параболы направлены вверх";

// The equation line as the pass leaves it, from the coefficient labels.
vizozeda::EquationTexts equation(const QString &a, const QString &b, const QString &c)
{
    // The exponent is a part of its own between the X and the B label: shownEquation() turns
    // ("-1", "-2", "+3") into "-1X²-2X+3". Signs and blanks belong to the labels and are not added
    // here.
    return { a, "X", "2", b, "X", c };
}

// The captions are fixed and the rest comes from the row. Vertex and roots are whole field texts
// such as "-1 ; 4" and "1; 0", with both coordinates in one string.
vizozeda::FormTexts form(const vizozeda::EquationTexts &line, const QString &direction,
                         const QString &vertex, const QString &firstRoot, const QString &secondRoot)
{
    // Filled by position, and nearly every member is a string, so two swapped arguments would
    // still compile and show only as a wrong sentence.
    return { line, direction, "Вершина параболы", vertex, "Нули функции", firstRoot, secondRoot };
}

} // namespace

// Test columns are stored as meta types, so each struct used as a column is declared. The macro
// specialises a Qt template and has to stand at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(vizozeda::EquationTexts)
Q_DECLARE_METATYPE(vizozeda::FormTexts)
Q_DECLARE_METATYPE(vizozeda::FailureFacts)

void TestReaderSentences::spokenNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spoken");
    // Significant digits count from the first one that is not zero: 0,000123456 keeps 1234, the
    // next digit is 5, and it becomes 0,0001235. 1,23449 is cut after 1234 with 4 following and
    // stays 1,234, while 1,23450 has 5 following and becomes 1,235. 12345,678 already has five
    // whole digits, so only its fraction is rounded. With an exponent, a carry moves into the
    // power: 9,99999E20 rounds to 10E20, spoken as 10 to the 21st, and 9,99999E-5 goes to -4. A
    // mantissa of 1 is not spoken.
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
    // The input is also the row's tag, so the texts must differ for a failure to point at one row.
    for (const auto &[text, spoken] : rows)
        QTest::newRow(text) << QString(text) << QString(spoken);
}

void TestReaderSentences::spokenNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, spoken);
    // This form takes no separator: a text with a comma is spoken with a comma, one with a point
    // with a point.
    QCOMPARE(vizozeda::spokenNumber(text), spoken);
}

void TestReaderSentences::spokenValue()
{
    // The cast comes before the division, because -1 / 3 in int would be 0. A value has no
    // separator of its own, so this form is told which one to use.
    QCOMPARE(vizozeda::spokenNumber(vizozeda::Extended(-1) / 3, ","), "примерно \u22120,3333");
    // 1e-7 has no exact binary form, yet it must be spoken as an exact power of ten, without the
    // word for "about".
    QCOMPARE(vizozeda::spokenNumber(vizozeda::Extended(1e-7), "."), "10 в степени \u22127");
    // Each coordinate is spoken on its own: x is exact here, and only y is marked as rounded.
    QCOMPARE(vizozeda::spokenPoint("-1", "0,416386945839634"), "x = \u22121, y = примерно 0,4164");
}

void TestReaderSentences::readsCleanly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("clean");
    // The real minus sign, the comma, the equals sign and a single full stop all pass.
    QTest::newRow("words and numbers") << "Вершина в точке x = \u22121, y = 4." << true;
    // A hyphen with letters on both sides is part of the word and passes, unlike the hyphens
    // before a digit in the last two rows.
    QTest::newRow("a hyphen in a word") << "Какой-то текст" << true;
    QTest::newRow("semicolon") << "вершина -1 ; 4" << false;
    QTest::newRow("colon") << "Масштаб изменён: X от" << false;
    QTest::newRow("ellipsis") << "О программе\u2026" << false;
    // Three full stops in a row fail like the single ellipsis character, although one at the end
    // of a sentence passes.
    QTest::newRow("three dots") << "О программе..." << false;
    QTest::newRow("slash") << "в /tmp" << false;
    QTest::newRow("backslash") << "в C\\Users" << false;
    QTest::newRow("hyphen as minus") << "x = -1" << false;
    // A letter before the hyphen is not enough to make it part of a word: a digit follows, so it
    // stands for a minus.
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
    // 64 bits, because the widest range of 32-bit X values has 2147483647 + 2147483648 + 1 =
    // 4294967296 points, one more than 32 bits can hold.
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
    // The count itself is the tag. For 111 the last two digits are 11, which overrides the final 1
    // and gives "точек", while 101 ends in 01 and gives "точка".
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
    // An empty optional means that there are no ranges at all, which differs from a range of zero
    // width.
    QTest::addColumn<std::optional<AxisRanges>>("ranges");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    // No ranges give an empty text, which viewSentence() in turn takes as nothing being plotted.
    QTest::newRow("none") << std::optional<AxisRanges>() << "." << QString();
    QTest::newRow("whole") << std::optional(AxisRanges { { -4, 2 }, { -5, 4 } }) << "."
                           << "x от \u22124 до 2, y от \u22125 до 4";
    // Shared by the next two rows, which differ only in the separator, so a difference between
    // their texts can come from nothing else.
    const std::optional zoomed(AxisRanges { { -2.5, 0.5 }, { -2.75, 1.75 } });
    QTest::newRow("point") << zoomed << "."
                           << "x от \u22122.5 до 0.5, y от \u22122.75 до 1.75";
    QTest::newRow("comma") << zoomed << ","
                           << "x от \u22122,5 до 0,5, y от \u22122,75 до 1,75";
    // Each bound follows the rules of spokenNumber(): the third is rounded to -0,3333 and marked
    // "примерно", the others stay exact. As a value 1e15 is spoken as a power of ten, whereas 15
    // digits given as text are read out whole.
    QTest::newRow("number texts")
            << std::optional(AxisRanges { { -1e20, 1e-5 }, { vizozeda::Extended(-1) / 3, 1e15 } })
            << ","
            << "x от \u221210 в степени 20 до 10 в степени \u22125, y от примерно \u22120,3333 до "
               "10 в степени 15";
}

void TestReaderSentences::rangesText()
{
    QFETCH(std::optional<AxisRanges>, ranges);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    // The column is a QString for the table's sake; the function takes the separator as a
    // std::string.
    QCOMPARE(vizozeda::rangesText(ranges, separator.toStdString()), text);
}

void TestReaderSentences::chartDescription_data()
{
    // The point count is given apart from the first and last X and is not worked out from them, so
    // each row must keep the three in step: -4 to 2 with both ends is 7 points.
    QTest::addColumn<quint64>("points");
    QTest::addColumn<qint64>("firstX");
    QTest::addColumn<qint64>("lastX");
    QTest::addColumn<QString>("vertex");
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<QString>("description");
    // The ranges when zoomed are "x от −3 до 1, y от −2 до 3".
    const QString vertex = ", вершина в точке x = \u22121, y = 4";
    // The vertex goes in as the field text "-1 ; 4" and comes out as two named coordinates, so the
    // description has to split it at the semicolon and speak each half.
    const QString automatic = vertex + ", масштаб автоматический";
    const QString changed = vertex + ", масштаб изменён, x от \u22123 до 1, y от \u22122 до 3";
    // Without points neither the X range nor the vertex is spoken, and the zeros given for X do
    // not show up in the text.
    QTest::newRow("no points") << quint64(0) << qint64(0) << qint64(0) << "" << false
                               << "Точек нет, масштаб автоматический";
    QTest::newRow("no points, zoomed") << quint64(0) << qint64(0) << qint64(0) << "" << true
                                       << "Точек нет, масштаб изменён, x от \u22123 до 1, y от "
                                          "\u22122 до 3";
    // With a single point the description says "x = 5" and not a range from 5 to 5.
    QTest::newRow("one point") << quint64(1) << qint64(5) << qint64(5) << "-1 ; 4" << false
                               << "1 точка, x = 5" + automatic;
    QTest::newRow("start-up texts") << quint64(7) << qint64(-4) << qint64(2) << "-1 ; 4" << false
                                    << "7 точек, x от \u22124 до 2" + automatic;
    QTest::newRow("zoomed") << quint64(22) << qint64(-10) << qint64(11) << "-1 ; 4" << true
                            << "22 точки, x от \u221210 до 11" + changed;
    // The bounds are widened to 64 bits like the count. Both ends of the 32-bit range must be
    // spoken digit by digit, not as powers of ten.
    QTest::newRow("widest range") << quint64(4294967296u) << qint64(INT32_MIN) << qint64(INT32_MAX)
                                  << "-1 ; 4" << false
                                  << "4294967296 точек, x от \u22122147483648 до 2147483647"
                                             + automatic;
    // The two halves of the vertex are treated separately: 0,5 stays exact while the long y is
    // rounded to four digits.
    QTest::newRow("fractional vertex")
            << quint64(3) << qint64(0) << qint64(2) << "0,5 ; -0,416386945839634" << false
            << "3 точки, x от 0 до 2, вершина в точке x = 0,5, y = примерно \u22120,4164, масштаб "
               "автоматический";
}

void TestReaderSentences::chartDescription()
{
    QFETCH(quint64, points);
    QFETCH(qint64, firstX);
    QFETCH(qint64, lastX);
    QFETCH(QString, vertex);
    QFETCH(bool, zoomed);
    QFETCH(QString, description);
    vizozeda::ChartFacts chart;
    chart.points = points;
    chart.firstX = firstX;
    chart.lastX = lastX;
    chart.vertex = vertex;
    chart.zoomed = zoomed;
    // Set for every row, also for those with automatic scale, whose expected texts leave it out.
    // So the zoomed flag alone decides whether the ranges are spoken.
    chart.ranges = "x от \u22123 до 1, y от \u22122 до 3";
    QCOMPARE(vizozeda::chartDescription(chart), description);
}

void TestReaderSentences::viewSentence_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<QString>("sentence");
    // The rows with ranges pass this full description, yet it must not appear in their sentences:
    // a change of view tells only the scale and the ranges, without repeating the points and the
    // vertex.
    const QString whole = "7 точек, x от \u22124 до 2, вершина в точке x = \u22121, y = 4, масштаб "
                          "автоматический";
    QTest::newRow("zoomed") << whole << true << "x от \u22122.5 до 0.5, y от \u22122.75 до 1.75"
                            << "Масштаб изменён, x от \u22122.5 до 0.5, y от \u22122.75 до 1.75.";
    // The same description as in the row above; the flag alone switches the wording from changed
    // to automatic, and the ranges are told in both cases.
    QTest::newRow("automatic again")
            << whole << false << "x от \u22124 до 2, y от \u22125 до 4"
            << "Масштаб автоматический, x от \u22124 до 2, y от \u22125 до 4.";
    // Nothing plotted, so no ranges: the chart tells its state, its first letter lowered.
    QTest::newRow("nothing plotted") << "Точек нет, масштаб автоматический" << false << QString()
                                     << "График, точек нет, масштаб автоматический.";
}

void TestReaderSentences::viewSentence()
{
    QFETCH(QString, description);
    QFETCH(bool, zoomed);
    QFETCH(QString, ranges);
    QFETCH(QString, sentence);
    // The chart's name is spoken only when the ranges are empty. There it opens the sentence,
    // which is why the description's first letter is lowered behind it.
    QCOMPARE(vizozeda::viewSentence("График", description, zoomed, ranges), sentence);
}

void TestReaderSentences::savedSentence()
{
    // The file and its folder by name; the whole path would be read out slash by slash.
#ifdef Q_OS_WIN
    QCOMPARE(vizozeda::savedSentence("C:\\Users\\Иван\\Grafic3.wmf"),
             QString("График сохранён в файл Grafic3.wmf в папке Иван."));
    // A file directly in the root has no folder name to tell, so the sentence says "root folder"
    // instead of leaving a gap.
    QCOMPARE(vizozeda::savedSentence("C:\\Grafic0.wmf"),
             QString("График сохранён в файл Grafic0.wmf в корневой папке."));
#else
    // The paths follow the platform's own separators, so each branch tests the form its system
    // uses.
    QCOMPARE(vizozeda::savedSentence("/home/иван/Grafic3.wmf"),
             QString("График сохранён в файл Grafic3.wmf в папке иван."));
    QCOMPARE(vizozeda::savedSentence("/Grafic0.wmf"),
             QString("График сохранён в файл Grafic0.wmf в корневой папке."));
#endif
    // The failure sentence names the file alone, without a folder.
    QCOMPARE(vizozeda::saveFailedSentence("Grafic2.wmf"),
             QString("График не сохранён в файл Grafic2.wmf."));
}

void TestReaderSentences::equationSentence_data()
{
    // One line of labels feeds two results: the text as shown, which keeps every blank and hyphen,
    // and the sentence, which replaces signs by words.
    QTest::addColumn<vizozeda::EquationTexts>("line");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sentence");
    // The labels as the pass's rules fill them, prefixes and blanks included.
    QTest::newRow("start-up texts") << equation("-1", "-2", "+3") << "-1X²-2X+3"
                                    << "Уравнение минус 1 x в квадрате минус 2 x плюс 3 равно 0";
    // The blanks around the plus vary from label to label (" +2", "+ 1"). They stay in the shown
    // text but must not reach the sentence. A leading A without a sign gets no "плюс".
    QTest::newRow("all positive") << equation("1", " +2", "+ 1") << "1X² +2X+ 1"
                                  << "Уравнение 1 x в квадрате плюс 2 x плюс 1 равно 0";
    QTest::newRow("no rule, C negative") << equation("1", " + 2", "-3") << "1X² + 2X-3"
                                         << "Уравнение 1 x в квадрате плюс 2 x минус 3 равно 0";
    QTest::newRow("fraction") << equation("-12,5", " + 2", " + 3") << "-12,5X² + 2X + 3"
                              << "Уравнение минус 12,5 x в квадрате плюс 2 x плюс 3 равно 0";
    // The sign word belongs to the equation and the rounding to the number, so "примерно" stands
    // directly before 0,3333.
    QTest::newRow("rounded") << equation("0,333333333333333", " -2", " + 1")
                             << "0,333333333333333X² -2X + 1"
                             << "Уравнение примерно 0,3333 x в квадрате минус 2 x плюс 1 равно 0";
    // A zero label has no sign, which makes the shown text run together as "1X²0X0". The sentence
    // still has to join the terms, so it adds "плюс" itself.
    QTest::newRow("zeros") << equation("1", "0", "0") << "1X²0X0"
                           << "Уравнение 1 x в квадрате плюс 0 x плюс 0 равно 0";
    // Only the sign of a term becomes a word. The minus inside an exponent stays U+2212, as
    // spokenNumber() writes it.
    QTest::newRow("exponents")
            << equation("1E-5", " +1E20", "+ 0") << "1E-5X² +1E20X+ 0"
            << "Уравнение 10 в степени \u22125 x в квадрате плюс 10 в степени 20 x плюс 0 равно 0";
    // The shown text is "X²X" even with no coefficients, so it cannot tell whether an equation is
    // set; the empty labels must decide.
    QTest::newRow("before the first pass") << equation("", "", "") << "X²X"
                                           << "Уравнение пока не задано";
}

void TestReaderSentences::equationSentence()
{
    QFETCH(vizozeda::EquationTexts, line);
    QFETCH(QString, shown);
    QFETCH(QString, sentence);
    QCOMPARE(vizozeda::shownEquation(line), shown);
    QCOMPARE(vizozeda::equationSentence(line), sentence);
}

void TestReaderSentences::outcomeSentence_data()
{
    QTest::addColumn<vizozeda::FormTexts>("texts");
    QTest::addColumn<QString>("sentence");
    // The equation part that begins two of the rows. The sentence only rewords the fields and does
    // no arithmetic, so a row's roots need not solve its equation.
    const QString startUp = "Уравнение минус 1 x в квадрате минус 2 x плюс 3 равно 0. ";
    // The roots in increasing order, whichever field holds which.
    QTest::newRow("two roots")
            << form(equation("-1", "-2", "+3"), kDown, "-1 ; 4", "1; 0", "-3; 0")
            << startUp
                       + "Ветви параболы направлены вниз. Вершина в точке x = \u22121, y = 4. Нули "
                         "функции x = \u22123 и x = 1.";
    // An empty second field means a double root, which is told in the singular.
    QTest::newRow("one root")
            << form(equation("1", " +2", "+ 1"), kUp, "-1 ; 0", "-1; 0", "")
            << "Уравнение 1 x в квадрате плюс 2 x плюс 1 равно 0. Ветви параболы направлены вверх. "
               "Вершина в точке x = \u22121, y = 0. Нуль функции x = \u22121.";
    // Both fields hold the same message. It is spoken once, with a full stop in place of the
    // exclamation mark.
    QTest::newRow("no roots")
            << form(equation("1", " +0", "+ 1"), kUp, "0 ; 1", "Нулей нет!", "Нулей нет!")
            << "Уравнение 1 x в квадрате плюс 0 x плюс 1 равно 0. Ветви параболы направлены вверх. "
               "Вершина в точке x = 0, y = 1. Нулей нет.";
    // The order must come from the numbers: -0,416386945839634 is less than 2,5 and goes first,
    // though it stands in the second field. The rounding affects only how it is spoken.
    QTest::newRow("fractional roots")
            << form(equation("-1", "-2", "+3"), kDown, "-1 ; 4", "2,5; 0", "-0,416386945839634; 0")
            << startUp
                       + "Ветви параболы направлены вниз. Вершина в точке x = \u22121, y = 4. Нули "
                         "функции x = примерно \u22120,4164 и x = 2,5.";
    // An empty range shows no direction and leaves the results of an earlier pass.
    QTest::newRow("empty range") << form(equation("-1", "-2", "+3"), "", "-1 ; 4", "1; 0", "-3; 0")
                                 << "Точек нет. Максимальное значение X меньше минимального.";
}

void TestReaderSentences::outcomeSentence()
{
    QFETCH(vizozeda::FormTexts, texts);
    QFETCH(QString, sentence);
    QCOMPARE(vizozeda::outcomeSentence(texts), sentence);
}

void TestReaderSentences::clipboardLines_data()
{
    QTest::addColumn<vizozeda::FormTexts>("texts");
    QTest::addColumn<QStringList>("lines");
    // Each line captioned, the numbers as the fields show them.
    QTest::newRow("before the first pass")
            << form(equation("", "", ""), "", "", "", "") << QStringList();
    // Unlike the spoken outcome, the copied lines keep the order of the fields, 1 before -3, and
    // both coordinates of each root. The " = 0" is added to the shown equation.
    QTest::newRow("two roots") << form(equation("-1", "-2", "+3"), kDown, "-1 ; 4", "1; 0", "-3; 0")
                               << QStringList { "Уравнение -1X²-2X+3 = 0", kDown,
                                                "Вершина параболы -1 ; 4",
                                                "Нули функции 1; 0 и -3; 0" };
    // With the second root empty, the joining "и" has to go as well.
    QTest::newRow("double root") << form(equation("1", " +2", "+ 1"), kUp, "-1 ; 0", "-1; 0", "")
                                 << QStringList { "Уравнение 1X² +2X+ 1 = 0", kUp,
                                                  "Вершина параболы -1 ; 0", "Нули функции -1; 0" };
    // The message replaces the whole line, caption included, and appears once although both fields
    // hold it.
    QTest::newRow("no roots") << form(equation("1", " +0", "+ 1"), kUp, "0 ; 1", "Нулей нет!",
                                      "Нулей нет!")
                              << QStringList { "Уравнение 1X² +0X+ 1 = 0", kUp,
                                               "Вершина параболы 0 ; 1", "Нулей нет!" };
    // The empty direction drops its line instead of leaving a blank one. The same texts make
    // outcomeSentence() say only that there are no points, while the copy still holds all that the
    // fields show.
    QTest::newRow("empty range after a pass")
            << form(equation("-1", "-2", "+3"), "", "-1 ; 4", "1; 0", "-3; 0")
            << QStringList { "Уравнение -1X²-2X+3 = 0", "Вершина параболы -1 ; 4",
                             "Нули функции 1; 0 и -3; 0" };
}

void TestReaderSentences::clipboardLines()
{
    QFETCH(vizozeda::FormTexts, texts);
    QFETCH(QStringList, lines);
    // Comparing whole lists also checks the number of lines and their order.
    QCOMPARE(vizozeda::clipboardLines(texts), lines);
}

void TestReaderSentences::failureSentence_data()
{
    using Kind = vizozeda::FailureFacts::Kind;
    // A failure holds its kind, the caption of the field, the typed text if there was one, and the
    // decimal separator in use. The kind is taken as given; the typed text is not judged again.
    QTest::addColumn<vizozeda::FailureFacts>("failure");
    QTest::addColumn<QString>("sentence");
    const QString a = "Коэффициент А", b = "Коэффициент В", c = "Коэффициент С";
    // The sample number follows the separator in use: 2,5 here, 2.5 when the separator is a point.
    QTest::newRow("not a number") << vizozeda::FailureFacts {
        Kind::NotANumber, a, "abc", ","
    } << "Коэффициент А. Нужно число, например 2,5. Сейчас введено abc.";
    // The hint about the separator appears because the typed text would be a number with the other
    // one: 2.5 becomes 2,5.
    QTest::newRow("a point where a comma is meant")
            << vizozeda::FailureFacts { Kind::NotANumber, b, "2.5", "," }
            << "Коэффициент В. Нужно число, например 2,5. Сейчас введено 2.5. Дробную часть "
               "пишите через запятую.";
    // The typed text is quoted as it stands, so its hyphen does not become a minus sign.
    QTest::newRow("a comma where a point is meant")
            << vizozeda::FailureFacts { Kind::NotANumber, c, "-2,5e3", "." }
            << "Коэффициент С. Нужно число, например 2.5. Сейчас введено -2,5e3. Дробную часть "
               "пишите через точку.";
    // Swapping the separators gives 1,2,3, which is still no number, so the hint would mislead and
    // is left out.
    QTest::newRow("no number with either")
            << vizozeda::FailureFacts { Kind::NotANumber, a, "1.2.3", "," }
            << "Коэффициент А. Нужно число, например 2,5. Сейчас введено 1.2.3.";
    // Quoted as the error report quotes it: what a voice would skip or the bus cut at, written
    // out; a text the report shortens, by its length.
    QTest::newRow("control characters written out")
            << vizozeda::FailureFacts { Kind::NotANumber, a, QString::fromUtf16(u"5\0x\u202E", 4),
                                        "," }
            << "Коэффициент А. Нужно число, например 2,5. Сейчас введено 5\\x00x\\u202E.";
    QTest::newRow("a long text by its length")
            << vizozeda::FailureFacts { Kind::NotANumber, b, QString(1000000, 'x'), "," }
            << "Коэффициент В. Нужно число, например 2,5. Сейчас введён текст из 1000000 знаков.";
    // The limit applies to the text as written out: 21 escape characters at four signs each, in
    // the \x00 style of the row before last, make 84, more than the 80 that are still quoted. The
    // length told is that of the typed text, 21.
    QTest::newRow("long, written out")
            << vizozeda::FailureFacts { Kind::NotANumber, b, QString(21, QChar(0x1B)), "," }
            << "Коэффициент В. Нужно число, например 2,5. Сейчас введён текст из 21 знака.";
    // The upper edge: 80 characters are still quoted in full.
    QTest::newRow("as long as is quoted")
            << vizozeda::FailureFacts { Kind::NotANumber, c, QString(80, '7'), "," }
            << "Коэффициент С. Нужно число, например 2,5. Сейчас введено " + QString(80, '7') + ".";
    // An empty text means the field was read and found blank. It differs from no text at all,
    // which stands for a computed result.
    QTest::newRow("empty") << vizozeda::FailureFacts { Kind::NotANumber, a, "", "," }
                           << "Коэффициент А. Нужно число, например 2,5. Сейчас поле пустое.";
    // The sample is a whole number here, and 2,5 gets no hint about separators, since no separator
    // would make it whole.
    QTest::newRow("not an integer")
            << vizozeda::FailureFacts { Kind::NotAnInteger, "Максимальное значение X", "2,5", "," }
            << "Максимальное значение X. Нужно целое число, например 10. Сейчас введено 2,5.";
    // The caption runs straight into the sentence, and the typed zero is not quoted, as the
    // sentence already tells it.
    QTest::newRow("A = 0") << vizozeda::FailureFacts { Kind::ZeroA, a, "0", "," }
                           << "Коэффициент А равен нулю, уравнение не квадратное.";
    QTest::newRow("too large, typed")
            << vizozeda::FailureFacts { Kind::Overflow, b, "1e400", "," }
            << "Коэффициент В. Число слишком большое. Сейчас введено 1e400.";
    // Without a typed text there is nothing to quote, so the sentence advises changing the
    // coefficients instead.
    QTest::newRow("too large, a result")
            << vizozeda::FailureFacts { Kind::Overflow, "Вершина параболы", std::nullopt, "," }
            << "Вершина параболы. Число слишком большое, измените коэффициенты.";
    // An empty caption stands for the plot as a whole: the sentence names the chart and offers the
    // X range as a second thing to change.
    QTest::newRow("too large, the plot")
            << vizozeda::FailureFacts { Kind::Overflow, "", std::nullopt, "," }
            << "График. Значения слишком большие, сузьте диапазон X или измените коэффициенты.";
}

void TestReaderSentences::failureSentence()
{
    QFETCH(vizozeda::FailureFacts, failure);
    QFETCH(QString, sentence);
    QCOMPARE(vizozeda::failureSentence(failure), sentence);
}

// Starts the tests with a QCoreApplication, so no display is needed. The class is declared in this
// source file, so its generated moc code has to be included below.
QTEST_GUILESS_MAIN(TestReaderSentences)
#include "tst_reader_sentences.moc"
