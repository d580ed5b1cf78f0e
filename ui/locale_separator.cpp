// SPDX-License-Identifier: GPL-3.0-or-later
#include "locale_separator.h"

#include "number_format.h"

#include <QLocale>

#ifdef Q_OS_WIN
#    include <QAbstractNativeEventFilter>
#    include <QCoreApplication>
#    include <qt_windows.h>
#endif

namespace vizozeda {

#ifdef Q_OS_WIN

namespace {

// Qt keeps the locale it found at start-up, so the setting is asked of Windows each time.
std::string regionalDecimalSeparator()
{
    wchar_t setting[LOCALE_NAME_MAX_LENGTH] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, setting,
                                       LOCALE_NAME_MAX_LENGTH);
    if (length <= 1)
        return {};
    return QString::fromWCharArray(setting, length - 1).toStdString();
}

class RegionalSettingsFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message == WM_SETTINGCHANGE && msg->lParam != 0
            && wcscmp(reinterpret_cast<const wchar_t *>(msg->lParam), L"intl") == 0)
            readDecimalSeparator();
        return false;
    }
};

} // namespace

void readDecimalSeparator()
{
    setDecimalSeparator(regionalDecimalSeparator());
}

void watchRegionalSettings()
{
    static RegionalSettingsFilter filter;
    QCoreApplication::instance()->installNativeEventFilter(&filter);
}

#else

void readDecimalSeparator()
{
    setDecimalSeparator(QLocale::system().decimalPoint().toStdString());
}

void watchRegionalSettings() { }

#endif

} // namespace vizozeda
