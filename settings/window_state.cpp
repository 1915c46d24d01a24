// SPDX-License-Identifier: MIT
#include "settings/window_state.h"

#include "settings/profile_file.h"

#include <QFile>
#include <QTemporaryFile>

namespace {

const QString Window = QStringLiteral("Window");

int numberOf(const ProfileFile &file, const QString &key, bool *whole)
{
    bool ok = false;
    const int value = file.read(Window, key, QString()).trimmed().toInt(&ok);
    *whole = *whole && ok;
    return value;
}

} // namespace

WindowState ReadWindowState(const QString &iniPath)
{
    const ProfileFile file(iniPath);
    WindowState state;
    bool whole = true;
    const QRect frame(numberOf(file, "x", &whole), numberOf(file, "y", &whole), numberOf(file, "width", &whole),
                      numberOf(file, "height", &whole));
    if (whole && frame.width() > 0 && frame.height() > 0)
        state.geometry = frame;
    state.maximized = file.read(Window, "maximized", QString()).trimmed() == QLatin1String("1");
    state.page = file.read(Window, "page", QString()).trimmed();
    return state;
}

FileWriteResult WriteWindowState(const QString &iniPath, const WindowState &state)
{
    // The keys are written one by one into a copy, which then takes the
    // file's place in one step.
    QTemporaryFile copy;
    if (!copy.open())
        return {false, copy.errorString()};
    QFile original(iniPath);
    if (original.exists()) {
        if (!original.open(QIODevice::ReadOnly))
            return {false, original.errorString()};
        copy.write(original.readAll());
    }
    copy.close();
    const ProfileFile edited(copy.fileName());
    const QList<std::pair<const char *, QString>> keys = {
        {"x", QString::number(state.geometry.x())},
        {"y", QString::number(state.geometry.y())},
        {"width", QString::number(state.geometry.width())},
        {"height", QString::number(state.geometry.height())},
        {"maximized", state.maximized ? QStringLiteral("1") : QStringLiteral("0")},
        {"page", state.page},
    };
    for (const auto &[key, value] : keys)
        if (const FileWriteResult written = edited.write(Window, key, value); !written)
            return written;
    QFile content(copy.fileName());
    if (!content.open(QIODevice::ReadOnly))
        return {false, content.errorString()};
    return ReplaceFileContent(iniPath, content.readAll());
}
