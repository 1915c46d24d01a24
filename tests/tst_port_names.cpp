// SPDX-License-Identifier: MIT
#include "catalogue/matrix_option.h"
#include "settings/port_names.h"
#include "settings/port_names_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The names as "input 3=Cam 3|output 5=Projector", inputs first, by number.
QString listed(const PortNames &names)
{
    // QMap iterates in ascending key order, so the string is the same for equal name sets whatever
    // order the names were set in.
    QStringList entries;
    for (const PortKind kind : {PortKind::Input, PortKind::Output}) {
        const QMap<int, QString> &side = names.named(kind);
        for (auto it = side.cbegin(); it != side.cend(); ++it)
            entries.append(QStringLiteral("%1 %2=%3")
                               .arg(kind == PortKind::Input ? "input" : "output")
                               .arg(it.key())
                               .arg(it.value()));
    }
    return entries.join('|');
}

// The problems as "2: reason|5: reason".
QString listed(const QList<PortNamesProblem> &problems)
{
    // Problems keep the order the parser reports them in; each line number is the file's physical
    // line.
    QStringList entries;
    for (const PortNamesProblem &problem : problems)
        entries.append(QStringLiteral("%1: %2").arg(problem.line).arg(problem.reason));
    return entries.join('|');
}

} // namespace

class TestPortNames : public QObject {
    Q_OBJECT
private slots:
    void readsGoodAndBadLines_data();
    void readsGoodAndBadLines();
    void labelsAndNameRules();
    void exportThenImportRoundTrips();
    void mergeChangesOnlyTheLinesOfChangedNames_data();
    void mergeChangesOnlyTheLinesOfChangedNames();
    void saveIsAtomicAndReadsBack();
    void missingFileHoldsNoNames();
    void pathPerModelAndConnection_data();
    void pathPerModelAndConnection();
};

