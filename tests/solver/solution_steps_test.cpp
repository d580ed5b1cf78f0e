// SPDX-License-Identifier: GPL-3.0-or-later
#include "failure.h"
#include "fake_window.h"
#include "number_text.h"
#include "solution_steps.h"
#include "solving_pass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using vizozeda::Field;
using vizozeda::PassRecord;

namespace {

// Numbers read as they stand, with a true minus: the rules of speech are the interface's.
std::string speak(std::string_view number)
{
    // Spoken text keeps numbers as digits, and speakable() rejects an ASCII hyphen but not the
    // true minus, so every number has to go through this conversion before it reaches a spoken
    // line.
    return vizozeda::withTrueMinus(number);
}

// One run of the pass with everything a test compares: the window the pass wrote into, the record
// it filled, and the page made from that record alone. Having both lets the tests hold the page's
// numbers against the window's fields.
struct Pass
{
    FakeWindow window;
    // Default-constructed, this is the state before any pass, the same value BeforeTheFirstPass
    // hands to solutionSteps. The pass fills it through a pointer, so whatever it had stored
    // before throwing is still here afterwards.
    PassRecord record;
    std::vector<vizozeda::Phrase> lines;
    // Set when the pass threw Failure. The lines are made either way, so a failed pass has a page
    // too.
    bool failed = false;

    // Copies out the visible half of each phrase, so a whole page compares with a list of strings
    // in one expectation, covering order and number of lines as well as their text.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> texts;
        for (const auto &line : lines)
            texts.push_back(line.shown);
        return texts;
    }
};

// Runs the pass over a window holding these texts and makes its page.
Pass solve(const std::string &a, const std::string &b, const std::string &c,
           std::string_view separator = ".", const std::string &minX = "-4",
           const std::string &maxX = "2")
{
    Pass pass;
    pass.window.set(Field::Edit1, a);
    pass.window.set(Field::Edit2, b);
    pass.window.set(Field::Edit3, c);
    // The bounds go in crosswise: the minimum belongs to Edit8 and the maximum to Edit7. Swapping
    // them would turn the default range of -4 to 2 into an empty one, and the pass would stop
    // before reading the coefficients.
    pass.window.set(Field::Edit8, minX);
    pass.window.set(Field::Edit7, maxX);
    // Only Failure is an expected ending. Another exception type leaves solve() and fails the test
    // that called it, instead of being taken for a page about a failure.
    try {
        vizozeda::solvingPass(pass.window, separator, &pass.record);
    } catch (const vizozeda::Failure &) {
        pass.failed = true;
    }
    // This stands after the catch on purpose: the page for a failed pass is built from the part of
    // the record completed before the throw, which is what the failure table checks.
    pass.lines = vizozeda::solutionSteps(pass.record, speak);
    return pass;
}

// What a voice is never handed: punctuation it reads aloud, a hyphen for a minus, and the
// page's symbols.
::testing::AssertionResult speakable(const std::vector<vizozeda::Phrase> &lines)
{
    // The true minus "−" is missing from the list because spoken numbers keep it, while the ASCII
    // hyphen is banned. A single full stop and a comma are allowed as well, since decimals and
    // sentences need them; only the ellipsis is refused, in both spellings.
    static const char *const kSymbols[] = { ";", ":", "…", "...", "-", "=", "≈", "√", "±", "·",
                                            "²", "₀", "₁", "₂",   "«", "»", "/", "(", ")" };
    for (const auto &line : lines) {
        if (line.spoken.empty())
            return ::testing::AssertionFailure() << "nothing to read for \"" << line.shown << '"';
        // The search compares bytes. That is enough for the multi-byte symbols too, because in
        // valid UTF-8 the encoding of one character is not found inside that of another.
        for (const char *symbol : kSymbols) {
            if (line.spoken.find(symbol) != std::string::npos)
                return ::testing::AssertionFailure()
                       << '"' << symbol << "\" in \"" << line.spoken << '"';
        }
    }
    return ::testing::AssertionSuccess();
}

// A record no pass has touched must give a prompt rather than an empty page. The size is asserted,
// not merely expected, because the next lines index the first phrase.
TEST(SolutionSteps, BeforeTheFirstPass)
{
    const std::vector<vizozeda::Phrase> lines = vizozeda::solutionSteps(PassRecord {}, speak);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].shown, "Нажмите «Пуск».");
    EXPECT_EQ(lines[0].spoken, "Нажмите Пуск.");
}

