// SPDX-License-Identifier: GPL-3.0-or-later
#include "solution_steps.h"

#include "exact_forms.h"
#include "failure.h"
#include "number_text.h"
#include "parse_number.h"

#include <array>
#include <limits>

namespace vizozeda {

namespace {

// Turns the record of one pass into the ordered lines of a worked solution, each kept both as
// shown text and as words for a voice. solutionSteps() constructs a Page, whose constructor runs
// build(); build() looks at which optional fields of the pass are set, calls the matching steps
// and ends where the pass ended. A step puts its formula together in a Line, or takes a fixed
// sentence, and appends the result to lines. Decimals come from the values the pass stored, exact
// forms from m_exact, which is built from the typed texts. build() therefore has to set m_exact
// and m_exactCase before the steps that read them.
constexpr std::string_view kApproximately = "примерно ";

// A line being written, piece by piece: what the page shows and what a voice reads. The
// spoken pieces are words joined by spaces; the shown ones carry their own.
class Line
{
public:
    // Appends to both texts at once. With an empty spoken piece the voice text stays as it was,
    // which is how brackets and repeated values are shown without being read.
    Line &add(std::string_view shown, std::string_view spoken)
    {
        m_shown += shown;
        if (!spoken.empty()) {
            // A piece that starts with a comma or a full stop attaches to the word before it: "D"
            // followed by ", равно" gives "D, равно", while "D" followed by "равно" gives "D
            // равно".
            if (!m_spoken.empty() && spoken.front() != ',' && spoken.front() != '.')
                m_spoken += ' ';
            m_spoken += spoken;
        }
        return *this;
    }
    Line &add(const Phrase &piece) { return add(piece.shown, piece.spoken); }
    // " = ": the first "равно" of a line goes on from its name, the later ones after a pause.
    Line &equals() { return add(" = ", m_equals++ == 0 ? "равно" : ", равно"); }
    // " = value", or " = exact ≈ value" where the exact form says more than the decimal; a
    // voice then reads the decimal only where it tells another number than the exact form.
    Line &value(const std::optional<Phrase> &exact, const Phrase &decimal)
    {
        // The shown texts are compared, so an exact 2 beside a decimal 2 gives "= 2" once and not
        // "= 2 ≈ 2".
        if (!exact || exact->shown == decimal.shown)
            return equals().add(decimal);
        // The words of the exact form are passed on so that approximately() can tell whether the
        // decimal would only repeat them.
        equals().add(*exact);
        return approximately(decimal, exact->spoken);
    }
    // " ≈ value", read "примерно value" unless that is what was just read.
    Line &approximately(const Phrase &decimal, std::string_view spokenBefore = {})
    {
        // A view into the phrase: dropping the prefix below shortens the view and leaves the
        // caller's phrase unchanged. Without this step a rounded value would be read with
        // "примерно" twice, as the return below adds the word itself.
        std::string_view spoken = decimal.spoken;
        if (spoken.starts_with(kApproximately))
            spoken.remove_prefix(kApproximately.size());
        // The page still shows "≈" and the decimal here; the voice alone skips them.
        if (spoken == spokenBefore)
            return add(" ≈ " + decimal.shown, "");
        return add(" ≈ " + decimal.shown, ", " + std::string(kApproximately) + std::string(spoken));
    }
    Phrase done() const { return { m_shown, m_spoken }; }

private:
    std::string m_shown;
    std::string m_spoken;
    // Counts calls of equals(), those made through value() included. A sign written straight
    // through add() is not counted and has to bring its own words and comma.
    int m_equals = 0;
};

Phrase sentence(std::string_view shown, std::string_view spoken)
{
    return { std::string(shown), std::string(spoken) };
}

// The names the window's labels give the fields (the coefficients' letters are Cyrillic).
constexpr std::array<std::string_view, 3> kCoefficientNames { "Коэффициент А", "Коэффициент В",
                                                              "Коэффициент С" };
constexpr std::string_view kMaxXName = "Максимальное значение X";
constexpr std::string_view kMinXName = "Минимальное значение X";

// Builds its lines during construction and holds references to the pass and the speaker, with a
// view of the separator, so it must not outlive them.
class Page
{
public:
    Page(const PassRecord &pass, const NumberSpeaker &speak);

