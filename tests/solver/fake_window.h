// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window that records what the solving pass leaves in it.

#include "solver_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Keeps texts, captions, visibility and runs of points in memory, so that a test can drive a
// solving pass without a real window. A test may replace an input through set, lets the pass write
// through the overridden methods, then reads the public members or the helpers over them. Clearing
// drops the runs but leaves the repaint count alone.
class FakeWindow : public vizozeda::SolverWindow
{
public:
    // Start-up texts of the input fields; every output starts with a marker text so a pass
    // that leaves it alone is seen to.
    FakeWindow()
    {
        using vizozeda::Field;
        m_texts = { { Field::Edit1, "-1" },   { Field::Edit2, "-2" },  { Field::Edit3, "3" },
                    { Field::Edit7, "2" },    { Field::Edit8, "-4" },  { Field::Edit4, "old4" },
                    { Field::Edit5, "old5" }, { Field::Edit6, "old6" } };
        m_captions = { { vizozeda::Caption::Label5, "old5" },
                       { vizozeda::Caption::Label12, "old12" },
                       { vizozeda::Caption::Label13, "old13" } };
    }

    // Throws std::out_of_range for a field that has no entry in the map, rather than returning an
    // empty text.
    std::string text(vizozeda::Field field) const override { return m_texts.at(field); }
    void setText(vizozeda::Field field, const std::string &text) override { m_texts[field] = text; }
    void setCaption(vizozeda::Caption label, const std::string &caption) override
    {
        m_captions[label] = caption;
    }
    // Any value other than StaticText1 lands in m_visible2.
    void setVisible(vizozeda::StaticText staticText, bool visible) override
    {
        (staticText == vizozeda::StaticText::StaticText1 ? m_visible1 : m_visible2) = visible;
    }
    void clearSeries() override
    {
        m_runs.clear();
        ++m_clears;
    }
    void addPoints(const vizozeda::ParabolaPoints &points) override
    {
        // Nothing in this class resets m_repaints, so a second pass on the same window fails here
        // unless the test zeroes it first.
        EXPECT_EQ(m_repaints, 0) << "points added after the repaint";
        m_runs.push_back(points);
    }
    void repaintChart() override { ++m_repaints; }

    void set(vizozeda::Field field, std::string text) { m_texts[field] = std::move(text); }
    const std::string &caption(vizozeda::Caption label) const { return m_captions.at(label); }

    // Sums the stored counts without computing a point, so long runs stay cheap: runs of 3 and 4
    // give 7.
    std::uint64_t pointCount() const
    {
        std::uint64_t n = 0;
        for (const auto &run : m_runs)
            n += run.count;
        return n;
    }
    // Every point, for small series only.
    std::vector<std::pair<double, double>> points() const
    {
        std::vector<std::pair<double, double>> all;
        for (const auto &run : m_runs) {
            for (std::uint64_t i = 0; i < run.count; ++i)
                all.emplace_back(double(run.x(i)), run.y(i));
        }
        return all;
    }

    std::map<vizozeda::Field, std::string> m_texts;
    std::map<vizozeda::Caption, std::string> m_captions;
    std::vector<vizozeda::ParabolaPoints> m_runs;
    // Both start visible, so a pass that hides one leaves a trace.
    bool m_visible1 = true;
    bool m_visible2 = true;
    int m_clears = 0;
    int m_repaints = 0;
};
