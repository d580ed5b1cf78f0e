// SPDX-License-Identifier: GPL-3.0-or-later
// The number texts must not follow the process's locale: the application sets it from the
// environment at start-up, and a German or Russian one has a comma as its decimal point.

#include "failure.h"
#include "number_text.h"
#include "parse_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// A comma locale for the whole process for the test's lifetime; compiled into a private
// folder when the system has none installed.
class CommaLocale
{
public:
    CommaLocale()
        : m_previous(std::setlocale(LC_ALL, nullptr))
    {
#ifdef _WIN32
        // Windows' C library names its locales by language and country.
        std::setlocale(LC_ALL, "German_Germany.1252");
#else
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            std::string folder = ::testing::TempDir() + "vizozeda-locale-XXXXXX";
            if (mkdtemp(folder.data())) {
                m_folder = folder;
                const std::string command = "localedef -i de_DE -f UTF-8 '" + folder
                                            + "/de_DE.UTF-8' >/dev/null 2>&1 </dev/null";
                [[maybe_unused]] const int status = std::system(command.c_str());
                setenv("LOCPATH", folder.c_str(), 1);
                std::setlocale(LC_ALL, "de_DE.UTF-8");
            }
        }
#endif
        try {
            std::locale::global(std::locale(std::setlocale(LC_ALL, nullptr)));
        } catch (const std::runtime_error &) {
        }
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, m_previous.c_str());
        std::locale::global(std::locale::classic());
#ifndef _WIN32
        if (!m_folder.empty()) {
            unsetenv("LOCPATH");
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
#endif
    }
    static bool active()
    {
        return std::localeconv()->decimal_point == std::string(",");
    }

private:
    std::string m_previous;
    std::string m_folder; // the compiled locale, when one was needed
};

TEST(NumberTexts, IgnoreTheGlobalLocale)
{
    CommaLocale comma;
    ASSERT_TRUE(CommaLocale::active()) << "no comma locale could be set: needs the locales "
                                          "package (localedef and its sources)";

    using vizozeda::Extended;
    EXPECT_EQ(vizozeda::numberText(Extended(2.5), "."), "2.5");
    EXPECT_EQ(vizozeda::numberText(Extended(-1234567.25), "."), "-1234567.25");
    EXPECT_EQ(
            vizozeda::numberText(Extended::fromParts({ false, 0x3FE8, 0xA10FAFA06C1BB20Du }), "."),
            "1.5E-7");
    EXPECT_EQ(
            vizozeda::numberText(Extended::fromParts({ false, 0x73E6, 0xD1BA8323FE558C61u }), "."),
            "1E4000");
    EXPECT_EQ(vizozeda::textToDouble("2.5", "."), 2.5);
    EXPECT_EQ(vizozeda::textToDouble("1.5e-7", "."), 1.5e-7);
    EXPECT_EQ(vizozeda::textToDouble("2,5", ","), 2.5);
    EXPECT_THROW(vizozeda::textToDouble("2,5", "."), vizozeda::ConvertError);
    EXPECT_EQ(vizozeda::textToInteger("-2147483648"), INT32_MIN);
}

} // namespace
