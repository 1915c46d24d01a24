// SPDX-License-Identifier: MIT
#pragma once

#include "settings/file_replace.h"

#include <QHash>
#include <QList>
#include <QString>

// A Windows-style profile file ("[section]" headers, "key=value" lines).
// Sections and keys match without regard to case or surrounding blanks.
// Lines may end in CR LF, LF or CR alone (old Mac files). Writing changes or
// adds exactly one line and keeps every other line, line ends included, as
// it was; new lines take the file's first line end (CR LF in a new file); a
// missing file or section is created. A file saved with a UTF-8 byte-order
// mark, or as UTF-16 with or without its mark, is read as text and written
// back in the same encoding and byte order, mark or none.
class ProfileFile {
public:
    explicit ProfileFile(QString path);

    const QString &path() const { return path_; }

    // The value, at most 1023 characters, or fallback when the key is absent.
    QString read(const QString &section, const QString &key, const QString &fallback) const;
    // Not saved, with the reason, when the file cannot be written; the file
    // then stays as it was.
    FileWriteResult write(const QString &section, const QString &key, const QString &value) const;

    // One key's new value.
    struct Setting {
        QString section;
        QString key;
        QString value;
    };
    // All the keys in one replacement of the file, in the order given: a
    // reader sees the file before them or after them all, never between.
    FileWriteResult write(const QList<Setting> &settings) const;

private:
    QString path_;
};

// The file read once, for an operation that reads many keys: each look-up
// then costs a hash look-up, not a reading of the whole file.
class ProfileSnapshot {
public:
    explicit ProfileSnapshot(const QString &path);

    const QString &path() const { return path_; }
    // As ProfileFile::read, from the file as it was when this was made.
    QString read(const QString &section, const QString &key, const QString &fallback) const;
    // Every value, by IndexName of its section and key.
    const QHash<QString, QString> &values() const { return index; }
    static QString IndexName(const QString &section, const QString &key);

private:
    QString path_;
    // The first value of each section and key, by their names folded to lower case and trimmed.
    QHash<QString, QString> index;
};