// Three typed coefficients, the decimal separator for both input and page, and the full page
// expected. The range is not part of a row: these cases run with the default of solve(), -4 to 2,
// where their plot values are all finite.
struct PageCase
{
    const char *a, *b, *c, *separator;
    std::vector<std::string> lines;
};

// Whole pages: the pass's decimals, each with its exact form where that says more.
const PageCase kPages[] = {
    { "1",
      "2",
      "-3",
      ".",
      { "1X² + 2X-3 = 0", // the equation line as the window writes it
        "D = B² − 4·A·C = 2² − 4·1·(−3) = 16", "D > 0: два корня", "√D = √16 = 4",
        "x₁,₂ = (−B ± √D) / (2·A) = (−2 ± 4) / 2",
        "x₁ = −3", // in the order of the window's root fields
        "x₂ = 1", "x₀ = −B / (2·A) = −2 / 2 = −1",
        "y₀ = A·x₀² + B·x₀ + C = 1·(−1)² + 2·(−1) + (−3) = −4",
        "A > 0: ветви параболы направлены вверх", "A·(x − x₁)·(x − x₂) = 1·(x + 3)·(x − 1)",
        "x₁ + x₂ = −B/A = −2", "x₁·x₂ = C/A = −3" } },
    { "1",
      "1",
      "-3",
      ".",
      { "1X² + 1X-3 = 0", "D = B² − 4·A·C = 1² − 4·1·(−3) = 13", "D > 0: два корня",
        "√D = √13 ≈ 3.60555127546399",
        "x₁,₂ = (−B ± √D) / (2·A) = (−1 ± 3.60555127546399) / 2 = (−1 ± √13) / 2",
        "x₁ = (−1 − √13) / 2 ≈ −2.30277563773199", "x₂ = (−1 + √13) / 2 ≈ 1.30277563773199",
        "x₀ = −B / (2·A) = −1 / 2 = −0.5",
        "y₀ = A·x₀² + B·x₀ + C = 1·(−0.5)² + 1·(−0.5) + (−3) = −3.25",
        "A > 0: ветви параболы направлены вверх",
        "A·(x − x₁)·(x − x₂) ≈ 1·(x + 2.30277563773199)·(x − 1.30277563773199)",
        "x₁ + x₂ = −B/A = −1", "x₁·x₂ = C/A = −3" } },
    { "7",
      "-8",
      "1",
      ",",
      { "7X² -8X + 1 = 0", "D = B² − 4·A·C = (−8)² − 4·7·1 = 36", "D > 0: два корня",
        "√D = √36 = 6", "x₁,₂ = (−B ± √D) / (2·A) = (8 ± 6) / 14", "x₁ = 1/7 ≈ 0,142857142857143",
        "x₂ = 1", "x₀ = −B / (2·A) = 8 / 14 = 4/7 ≈ 0,571428571428571",
        "y₀ = A·x₀² + B·x₀ + C = 7·0,571428571428571² + (−8)·0,571428571428571 + 1 = −9/7 ≈ "
        "−1,28571428571429",
        "A > 0: ветви параболы направлены вверх", "A·(x − x₁)·(x − x₂) = 7·(x − 1/7)·(x − 1)",
        "x₁ + x₂ = −B/A = 8/7 ≈ 1,14285714285714", "x₁·x₂ = C/A = 1/7 ≈ 0,142857142857143" } },
    { "-2",
      "0",
      "16",
      ".",
      { "-2X²0X+16 = 0", "D = B² − 4·A·C = 0² − 4·(−2)·16 = 128", "D > 0: два корня",
        "√D = √128 = 8√2 ≈ 11.3137084989848",
        "x₁,₂ = (−B ± √D) / (2·A) = (0 ± 11.3137084989848) / (−4) = ±2√2",
        "x₁ = 2√2 ≈ 2.82842712474619", "x₂ = −2√2 ≈ −2.82842712474619",
        "x₀ = −B / (2·A) = 0 / (−4) = 0", "y₀ = A·x₀² + B·x₀ + C = (−2)·0² + 0·0 + 16 = 16",
        "A < 0: ветви параболы направлены вниз",
        "A·(x − x₁)·(x − x₂) ≈ −2·(x − 2.82842712474619)·(x + 2.82842712474619)",
        "x₁ + x₂ = −B/A = 0", "x₁·x₂ = C/A = −8" } },
    { "1",
      "2",
      "1",
      ".",
      { "1X² +2X+ 1 = 0", "D = B² − 4·A·C = 2² − 4·1·1 = 0", "D = 0: один корень",
        "x = −B / (2·A) = −2 / 2 = −1", "x₀ = −B / (2·A) = −2 / 2 = −1",
        "y₀ = A·x₀² + B·x₀ + C = 1·(−1)² + 2·(−1) + 1 = 0",
        "A > 0: ветви параболы направлены вверх", "A·(x − x₀)² = 1·(x + 1)²", "x₁ + x₂ = −B/A = −2",
        "x₁·x₂ = C/A = 1" } },
    { "1",
      "0",
      "1",
      ".",
      { "1X² +0X+ 1 = 0", "D = B² − 4·A·C = 0² − 4·1·1 = −4", "D < 0: корней нет",
        "x₀ = −B / (2·A) = 0 / 2 = 0", "y₀ = A·x₀² + B·x₀ + C = 1·0² + 0·0 + 1 = 1",
        "A > 0: ветви параболы направлены вверх" } },
    // Exact decimals beside the pass's binary ones.
    { "0.1",
      "0.3",
      "0.2",
      ".",
      { "0.1X² +0.3X+ 0.2 = 0", "D = B² − 4·A·C = 0.3² − 4·0.1·0.2 = 0.01 ≈ 0.00999999999999998",
        "D > 0: два корня", "√D = √0.00999999999999998 = 0.1 ≈ 0.0999999999999999",
        "x₁,₂ = (−B ± √D) / (2·A) = (−0.3 ± 0.0999999999999999) / 0.2", "x₁ = −2", "x₂ = −1",
        "x₀ = −B / (2·A) = −0.3 / 0.2 = −1.5",
        "y₀ = A·x₀² + B·x₀ + C = 0.1·(−1.5)² + 0.3·(−1.5) + 0.2 = −0.025",
        "A > 0: ветви параболы направлены вверх", "A·(x − x₁)·(x − x₂) = 0.1·(x + 2)·(x + 1)",
        "x₁ + x₂ = −B/A = −3", "x₁·x₂ = C/A = 2" } },
    // The typed numbers give D = 0; their binary approximations a D above zero, whose case the
    // window shows.
    { "1",
      "0.2",
      "0.01",
      ".",
      { "1X² +0.2X+ 0.01 = 0", "D = B² − 4·A·C = 0.2² − 4·1·0.01 = 0 ≈ 3.60836035530332E−18",
        "D > 0: два корня",
        "Для введённых чисел точно D = 0, один корень: программа считает с их двоичными "
        "приближениями.",
        "√D = √3.60836035530332E−18 = 1.89956846554772E−9",
        "x₁,₂ = (−B ± √D) / (2·A) = (−0.2 ± 1.89956846554772E−9) / 2", "x₁ = −0.100000000949784",
        "x₂ = −0.0999999990502158", "x₀ = −B / (2·A) = −0.2 / 2 = −0.1",
        "y₀ = A·x₀² + B·x₀ + C = 1·(−0.1)² + 0.2·(−0.1) + 0.01 = 0 ≈ −9.0209008882583E−19",
        "A > 0: ветви параболы направлены вверх",
        "A·(x − x₁)·(x − x₂) ≈ 1·(x + 0.100000000949784)·(x + 0.0999999990502158)",
        "x₁ + x₂ = −B/A = −0.2", "x₁·x₂ = C/A = 0.01" } },
};

