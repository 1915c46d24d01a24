// SPDX-License-Identifier: MIT
#include "settings/file_replace.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

FileWriteResult failed(const QString &reason)
{
    return {false, reason};
}

// Written and on the disk before it takes the file's place, so that a power
// cut leaves the old file or the new one.
bool writeDurably(QFile &file, const QByteArray &content)
{
    return file.write(content) == content.size() && file.flush() && ::fsync(file.handle()) == 0;
}

FileWriteResult replaceBySideFile(const QString &target, const QByteArray &content)
{
    QFile side(SideFilePath(target));
    if (!side.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(side.errorString());
    if (QFileInfo::exists(target))
        side.setPermissions(QFile::permissions(target));
    if (!writeDurably(side, content)) {
        const QString reason = side.errorString();
        side.remove();
        return failed(reason);
    }
    side.close();
    // QFile::rename will not replace an existing file; rename(2) does, atomically.
    if (std::rename(QFile::encodeName(side.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        side.remove();
        return failed(reason);
    }
    return {};
}

// Over the old bytes, then cut to length: the other lines are in the content,
// and nothing is truncated before the new text is there.
FileWriteResult replaceInPlace(const QString &target, const QByteArray &content)
{
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite))
        return failed(file.errorString());
    if (!writeDurably(file, content) || !file.resize(content.size()))
        return failed(file.errorString());
    return {};
}

} // namespace

QString SideFilePath(const QString &path)
{
    return path + QStringLiteral(".saving");
}

FileWriteResult ReplaceFileContent(const QString &path, const QByteArray &content)
{
    const QFileInfo link(path);
    const QString target = link.isSymLink() ? link.symLinkTarget() : path;
    const QFileInfo file(target);
    // Renaming would replace a read-only file; whoever made it so meant it to stay.
    if (file.isFile() && !file.isWritable())
        return failed(QStringLiteral("the file is read-only"));
    if (replaceBySideFile(target, content))
        return {};
    // A folder the console may not write to may still hold a file it may.
    return replaceInPlace(target, content);
}
