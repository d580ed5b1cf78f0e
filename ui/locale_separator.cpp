// SPDX-License-Identifier: GPL-3.0-or-later
#include "locale_separator.h"

#include "decimal_separator.h"

#include <QLocale>
#include <QObject>
#include <utility>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <qt_windows.h>
#endif

namespace vizozeda {

#ifdef Q_OS_WIN

namespace {

// Qt keeps the locale it found at start-up, so the setting is asked of Windows each time.
std::string regionalSetting()
{
    wchar_t setting[LOCALE_NAME_MAX_LENGTH] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, setting,
                                       LOCALE_NAME_MAX_LENGTH);
    // The length counts the terminating zero: "," gives 2, and one character is kept. 0 means the
    // call failed and 1 an empty setting; both become an empty string.
    if (length <= 1)
        return {};
    return QString::fromWCharArray(setting, length - 1).toStdString();
}

// Lives as a QObject child of the owner, so deleting the owner deletes it, and its destructor then
// ends the callbacks.
class RegionalSettingsFilter : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    RegionalSettingsFilter(QObject *owner, std::function<void()> changed)
        : QObject(owner)
        , m_changed(std::move(changed))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~RegionalSettingsFilter() override
    {
        // When the owner outlives the application object, there is nothing left to unregister
        // from.
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        // Only for this event type is message read as a MSG, so the check must precede the cast.
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        // lParam can be null for other setting changes, so it is tested before wcscmp reads it as
        // a string.
        if (msg->message == WM_SETTINGCHANGE && msg->lParam != 0
            && wcscmp(reinterpret_cast<const wchar_t *>(msg->lParam), L"intl") == 0)
            m_changed();
        // Even a matching message is passed on, so Qt still handles it.
        return false;
    }

private:
    std::function<void()> m_changed;
};

} // namespace

std::string regionalDecimalSeparator()
{
    return separatorFromSetting(regionalSetting());
}

void watchRegionalSettings(QObject *owner, std::function<void()> changed)
{
    new RegionalSettingsFilter(owner, std::move(changed)); // owned by owner
}

#else

std::string regionalDecimalSeparator()
{
    return separatorFromSetting(QLocale::system().decimalPoint().toStdString());
}

void watchRegionalSettings(QObject *, std::function<void()>) { }

#endif

} // namespace vizozeda

#include "locale_separator.moc"