TEST(SolutionSteps, WholePages)
{
    for (const PageCase &c : kPages) {
        SCOPED_TRACE(std::string(c.a) + ", " + c.b + ", " + c.c);
        const Pass pass = solve(c.a, c.b, c.c, c.separator);
        EXPECT_FALSE(pass.failed);
        // Compares whole vectors, so a missing, extra or reordered line fails as surely as a wrong
        // digit. A new step on the page therefore means a new line in each row it applies to.
        EXPECT_EQ(pass.shown(), c.lines);
        EXPECT_TRUE(speakable(pass.lines));
    }
}

// The indices below count the lines of the first row of kPages: 0 is the equation, 1 is D, 2 the
// case, 3 and 4 the root of D and the formula, 5 and 6 the two roots, 7 to 10 the vertex,
// direction and factoring, 11 the sum of the roots. Inserting a line on the page shifts them.
TEST(SolutionSteps, SpokenLines)
{
    const Pass pass = solve("1", "2", "-3");
    // Uses at(), so a page shorter than expected throws and fails the test instead of reading past
    // the end.
    const auto spoken = [&pass](std::size_t i) { return pass.lines.at(i).spoken; };
    EXPECT_EQ(spoken(0), "Уравнение 1 x в квадрате плюс 2 x минус 3 равно 0");
    EXPECT_EQ(spoken(1), "D равно B в квадрате минус 4 A C, равно 2 в квадрате минус 4 умножить "
                         "на 1 умножить на −3, равно 16");
    EXPECT_EQ(spoken(2), "D больше нуля, два корня");
    EXPECT_EQ(spoken(6), "x два равно 1");
    EXPECT_EQ(spoken(11), "x один плюс x два равно минус B делить на A, равно −2");
    // An exact form, then the decimal, approximately.
    const Pass surd = solve("1", "1", "-3");
    // The shown form is "(−1 − √13) / 2 ≈ …". Brackets cannot be spoken, so a comma before the
    // division marks that it applies to the whole numerator.
    EXPECT_EQ(surd.lines.at(5).spoken,
              "x один равно −1 минус корень из 13, делить на 2, примерно −2.30277563773199");
}