// Every row is parsed for a switcher with 16 inputs and 8 outputs (see the test body), which is
// why output 9 is past the count and input 16 is not.
void TestPortNames::readsGoodAndBadLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("problems");

    // The header with CR LF ends; the rows below vary the line ends to show that LF and a lone CR
    // work as well.
    const QByteArray head = "kind,number,name\r\n";
    // An empty file gives no names and no problems; the test body then expects merged() to turn it
    // into the header alone.
    QTest::newRow("empty file") << QByteArray() << "" << "";
    QTest::newRow("header only") << head << "" << "";
    QTest::newRow("one of each kind") << head + "input,3,Cam 3\r\noutput,5,Projector\r\n"
                                      << "input 3=Cam 3|output 5=Projector" << "";
    QTest::newRow("LF line ends, no end on the last line") << QByteArray("kind,number,name\ninput,1,A\ninput,2,B")
                                                           << "input 1=A|input 2=B" << "";
    QTest::newRow("lone CR line ends") << QByteArray("kind,number,name\rinput,1,A\routput,2,B\r")
                                       << "input 1=A|output 2=B" << "";
    // The three byte-order-mark bytes are passed over before the header is recognised.
    QTest::newRow("byte-order mark before the header") << "\xEF\xBB\xBF" + head + "input,1,A\r\n" << "input 1=A" << "";
    // Without a header the first line is read as data, and line counting starts on it.
    QTest::newRow("no header: the first line is a name") << QByteArray("input,1,A\r\n") << "input 1=A" << "";
    QTest::newRow("header in capitals with blanks") << QByteArray(" Kind , NUMBER , Name\r\ninput,1,A\r\n")
                                                    << "input 1=A" << "";
    QTest::newRow("kind in capitals, blanks around fields") << head + " OUTPUT , 7 ,  Hall B  \r\n"
                                                            << "output 7=Hall B" << "";
    QTest::newRow("quoted comma and doubled quote") << head + "input,1,\"Cam 1, \"\"left\"\"\"\r\n"
                                                    << "input 1=Cam 1, \"left\"" << "";
    QTest::newRow("non-ASCII name") << head + QString("output,2,Salle B – écran ☺").toUtf8() + "\r\n"
                                    << "output 2=Salle B – écran ☺" << "";
    // 32 copies of U+263A are 96 UTF-8 bytes yet still within the limit, so the limit counts
    // characters, not bytes.
    QTest::newRow("32 characters in 32 code points") << head + QString("input,1,%1\r\n").arg(QString(32, QChar(0x263A))).toUtf8()
                                                      << QString("input 1=%1").arg(QString(32, QChar(0x263A))) << "";
    // An empty name means the port has no name; it is not a problem.
    QTest::newRow("empty name: no name") << head + "input,1,\r\ninput,2,B\r\n" << "input 2=B" << "";
    QTest::newRow("blank lines are passed over") << head + "\r\ninput,1,A\r\n\r\n" << "input 1=A" << "";

    QTest::newRow("unknown kind") << head + "camera,1,A\r\ninput,2,B\r\n" << "input 2=B"
                                  << "2: the kind is \"camera\", not input or output";
    QTest::newRow("two fields") << head + "input,1\r\ninput,2,B\r\n" << "input 2=B"
                                << "2: 2 fields where kind,number,name are three";
    // The extra comma makes four fields, so the whole line is dropped, not just its name.
    QTest::newRow("unquoted comma in the name") << head + "input,1,Cam,1\r\n" << ""
                                                << "2: 4 fields where kind,number,name are three";
    // The range in the message comes from the port counts given to parse.
    QTest::newRow("number not a number") << head + "input,three,A\r\n" << ""
                                         << "2: this switcher has no input \"three\" (inputs are 1 to 16)";
    QTest::newRow("port 0") << head + "output,0,A\r\n" << "" << "2: this switcher has no output \"0\" (outputs are 1 to 8)";
    QTest::newRow("port past the count") << head + "output,9,A\r\n" << ""
                                         << "2: this switcher has no output \"9\" (outputs are 1 to 8)";
    QTest::newRow("negative number") << head + "input,-1,A\r\n" << ""
                                     << "2: this switcher has no input \"-1\" (inputs are 1 to 16)";
    QTest::newRow("name too long") << head + "input,1," + QByteArray(33, 'x') + "\r\ninput,2,B\r\n" << "input 2=B"
                                   << "2: the name is longer than 32 characters";
    QTest::newRow("name not UTF-8") << head + "input,1,Caf\xE9\r\ninput,2,B\r\n" << "input 2=B"
                                    << "2: the name is not UTF-8 text";
    QTest::newRow("quoted line break in a name") << head + "input,1,\"two\nlines\"\r\ninput,2,B\r\n" << "input 2=B"
                                                 << "2: the name holds a control character";
    QTest::newRow("line count goes on after a quoted line break")
        << head + "input,1,\"two\r\nlines\"\r\ncamera,2,B\r\n" << "" << "2: the name holds a control character|4: the kind is \"camera\", not input or output";
    QTest::newRow("stray quote") << head + "input,1,Cam \"3\"\r\ninput,2,B\r\n" << "input 2=B"
                                 << "2: a quote inside a field that does not start with one";
    QTest::newRow("text after a closing quote") << head + "input,1,\"Cam\" 3\r\ninput,2,B\r\n" << "input 2=B"
                                                << "2: a quoted field goes on after its closing quote";
    // The open quote takes the rest of the file, so input 3 is lost too; the problem is given at
    // the line where the quote opens.
    QTest::newRow("quote not closed") << head + "input,1,B\r\ninput,2,\"Cam\r\ninput,3,C\r\n" << "input 1=B"
                                      << "3: a quoted field is not closed";
    // The second line naming input 1 is reported with the line of the first, and the first name is
    // kept.
    QTest::newRow("named twice: the first holds") << head + "input,1,A\r\ninput,1,B\r\n" << "input 1=A"
                                                  << "3: input 1 is named on line 2 already";
    QTest::newRow("same number on both sides") << head + "input,1,A\r\noutput,1,B\r\n" << "input 1=A|output 1=B" << "";
    // A repeated header is only recognised on the first line; later it is data with kind "kind".
    QTest::newRow("a second header is a bad line") << head + head << ""
                                                  << "2: the kind is \"kind\", not input or output";
}

void TestPortNames::readsGoodAndBadLines()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, names);
    QFETCH(QString, problems);
    // 16 inputs and 8 outputs, as the messages in the data rows show.
    const PortNamesFile file = PortNamesFile::parse(content, 16, 8);
    QCOMPARE(listed(file.names()), names);
    QCOMPARE(listed(file.problems()), problems);
    // Reading alone never changes a byte.
    QCOMPARE(file.merged(file.names()), content.isEmpty() ? QByteArray("kind,number,name\r\n") : content);
}

