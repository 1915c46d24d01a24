// SPDX-License-Identifier: MIT
#include "settings/settings_save_notice.h"

#include "base/user_prompt.h"

#include <QDir>

namespace {

// One state per process: where the message goes, and whether one was already told.
struct NoticeState {
    SettingsSaveNotice::Teller teller;
    bool told = false;
};

NoticeState &state()
{
    static NoticeState notice;
    return notice;
}

} // namespace

void SettingsSaveNotice::setTeller(Teller teller)
{
    state().teller = std::move(teller);
}

void SettingsSaveNotice::report(const QString &path, const QString &reason)
{
    if (state().told)
        return;
    // The flag is set before telling, so a report made while the first message is being shown
    // returns at once instead of showing a second message.
    state().told = true;
    const QString text = message(path, reason);
    // Without a teller, the message goes to a warning box through UserPrompt.
    if (state().teller)
        state().teller(text);
    else
        UserPrompt::instance().warn(QStringLiteral("Matrix Console"), text);
}

bool SettingsSaveNotice::told()
{
    return state().told;
}

void SettingsSaveNotice::reset()
{
    state().told = false;
}

QString SettingsSaveNotice::message(const QString &path, const QString &reason)
{
    // %1 takes the path and %2 the reason: the reason "read-only" and the path "/cfg/Option.ini"
    // give "Settings not saved (read-only): cannot write /cfg/Option.ini" on Linux.
    return QStringLiteral("Settings not saved (%2): cannot write %1").arg(QDir::toNativeSeparators(path), reason);
}
