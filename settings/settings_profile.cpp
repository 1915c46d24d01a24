// SPDX-License-Identifier: MIT
#include "settings/settings_profile.h"

#include "settings/option_ini.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A function-local static, made on first use, holds the profile name for the whole run; it stays
// empty until use() sets it.
QString &currentName()
{
    static QString name;
    return name;
}

} // namespace

QString SettingsProfile::problem(const QString &name)
{
    // The first character class lacks ".", and "/" is in neither class, so a valid name cannot be
    // "..", start with "." or reach outside profiles/. Example: "lab-2" passes, while ".x" and a
    // 65-character name fail.
    static const QRegularExpression form(QRegularExpression::anchoredPattern("[A-Za-z0-9_-][A-Za-z0-9._-]{0,63}"));
    if (form.match(name).hasMatch())
        return {};
    return QStringLiteral("--profile wants a name of 1 to 64 letters, digits, \".\", \"_\" and \"-\" "
                          "(not starting with \".\"), not \"%1\".")
        .arg(name);
}

QString SettingsProfile::folderFor(const QString &name, const QString &defaultOptionIni)
{
    // Example: the default "/cfg/Option.ini" and the name "lab" give "/cfg/profiles/lab".
    return QFileInfo(defaultOptionIni).dir().filePath(QStringLiteral("profiles/") + name);
}

void SettingsProfile::use(const QString &name)
{
    // The name is taken as given; callers check it with problem() first.
    const QString folder = folderFor(name, OptionIni::defaultPath());
    QDir().mkpath(folder);
    // From here on, reads and writes of Option.ini go to the profile's copy.
    OptionIni::setPath(QDir(folder).filePath(QStringLiteral("Option.ini")));
    currentName() = name;
}

QString SettingsProfile::current()
{
    return currentName();
}