    std::vector<Phrase> lines;

private:
    void build();

    // A result: a voice reads "примерно" where it rounds the value.
    Phrase number(Extended value) const;
    // A number put into a formula: a voice reads it rounded without saying so, as the line goes
    // on to its result.
    Phrase term(Extended value) const;
    // A term in brackets when negative, as a factor or after a sign: "(−3)".
    Phrase factor(Extended value) const;
    // Empty when there is no surd or when exactForm() finds no form to show; the caller then falls
    // back to the decimal alone.
    std::optional<Phrase> exact(const std::optional<Surd> &value) const;
    std::string largest() const;
    // A whole number as the page writes it and as a voice reads it.
    Phrase whole(std::int64_t value) const;
    std::string separatorWord() const;

    void rangeFailed(std::string_view name, const std::string &text);
    void emptyRange();
    void coefficientFailed(std::size_t index, const std::string &text);
    void storedAsZero();
    void notQuadratic();
    void equation();
    void discriminant();
    void roots();
    bool vertexAndBranches(); // false where the pass failed there
    void factorisation();
    void vieta();
    void plotOverflow();

    const PassRecord &m_pass;
    std::string_view m_separator;
    const NumberSpeaker &m_speak;
    // Built from the typed texts, not from the stored doubles, so the two can differ in the last
    // digits and even in the sign of D. It is empty until the coefficients have been read, and
    // users test it first.
    std::optional<ExactEquation> m_exact;
    // Whether the exact D has the sign of the pass's: only then do its exact roots belong to
    // the case the window shows.
    bool m_exactCase = false;
};

Page::Page(const PassRecord &pass, const NumberSpeaker &speak)
    : m_pass(pass)
    , m_separator(pass.separator)
    , m_speak(speak)
{
    build();
}

// Relies on how the record is filled: a set maxX means that minX is set too, and a set a means
// that b, c and the three texts are. Those fields are dereferenced below without a check of their
// own.
void Page::build()
{
    const PassRecord &pass = m_pass;
    if (!pass.started) {
        lines.push_back(sentence("Нажмите «Пуск».", "Нажмите Пуск."));
        return;
    }
    if (!pass.maxX) {
        // The last text read is the one that did not convert.
        if (pass.minXText)
            return rangeFailed(kMinXName, *pass.minXText);
        return rangeFailed(kMaxXName, *pass.maxXText);
    }
    // The comparison is strict, so equal bounds such as 3 and 3 are a range of one point and go
    // on.
    if (*pass.maxX < *pass.minX)
        return emptyRange();
    if (!pass.a) {
        // The last text read is the one that did not convert.
        if (pass.cText)
            return coefficientFailed(2, *pass.cText);
        if (pass.bText)
            return coefficientFailed(1, *pass.bText);
        return coefficientFailed(0, *pass.aText);
    }
    // The texts were read as numbers, so each is one.
    m_exact = ExactEquation::fromTyped(typedValue(*pass.aText, m_separator),
                                       typedValue(*pass.bText, m_separator),
                                       typedValue(*pass.cText, m_separator));
    // Comes before the test of A, so that a reader who typed a tiny non-zero A learns that it
    // became 0 before being told that the equation is not quadratic.
    storedAsZero();
    // Nothing after this return has to handle A = 0; the formulas of the later steps divide by A
    // or 2·A.
    if (*pass.a == 0)
        return notQuadratic();
    if (pass.d && m_exact) {
        // Reduced to -1, 0 or 1 to be comparable with discriminantSign(). If the stored D is 0
        // while the exact one is slightly above it, the signs 0 and 1 differ, m_exactCase stays
        // false and the root lines show decimals only.
        const int passSign = *pass.d > 0 ? 1 : (*pass.d < 0 ? -1 : 0);
        m_exactCase = m_exact->discriminantSign() == passSign;
    }

    if (pass.equation)
        equation();
    // With D known, its lines and the roots come before the vertex. Without D the vertex comes
    // first, and the reason why D is missing is told after it.
    if (pass.d) {
        discriminant();
        roots();
    }
    // On failure the step has already written the closing lines, so nothing may follow.
    if (!vertexAndBranches())
        return;
    if (!pass.d) {
        // Both sides are optional. minX is set by now, so an empty overflowingX compares unequal
        // and leads to the discriminant. Equality means that the very first point of the plot
        // overflowed and that D was not reached.
        if (pass.overflowingX == pass.minX)
            plotOverflow();
        else
            discriminant(); // which tells that it overflowed
        return;
    }
    // Zero is included: a double root still has a factorised form, and the sum and product of the
    // roots hold for it as well.
    if (*pass.d >= 0) {
        factorisation();
        vieta();
    }
    if (pass.overflowingX)
        plotOverflow();
}

Phrase Page::number(Extended value) const
{
    // The speaker gets the text as numberText() wrote it, before withTrueMinus() changes it for
    // the page.
    const std::string text = numberText(value, m_separator);
    return { withTrueMinus(text), m_speak(text) };
}

Phrase Page::term(Extended value) const
{
    Phrase phrase = number(value);
    if (phrase.spoken.starts_with(kApproximately))
        phrase.spoken.erase(0, kApproximately.size());
    return phrase;
}

Phrase Page::factor(Extended value) const
{
    Phrase phrase = term(value);
    // Brackets go into the shown form only: -5 is shown as "(−5)" but read like any other term.
    // Zero gets none.
    if (value < Extended(0))
        phrase.shown = "(" + phrase.shown + ")";
    return phrase;
}

std::optional<Phrase> Page::exact(const std::optional<Surd> &value) const
{
    if (!value)
        return std::nullopt;
    return exactForm(*value, m_separator, m_speak);
}

std::string Page::largest() const
{
    return withTrueMinus(numberText(std::numeric_limits<double>::max(), m_separator));
}

Phrase Page::whole(std::int64_t value) const
{
    const std::string text = std::to_string(value);
    return { withTrueMinus(text), m_speak(text) };
}

std::string Page::separatorWord() const
{
    if (m_separator == ",")
        return "через запятую";
    if (m_separator == ".")
        return "через точку";
    return "через «" + std::string(m_separator) + "»";
}

std::string quoted(const std::string &text)
{
    return "«" + text + "»";
}

// A typed text as a voice reads it: a hyphen is read as a minus.
std::string spokenTyped(const std::string &text)
{
    return withTrueMinus(text);
}

// An empty field needs a sentence of its own, as "Сейчас введено" would have nothing to name.
std::string whatIsTyped(const std::string &text)
{
    return text.empty() ? "Поле пустое." : "Сейчас введено " + spokenTyped(text) + ".";
}

// The shown line quotes the text as typed, while the spoken one says what is wanted, gives an
// example and then reads what was typed.
void Page::rangeFailed(std::string_view name, const std::string &text)
{
    const std::string named(name);
    lines.push_back(sentence(named + ": " + quoted(text) + " — не целое число.",
                             named + ". Нужно целое число, например 10. " + whatIsTyped(text)));
    lines.push_back(sentence("Пуск остановлен на диапазоне: уравнение не решалось.",
                             "Пуск остановлен на диапазоне, уравнение не решалось."));
}

// With a maximum of 1 and a minimum of 5 the page says that 1 is less than the minimum 5. It also
// says that the coefficients were not read, because the range is checked before them.
void Page::emptyRange()
{
    const Phrase maxX = whole(*m_pass.maxX), minX = whole(*m_pass.minX);
    lines.push_back(sentence(std::string(kMaxXName) + " " + maxX.shown + " меньше минимального "
                                     + minX.shown + ": точек нет.",
                             "Точек нет. " + std::string(kMaxXName) + ", " + maxX.spoken
                                     + ", меньше минимального, " + minX.spoken + "."));
    lines.push_back(sentence("Коэффициенты не читались: уравнение не решалось.",
                             "Коэффициенты не читались, уравнение не решалось."));
}

// Whether the text is a number for the separator.
bool isNumber(const std::string &text, std::string_view separator)
{
    // typedValue() reports a bad text by throwing Failure, which becomes false here; an exception
    // of another type passes through to the caller.
    try {
        typedValue(text, separator);
        return true;
    } catch (const Failure &) {
        return false;
    }
}

// Explains why a coefficient has no stored value. The index picks the name in kCoefficientNames,
// so it must be 0, 1 or 2, in the order A, B, C.
void Page::coefficientFailed(std::size_t index, const std::string &text)
{
    const std::string name(kCoefficientNames[index]);
    // The text failed to become a double, so if it still parses as a number, its size must be the
    // reason. If it does not parse, the other branch deals with its spelling.
    if (isNumber(text, m_separator)) {
        // A number, but beyond the double range.
        const std::string beyond =
                typedValue(text, m_separator).negative ? "по модулю больше" : "больше";
        const std::string largestSpoken =
                m_speak(numberText(std::numeric_limits<double>::max(), m_separator));
        lines.push_back(sentence(name + ": " + quoted(text) + " " + beyond + " " + largest()
                                         + ", наибольшего числа двойной точности: переполнение.",
                                 name + ". Введено " + spokenTyped(text) + ", это " + beyond
                                         + " наибольшего числа двойной точности, " + largestSpoken
                                         + ". Переполнение."));
    } else {
        // Written with the separator in force, so that the example is itself accepted: "2,5" for a
        // comma.
        const std::string example = "2" + std::string(m_separator) + "5";
        lines.push_back(
                sentence(name + ": " + quoted(text) + " — не число.",
                         name + ". Нужно число, например " + example + ". " + whatIsTyped(text)));
        // Typed with the other separator, the text would be a number.
        const std::string other = m_separator == "," ? "." : ",";
        // With a comma as separator, "2.5" is mended to "2,5", which parses, and the hint says to
        // write the fraction with a comma. The search resumes behind the inserted separator, so
        // replaced text is not scanned again and the loop ends.
        std::string mended = text;
        for (std::size_t at = mended.find(other); at != std::string::npos;
             at = mended.find(other, at + m_separator.size()))
            mended.replace(at, other.size(), m_separator);
        // An unchanged text was already rejected above. The hint is given only where the change
        // would really help; other texts get the general message alone.
        if (mended != text && isNumber(mended, m_separator)) {
            const std::string hint = "Дробную часть пишите " + separatorWord() + ".";
            lines.push_back(sentence(hint, hint));
        }
    }
    lines.push_back(sentence("Уравнение не решалось.", "Уравнение не решалось."));
}

// Needs the three texts and the three values to be set. Both arrays follow the order of
// kCoefficientNames, since one index serves them and the name.
void Page::storedAsZero()
{
    const std::array<const std::string *, 3> texts { &*m_pass.aText, &*m_pass.bText,
                                                     &*m_pass.cText };
    const std::array<double, 3> values { *m_pass.a, *m_pass.b, *m_pass.c };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A stored 0 whose typed number still has digits was lost to the limited range of a
        // double. Empty digits are taken as a typed zero, which needs no remark.
        if (values[i] != 0 || typedValue(*texts[i], m_separator).digits.empty())
            continue;
        const std::string name(kCoefficientNames[i]);
        lines.push_back(sentence(
                name + ": " + quoted(*texts[i])
                        + " меньше наименьшего числа двойной точности и хранится как 0.",
                name + ". Введено " + spokenTyped(*texts[i])
                        + ", это меньше наименьшего числа двойной точности, оно хранится как 0."));
    }
}

// Reached with a stored A of 0. It tells why there is no vertex and then solves what is left: B =
// 0 gives either every x or no root, depending on C, and another B gives x = −C/B.
void Page::notQuadratic()
{
    lines.push_back(sentence("Коэффициент А равен нулю: уравнение не квадратное.",
                             "Коэффициент А равен нулю, уравнение не квадратное."));
    lines.push_back(sentence("x₀ = −B / (2·A): на 2·A = 0 делить нельзя, вершины нет.",
                             "x ноль равно минус B делить на 2 A. На 2 A, равное нулю, делить "
                             "нельзя, вершины нет."));
    const double b = *m_pass.b, c = *m_pass.c;
    // The stored values decide, not the typed ones: a B that was rounded to 0 takes this branch
    // too, in line with the remark from storedAsZero().
    if (b == 0) {
        if (c == 0)
            lines.push_back(sentence("B = 0 и C = 0: подходит любое x.",
                                     "B и C равны нулю, подходит любое x."));
        else
            lines.push_back(sentence("B = 0, C ≠ 0: корней нет.",
                                     "B равно нулю, C не равно нулю, корней нет."));
        return;
    }
    lines.push_back(sentence("Уравнение линейное: B·x + C = 0.",
                             "Уравнение линейное, B x плюс C равно 0."));
    // For B = 2 and C = −6 the line goes on as "6 / 2 = 3": the numerator is negated before it is
    // printed, and a negative B would stand in brackets.
    const Extended bl = b, cl = c;
    Line line;
    line.add("x", "x").equals().add("−C/B", "минус C делить на B").equals();
    line.add(term(-cl)).add(" / ", "делить на").add(factor(bl));
    line.value(m_exact ? exactForm(m_exact->linearRoot(), m_separator, m_speak) : std::nullopt,
               number(-cl / bl));
    lines.push_back(line.done());
}

void Page::equation()
{
    const EquationCaptions &captions = *m_pass.equation;
    // Hides Page::term() within this function. The sign becomes a word and the magnitude is read
    // after it, so −3 gives "минус 3" and 0 gives "плюс 0".
    const auto term = [this](double value) {
        const Extended v = value;
        return value < 0 ? "минус " + number(-v).spoken : "плюс " + number(v).spoken;
    };
    // The shown side is made of the pass's own captions, while the spoken side is composed from
    // the stored coefficients.
    lines.push_back(
            sentence(captions.label5 + "X²" + captions.label12 + "X" + captions.label13 + " = 0",
                     "Уравнение " + number(*m_pass.a).spoken + " x в квадрате " + term(*m_pass.b)
                             + " x " + term(*m_pass.c) + " равно 0"));
}

// Writes the formula with the numbers put in, then the result and the case it decides. For A = 1,
// B = −5, C = 6 the page gets "(−5)² − 4·1·6 = 1" and then the line for two roots. It also serves
// a pass without D, where the line ends in the overflow message.
void Page::discriminant()
{
    const Extended a = *m_pass.a, b = *m_pass.b, c = *m_pass.c;
    Line line;
    line.add("D", "D").equals().add("B² − 4·A·C", "B в квадрате минус 4 A C").equals();
    line.add(factor(b)).add("²", "в квадрате").add(" − 4·", "минус 4 умножить на");
    line.add(factor(a)).add("·", "умножить на").add(factor(c));
    // The formula has already been written, so the message continues that line; its spoken part
    // begins with a full stop and attaches without a space.
    if (!m_pass.d) {
        line.add(": переполнение, значение по модулю больше " + largest()
                         + ", наибольшего числа двойной точности.",
                 ". Переполнение, значение по модулю больше наибольшего числа двойной точности.");
        lines.push_back(line.done());
        lines.push_back(sentence("Корни не вычислялись.", "Корни не вычислялись."));
        return;
    }
    // Can stay empty even with m_exact present, when exactDecimal() gives no form; value() then
    // shows the decimal alone.
    std::optional<Phrase> exactD;
    if (m_exact)
        exactD = exactDecimal(m_exact->discriminant(), m_separator, m_speak);
    line.value(exactD, number(*m_pass.d));
    lines.push_back(line.done());

    // The stored D chooses the case, as it also does in roots() and factorisation(), so the page
    // agrees with itself even where the exact D has another sign.
    const double d = *m_pass.d;
    if (d > 0)
        lines.push_back(sentence("D > 0: два корня", "D больше нуля, два корня"));
    else if (d == 0)
        lines.push_back(sentence("D = 0: один корень", "D равно нулю, один корень"));
    else
        lines.push_back(sentence("D < 0: корней нет", "D меньше нуля, корней нет"));

    if (m_exact && !m_exactCase) {
        // The typed numbers decide another case than the pass's binary ones.
        const int sign = m_exact->discriminantSign();
        const std::string exactCase =
                sign > 0 ? "два корня" : (sign == 0 ? "один корень" : "корней нет");
        const std::string shownD =
                exactD ? "= " + exactD->shown : std::string(sign > 0 ? "> 0" : "< 0");
        const std::string spokenD = exactD ? "равно " + exactD->spoken
                                           : std::string(sign > 0 ? "больше нуля" : "меньше нуля");
        lines.push_back(sentence("Для введённых чисел точно D " + shownD + ", " + exactCase
                                         + ": программа считает с их двоичными приближениями.",
                                 "Для введённых чисел точно D " + spokenD + ", " + exactCase
                                         + ". Программа считает с их двоичными приближениями."));
    }
}

void Page::roots()
{
    const double d = *m_pass.d;
    // discriminant() has already said that there are no roots.
    if (d < 0)
        return;
    const Extended b = *m_pass.b;
    // Doubled in the extended format because a double may not hold the result: for A = 1e308 the
    // product 2e308 is beyond the double range.
    const Extended twoA = Extended(2) * Extended(*m_pass.a);
    // Exact roots are used only if the exact D falls in the same case; otherwise they could
    // contradict the number of roots just stated. The local name hides the method, hence
    // this->exact() below.
    const bool exact = m_exact && m_exactCase;
    if (d == 0) {
        // One root: for A = 1, B = −4, C = 4 the line ends in "4 / 2 = 2". Only root1 is read
        // here.
        Line line;
        line.add("x", "x").equals().add("−B / (2·A)", "минус B делить на 2 A").equals();
        line.add(term(-b)).add(" / ", "делить на").add(factor(twoA));
        line.value(exact ? this->exact(m_exact->root(false)) : std::nullopt, number(*m_pass.root1));
        lines.push_back(line.done());
        return;
    }

    // Uses term() and not number(), so that a rounded D is read without "примерно" under the root.
    const Phrase rootOfD { "√" + term(d).shown, "корень из " + term(d).spoken };
    const Phrase sqrtD = number(*m_pass.sqrtD);
    const std::optional<Phrase> exactSqrt =
            exact ? this->exact(m_exact->squareRootOfD()) : std::nullopt;
    Line sqrtLine;
    sqrtLine.add("√D", "корень из D").equals().add(rootOfD);
    // "√13 ≈ 3,6…": the exact form is the radical as it stands.
    if (exactSqrt && exactSqrt->shown == rootOfD.shown)
        sqrtLine.approximately(sqrtD);
    else
        sqrtLine.value(exactSqrt, sqrtD);
    lines.push_back(sqrtLine.done());

    Line both;
    both.add("x₁,₂", "x один, два").equals();
    both.add("(−B ± √D) / (2·A)", "минус B плюс минус корень из D, делить на 2 A").equals();
    // The brackets are silent; commas in the spoken text mark where the numerator ends. For A = 1,
    // B = −5, C = 6 this gives "(5 ± 1) / 2".
    both.add("(", "").add(term(-b)).add(" ± ", "плюс минус").add(term(*m_pass.sqrtD));
    both.add(") / ", ", делить на").add(factor(twoA));
    // One root is enough, as plusMinusForm() makes the joint form for both from it. Where it gives
    // none, the line ends with the fraction and the separate root lines below carry the values.
    if (const std::optional<Surd> second = exact ? m_exact->root(true) : std::nullopt) {
        if (const std::optional<Phrase> form = plusMinusForm(*second, m_speak))
            both.equals().add(*form);
    }
    lines.push_back(both.done());

    // In the order of the window's root fields.
    const std::array<Phrase, 2> names { sentence("x₁", "x один"), sentence("x₂", "x два") };
    const std::array<Extended, 2> values { *m_pass.root1, *m_pass.root2 };
    for (std::size_t i = 0; i < names.size(); ++i) {
        Line line;
        line.add(names[i]);
        // root(false) belongs to root1 and root(true) to root2; swapping either array would pair
        // an exact root with the other's decimal.
        line.value(exact ? this->exact(m_exact->root(i == 1)) : std::nullopt, number(values[i]));
        lines.push_back(line.done());
    }
}

bool Page::vertexAndBranches()
{
    const Extended a = *m_pass.a, b = *m_pass.b, c = *m_pass.c;
    // Has no case for zero, because build() returns before this step when A is 0.
    const auto branches = [this, a] {
        if (a > Extended(0))
            lines.push_back(sentence("A > 0: ветви параболы направлены вверх",
                                     "A больше нуля, ветви параболы направлены вверх"));
        else
            lines.push_back(sentence("A < 0: ветви параболы направлены вниз",
                                     "A меньше нуля, ветви параболы направлены вниз"));
    };
    // The pass stops at a vertex beyond the double range.
    const auto overflowed = [this, &branches](Line &line) {
        line.add(": переполнение, значение по модулю больше " + largest()
                         + ", наибольшего числа двойной точности.",
                 ". Переполнение, значение по модулю больше наибольшего числа двойной точности.");
        lines.push_back(line.done());
        // The direction depends on the sign of A alone, so it can still be told when the vertex
        // itself is out of range.
        branches();
        lines.push_back(sentence("Пуск остановлен на вершине: D и корни не вычислялись.",
                                 "Пуск остановлен на вершине, D и корни не вычислялись."));
        return false;
    };

    Line x0;
    x0.add("x₀", "x ноль").equals().add("−B / (2·A)", "минус B делить на 2 A").equals();
    x0.add(term(-b)).add(" / ", "делить на").add(factor(Extended(2) * a));
    if (!m_pass.xv)
        return overflowed(x0);
    // m_exactCase is not asked here: the vertex is the same whatever the sign of D.
    x0.value(m_exact ? exactForm(m_exact->vertexX(), m_separator, m_speak) : std::nullopt,
             number(*m_pass.xv));
    lines.push_back(x0.done());

    // The stored vertex is what is put into the formula for y₀. For A = 1, B = −5, C = 6 it is
    // 2,5, and 1·2,5² + (−5)·2,5 + 6 gives −0,25.
    const Extended xv = *m_pass.xv;
    Line y0;
    y0.add("y₀", "y ноль").equals();
    y0.add("A·x₀² + B·x₀ + C", "A x ноль в квадрате плюс B x ноль плюс C").equals();
    y0.add(factor(a)).add("·", "умножить на").add(factor(xv)).add("²", "в квадрате");
    y0.add(" + ", "плюс").add(factor(b)).add("·", "умножить на").add(factor(xv));
    y0.add(" + ", "плюс").add(factor(c));
    if (!m_pass.yv)
        return overflowed(y0);
    y0.value(m_exact ? exactForm(m_exact->vertexY(), m_separator, m_speak) : std::nullopt,
             number(*m_pass.yv));
    lines.push_back(y0.done());
    branches();
    return true;
}

// Writes the general form and then the numbers, either all exact after "=" or all decimal after
// "≈", without mixing the two on one line. Needs D ≥ 0. Roots 3 and −2 give the factors "(x − 3)"
// and "(x + 2)".
void Page::factorisation()
{
    const bool twoRoots = *m_pass.d > 0;
    Line line;
    line.add(twoRoots ? "A·(x − x₁)·(x − x₂)" : "A·(x − x₀)²",
             twoRoots ? "A умножить на x минус x один, умножить на x минус x два"
                      : "A умножить на x минус x ноль, в квадрате");

    // A root's factor from its magnitude and sign: "x", "(x − 2)", "(x + 3)".
    struct Root
    {
        Phrase magnitude;
        int sign;
    };
    // One entry for each factor to print; the value is the argument of ExactEquation::root(), and
    // true also selects root2 in the decimal branch.
    const std::vector<bool> which =
            twoRoots ? std::vector<bool> { false, true } : std::vector<bool> { false };
    // Exact where the coefficient and the roots all have short rational forms.
    std::optional<Phrase> a;
    std::vector<Root> roots;
    if (m_exact && m_exactCase) {
        a = exactDecimal(typedValue(*m_pass.aText, m_separator), m_separator, m_speak);
        for (const bool plus : which) {
            const std::optional<Surd> root = m_exact->root(plus);
            // Leaving the loop early keeps roots shorter than which, and that alone makes the
            // exact test below fail. An irrational root is refused even if it has an exact form.
            if (!root || !root->isRational())
                break;
            Surd magnitude = *root;
            // The sign is printed by the factor itself, so the form must not carry it too: −3
            // becomes "x + 3", not "x − −3". It is kept through root->sign(), taken from the
            // unchanged surd.
            magnitude.p.negative = false;
            const std::optional<Phrase> form = exactForm(magnitude, m_separator, m_speak);
            if (!form)
                break;
            roots.push_back({ *form, root->sign() });
        }
    }
    const bool exact = a && roots.size() == which.size();
    if (exact) {
        line.equals();
    } else {
        // Drops an exact first root left over when the second one had no form. The coefficient is
        // replaced as well, so that the whole right side consists of stored values.
        roots.clear();
        for (const bool second : which) {
            const Extended root = second ? *m_pass.root2 : *m_pass.root1;
            const int sign = root > Extended(0) ? 1 : (root < Extended(0) ? -1 : 0);
            roots.push_back({ term(sign < 0 ? -root : root), sign });
        }
        line.add(" ≈ ", ", примерно");
        a = term(*m_pass.a);
    }
    line.add(*a);
    for (std::size_t i = 0; i < roots.size(); ++i) {
        line.add("·", i == 0 ? "умножить на" : ", умножить на");
        const Root &root = roots[i];
        // A zero root gives a bare "x"; with a double root of 0 the line ends in "·x²".
        if (root.sign == 0)
            line.add("x", "x");
        else if (root.sign < 0)
            line.add("(x + " + root.magnitude.shown + ")", "x плюс " + root.magnitude.spoken);
        else
            line.add("(x − " + root.magnitude.shown + ")", "x минус " + root.magnitude.spoken);
    }
    if (!twoRoots)
        line.add("²", ", в квадрате");
    lines.push_back(line.done());
}

// Computes both quotients from the coefficients and not from the rounded roots. For A = 1, B = −5,
// C = 6 the sum is 5 and the product 6. The exact forms need no m_exactCase, as −B/A and C/A do
// not depend on the sign of D.
void Page::vieta()
{
    const Extended a = *m_pass.a, b = *m_pass.b, c = *m_pass.c;
    Line sum;
    sum.add("x₁ + x₂", "x один плюс x два").equals().add("−B/A", "минус B делить на A");
    sum.value(m_exact ? exactForm(m_exact->sumOfRoots(), m_separator, m_speak) : std::nullopt,
              number(-b / a));
    lines.push_back(sum.done());
    Line product;
    product.add("x₁·x₂", "x один умножить на x два").equals().add("C/A", "C делить на A");
    product.value(m_exact ? exactForm(m_exact->productOfRoots(), m_separator, m_speak)
                          : std::nullopt,
                  number(c / a));
    lines.push_back(product.done());
}

// Needs overflowingX to be set. An overflow at x = 5 means that the plot reaches x = 4, the whole
// number before it.
void Page::plotOverflow()
{
    const std::int64_t x = *m_pass.overflowingX;
    const Phrase at = whole(x), before = whole(x - 1);
    // At the lower bound no point precedes the overflow, so x − 1 would lie outside the range and
    // is left out of the text. The closing line then also explains why there are no roots.
    const bool first = x == *m_pass.minX;
    lines.push_back(sentence(
            (first ? std::string("График без точек") : "График построен до x = " + before.shown)
                    + ": при x = " + at.shown + " переполнение, значение y по модулю больше "
                    + largest() + ", наибольшего числа двойной точности.",
            (first ? std::string("График без точек")
                   : "График построен до x, равного " + before.spoken)
                    + ". При x, равном " + at.spoken
                    + ", переполнение, значение y по модулю больше наибольшего числа двойной "
                      "точности."));
    if (first)
        lines.push_back(sentence("Пуск остановлен до D: корни не вычислялись.",
                                 "Пуск остановлен до D, корни не вычислялись."));
}

} // namespace

// The Page is a temporary, so its lines are moved into the result, and its references to the
// arguments end with this call.
std::vector<Phrase> solutionSteps(const PassRecord &pass, const NumberSpeaker &speak)
{
    return Page(pass, speak).lines;
}

} // namespace vizozeda
