// SPDX-License-Identifier: MIT
#include "console_fixtures.h"
#include "fresh_option_ini.h"

#include "base/user_prompt.h"
#include "console/port_names_store.h"
#include "settings/port_names_file.h"
#include "widgets/dialog_seam.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestPortNamesPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UserPrompt::install(&prompt); }
    void cleanupTestCase() { UserPrompt::install(nullptr); }
    void init()
    {
        prompt.messages.clear();
        DialogSeam::install(&dialogs);
        dialogs.titles.clear();
    }
    void cleanup() { DialogSeam::install(nullptr); }

    void namesLoadFromTheSwitchersFileAtStart();
    void aBadLineIsToldOnceAndKept();
    void anEditIsSavedAtOnce();
    void importThenExportRoundTrips();
    void reloadReadsAnOutsideEdit();

private:
    RecordingPrompt prompt;
    ScriptedDialogs dialogs;
};

// The file is written before the Console is built, so this checks that names are read while the
// Console is constructed. The path sits under port-names and is named after the model and the
// connection. Input 3 appears in row index 2 of the 16-row table, with the name alone in column 1,
// while the model's label is "3 Cam 3". The short wait lets queued work run, so a delayed prompt
// would show up in the final check.
void TestPortNamesPage::namesLoadFromTheSwitchersFileAtStart()
{
    FreshOptionIni ini;
    const QString file = ini.dir.filePath("port-names/VX-1616AV@emulate.csv");
    QVERIFY(QDir().mkpath(ini.dir.filePath("port-names")));
    QVERIFY(writeFile(file, "kind,number,name\r\ninput,3,Cam 3\r\noutput,5,Projector\r\n"));
    Console console(switcherModel(ConnectOption::Emulate));
    QCOMPARE(console.model().inputLabel(3), QString("3 Cam 3"));
    QCOMPARE(console.model().outputLabel(5), QString("5 Projector"));
    auto *inputs = console.control<QTableWidget>("tblInputNames");
    QCOMPARE(inputs->rowCount(), 16);
    QCOMPARE(inputs->item(2, 1)->text(), QString("Cam 3"));
    QCOMPARE(console.control<QLabel>("lblPortNamesFile")->text(), file);
    QTest::qWait(10);
    QVERIFY(prompt.messages.isEmpty());
}

void TestPortNamesPage::aBadLineIsToldOnceAndKept()
{
    FreshOptionIni ini;
    const QString file = ini.dir.filePath("port-names/VX-1616AV@emulate.csv");
    QVERIFY(QDir().mkpath(ini.dir.filePath("port-names")));
    const QByteArray operators = "kind,number,name\r\ninput,3,Cam 3\r\ncamera,9,mine\r\n";
    QVERIFY(writeFile(file, operators));
    Console console(switcherModel(ConnectOption::Emulate));
    QTRY_COMPARE(prompt.messages.size(), 1);
    QVERIFY2(prompt.messages[0].contains(file + " line 3: the kind is \"camera\""), qPrintable(prompt.messages[0]));
    // A later change keeps the operator's line.
    auto *inputs = console.control<QTableWidget>("tblInputNames");
    inputs->item(3, 1)->setText("Cam 4");
    QCOMPARE(contentOf(file), operators + "input,4,Cam 4\r\n");
    QCOMPARE(prompt.messages.size(), 1);
}

// No file exists at the start, so the first edit writes the header plus one line. Blanks around
// the name are dropped in both the model and the cell. The comma and quotes make the field
// CSV-quoted, with each inner quote doubled and CRLF line ends.
void TestPortNamesPage::anEditIsSavedAtOnce()
{
    FreshOptionIni ini;
    Console console(switcherModel(ConnectOption::Emulate));
    auto *outputs = console.control<QTableWidget>("tblOutputNames");
    outputs->item(4, 1)->setText("  Hall B, \"left\"  ");
    QCOMPARE(console.model().outputLabel(5), QString("5 Hall B, \"left\""));
    QCOMPARE(outputs->item(4, 1)->text(), QString("Hall B, \"left\""));
    const QString file = ini.dir.filePath("port-names/VX-1616AV@emulate.csv");
    QCOMPARE(contentOf(file), QByteArray("kind,number,name\r\noutput,5,\"Hall B, \"\"left\"\"\"\r\n"));
    // Too long: cut to 32 characters, and said on the page.
    outputs->item(5, 1)->setText(QString(40, QChar(0x00E9)));
    QCOMPARE(console.model().portNames().name(PortKind::Output, 6), QString(32, QChar(0x00E9)));
    QVERIFY(!console.control<QLabel>("lblPortNamesNote")->text().isEmpty());
    // Emptied: the name and its line go.
    outputs->item(4, 1)->setText(QString());
    QVERIFY(!contentOf(file).contains("output,5"));
}

// The source mixes a quoted field with doubled quotes, non-ASCII text and CRLF endings, so the
// export can be checked byte for byte against it. The scripted chooser returns chosenFile, and the
// one-entry title list shows that exactly one chooser was opened. Row index 1 of the output table
// is output 2.
void TestPortNamesPage::importThenExportRoundTrips()
{
    FreshOptionIni ini;
    Console console(switcherModel(ConnectOption::Emulate));
    const QByteArray source = QString("kind,number,name\r\n"
                                      "input,1,\"Cam 1, \"\"left\"\"\"\r\n"
                                      "input,16,Kamera Süd – 北\r\n"
                                      "output,2,Salle B ☺\r\n")
                                  .toUtf8();
    const QString importFile = ini.dir.filePath("import.csv");
    QVERIFY(writeFile(importFile, source));
    dialogs.chosenFile = importFile;
    console.click({"btnImportNames"});
    QCOMPARE(dialogs.titles, QStringList{"Import port names"});
    QCOMPARE(console.model().inputLabel(16), QString("16 Kamera Süd – 北"));
    QCOMPARE(console.control<QTableWidget>("tblOutputNames")->item(1, 1)->text(), QString("Salle B ☺"));
    // Saved in the switcher's own file at once.
    QCOMPARE(PortNamesFile::load(ini.dir.filePath("port-names/VX-1616AV@emulate.csv"), 16, 16).names(),
             console.model().portNames());

    const QString exportFile = ini.dir.filePath("export.csv");
    dialogs.chosenFile = exportFile;
    console.click({"btnExportNames"});
    QCOMPARE(contentOf(exportFile), source);
    // A cancelled chooser does nothing.
    dialogs.chosenFile.clear();
    console.click({"btnImportNames"});
    QCOMPARE(console.model().inputLabel(1), QString("1 Cam 1, \"left\""));
}

void TestPortNamesPage::reloadReadsAnOutsideEdit()
{
    FreshOptionIni ini;
    Console console(switcherModel(ConnectOption::Emulate));
    console.control<QTableWidget>("tblInputNames")->item(0, 1)->setText("Desk");
    const QString file = ini.dir.filePath("port-names/VX-1616AV@emulate.csv");
    QVERIFY(writeFile(file, "kind,number,name\ninput,1,Lectern\ninput,x,bad\n"));
    QCOMPARE(console.model().inputLabel(1), QString("1 Desk"));
    console.click({"btnReloadNames"});
    QCOMPARE(console.model().inputLabel(1), QString("1 Lectern"));
    QCOMPARE(console.control<QTableWidget>("tblInputNames")->item(0, 1)->text(), QString("Lectern"));
    QVERIFY(console.control<QLabel>("lblPortNamesNote")->text().contains("line 3"));
}

QTEST_MAIN(TestPortNamesPage)
#include "tst_port_names_page.moc"
