// SPDX-License-Identifier: MIT
#include "settings/profile_file.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace {

constexpr int MaxValueLength = 1023;

// How the file is stored. Windows editors save profile files with a UTF-8
// byte-order mark or as UTF-16, with or without its mark; the work below is
// done on 8-bit text (UTF-8 or Latin-1) and a rewrite puts the file back the
// way it was stored.
enum class Encoding { EightBit, Utf16LE, Utf16BE };

struct Storage {
    Encoding encoding = Encoding::EightBit;
    bool marked = false;
};

const QByteArray Utf8Mark("\xEF\xBB\xBF");
const QByteArray Utf16LEMark("\xFF\xFE");
const QByteArray Utf16BEMark("\xFE\xFF");

struct Contents {
    Storage storage;
    QByteArray text; // without the byte-order mark; UTF-8 for the UTF-16 files
};

// UTF-16 saved without a mark: in the first line every character's high byte
// is NUL and its low byte is not (the first line is a section header or a
// comment, so plain ASCII in practice). Plain text never holds a NUL.
bool unmarkedUtf16(const QByteArray &file, int lowByte)
{
    // UTF-16 comes in pairs of bytes: an odd count is no such file.
    if (file.size() < 2 || file.size() % 2 != 0)
        return false;
    for (qsizetype i = 0; i + 1 < file.size(); i += 2) {
        const char low = file[i + lowByte];
        if (file[i + 1 - lowByte] != '\0' || low == '\0')
            return false;
        if (low == '\n' || low == '\r')
            break;
    }
    return true;
}

Contents unwrap(const QByteArray &file)
{
    auto fromUtf16 = [&](Encoding encoding, bool marked) {
        QStringDecoder decoder(encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        return Contents{{encoding, marked}, QString(decoder.decode(file.mid(marked ? 2 : 0))).toUtf8()};
    };
    if (file.startsWith(Utf8Mark))
        return {{Encoding::EightBit, true}, file.mid(Utf8Mark.size())};
    if (file.startsWith(Utf16LEMark))
        return fromUtf16(Encoding::Utf16LE, true);
    if (file.startsWith(Utf16BEMark))
        return fromUtf16(Encoding::Utf16BE, true);
    if (unmarkedUtf16(file, 0))
        return fromUtf16(Encoding::Utf16LE, false);
    if (unmarkedUtf16(file, 1))
        return fromUtf16(Encoding::Utf16BE, false);
    return {{}, file};
}

QByteArray wrap(const Contents &contents)
{
    auto toUtf16 = [&](QStringConverter::Encoding encoding, const QByteArray &mark) {
        QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless);
        return (contents.storage.marked ? mark : QByteArray()) +
               QByteArray(encoder.encode(QString::fromUtf8(contents.text)));
    };
    switch (contents.storage.encoding) {
    case Encoding::Utf16LE:
        return toUtf16(QStringConverter::Utf16LE, Utf16LEMark);
    case Encoding::Utf16BE:
        return toUtf16(QStringConverter::Utf16BE, Utf16BEMark);
    case Encoding::EightBit:
        break;
    }
    return contents.storage.marked ? Utf8Mark + contents.text : contents.text;
}

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

// Lines with their own line ends (CR LF, LF or a lone CR), so that a
// rewrite keeps them byte for byte.
QByteArrayList splitKeepingEnds(const QByteArray &data)
{
    QByteArrayList lines;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = start;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        if (end < data.size())
            end += data.mid(end, 2) == "\r\n" ? 2 : 1;
        lines.append(data.mid(start, end - start));
        start = end;
    }
    return lines;
}

QByteArray lineEnd(const QByteArray &line)
{
    if (line.endsWith("\r\n"))
        return "\r\n";
    if (line.endsWith('\n'))
        return "\n";
    if (line.endsWith('\r'))
        return "\r";
    return {};
}

// The end new lines take: the file's first, CR LF when it has none.
QByteArray fileLineEnd(const QByteArrayList &lines)
{
    const QByteArray end = lines.isEmpty() ? QByteArray() : lineEnd(lines.first());
    return end.isEmpty() ? QByteArray("\r\n") : end;
}

QByteArray withoutEnd(const QByteArray &line)
{
    QByteArray body = line;
    while (body.endsWith('\n') || body.endsWith('\r'))
        body.chop(1);
    return body;
}

// The section name when the line is a header, else a null string.
QString sectionOf(const QByteArray &line)
{
    // Most lines are keys: they are told apart without a copy.
    if (!QByteArrayView(line).trimmed().startsWith('['))
        return {};
    const QByteArray body = withoutEnd(line).trimmed();
    if (!body.startsWith('['))
        return {};
    const qsizetype close = body.indexOf(']');
    if (close < 0)
        return {};
    return decode(body.mid(1, close - 1)).trimmed();
}