// Like PageCase, but with the range, since it can fail too. Together the rows pin the order of the
// pass: range, coefficients, vertex, first plot value, then D and the roots. For example, "abc"
// with a range from 5 to 2 reports only the range. A successful page has another order, with D
// ahead of the vertex.
struct FailureCase
{
    const char *a, *b, *c, *separator, *minX, *maxX;
    std::vector<std::string> lines;
};

// Where the pass fails, the page says at which step and why; steps done before it stay.
const FailureCase kFailures[] = {
    { "1",
      "2",
      "3",
      ".",
      "-4",
      "2.5",
      { "Максимальное значение X: «2.5» — не целое число.",
        "Пуск остановлен на диапазоне: уравнение не решалось." } },
    { "1",
      "2",
      "3",
      ".",
      "",
      "2",
      { "Минимальное значение X: «» — не целое число.",
        "Пуск остановлен на диапазоне: уравнение не решалось." } },
    { "abc",
      "2",
      "3",
      ".",
      "5",
      "2",
      { "Максимальное значение X 2 меньше минимального 5: точек нет.",
        "Коэффициенты не читались: уравнение не решалось." } },
    { "abc",
      "2",
      "3",
      ".",
      "-4",
      "2",
      { "Коэффициент А: «abc» — не число.", "Уравнение не решалось." } },
    { "1",
      "2.5",
      "3",
      ",",
      "-4",
      "2",
      { "Коэффициент В: «2.5» — не число.", "Дробную часть пишите через запятую.",
        "Уравнение не решалось." } },
    { "1",
      "2",
      "-1e400",
      ".",
      "-4",
      "2",
      { "Коэффициент С: «-1e400» по модулю больше 1.79769313486232E308, наибольшего числа "
        "двойной точности: переполнение.",
        "Уравнение не решалось." } },
    { "0",
      "2",
      "-3",
      ".",
      "-4",
      "2",
      { "Коэффициент А равен нулю: уравнение не квадратное.",
        "x₀ = −B / (2·A): на 2·A = 0 делить нельзя, вершины нет.",
        "Уравнение линейное: B·x + C = 0.", "x = −C/B = 3 / 2 = 1.5" } },
    { "0",
      "3",
      "1",
      ".",
      "-4",
      "2",
      { "Коэффициент А равен нулю: уравнение не квадратное.",
        "x₀ = −B / (2·A): на 2·A = 0 делить нельзя, вершины нет.",
        "Уравнение линейное: B·x + C = 0.", "x = −C/B = −1 / 3 = −1/3 ≈ −0.333333333333333" } },
    { "0",
      "0",
      "0",
      ".",
      "-4",
      "2",
      { "Коэффициент А равен нулю: уравнение не квадратное.",
        "x₀ = −B / (2·A): на 2·A = 0 делить нельзя, вершины нет.",
        "B = 0 и C = 0: подходит любое x." } },
    { "-0",
      "0",
      "5",
      ".",
      "-4",
      "2",
      { "Коэффициент А равен нулю: уравнение не квадратное.",
        "x₀ = −B / (2·A): на 2·A = 0 делить нельзя, вершины нет.", "B = 0, C ≠ 0: корней нет." } },
    { "1e-400",
      "2",
      "3",
      ".",
      "-4",
      "2",
      { "Коэффициент А: «1e-400» меньше наименьшего числа двойной точности и хранится как 0.",
        "Коэффициент А равен нулю: уравнение не квадратное.",
        "x₀ = −B / (2·A): на 2·A = 0 делить нельзя, вершины нет.",
        "Уравнение линейное: B·x + C = 0.", "x = −C/B = −3 / 2 = −1.5" } },
    { "1e-300",
      "1e300",
      "1",
      ".",
      "-4",
      "2",
      { "x₀ = −B / (2·A) = −1E300 / 2E−300: переполнение, значение по модулю больше "
        "1.79769313486232E308, наибольшего числа двойной точности.",
        "A > 0: ветви параболы направлены вверх",
        "Пуск остановлен на вершине: D и корни не вычислялись." } },
    { "1",
      "1e200",
      "1",
      ".",
      "-4",
      "2",
      { "x₀ = −B / (2·A) = −1E200 / 2 = −5E199",
        "y₀ = A·x₀² + B·x₀ + C = 1·(−5E199)² + 1E200·(−5E199) + 1: переполнение, значение по "
        "модулю больше 1.79769313486232E308, наибольшего числа двойной точности.",
        "A > 0: ветви параболы направлены вверх",
        "Пуск остановлен на вершине: D и корни не вычислялись." } },
    // The plot value at the first x overflows before D is computed.
    { "1e308",
      "0",
      "0",
      ".",
      "-4",
      "2",
      { "1E308X²0X0 = 0", "x₀ = −B / (2·A) = 0 / 2E308 = 0",
        "y₀ = A·x₀² + B·x₀ + C = 1E308·0² + 0·0 + 0 = 0", "A > 0: ветви параболы направлены вверх",
        "График без точек: при x = −4 переполнение, значение y по модулю больше "
        "1.79769313486232E308, наибольшего числа двойной точности.",
        "Пуск остановлен до D: корни не вычислялись." } },
    { "1e300",
      "0",
      "1e300",
      ".",
      "-4",
      "2",
      { "1E300X² +0X+ 1E300 = 0", "x₀ = −B / (2·A) = 0 / 2E300 = 0",
        "y₀ = A·x₀² + B·x₀ + C = 1E300·0² + 0·0 + 1E300 = 1E300",
        "A > 0: ветви параболы направлены вверх",
        "D = B² − 4·A·C = 0² − 4·1E300·1E300: переполнение, значение по модулю больше "
        "1.79769313486232E308, наибольшего числа двойной точности.",
        "Корни не вычислялись." } },
};

