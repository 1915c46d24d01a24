// SPDX-License-Identifier: MIT
#pragma once

#include "settings/file_replace.h"
#include "settings/port_names.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct MatrixOption;

// A line of a names file that was skipped, and why.
struct PortNamesProblem {
    int line = 0; // where its record starts, from 1
    QString reason;
    bool operator==(const PortNamesProblem &other) const = default;
};

// The port names of one switcher as a CSV file an operator may edit and keep
// in version control: a header "kind,number,name", then one record a port,
// kind "input" or "output"; UTF-8 (a byte-order mark is allowed), RFC 4180
// quoting, lines ending in CR LF, LF or CR. A record that cannot be read is
// skipped and reported; it is kept as it stands when the file is written
// again, so a save changes only the lines of the names that changed.
class PortNamesFile {
public:
    // Reads a file's bytes for a switcher with these port counts.
    static PortNamesFile parse(const QByteArray &content, int inputCount, int outputCount);
    // Reads the file at `path`; a missing file holds no names and no problem.
    static PortNamesFile load(const QString &path, int inputCount, int outputCount);

    const PortNames &names() const { return portNames; }
    const QList<PortNamesProblem> &problems() const { return skipped; }
    // "FILE line N: REASON", one a line, for telling the operator.
    static QString describe(const QString &path, const QList<PortNamesProblem> &problems);

    // The file with `names` in it: the lines of changed names rewritten, of
    // names taken away dropped, new names added at the end, and every other
    // line (the header, blank and unreadable lines) kept byte for byte.
    QByteArray merged(const PortNames &names) const;
    // Writes merged(names) to `path` in one step, and keeps it as the file read.
    FileWriteResult save(const QString &path, const PortNames &names);
    // A file of its own: the header, then the inputs' names and the outputs', by number.
    static QByteArray exported(const PortNames &names);

    // Where a switcher's names are kept: port-names/MODEL@TARGET.csv in the
    // folder of `optionIniPath`; TARGET is HOST_PORT (NET), COMn or emulate.
    static QString pathFor(const MatrixOption &option, const QString &optionIniPath);

private:
    struct Record {
        QByteArray raw;       // as read, its line end included
        PortKind kind = PortKind::Input;
        int number = 0;       // 0: not a port's record (header, blank, unreadable, named twice)
        QString name;
    };

    QByteArray bom;
    QByteArray lineEnd = "\r\n";
    QList<Record> records;
    PortNames portNames;
    QList<PortNamesProblem> skipped;
    int inputs = 0;
    int outputs = 0;
};