void TestPortNames::labelsAndNameRules()
{
    PortNames names;
    names.setName(PortKind::Input, 3, "Cam 3");
    // A label is the number, then a space and the name when there is one; an unnamed port gives
    // the number alone.
    QCOMPARE(names.label(PortKind::Input, 3), QString("3 Cam 3"));
    QCOMPARE(names.label(PortKind::Output, 3), QString("3"));
    // Setting an empty name removes the entry rather than storing an empty string.
    names.setName(PortKind::Input, 3, QString());
    QVERIFY(names.isEmpty());

    QCOMPARE(PortNames::tidied("  Hall B  "), QString("Hall B"));
    // tidied() trims blanks, turns a tab into a space and cuts 40 characters down to 32, while
    // problemOf() rejects 33.
    QCOMPARE(PortNames::tidied(QString(40, QChar(0x263A))), QString(32, QChar(0x263A)));
    QCOMPARE(PortNames::tidied("a\tb"), QString("a b"));
    QVERIFY(PortNames::problemOf(QString(32, 'x')).isEmpty());
    QVERIFY(!PortNames::problemOf(QString(33, 'x')).isEmpty());
}

// Export, then reading the file back gives the very same names.
void TestPortNames::exportThenImportRoundTrips()
{
    // The names need quoting (commas, doubled quotes), hold non-ASCII text and sit at both ends of
    // the 16-input, 8-output range.
    PortNames names;
    names.setName(PortKind::Input, 1, "Cam 1, \"left\"");
    names.setName(PortKind::Input, 2, "\"quoted\"");
    names.setName(PortKind::Input, 16, "Kamera Süd – 北");
    names.setName(PortKind::Output, 1, "a,b,c");
    names.setName(PortKind::Output, 8, "Projecteur ☺");
    const QByteArray file = PortNamesFile::exported(names);
    QVERIFY(file.startsWith("kind,number,name\r\n"));
    // A field with a comma or quote is wrapped in quotes, and each quote inside it is doubled.
    QVERIFY(file.contains("input,1,\"Cam 1, \"\"left\"\"\"\r\n"));
    const PortNamesFile back = PortNamesFile::parse(file, 16, 8);
    QVERIFY(back.problems().isEmpty());
    QCOMPARE(back.names(), names);
    // Export of the parsed names gives the same bytes, so export is deterministic for equal names.
    QCOMPARE(PortNamesFile::exported(back.names()), file);
}

void TestPortNames::mergeChangesOnlyTheLinesOfChangedNames_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("change"); // "input 2=New" or "output 1=" (taken away)
    QTest::addColumn<QByteArray>("after");

    // The source file has a comment line, LF line ends, a padded name, a bad line and no line end
    // after the last line.
    const QByteArray file = "# my switcher\n"
                            "kind,number,name\n"
                            "input,1,  Cam 1\n"
                            "input,2,Cam 2\n"
                            "camera,9,kept as it is\n"
                            "output,1,Hall";
    // Only input 2's line changes, gaining quotes for its comma. The comment, the padding on input
    // 1 and the bad line stay as they were.
    QTest::newRow("rename one: only its line changes, in the file's line ends")
        << file << "input 2=Desk, left"
        << QByteArray("# my switcher\nkind,number,name\ninput,1,  Cam 1\ninput,2,\"Desk, left\"\ncamera,9,kept as it is\noutput,1,Hall");
    QTest::newRow("take one away: its line goes")
        << file << "input 1=" << QByteArray("# my switcher\nkind,number,name\ninput,2,Cam 2\ncamera,9,kept as it is\noutput,1,Hall");
    // The old last line lacked a line end, so one is added before the appended line, which ends in
    // the file's LF.
    QTest::newRow("a new name goes at the end, after a line end")
        << file << "output 3=Booth"
        << QByteArray(file + "\noutput,3,Booth\n");
    QTest::newRow("the last line renamed gets a line end")
        << file << "output 1=Foyer"
        << QByteArray("# my switcher\nkind,number,name\ninput,1,  Cam 1\ninput,2,Cam 2\ncamera,9,kept as it is\n"
                      "output,1,Foyer\n");
    // With no source there are no line ends to copy, so the header and CR LF used by export are
    // written.
    QTest::newRow("a new file gets the header and CR LF")
        << QByteArray() << "input 4=Cam 4" << QByteArray("kind,number,name\r\ninput,4,Cam 4\r\n");
    QTest::newRow("byte-order mark kept")
        << QByteArray("\xEF\xBB\xBFkind,number,name\r\ninput,1,A\r\n") << "input 1=B"
        << QByteArray("\xEF\xBB\xBFkind,number,name\r\ninput,1,B\r\n");
    // Only the first line for input 1 is renamed; the duplicate after it is left alone.
    QTest::newRow("a line named twice is kept, the first one renamed")
        << QByteArray("input,1,A\ninput,1,B\n") << "input 1=C" << QByteArray("input,1,C\ninput,1,B\n");
}

