// SPDX-License-Identifier: MIT
#include "settings/port_names_file.h"

#include "catalogue/matrix_option.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

namespace {

// parse copies this into bom when the content starts with it, and merged writes it back first.
const QByteArray Utf8Mark("\xEF\xBB\xBF");
// parse compares a record's fields, trimmed, lower-cased and joined by commas, against this.
// merged and exported write it as the first line of a new file.
const QByteArray Header("kind,number,name");

// One CSV record as cut from the bytes, before its fields mean anything.
struct CsvRecord {
    // The line the record starts on, counted from 1 after the mark. Line breaks inside quotes also
    // advance the count, so later records keep true line numbers.
    int line = 0;
    QByteArray raw;
    QList<QByteArray> fields;
    QString error; // set when the record breaks the quoting rules
};

// Cuts `data` into records by RFC 4180, with a lone LF or CR also ending a
// line. A record that breaks the quoting rules ends at the next line end.
QList<CsvRecord> splitRecords(const QByteArray &data, int from)
{
    // FieldStart comes before a field's first byte, and only there does a quote open a Quoted
    // field. AfterQuote follows a closing quote, where only a comma or a line end may come.
    enum class State { FieldStart, Unquoted, Quoted, AfterQuote };
    QList<CsvRecord> records;
    const qsizetype size = data.size();
    qsizetype pos = from;
    int line = 1;
    while (pos < size) {
        CsvRecord record;
        record.line = line;
        const qsizetype start = pos;
        QByteArray field;
        State state = State::FieldStart;
        while (pos < size) {
            const char c = data[pos];
            // Looks one byte ahead so that CR LF counts as one line end, both inside quotes and
            // outside them.
            const bool crlf = c == '\r' && pos + 1 < size && data[pos + 1] == '\n';
            if (state == State::Quoted) {
                if (c == '"') {
                    // Inside quotes a doubled quote is one literal quote, so "a""b" reads as a"b.
                    if (pos + 1 < size && data[pos + 1] == '"') {
                        field += '"';
                        pos += 2;
                    } else {
                        state = State::AfterQuote;
                        ++pos;
                    }
                    continue;
                }
                // A line end inside quotes stays part of the field and advances the line count
                // once, even for CR LF.
                if (c == '\r' || c == '\n')
                    ++line;
                const qsizetype length = crlf ? 2 : 1;
                field += data.mid(pos, length);
                pos += length;
                continue;
            }
            // Outside quotes, any line end ends the record, even one that already has an error.
            // This is how a broken record stops at its line end.
            if (c == '\r' || c == '\n') {
                pos += crlf ? 2 : 1;
                ++line;
                break;
            }
            ++pos;
            // Once an error is set, the rest of the line is only skipped over.
            if (!record.error.isEmpty())
                continue;
            if (c == ',') {
                record.fields.append(field);
                field.clear();
                state = State::FieldStart;
            } else if (state == State::FieldStart && c == '"') {
                state = State::Quoted;
            } else if (state == State::AfterQuote) {
                record.error = QStringLiteral("a quoted field goes on after its closing quote");
            } else if (c == '"') {
                record.error = QStringLiteral("a quote inside a field that does not start with one");
            } else {
                state = State::Unquoted;
                field += c;
            }
        }
        // Input that ends while still Quoted means every later line was swallowed into this
        // record's field.
        if (state == State::Quoted && record.error.isEmpty())
            record.error = QStringLiteral("a quoted field is not closed");
        // The last field is always appended, so an empty line gives one empty field and "a," gives
        // two fields.
        record.fields.append(field);
        // The raw bytes include the line end, so merged can write the record back unchanged.
        record.raw = data.mid(start, pos - start);
        records.append(record);
    }
    return records;
}

bool isBlank(const CsvRecord &record)
{
    // A line holding only blanks is one field. A line of just "," has two fields and is not blank.
    return record.error.isEmpty() && record.fields.size() == 1 && record.fields.front().trimmed().isEmpty();
}

bool isHeader(const CsvRecord &record)
{
    // The header match ignores case and blanks around the fields, so " Kind , NUMBER,name"
    // matches.
    if (record.fields.size() != 3)
        return false;
    QByteArrayList names;
    for (const QByteArray &field : record.fields)
        names.append(field.trimmed().toLower());
    return names.join(',') == Header;
}

// The field as UTF-8 text; false when it is not.
bool decodeUtf8(const QByteArray &bytes, QString &text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

QByteArray lineEndOf(const QByteArray &raw)
{
    if (raw.endsWith("\r\n"))
        return "\r\n";
    if (raw.endsWith('\n'))
        return "\n";
    if (raw.endsWith('\r'))
        return "\r";
    return {};
}

QByteArray quoted(const QByteArray &field)
{
    // Quoting keeps commas and line breaks inside one field and the record on one line. For
    // example, Cam "A" is written as "Cam ""A""".
    const bool needsQuotes = field.contains(',') || field.contains('"') || field.contains('\r') ||
                             field.contains('\n') || field.startsWith(' ') || field.endsWith(' ');
    if (!needsQuotes)
        return field;
    QByteArray text = field;
    text.replace("\"", "\"\"");
    return '"' + text + '"';
}

QByteArray recordOf(PortKind kind, int number, const QString &name)
{
    // Input 3 named "Cam, left" gives: input,3,"Cam, left". No line end is added here; callers add
    // it.
    return (kind == PortKind::Input ? "input," : "output,") + QByteArray::number(number) + ',' +
           quoted(name.toUtf8());
}

QString kindText(PortKind kind)
{
    return kind == PortKind::Input ? QStringLiteral("input") : QStringLiteral("output");
}

// Keeps what a file name may not hold out of one.
QString fileNamePart(QString text)
{
    // Each UTF-16 unit that is a control character or one of the listed characters becomes '_', so
    // "A/B" gives "A_B".
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return text;
}

} // namespace

PortNamesFile PortNamesFile::parse(const QByteArray &content, int inputCount, int outputCount)
{
    PortNamesFile file;
    // The counts are stored so that save can parse the written bytes again against the same
    // switcher.
    file.inputs = inputCount;
    file.outputs = outputCount;
    if (content.startsWith(Utf8Mark))
        file.bom = Utf8Mark;
    // Splitting starts after the mark, so the mark is not part of the first record's raw bytes.
    const QList<CsvRecord> cut = splitRecords(content, int(file.bom.size()));
    // The first record's line end becomes the one for new lines. When it has none, lineEnd stays
    // CR LF.
    if (!cut.isEmpty() && !lineEndOf(cut.front().raw).isEmpty())
        file.lineEnd = lineEndOf(cut.front().raw);

    // Where each port was named first, to tell a second naming.
    QHash<std::pair<int, int>, int> firstLine;
    bool headerSeen = false;
    for (const CsvRecord &csv : cut) {
        Record record;
        record.raw = csv.raw;
        // A skipped record keeps number 0, so merged copies its raw bytes unchanged. Its line and
        // reason are reported.
        const auto skip = [&](const QString &reason) {
            file.skipped.append({csv.line, reason});
            file.records.append(record);
        };
        if (isBlank(csv)) {
            file.records.append(record);
            continue;
        }
        if (!csv.error.isEmpty()) {
            skip(csv.error);
            continue;
        }
        // Only the first record that is neither blank nor unreadable can be the header. A later
        // line "kind,number,name" is read as a port record and skipped for its kind.
        if (!headerSeen && isHeader(csv)) {
            headerSeen = true;
            file.records.append(record);
            continue;
        }
        headerSeen = true;
        if (csv.fields.size() != 3) {
            skip(QStringLiteral("%1 fields where kind,number,name are three").arg(csv.fields.size()));
            continue;
        }
        const QByteArray kind = csv.fields[0].trimmed().toLower();
        if (kind != "input" && kind != "output") {
            skip(QStringLiteral("the kind is \"%1\", not input or output").arg(QString::fromUtf8(csv.fields[0].trimmed())));
            continue;
        }
        record.kind = kind == "input" ? PortKind::Input : PortKind::Output;
        const QByteArray numberText = csv.fields[1].trimmed();
        // Only one to four digits are accepted, which keeps toInt from overflowing. Signs and
        // inner blanks are refused, while "007" reads as 7.
        bool whole = !numberText.isEmpty() && numberText.size() <= 4;
        for (const char c : numberText)
            whole = whole && c >= '0' && c <= '9';
        // Text that is not a number becomes 0, so it fails the range check and is reported as
        // written.
        const int number = whole ? numberText.toInt() : 0;
        const int count = record.kind == PortKind::Input ? inputCount : outputCount;
        // With 16 inputs, "input,17,x" reports: this switcher has no input "17" (inputs are 1 to
        // 16).
        if (number < 1 || number > count) {
            skip(QStringLiteral("this switcher has no %1 \"%2\" (%1s are 1 to %3)")
                     .arg(kindText(record.kind), QString::fromUtf8(numberText))
                     .arg(count));
            continue;
        }
        QString name;
        if (!decodeUtf8(csv.fields[2], name)) {
            skip(QStringLiteral("the name is not UTF-8 text"));
            continue;
        }
        // Trimming comes after decoding, so blanks inside quotes at either end are dropped as
        // well.
        name = name.trimmed();
        // An empty name passes this check. setName then leaves the port unnamed, but the record
        // still counts as the port's naming below.
        if (const QString problem = PortNames::problemOf(name); !problem.isEmpty()) {
            skip(problem);
            continue;
        }
        const auto port = std::pair(int(record.kind), number);
        // The first naming of a port wins. A later one is skipped and reported with the line of
        // the first.
        if (firstLine.contains(port)) {
            skip(QStringLiteral("%1 %2 is named on line %3 already").arg(kindText(record.kind)).arg(number).arg(firstLine[port]));
            continue;
        }
        firstLine.insert(port, csv.line);
        record.number = number;
        record.name = name;
        // Only records that get this far have a nonzero number in records.
        file.portNames.setName(record.kind, number, name);
        file.records.append(record);
    }
    return file;
}

PortNamesFile PortNamesFile::load(const QString &path, int inputCount, int outputCount)
{
    QFile in(path);
    if (!in.exists()) {
        // Parsing no bytes gives no records, no problems and the CR LF line end.
        PortNamesFile none = parse({}, inputCount, outputCount);
        return none;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        PortNamesFile unread = parse({}, inputCount, outputCount);
        unread.skipped.append({0, in.errorString()});
        return unread;
    }
    return parse(in.readAll(), inputCount, outputCount);
}

QString PortNamesFile::describe(const QString &path, const QList<PortNamesProblem> &problems)
{
    QStringList lines;
    for (const PortNamesProblem &problem : problems)
        lines.append(problem.line > 0 ? QStringLiteral("%1 line %2: %3").arg(path).arg(problem.line).arg(problem.reason)
                                      : QStringLiteral("%1: %2").arg(path, problem.reason));
    return lines.join(QLatin1Char('\n'));
}

QByteArray PortNamesFile::merged(const PortNames &names) const
{
    QByteArray out = bom;
    const auto endLine = [&] {
        // Adds a line end only when the output ends without one, as after a last line that had
        // none. It adds nothing to empty output or to output that is just the mark.
        if (!out.isEmpty() && out != bom && !out.endsWith('\n') && !out.endsWith('\r'))
            out += lineEnd;
    };
    // No records means a new or empty file, so the header comes first.
    if (records.isEmpty())
        out += Header + lineEnd;
    QSet<std::pair<int, int>> written;
    for (const Record &record : records) {
        if (record.number == 0) {
            endLine();
            out += record.raw;
            continue;
        }
        // A port is marked written even when its name was removed, so the loop below does not add
        // it again.
        written.insert({int(record.kind), record.number});
        const QString name = names.name(record.kind, record.number);
        // An unchanged name keeps its original bytes, quoting and blanks included.
        if (name == record.name) {
            endLine();
            out += record.raw;
        } else if (!name.isEmpty()) {
            endLine();
            const QByteArray end = lineEndOf(record.raw);
            out += recordOf(record.kind, record.number, name) + (end.isEmpty() ? lineEnd : end);
        }
    }
    // Names not yet in the file are added inputs first, then outputs, each in ascending number
    // because QMap is ordered.
    for (const PortKind kind : {PortKind::Input, PortKind::Output}) {
        const QMap<int, QString> &side = names.named(kind);
        for (auto it = side.cbegin(); it != side.cend(); ++it) {
            if (written.contains({int(kind), it.key()}))
                continue;
            endLine();
            out += recordOf(kind, it.key(), it.value()) + lineEnd;
        }
    }
    return out;
}

FileWriteResult PortNamesFile::save(const QString &path, const PortNames &names)
{
    const QByteArray content = merged(names);
    // The folder, such as port-names beside the settings file, may not exist yet.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return {false, QStringLiteral("cannot make the folder %1").arg(QFileInfo(path).absolutePath())};
    const FileWriteResult result = ReplaceFileContent(path, content);
    // After a successful write, the written bytes are parsed again so that records match the file
    // for the next merge. On failure the object is left as it was.
    if (result)
        *this = parse(content, inputs, outputs);
    return result;
}

QByteArray PortNamesFile::exported(const PortNames &names)
{
    // Always CR LF and no mark, whatever file was read.
    QByteArray out = Header + "\r\n";
    for (const PortKind kind : {PortKind::Input, PortKind::Output}) {
        const QMap<int, QString> &side = names.named(kind);
        for (auto it = side.cbegin(); it != side.cend(); ++it)
            out += recordOf(kind, it.key(), it.value()) + "\r\n";
    }
    return out;
}

QString PortNamesFile::pathFor(const MatrixOption &option, const QString &optionIniPath)
{
    QString target;
    // NET with port 5000 gives HOST_5000, and COM port 3 gives COM3.
    switch (option.connect.mode) {
    case ConnectOption::NET:
        target = QStringLiteral("%1_%2").arg(option.connect.ip).arg(option.connect.netPort);
        break;
    case ConnectOption::COM:
        target = QStringLiteral("COM%1").arg(option.connect.comPort);
        break;
    case ConnectOption::Emulate:
        target = QStringLiteral("emulate");
        break;
    }
    const QDir folder(QFileInfo(optionIniPath).absoluteDir().filePath(QStringLiteral("port-names")));
    return folder.filePath(fileNamePart(option.matrixName) + QLatin1Char('@') + fileNamePart(target) +
                           QStringLiteral(".csv"));
}