TEST(SolutionSteps, WhereThePassFails)
{
    for (const FailureCase &c : kFailures) {
        SCOPED_TRACE(std::string(c.a) + ", " + c.b + ", " + c.c + " from " + c.minX + " to "
                     + c.maxX);
        const Pass pass = solve(c.a, c.b, c.c, c.separator, c.minX, c.maxX);
        // The page has to end at the failing step: lines for later steps must be absent, and those
        // for finished steps present, which the comparison of whole vectors covers.
        EXPECT_EQ(pass.shown(), c.lines);
        EXPECT_TRUE(speakable(pass.lines));
    }
    // A plot value beyond the double range later in the range: the roots were written first.
    const Pass later = solve("1e307", "0", "0", ".", "-1", "20");
    // With A = 1e307 the value at x = 4 is 1.6e308, still below the largest double of about
    // 1.798e308, and at x = 5 it is 2.5e308, beyond it. The first point, x = -1, is finite, so D
    // and the root are done before the failure.
    EXPECT_TRUE(later.failed);
    EXPECT_EQ(later.shown().back(),
              "График построен до x = 4: при x = 5 переполнение, значение y по модулю больше "
              "1.79769313486232E308, наибольшего числа двойной точности.");
    // B and C are zero, so D = 0 and the page has the single-root form: equation, D, case, then
    // the root at index 3.
    EXPECT_EQ(later.shown().at(3), "x = −B / (2·A) = 0 / 2E307 = 0");
}

