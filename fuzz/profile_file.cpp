// SPDX-License-Identifier: MIT
// The Option.ini target: an arbitrary file and one key written into it.

#include "fuzz/targets.h"

#include "settings/profile_file.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A section or key name that the file can carry: printable ASCII, none of
// the characters that make headers and key lines, not empty when trimmed.
bool carriableName(const QByteArray &name)
{
    if (name.trimmed().isEmpty() || name.size() > 64)
        return false;
    for (const char c : name)
        if (c < ' ' || c > '~' || c == '[' || c == ']' || c == '=')
            return false;
    return true;
}

// A value that reads back as written: one line, no blanks at its ends (the
// reader trims them), not in a pair of quotes (the reader takes them off),
// within the reader's 1023 characters.
bool carriableValue(const QString &value)
{
    if (value.size() > 1000 || value != value.trimmed())
        return false;
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return false;
    for (const QChar c : value)
        if (c == u'\r' || c == u'\n' || c == u'\0' || c.isNonCharacter() || c.isSurrogate())
            return false;
    return true;
}

} // namespace

bool Fuzz_profile_file(const uint8_t *data, size_t size)
{
    // The file, then NUL, the section, NUL, the key, NUL, the value.
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype third = input.lastIndexOf('\0');
    const qsizetype second = third > 0 ? input.lastIndexOf('\0', third - 1) : -1;
    const qsizetype first = second > 0 ? input.lastIndexOf('\0', second - 1) : -1;
    if (first < 0)
        return true;
    const QByteArray content = input.left(first);
    const QByteArray section = input.mid(first + 1, second - first - 1);
    const QByteArray key = input.mid(second + 1, third - second - 1);
    const QString value = QString::fromUtf8(input.mid(third + 1));
    if (!carriableName(section) || !carriableName(key) || !carriableValue(value))
        return true;

    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Option.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return true;
    file.close();

    const ProfileFile profile(path);
    const ProfileSnapshot before(path);
    if (!profile.write(QString::fromLatin1(section), QString::fromLatin1(key), value))
        return true; // refused (not a text file): the file stays as it was
    const ProfileSnapshot after(path);
    if (after.read(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("\x01missing")) != value)
        return false;
    // Every other key reads as before, and none appeared.
    const QString written = ProfileSnapshot::IndexName(QString::fromLatin1(section), QString::fromLatin1(key));
    QHash<QString, QString> others = after.values();
    others.remove(written);
    QHash<QString, QString> was = before.values();
    was.remove(written);
    return others == was;
}
