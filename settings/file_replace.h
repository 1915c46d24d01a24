// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// What a write came to: saved, or the reason it was not, in the system's words.
struct FileWriteResult {
    bool saved = true;
    QString reason;

    explicit operator bool() const { return saved; }
};

// Makes the file at `path` hold exactly `content`, never a part of it: the
// content goes to a side file beside it, which then takes the file's place.
// Where no side file can be made (a read-only folder holding a writable
// file), the file is written in place, whole. A symbolic link is written
// through and stays a link.
FileWriteResult ReplaceFileContent(const QString &path, const QByteArray &content);

// Where that side file goes: a name of its own beside the file.
QString SideFilePath(const QString &path);
