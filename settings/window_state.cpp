// SPDX-License-Identifier: MIT
#include "settings/window_state.h"

#include "settings/profile_file.h"

namespace {

// The section name shared by every key read and written here.
const QString Window = QStringLiteral("Window");

// Folds this key's success into *whole, so one missing or non-numeric key among the four makes the
// whole frame unknown; the value returned then is 0.
int numberOf(const ProfileSnapshot &file, const QString &key, bool *whole)
{
    bool ok = false;
    const int value = file.read(Window, key, QString()).trimmed().toInt(&ok);
    *whole = *whole && ok;
    return value;
}

} // namespace

WindowState ReadWindowState(const QString &iniPath)
{
    // One reading for all the keys: the file may be large.
    const ProfileSnapshot file(iniPath);
    WindowState state;
    bool whole = true;
    // Example: x=10, y=20 and width=800 with no height set whole to false, and geometry stays a
    // null QRect.
    const QRect frame(numberOf(file, "x", &whole), numberOf(file, "y", &whole), numberOf(file, "width", &whole),
                      numberOf(file, "height", &whole));
    // A frame of zero or negative size counts as unknown too.
    if (whole && frame.width() > 0 && frame.height() > 0)
        state.geometry = frame;
    // Only exactly "1" means maximized; anything else, a missing key included, reads as false.
    state.maximized = file.read(Window, "maximized", QString()).trimmed() == QLatin1String("1");
    state.page = file.read(Window, "page", QString()).trimmed();
    return state;
}

// A null geometry is written as 0, 0, 0, 0, and ReadWindowState reads that back as unknown because
// its width and height are 0.
FileWriteResult WriteWindowState(const QString &iniPath, const WindowState &state)
{
    // All the keys in one replacement of the file.
    return ProfileFile(iniPath).write(QList<ProfileFile::Setting>{
        {Window, QStringLiteral("x"), QString::number(state.geometry.x())},
        {Window, QStringLiteral("y"), QString::number(state.geometry.y())},
        {Window, QStringLiteral("width"), QString::number(state.geometry.width())},
        {Window, QStringLiteral("height"), QString::number(state.geometry.height())},
        {Window, QStringLiteral("maximized"), state.maximized ? QStringLiteral("1") : QStringLiteral("0")},
        {Window, QStringLiteral("page"), state.page},
    });
}