bool keyMatches(const QByteArray &line, const QString &key, QByteArray *value = nullptr)
{
    const QByteArray body = withoutEnd(line);
    const qsizetype eq = body.indexOf('=');
    if (eq < 0)
        return false;
    if (decode(body.left(eq)).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = body.mid(eq + 1).trimmed();
    return true;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The file's bytes: none when it is not there; no value, with the reason in
// `error`, when it is there but cannot be read.
std::optional<QByteArray> readAll(const QString &path, QString *error = nullptr)
{
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

ProfileFile::ProfileFile(QString path) : path_(std::move(path))
{
}

QString ProfileFile::read(const QString &section, const QString &key, const QString &fallback) const
{
    return ProfileSnapshot(path_).read(section, key, fallback);
}

QString ProfileSnapshot::IndexName(const QString &section, const QString &key)
{
    return section.trimmed().toLower() + QLatin1Char('\n') + key.trimmed().toLower();
}

ProfileSnapshot::ProfileSnapshot(const QString &path) : path_(path)
{
    QString section;
    bool hasSection = false;
    for (const QByteArray &line : splitKeepingEnds(unwrap(readAll(path_).value_or(QByteArray())).text)) {
        const QString header = sectionOf(line);
        if (!header.isNull()) {
            section = header;
            hasSection = true;
            continue;
        }
        const QByteArray body = withoutEnd(line);
        const qsizetype eq = body.indexOf('=');
        if (!hasSection || eq < 0)
            continue;
        const QString name = IndexName(section, decode(body.left(eq)));
        if (index.contains(name))
            continue; // the first of two equal keys is the one read
        QByteArray raw = body.mid(eq + 1).trimmed();
        // Like the Windows reader: one pair of enclosing quotes is not part of the value.
        if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front())
            raw = raw.mid(1, raw.size() - 2);
        index.insert(name, decode(raw).left(MaxValueLength));
    }
}

QString ProfileSnapshot::read(const QString &section, const QString &key, const QString &fallback) const
{
    return index.value(IndexName(section, key), fallback);
}

FileWriteResult ProfileFile::write(const QString &section, const QString &key, const QString &value) const
{
    return write(QList<Setting>{{section, key, value}});
}

namespace {

// Sets one key among the lines, changing its line or adding one.
void setKey(QByteArrayList &lines, const QByteArray &eol, const QString &section, const QString &key,
            const QString &value)
{
    const QByteArray entry = key.trimmed().toUtf8() + '=' + value.toUtf8();

    qsizetype sectionLine = -1;
    qsizetype lastInSection = -1; // last non-blank line of the section
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        const QString header = sectionOf(lines[i]);
        if (!header.isNull()) {
            if (sectionLine >= 0)
                break; // left our section without finding the key
            if (sameName(header, section))
                sectionLine = lastInSection = i;
            continue;
        }
        if (sectionLine < 0)
            continue;
        if (keyMatches(lines[i], key)) {
            lines[i] = entry + lineEnd(lines[i]);
            done = true;
        } else if (!withoutEnd(lines[i]).trimmed().isEmpty()) {
            lastInSection = i;
        }
    }

    if (!done) {
        if (!lines.isEmpty() && lineEnd(lines.last()).isEmpty())
            lines.last() += eol;
        if (sectionLine >= 0)
            lines.insert(lastInSection + 1, entry + eol);
        else
            lines << '[' + section.trimmed().toUtf8() + ']' + eol << entry + eol;
    }
}

} // namespace

FileWriteResult ProfileFile::write(const QList<Setting> &settings) const
{
    if (QFileInfo(path_).isDir())
        return {false, QStringLiteral("a folder stands in its place")};
    // A file that cannot be read is not rewritten: its other lines would be lost.
    QString error;
    const std::optional<QByteArray> file = readAll(path_, &error);
    if (!file)
        return {false, error};
    Contents contents = unwrap(*file);
    // Half a character at the end would not survive the rewrite.
    if (contents.storage.encoding != Encoding::EightBit && file->size() % 2 != 0)
        return {false, QStringLiteral("not a text file: UTF-16 with an odd number of bytes")};
    // Neither text nor UTF-16 found in the first line: writing would damage it.
    if (contents.storage.encoding == Encoding::EightBit && contents.text.contains('\0'))
        return {false, QStringLiteral("not a text file: it holds NUL bytes")};
    QByteArrayList lines = splitKeepingEnds(contents.text);
    const QByteArray eol = fileLineEnd(lines);
    for (const Setting &setting : settings)
        setKey(lines, eol, setting.section, setting.key, setting.value);

    contents.text = lines.join();
    return ReplaceFileContent(path_, wrap(contents));
}