void TestPortNames::mergeChangesOnlyTheLinesOfChangedNames()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, change);
    QFETCH(QByteArray, after);
    const PortNamesFile file = PortNamesFile::parse(before, 16, 8);
    PortNames names = file.names();
    // For "input 2=Desk, left" the port is "input 2", the number is section 1 after the space, and
    // the name is everything after the first '='.
    const QString port = change.section('=', 0, 0);
    // An empty name after '=' removes the port, so its line must disappear from the merged file.
    names.setName(port.startsWith("input") ? PortKind::Input : PortKind::Output, port.section(' ', 1).toInt(),
                  change.section('=', 1));
    QCOMPARE(file.merged(names), after);
}

void TestPortNames::saveIsAtomicAndReadsBack()
{
    QTemporaryDir dir;
    // The port-names directory does not exist in the new temporary directory, yet the save is
    // expected to succeed.
    const QString path = dir.filePath("port-names/VX-1616AV@emulate.csv");
    PortNamesFile file = PortNamesFile::load(path, 16, 16);
    PortNames names;
    names.setName(PortKind::Output, 5, "Projector");
    QVERIFY(file.save(path, names));
    QCOMPARE(PortNamesFile::load(path, 16, 16).names(), names);
    // A second save merges into what the first one wrote.
    names.setName(PortKind::Input, 3, "Cam 3");
    QVERIFY(file.save(path, names));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("kind,number,name\r\noutput,5,Projector\r\ninput,3,Cam 3\r\n"));
    // No file may be left at SideFilePath(path) once the save returns.
    QVERIFY(!QFile::exists(SideFilePath(path)));
}

void TestPortNames::missingFileHoldsNoNames()
{
    // A file that is missing, directory and all, is not reported as a problem.
    const PortNamesFile file = PortNamesFile::load("/nonexistent/port-names/x.csv", 16, 16);
    QVERIFY(file.names().isEmpty());
    QVERIFY(file.problems().isEmpty());
}

void TestPortNames::pathPerModelAndConnection_data()
{
    // The mode is carried as an int and cast back to ConnectOption::Mode in the test body.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("file");
    // The network address and port are joined with an underscore, the serial port becomes COM plus
    // its number, and emulation gives "emulate".
    QTest::newRow("NET") << int(ConnectOption::NET) << "VX-1616AV" << "VX-1616AV@10.0.0.20_4001.csv";
    QTest::newRow("COM") << int(ConnectOption::COM) << "VX-1616AV" << "VX-1616AV@COM3.csv";
    QTest::newRow("Emulate") << int(ConnectOption::Emulate) << "CS-256256AV" << "CS-256256AV@emulate.csv";
    // The slash becomes an underscore, so a model name cannot reach into another directory.
    QTest::newRow("a slash in the model's name") << int(ConnectOption::Emulate) << "A/B" << "A_B@emulate.csv";
}

void TestPortNames::pathPerModelAndConnection()
{
    QFETCH(int, mode);
    QFETCH(QString, model);
    QFETCH(QString, file);
    MatrixOption option;
    option.matrixName = model;
    option.connect.mode = ConnectOption::Mode(mode);
    // All connection fields are set in every row; only the mode chooses which of them go into the
    // file name.
    option.connect.ip = "10.0.0.20";
    option.connect.netPort = 4001;
    option.connect.comPort = 3;
    // Beside whichever Option.ini is in use.
    QCOMPARE(PortNamesFile::pathFor(option, "/cfg/profiles/studio/Option.ini"),
             "/cfg/profiles/studio/port-names/" + file);
}

// These tests use no widgets, so the application runs without a GUI.
QTEST_GUILESS_MAIN(TestPortNames)
#include "tst_port_names.moc"
