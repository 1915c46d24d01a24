// SPDX-License-Identifier: MIT
#pragma once

#include "settings/option_ini.h"
#include "settings/profile_file.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// Points "Option.ini" at a file of its own, not there yet, for as long as it lives.
struct FreshOptionIni {
    FreshOptionIni() { OptionIni::setPath(path()); }

    QString path() const { return dir.filePath("Option.ini"); }

    // What the file says for a key; `fallback` where it says nothing.
    QString read(const QString &section, const QString &key, const QString &fallback = "None") const
    {
        return ProfileFile(path()).read(section, key, fallback);
    }

    // The file's bytes; none while it is not there.
    QByteArray content() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Makes the file hold exactly `text`.
    bool write(const QByteArray &text) const
    {
        QFile file(path());
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    QTemporaryDir dir;
};
