// SPDX-License-Identifier: GPL-3.0-or-later
#include "solving_pass.h"

#include "extended.h"
#include "failure.h"
#include "number_text.h"
#include "overflow_search.h"
#include "parse_number.h"

#include <cmath>
#include <optional>

namespace vizozeda {

std::int32_t SolveCount = 0;

namespace {

const std::string kNoZeros = "Нулей нет!";

// An arithmetic fault in the value shown in `field`: the failure carries the field, so that
// the report can say which.
[[noreturn]] void faultIn(Field field, const char *message)
{
    FloatingPointError failure(message);
    failure.setField(field);
    throw failure;
}

// A value the pass keeps as a double; storing one beyond the double range is an overflow of
// the result shown in `field`.
double storeDouble(Extended value, Field field)
{
    const double stored = value.toDouble();
    if (std::isinf(stored))
        faultIn(field, kOverflowMessage);
    return stored;
}

// The field's text converted, a failure of it carrying the field.
template<typename Convert>
auto converted(const SolverWindow &window, Field field, Convert convert)
{
    try {
        return convert(window.text(field));
    } catch (Failure &failure) {
        failure.setField(field);
        throw;
    }
}

double coefficient(const SolverWindow &window, Field field, std::string_view separator)
{
    return converted(window, field, [separator](const std::string &text) {
        return textToDouble(text, separator);
    });
}

std::int32_t rangeEnd(const SolverWindow &window, Field field)
{
    return converted(window, field, [](const std::string &text) { return textToInteger(text); });
}

struct EquationLine
{
    std::string label5;
    std::string label12;
    std::string label13;
};

EquationLine equationLine(double a, double b, double c, std::string_view separator)
{
    const std::string ta = numberText(a, separator);
    const std::string tb = numberText(b, separator);
    const std::string tc = numberText(c, separator);
    // The rules in their order; where several hold, the last one's texts remain.
    std::optional<EquationLine> line;
    if (a < 0 && b > 0 && c > 0)
        line = EquationLine { ta, " + " + tb, " + " + tc };
    if (a < 0 && b < 0 && c < 0)
        line = EquationLine { ta, tb, tc };
    if (a > 0 && b < 0 && c > 0)
        line = EquationLine { ta, " " + tb, " + " + tc };
    if (a > 0 && b >= 0 && c >= 0)
        line = EquationLine { ta, " +" + tb, "+ " + tc };
    if (a > 0 && b <= 0 && c <= 0)
        line = EquationLine { ta, tb, tc };
    if (a < 0 && b <= 0 && c >= 0)
        line = EquationLine { ta, tb, "+" + tc };
    if (line)
        return *line;
    // Sign combinations no rule covers: the coefficient's own text, " + " before a
    // non-negative one, so the line never shows an earlier equation.
    return EquationLine { ta, b >= 0 ? " + " + tb : tb, c >= 0 ? " + " + tc : tc };
}

// Every iteration of the range reads the same texts and computes the same values; only the
// plot value depends on x. So the iterations are done once, ending in the state (and with
// the failure) the last iteration that runs would leave.
void solveRange(SolverWindow &window, std::int32_t minX, std::int32_t maxX,
                std::string_view separator, PassRecord &record)
{
    const double a = coefficient(window, Field::Edit1, separator);
    const double b = coefficient(window, Field::Edit2, separator);
    const double c = coefficient(window, Field::Edit3, separator);

    window.setVisible(a >= 0 ? StaticText::StaticText2 : StaticText::StaticText1, true);
    record.a = a;
    record.b = b;
    record.c = c;

    // (-B) / (2A) with A = 0: a quotient of zero by zero is invalid, otherwise a division by
    // zero. Checked here, as the arithmetic itself runs without traps; so A is never 0 below.
    if (a == 0)
        faultIn(Field::Edit1, b == 0 ? kInvalidOpMessage : kZeroDivideMessage);
    const Extended al = a;
    const Extended bl = b;
    const Extended cl = c;
    const Extended two = 2;
    const double xv = storeDouble(-bl / (two * al), Field::Edit6);
    const Extended xvl = xv;
    record.xv = xv;
    const double yv = storeDouble(((xvl * xvl) * al + bl * xvl) + cl, Field::Edit6);
    window.setText(Field::Edit6, numberText(xv, separator) + " ; " + numberText(yv, separator));
    record.yv = yv;

    const EquationLine line = equationLine(a, b, c, separator);
    window.setCaption(Caption::Label5, line.label5);
    window.setCaption(Caption::Label12, line.label12);
    window.setCaption(Caption::Label13, line.label13);
    record.equation = EquationCaptions { line.label5, line.label12, line.label13 };

    const std::optional<std::int64_t> overflowAt = firstOverflowingX(a, b, c, minX, maxX);
    record.overflowingX = overflowAt;
    if (overflowAt == minX)
        throw FloatingPointError(kOverflowMessage);

    const Extended dl = bl * bl - (Extended(4) * al) * cl;
    const double d = dl.toDouble();
    if (std::isinf(d)) {
        // The first iteration adds its point before D is stored.
        window.addPoints(ParabolaPoints { a, b, c, minX, 1 });
        faultIn(Field::Edit4, kOverflowMessage);
    }
    record.d = d;

    if (d < 0) {
        window.setText(Field::Edit4, kNoZeros);
        window.setText(Field::Edit5, kNoZeros);
    } else if (d == 0) {
        record.root1 = -bl / (two * al);
        window.setText(Field::Edit4, numberText(*record.root1, separator) + "; 0");
        window.setText(Field::Edit5, std::string());
    } else {
        const Extended root = sqrt(Extended(d));
        record.sqrtD = root;
        record.root1 = (-bl - root) / (two * al);
        record.root2 = (root + -bl) / (two * al);
        window.setText(Field::Edit4, numberText(*record.root1, separator) + "; 0");
        window.setText(Field::Edit5, numberText(*record.root2, separator) + "; 0");
    }

    const std::int64_t end = overflowAt ? *overflowAt : std::int64_t(maxX) + 1;
    window.addPoints(ParabolaPoints { a, b, c, minX, static_cast<std::uint64_t>(end - minX) });
    if (overflowAt)
        throw FloatingPointError(kOverflowMessage);
}

// The window as the pass sees it: each text it reads goes into the record as well.
class RecordingWindow : public SolverWindow
{
public:
    RecordingWindow(SolverWindow &window, PassRecord &record)
        : m_window(window)
        , m_record(record)
    {
    }

