/*
 * Reads and writes key=value entries in INI-style profile files, working on raw bytes so that a
 * rewrite leaves every other line as it was. Each call loads the whole file and unwraps its
 * byte-order mark, turning UTF-16 storage into 8-bit text. The text is then split into lines that
 * keep their own ends and scanned for section headers and keys, compared case-insensitively. write
 * changes or inserts one line, restores the original storage and replaces the file through
 * QSaveFile.
 */
#include "core/profile_file.h"

#include <QByteArrayList>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// read cuts every returned value to this many characters.
constexpr int MaxValueLength = 1023;

// How the file is stored. Windows editors save profile files with a UTF-8
// byte-order mark or as UTF-16; the work below is done on 8-bit text (UTF-8
// or Latin-1) and a rewrite puts the file back the way it was stored.
enum class Storage { Plain, Utf8Bom, Utf16LE, Utf16BE };

const QByteArray Utf8Mark("\xEF\xBB\xBF");
const QByteArray Utf16LEMark("\xFF\xFE");
const QByteArray Utf16BEMark("\xFE\xFF");

struct Contents {
    Storage storage = Storage::Plain;
    QByteArray text; // without the byte-order mark; UTF-8 for the UTF-16 files
};

// The marks are checked longest first, so a UTF-8 mark is never taken for a UTF-16 one; a file
// without a mark is kept as it is.
Contents unwrap(const QByteArray &file)
{
    auto fromUtf16 = [&](QStringConverter::Encoding encoding, Storage storage) {
        QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
        return Contents{storage, QString(decoder.decode(file.mid(2))).toUtf8()};
    };
    if (file.startsWith(Utf8Mark))
        return {Storage::Utf8Bom, file.mid(Utf8Mark.size())};
    if (file.startsWith(Utf16LEMark))
        return fromUtf16(QStringConverter::Utf16LE, Storage::Utf16LE);
    if (file.startsWith(Utf16BEMark))
        return fromUtf16(QStringConverter::Utf16BE, Storage::Utf16BE);
    return {Storage::Plain, file};
}

QByteArray wrap(const Contents &contents)
{
    auto toUtf16 = [&](QStringConverter::Encoding encoding, const QByteArray &mark) {
        QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless);
        return mark + QByteArray(encoder.encode(QString::fromUtf8(contents.text)));
    };
    switch (contents.storage) {
    case Storage::Utf8Bom:
        return Utf8Mark + contents.text;
    case Storage::Utf16LE:
        return toUtf16(QStringConverter::Utf16LE, Utf16LEMark);
    case Storage::Utf16BE:
        return toUtf16(QStringConverter::Utf16BE, Utf16BEMark);
    case Storage::Plain:
        break;
    }
    return contents.text;
}

// Bytes that are not valid UTF-8 are read as Latin-1, so any byte sequence decodes to some text.
QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

// Lines with their own line ends, so that a rewrite keeps them byte for byte.
QByteArrayList splitKeepingEnds(const QByteArray &data)
{
    QByteArrayList lines;
    qsizetype start = 0;
    // A final line without a line feed is kept as its own entry: "a\r\nb" splits into "a\r\n" and
    // "b".
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        end = end < 0 ? data.size() : end + 1;
        lines.append(data.mid(start, end - start));
        start = end;
    }
    return lines;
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
    // "[ Net ]" gives "Net"; a line opening with '[' but lacking ']' is not a header.
    const QByteArray body = withoutEnd(line).trimmed();
    if (!body.startsWith('['))
        return {};
    const qsizetype close = body.indexOf(']');
    if (close < 0)
        return {};
    return decode(body.mid(1, close - 1)).trimmed();
}

// The line splits at its first '=', so "a=b=c" matches key "a" with value "b=c"; a line without
// '=' matches no key.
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

// Only b is trimmed here; a comes from sectionOf, which has already trimmed it.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// A missing or unreadable file reads as empty: read then returns the fallback, and write creates
// the file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

ProfileFile::ProfileFile(QString path) : path_(std::move(path)) {}

QString ProfileFile::read(const QString &section, const QString &key, const QString &fallback) const
{
    bool inSection = false;
    // Every header resets the flag, so a section that appears more than once is searched in each
    // of its parts; the first matching key wins.
    for (const QByteArray &line : splitKeepingEnds(unwrap(readAll(path_)).text)) {
        const QString header = sectionOf(line);
        if (!header.isNull()) {
            inSection = sameName(header, section);
            continue;
        }
        QByteArray raw;
        if (inSection && keyMatches(line, key, &raw)) {
            // Like the Windows reader: one pair of enclosing quotes is not part of the value.
            if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front())
                raw = raw.mid(1, raw.size() - 2);
            return decode(raw).left(MaxValueLength);
        }
    }
    return fallback;
}

bool ProfileFile::write(const QString &section, const QString &key, const QString &value) const
{
    Contents contents = unwrap(readAll(path_));
    const QByteArray &data = contents.text;
    QByteArrayList lines = splitKeepingEnds(data);
    // The new line end is CR LF when the file is empty or holds any CR LF, else LF.
    const QByteArray eol = data.isEmpty() || data.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    const QByteArray entry = key.trimmed().toUtf8() + '=' + value.toUtf8();

    qsizetype sectionLine = -1;
    qsizetype lastInSection = -1; // last non-blank line of the section
    bool done = false;
    // Only the first part of the section is searched: a later header ends the scan, and a
    // duplicate key after the first match is left alone.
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
            const QByteArray &old = lines[i];
            const QByteArray end = old.endsWith("\r\n") ? "\r\n" : old.endsWith('\n') ? "\n" : "";
            lines[i] = entry + end;
            done = true;
        } else if (!withoutEnd(lines[i]).trimmed().isEmpty()) {
            lastInSection = i;
        }
    }

    if (!done) {
        // The last line gets a line end first, so an appended line never joins it.
        if (!lines.isEmpty() && !lines.last().endsWith('\n'))
            lines.last() += eol;
        if (sectionLine >= 0)
            lines.insert(lastInSection + 1, entry + eol);
        else
            lines << '[' + section.trimmed().toUtf8() + ']' + eol << entry + eol;
    }

    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    contents.text = lines.join();
    file.write(wrap(contents));
    // commit replaces the file only when every write succeeded; otherwise false is returned and
    // the old file stays.
    return file.commit();
}
