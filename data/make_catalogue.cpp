// SPDX-License-Identifier: MIT
// Builds the SQLite model catalogue from its SQL source: make_catalogue SQL DB.
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

// Exit code 2 for wrong usage, 1 for a file or SQL failure, 0 when every statement ran.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: make_catalogue CATALOGUE.sql OUTPUT.db\n";
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        err << "cannot read " << source.fileName() << "\n";
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    // The old database is removed so the build starts from an empty file.
    QFile::remove(output);

    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE");
    db.setDatabaseName(output);
    if (!db.open()) {
        err << "cannot create " << output << ": " << db.lastError().text() << "\n";
        return 1;
    }
    // One statement per ";"-terminated chunk; the source keeps ";" out of its texts.
    const QString sql = QString::fromUtf8(source.readAll());
    QSqlQuery query(db);
    for (const QString &statement : sql.split(';')) {
        QString text;
        // Lines whose trimmed text starts with "--" are dropped before the statement runs.
        for (const QString &line : statement.split('\n'))
            if (!line.trimmed().startsWith("--"))
                text += line + '\n';
        // Chunks left with only whitespace, such as the text after the last ";", are skipped.
        if (text.trimmed().isEmpty())
            continue;
        if (!query.exec(text)) {
            // Stops at the first failing statement and prints it; the statements run before it
            // stay in the output file.
            err << "error in " << source.fileName() << ": " << query.lastError().text() << "\n" << text;
            return 1;
        }
    }
    return 0;
}