    std::string text(Field field) const override
    {
        std::string read = m_window.text(field);
        switch (field) {
        case Field::Edit1:
            m_record.aText = read;
            break;
        case Field::Edit2:
            m_record.bText = read;
            break;
        case Field::Edit3:
            m_record.cText = read;
            break;
        case Field::Edit7:
            m_record.maxXText = read;
            break;
        case Field::Edit8:
            m_record.minXText = read;
            break;
        default: // the results, which the pass only writes
            break;
        }
        return read;
    }
    void setText(Field field, const std::string &text) override { m_window.setText(field, text); }
    void setCaption(Caption label, const std::string &caption) override
    {
        m_window.setCaption(label, caption);
    }
    void setVisible(StaticText staticText, bool visible) override
    {
        m_window.setVisible(staticText, visible);
    }
    void clearSeries() override { m_window.clearSeries(); }
    void addPoints(const ParabolaPoints &points) override { m_window.addPoints(points); }
    void repaintChart() override { m_window.repaintChart(); }

private:
    SolverWindow &m_window;
    PassRecord &m_record;
};

} // namespace

void solvingPass(SolverWindow &target, std::string_view separator, PassRecord *passRecord)
{
    PassRecord unused;
    PassRecord &record = passRecord ? *passRecord : unused;
    record = PassRecord {};
    record.started = true;
    record.separator = separator;
    RecordingWindow window(target, record);

    window.clearSeries();
    const std::int32_t maxX = rangeEnd(window, Field::Edit7);
    const std::int32_t minX = rangeEnd(window, Field::Edit8);
    window.setVisible(StaticText::StaticText1, false);
    window.setVisible(StaticText::StaticText2, false);
    record.maxX = maxX;
    record.minX = minX;
    // Wraps after 2147483647 presses instead of overflowing.
    SolveCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(SolveCount) + 1u);
    if (maxX >= minX)
        solveRange(window, minX, maxX, separator, record);
    window.repaintChart();
    record.finished = true;
}

} // namespace vizozeda