TEST(SolutionSteps, LongAndHugeTypedNumbersGiveTheDecimalsAlone)
{
    // 400 digits: no exact form is built, the page has the pass's decimals.
    const std::string digits = "1" + std::string(398, '0') + "1";
    // The digits stand for 10^399 + 1, so the exponent brings C to -(10 + 1e-398). The nearest
    // double is -10, which is why the page below has D = 40 although the typed number is not
    // exactly ten.
    const Pass pass = solve("1", "0", "-" + digits + "e-398");
    ASSERT_FALSE(pass.failed);
    const std::vector<std::string> lines = pass.shown();
    EXPECT_EQ(lines.at(1), "D = B² − 4·A·C = 0² − 4·1·(−10) = 40");
    // No "2√10" stands between the root and its decimal, unlike the "8√2" on the page for D = 128.
    // That absence is what shows that the exact form was left out.
    EXPECT_EQ(lines.at(3), "√D = √40 = 6.32455532033676");
    EXPECT_EQ(lines.at(5), "x₁ = −3.16227766016838");
}

// The page's decimals against what the pass wrote into the window, for random coefficients
// of every kind the fields take: the same texts, so the same bits.
TEST(SolutionSteps, DecimalsAreThePasses)
{
    // The fixed seed brings the same failing case back when the same build runs again.
    std::mt19937_64 random(2027);
    // Gives 0 to n - 1, so n must be positive; the ranges below are made by subtracting an offset,
    // as in pick(2001) - 1000 for -1000 to 1000.
    const auto pick = [&random](int n) { return static_cast<int>(random() % unsigned(n)); };
    // Draws one of five kinds of text with equal chance. The separator is a parameter because the
    // text must be readable by the pass that is given the same separator.
    const auto coefficient = [&](std::string_view separator) -> std::string {
        char text[64];
        switch (pick(5)) {
        case 0:
            return std::to_string(pick(2001) - 1000);
        case 1: // a few decimal places
            // The drawn width is a minimum filled with zeros: width 3 and 45 after 12 give
            // "12.045", while 1234 keeps its four digits at width 1. The separator is copied into
            // a string because a string_view need not end in a null, which %s requires.
            std::snprintf(text, sizeof text, "%d%s%0*d", pick(201) - 100,
                          std::string(separator).c_str(), 1 + pick(4), pick(10000));
            return text;
        case 2: // a double written to 17 digits
            // The top 53 random bits divided by 2^53 give a fraction from 0 up to but not
            // including 1; shifted by 0.5 and scaled by 2^-60 to 2^59, it covers both signs and
            // many sizes. One digit before the point and 16 after make the 17 that identify a
            // double.
            std::snprintf(
                    text, sizeof text, "%.16e",
                    std::ldexp(double(random() >> 11) / double(1ull << 53) - 0.5, pick(120) - 60));
            // Leaves the switch instead of returning, because printf wrote a "." that may have to
            // become the separator. The other kinds have no point or already hold the right
            // separator.
            break;
        case 3: // far from 1
            // Exponents run from -300 to 299, so each coefficient fits a double while products
            // such as B² or 4·A·C may not. This kind is a main source of the failures counted at
            // the end.
            std::snprintf(text, sizeof text, "%de%d", pick(19) - 9, pick(600) - 300);
            return text;
        default:
            // A fifth of the coefficients are plain zeros, which makes the special cases frequent:
            // no quadratic term, or B = C = 0 with its single root.
            return "0";
        }
        std::string s = text;
        if (separator != ".") {
            if (const std::size_t dot = s.find('.'); dot != std::string::npos)
                s.replace(dot, 1, separator);
        }
        return s;
    };
    // Turns the end of a page line back into the window's notation: "x₁ = 1/7 ≈ 0,142857142857143"
    // gives "0,142857142857143", and "… = −4" gives "-4".
    const auto fromPage = [](const std::string &line) {
        // The last number of the line, with the hyphen the fields show for a minus.
        std::size_t at = line.rfind(" = ");
        const std::size_t approx = line.rfind(" ≈ ");
        // Offsets are in bytes. " = " takes three, but "≈" alone takes three in UTF-8, so " ≈ "
        // takes five and its length is measured instead.
        std::size_t skip = 3;
        // The later of the two signs wins, because an approximate decimal follows the exact form
        // on the line. Taking the last "=" alone would return the exact form with its decimal
        // attached.
        if (approx != std::string::npos && (at == std::string::npos || approx > at)) {
            at = approx;
            skip = std::string_view(" ≈ ").size();
        }
        std::string number;
        const std::string_view minus = "−";
        // The true minus is several bytes long and is replaced as a unit; everything else is
        // copied byte by byte. This also converts the minus in an exponent, so "3.6E−18" becomes
        // "3.6E-18". An empty line makes substr throw, since npos + 3 wraps round to 2, so a line
        // missing from the page cannot pass unnoticed.
        for (std::string_view rest = std::string_view(line).substr(at + skip); !rest.empty();) {
            const bool isMinus = rest.starts_with(minus);
            number += isMinus ? '-' : rest.front();
            rest.remove_prefix(isMinus ? minus.size() : 1);
        }
        return number;
    };
    // Returns a copy, as the vector from shown() lives only as long as the loop. Callers include "
    // = " in the start where it matters: "x₁ = " does not match the lines beginning "x₁,₂", "x₁ +
    // x₂" or "x₁·x₂".
    const auto lineStarting = [](const Pass &pass, const std::string &start) -> std::string {
        for (const std::string &line : pass.shown()) {
            if (line.starts_with(start))
                return line;
        }
        return {};
    };
    int twoRoots = 0, oneRoot = 0, none = 0, failures = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string separator = pick(2) ? "." : ",";
        const std::string a = coefficient(separator), b = coefficient(separator),
                          c = coefficient(separator);
        SCOPED_TRACE(a + " " + b + " " + c + " with " + separator);
        // The maximum is drawn from -3 to 1, never below the minimum of -3, so a range has one to
        // five points and is never itself the reason for a failure.
        const Pass pass = solve(a, b, c, separator, "-3", std::to_string(pick(5) - 3));
        ASSERT_FALSE(pass.lines.empty());
        EXPECT_TRUE(speakable(pass.lines));
        failures += pass.failed;

        const std::string vertex = pass.window.text(Field::Edit6);
        // "old6" is the text the field has when the pass did not write a vertex. The check rests
        // on the field and not on pass.failed, so a vertex written before a later failure is
        // compared too.
        if (vertex != "old6") {
            const std::size_t middle = vertex.find(" ; ");
            EXPECT_EQ(fromPage(lineStarting(pass, "x₀ = ")), vertex.substr(0, middle));
            // The field holds both coordinates as "x ; y"; the divider is three ASCII bytes, hence
            // the + 3.
            EXPECT_EQ(fromPage(lineStarting(pass, "y₀ = ")), vertex.substr(middle + 3));
        }
        const std::string first = pass.window.text(Field::Edit4);
        const std::string second = pass.window.text(Field::Edit5);
        if (first == "old4")
            continue; // the pass ended before the roots
        // This text in the first root field is how the window reports D < 0. The page must then
        // name that case and have no line for x₁.
        if (first == "Нулей нет!") {
            ++none;
            EXPECT_FALSE(lineStarting(pass, "D < 0: корней нет").empty());
            EXPECT_TRUE(lineStarting(pass, "x₁ = ").empty());
        } else if (second.empty()) {
            ++oneRoot;
            EXPECT_FALSE(lineStarting(pass, "D = 0: один корень").empty());
            // The window writes a root as a point on the x axis, so "; 0" is added to the page's
            // number: "−1" on the page answers to "-1; 0" in the field. An empty second field
            // marks the single root.
            EXPECT_EQ(fromPage(lineStarting(pass, "x = −B / (2·A)")) + "; 0", first);
        } else {
            ++twoRoots;
            EXPECT_FALSE(lineStarting(pass, "D > 0: два корня").empty());
            EXPECT_EQ(fromPage(lineStarting(pass, "x₁ = ")) + "; 0", first);
            // The page numbers the roots in the order of the fields, not by size: for -2, 0, 16
            // the positive root is x₁. Sorting them on the page would break this pair of checks.
            EXPECT_EQ(fromPage(lineStarting(pass, "x₂ = ")) + "; 0", second);
        }
    }
    // Every kind of page was made.
    EXPECT_GT(twoRoots, 500);
    // The smallest limit, as D = 0 is rare outside the zero coefficients: B and C both drawn as
    // "0" with another kind for A happens about 4000 · 1/25 · 4/5 = 128 times. Changing the kinds
    // in coefficient() moves these counts.
    EXPECT_GT(oneRoot, 50);
    EXPECT_GT(none, 500);
    // The generated texts are well-formed numbers and the range is valid, so these failures come
    // from the values of the coefficients.
    EXPECT_GT(failures, 200);
}

} // namespace
