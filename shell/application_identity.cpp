// SPDX-License-Identifier: MIT
#include "shell/application_identity.h"

#include <QGuiApplication>

void NameApplication()
{
    // The same name serves as both, so the window class and the menu entry agree.
    QGuiApplication::setApplicationName(QStringLiteral("matrix-console"));
    QGuiApplication::setDesktopFileName(QStringLiteral("matrix-console"));
}
