// SPDX-License-Identifier: MIT
#include "base/user_prompt.h"
#include "settings/file_replace.h"
#include "settings/option_ini.h"
#include "settings/profile_file.h"
#include "settings/settings_save_notice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The text as a Windows editor may save it: with or without a byte-order mark, UTF-8 or UTF-16.
QByteArray stored(const QString &text, const QString &encoding)
{
    // Both byte orders are encoded up front so each branch can reuse them; the encoders are given
    // no flags, so any mark is prepended by hand in the branches below.
    const QByteArray le = QStringEncoder(QStringConverter::Utf16LE).encode(text);
    const QByteArray be = QStringEncoder(QStringConverter::Utf16BE).encode(text);
    if (encoding == "UTF-8 with mark")
        return "\xEF\xBB\xBF" + text.toUtf8();
    if (encoding == "UTF-16 LE with mark")
        return "\xFF\xFE" + le;
    if (encoding == "UTF-16 BE with mark")
        return "\xFE\xFF" + be;
    if (encoding == "UTF-16 LE without mark")
        return le;
    if (encoding == "UTF-16 BE without mark")
        return be;
    // Any other name, plain "UTF-8" among them, falls through to unmarked UTF-8, so a misspelt
    // encoding name silently tests UTF-8.
    return text.toUtf8();
}

// Writes through the folder's permissions are the operating system's to
// refuse; root passes them all.
bool runAsRoot()
{
    // The effective user id decides, so a process that has taken on root's rights counts as root
    // as well.
    return ::geteuid() == 0;
}

} // namespace

// Every test shares one temporary folder, and the OptionIni tests share its static path, so each
// test that reads through OptionIni first calls setPath to point it at its own file.
class TestProfileFile : public QObject {
    Q_OBJECT

private:
    // This folder lives as long as the test object, so files from earlier tests and rows stay
    // beside later ones; that is why file names are numbered or tagged.
    QTemporaryDir dir;

    QString fileWith(const QByteArray &content)
    {
        // The counter is static, so every call in every test and row gets a new name (p1.ini,
        // p2.ini, ...) and no test meets a file left by another.
        static int n = 0;
        const QString path = dir.filePath(QString("p%1.ini").arg(++n));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    // Raw bytes with no decoding, so comparisons check encoding, mark and line ends byte for byte;
    // a file that cannot be opened gives an empty array.
    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

private slots:
    // Each row gives the raw file bytes and the value read with "None" as the default, so an
    // expected "None" means the key must not be found.
    void readsValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << QByteArray("[Matrix]\nname=VX\n") << "Matrix"
                               << "name"
                               << "VX";
        QTest::newRow("section and key in other case") << QByteArray("[MATRIX]\nNaMe=VX\n") << "matrix"
                                                       << "NAME"
                                                       << "VX";
        QTest::newRow("blanks around names and value") << QByteArray("[ Matrix ]\n  name  =  VX 1  \n") << "Matrix"
                                                       << "name"
                                                       << "VX 1";
        QTest::newRow("CR LF line ends") << QByteArray("[Matrix]\r\nname=VX\r\n") << "Matrix"
                                         << "name"
                                         << "VX";
        // Lone CR ends must split lines as well; otherwise the whole file is one line starting
        // "[COM]" and the Matrix section is never seen.
        QTest::newRow("CR line ends (old Mac)") << QByteArray("[COM]\rPortNo=1\r[Matrix]\rname=VX\r") << "Matrix"
                                                << "name"
                                                << "VX";
        QTest::newRow("mixed line ends") << QByteArray("[COM]\rPortNo=1\n[Matrix]\r\ntype=S\rname=VX") << "Matrix"
                                         << "name"
                                         << "VX";
        // The key exists only under COM, so the lookup must stay within the named section and fall
        // back to the default.
        QTest::newRow("key of another section") << QByteArray("[COM]\nname=VX\n[Matrix]\nother=1\n") << "Matrix"
                                                << "name"
                                                << "None";
        QTest::newRow("missing section") << QByteArray("[COM]\nbaudrate=9600\n") << "Matrix"
                                         << "name"
                                         << "None";
        QTest::newRow("quoted value loses its quotes") << QByteArray("[NET]\nIP=\"10.0.0.1\"\n") << "NET"
                                                       << "IP"
                                                       << "10.0.0.1";
        // An empty value is still a found key: the result is "" and not the default "None".
        QTest::newRow("empty value") << QByteArray("[Matrix]\ntype=\n") << "Matrix"
                                     << "type"
                                     << "";
        // Only the first equals sign splits name from value; "name=a=b" gives the value "a=b".
        QTest::newRow("value with equals sign") << QByteArray("[Matrix]\nname=a=b\n") << "Matrix"
                                                << "name"
                                                << "a=b";
        QTest::newRow("last line without line end") << QByteArray("[Matrix]\nname=VX") << "Matrix"
                                                    << "name"
                                                    << "VX";
    }

    void readsValues()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // The ProfileFile is a temporary made from the path alone; no call is needed before read.
        QCOMPARE(ProfileFile(fileWith(content)).read(section, key, "None"), expected);
    }

    // Reading an absent file gives the default and must not create the file as a side effect.
    void missingFileGivesDefaults()
    {
        ProfileFile file(dir.filePath("absent.ini"));
        QCOMPARE(file.read("Matrix", "name", "None"), QString("None"));
        QVERIFY(!QFile::exists(file.path()));
    }

    void longValuesAreCutAt1023Characters()
    {
        const QByteArray value(2000, 'x');
        ProfileFile file(fileWith("[A]\nk=" + value + "\n"));
        // 2000 characters are stored and exactly 1023 come back.
        QCOMPARE(file.read("A", "k", "None").size(), 1023);
    }

    // Each row gives the bytes before and after writing name=V; a null "before" means no file
    // exists at all.
    void writesKeepEveryOtherLine_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("after");

        // QByteArray() is null, unlike an empty string, and the test tells "no file" from "empty
        // file" by isNull. A file made from nothing gets CR LF ends.
        QTest::newRow("new file") << QByteArray() << "Matrix"
                                  << "name" << QByteArray("[Matrix]\r\nname=V\r\n");
        // The old line is found despite key case and blanks, and is replaced by the key exactly as
        // the caller spelt it, with no blanks; the header keeps its own case, "[matrix]".
        QTest::newRow("replace, key case and blanks differ")
            << QByteArray("; note\r\n[matrix]\r\n  NAME = old \r\ntype=S\r\n") << "Matrix"
            << "name" << QByteArray("; note\r\n[matrix]\r\nname=V\r\ntype=S\r\n");
        // The new key goes directly after type=S, ahead of the blank line that separates Matrix
        // from COM.
        QTest::newRow("add key after the section's last line")
            << QByteArray("[Matrix]\ntype=S\n\n[COM]\nPortNo=1\n") << "Matrix"
            << "name" << QByteArray("[Matrix]\ntype=S\nname=V\n\n[COM]\nPortNo=1\n");
        // The unterminated last line first gets the file's CR LF, then the new section follows it.
        QTest::newRow("add section at the end, file without final line end")
            << QByteArray("[COM]\r\nPortNo=1") << "Matrix"
            << "name" << QByteArray("[COM]\r\nPortNo=1\r\n[Matrix]\r\nname=V\r\n");
        QTest::newRow("same key in another section untouched")
            << QByteArray("[COM]\nname=x\n[Matrix]\nname=y\n") << "Matrix"
            << "name" << QByteArray("[COM]\nname=x\n[Matrix]\nname=V\n");
        QTest::newRow("CR-only file: replace keeps the CR") << QByteArray("[Matrix]\rname=old\rtype=S\r") << "Matrix"
                                                            << "name" << QByteArray("[Matrix]\rname=V\rtype=S\r");
        // The appended section must appear exactly once, with CR as its line end.
        QTest::newRow("CR-only file: a new section takes CR, one section only")
            << QByteArray("[COM]\rPortNo=1") << "Matrix"
            << "name" << QByteArray("[COM]\rPortNo=1\r[Matrix]\rname=V\r");
        // The first line ends with LF, so the new line takes LF even though type=S ends with CR
        // LF, which is kept.
        QTest::newRow("mixed ends: new lines take the first line's end")
            << QByteArray("[Matrix]\ntype=S\r\n") << "Matrix"
            << "name" << QByteArray("[Matrix]\ntype=S\r\nname=V\n");
        // With no line end anywhere to copy, new lines get CR LF.
        QTest::newRow("no line end at all: CR LF") << QByteArray("[Matrix]") << "Matrix"
                                                   << "name" << QByteArray("[Matrix]\r\nname=V\r\n");
        // Matrix is the last section here, so the key goes at the end of the file.
        QTest::newRow("key in last section of file") << QByteArray("[A]\nk=1\n[Matrix]\ntype=S\n") << "Matrix"
                                                     << "name" << QByteArray("[A]\nk=1\n[Matrix]\ntype=S\nname=V\n");
    }

    void writesKeepEveryOtherLine()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QByteArray, after);
        // Every null row shares the name fresh.ini, and the folder is shared across rows, so the
        // remove makes sure each such write starts with no file.
        const QString path = before.isNull() ? dir.filePath("fresh.ini") : fileWith(before);
        QFile::remove(dir.filePath("fresh.ini"));
        // The result of write is tested as a bool.
        QVERIFY(ProfileFile(path).write(section, key, "V"));
        QCOMPARE(contentOf(path), after);
    }

    void readsFileWrittenOnWindows()
    {
        // setPath points every OptionIni getter at this file; QFINDTESTDATA finds it relative to
        // the test's sources.
        OptionIni::setPath(QFINDTESTDATA("data/Option_windows.ini"));
        QCOMPARE(OptionIni::lastConnect(), QString("1"));
        QCOMPARE(OptionIni::modelName(), QString("VX-1616AV"));
        QCOMPARE(OptionIni::modelSeries(), QString("Vertex"));
        QCOMPARE(OptionIni::comBaudrate(), QString("115200"));
        QCOMPARE(OptionIni::comPortNo(), QString("3"));
        QCOMPARE(OptionIni::netPort(), QString("4001"));
        QCOMPARE(OptionIni::netIp(), QString("192.168.1.20"));
        QCOMPARE(OptionIni::device2Ip(), QString("10.1.1.9"));
        // This port's device path reads as an empty string, not as "None" like the other getters.
        QCOMPARE(OptionIni::comDevicePath(1), QString());
    }

    void encodingsOfWindowsEditors_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("eol");

        const QStringList encodings{"UTF-8",
                                    "UTF-8 with mark",
                                    "UTF-16 LE with mark",
                                    "UTF-16 BE with mark",
                                    "UTF-16 LE without mark",
                                    "UTF-16 BE without mark"};
        // Six encodings times three line ends give eighteen rows, each named after both, for
        // example "UTF-16 LE with mark, CR".
        const QList<std::pair<QString, QString>> ends{{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
        for (const QString &encoding : encodings)
            for (const auto &[name, eol] : ends)
                QTest::addRow("%s, %s", qPrintable(encoding), qPrintable(name)) << encoding << eol;
    }

    // The mark is no part of the first section's name, and a write keeps the
    // encoding, the byte order, the mark (or its absence) and the line ends:
    // every line not written stays byte for byte.
    void encodingsOfWindowsEditors()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, eol);
        // The trailing empty string makes join end the text with one line end; "Modèle" checks
        // that non-ASCII text is decoded in each encoding.
        const QStringList before{"[Matrix]", "lastconect=0", "name=Modèle 8", "[NET]", "IP=10.0.0.7", ""};
        const QString path = fileWith(stored(before.join(eol), encoding));
        ProfileFile file(path);
        QCOMPARE(file.read("Matrix", "lastconect", "None"), QString("0"));
        QCOMPARE(file.read("Matrix", "name", "None"), QString("Modèle 8"));
        QCOMPARE(file.read("NET", "IP", "None"), QString("10.0.0.7"));

        // Three kinds of write: replace a key, add a key to the last section, and append a new
        // section, each in the file's own encoding.
        QVERIFY(file.write("Matrix", "lastconect", "1"));
        QVERIFY(file.write("NET", "port", "4001"));
        QVERIFY(file.write("COM", "PortNo", "Ünï"));
        const QStringList after{"[Matrix]",  "lastconect=1", "name=Modèle 8", "[NET]", "IP=10.0.0.7",
                                "port=4001", "[COM]",        "PortNo=Ünï",    ""};
        // Running the expected lines through the same stored() proves that encoding, mark and line
        // ends were all kept.
        QCOMPARE(contentOf(path), stored(after.join(eol), encoding));
        QCOMPARE(file.read("COM", "PortNo", "None"), QString("Ünï"));
    }

    // A writable file in a folder the console may not write to: no side file
    // can be made, so the file is written in place, whole. The folder is made
    // read-only, which stops everyone but root; for root too, a folder stands
    // where the side file would go, which no one can open as a file.
    void readOnlyFolderIsWrittenInPlace()
    {
        // A folder of its own, because its permissions are changed; the shared folder must stay
        // writable for the other tests.
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath("Option.ini");
        const QByteArray before("; kept\r\n[Matrix]\r\nname=old\r\n[COM]\r\nPortNo=3\r\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        // The side folder must be made while the folder is still writable.
        QVERIFY(QDir().mkdir(SideFilePath(path)));
        const QFile::Permissions writable = QFile::permissions(folder.path());
        // Owner read and execute only: the existing file can still be opened for writing, but no
        // new entry can be made in the folder.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));

        const FileWriteResult result = ProfileFile(path).write("Matrix", "name", "VX-0808V");
        // Permissions are restored before any check can return early, so QTemporaryDir can still
        // delete the folder when the test fails.
        QFile::setPermissions(folder.path(), writable);
        // On failure the write's reason is shown as the message.
        QVERIFY2(result, qPrintable(result.reason));
        QCOMPARE(contentOf(path), QByteArray("; kept\r\n[Matrix]\r\nname=VX-0808V\r\n[COM]\r\nPortNo=3\r\n"));
        // The side folder is left where it was.
        QVERIFY(QFileInfo(SideFilePath(path)).isDir());
    }

    // What cannot be written is not, with a reason; the file stays as it was.
    void writesThatCannotBeDone_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::addColumn<QString>("reason");

        // This row has no bytes; mkpath below makes a directory at the file's path instead.
        QTest::newRow("a folder in the file's place") << QByteArray() << true << "a folder stands in its place";
        QTest::newRow("NUL bytes, neither text nor UTF-16")
            << QByteArray("[Matrix]\r\nname=a").append('\0').append("b\r\n") << false
            << "not a text file: it holds NUL bytes";
        // Half a character would be lost; unmarked, an odd count is no UTF-16 at all.
        QTest::newRow("UTF-16 with its mark and an odd byte at the end")
            << QByteArray("\xFF\xFE[\0M\0]\0\r\0\n\0=", 13) << false
            << "not a text file: UTF-16 with an odd number of bytes";
        // The expected reason is the NUL one, not the UTF-16 one, since no mark says UTF-16.
        QTest::newRow("UTF-16 without a mark and an odd byte at the end")
            << QByteArray("[\0M\0]\0\r\0\n\0=", 11) << false << "not a text file: it holds NUL bytes";
    }

    void writesThatCannotBeDone()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, folderInItsPlace);
        QFETCH(QString, reason);
        // The path is a folder only in the first row; the other rows write their bytes to a
        // numbered file.
        const QString path = folderInItsPlace ? dir.filePath("folder.ini") : fileWith(before);
        if (folderInItsPlace)
            QVERIFY(QDir().mkpath(path));

        const FileWriteResult result = ProfileFile(path).write("Matrix", "name", "V");
        QVERIFY(!result);
        QCOMPARE(result.reason, reason);
        if (folderInItsPlace)
            QVERIFY(QFileInfo(path).isDir());
        else
            QCOMPARE(contentOf(path), before);
        // Whatever the refusal, no side file may be left behind.
        QVERIFY(!QFileInfo::exists(SideFilePath(path)));
    }

    // Renaming over it would replace a file someone made read-only.
    void readOnlyFileIsLeftAlone()
    {
        // Root passes file permissions, so the refusal cannot be shown when running as root.
        if (runAsRoot())
            QSKIP("root may write to a read-only file");
        const QByteArray before("[Matrix]\r\nname=old\r\n");
        const QString path = fileWith(before);
        // Only the file is read-only; the folder stays writable, so the writer must check the
        // file's own permission rather than rely on a failed open.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        const FileWriteResult result = ProfileFile(path).write("Matrix", "name", "V");
        QVERIFY(!result);
        QCOMPARE(result.reason, QString("the file is read-only"));
        QCOMPARE(contentOf(path), before);
    }

    void symbolicLinkIsWrittenThrough()
    {
        const QString target = fileWith("[Matrix]\nname=old\n");
        const QString link = dir.filePath("link.ini");
        QVERIFY(QFile::link(target, link));
        QVERIFY(ProfileFile(link).write("Matrix", "name", "V"));
        // A replacement renamed onto the link's path would turn it into a plain file; the link
        // must stay a link, and the target gets the new content.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contentOf(target), QByteArray("[Matrix]\nname=V\n"));
    }

    // The first failed write of a run is told, naming the file and the
    // reason: in a box while no window can show it, else to the window's
    // teller; the writes after it say nothing more.
    void failedWriteIsToldOncePerRun_data()
    {
        QTest::addColumn<bool>("windowShows");
        QTest::newRow("before the main window: a box") << false;
        QTest::newRow("main window up: its status bar") << true;
    }

    void failedWriteIsToldOncePerRun()
    {
        QFETCH(bool, windowShows);
        // The recording prompt stands in for the box; the teller is set only in the row where the
        // window shows.
        RecordingPrompt prompt;
        UserPrompt::install(&prompt);
        QStringList toldInWindow;
        if (windowShows)
            SettingsSaveNotice::setTeller([&](const QString &message) { toldInWindow << message; });
        // reset clears the memory of having told already, so each row is told afresh.
        SettingsSaveNotice::reset();
        // The file's path is made a folder, so every write fails; the row's value goes into the
        // folder name so the two rows do not share one path.
        const QString path = dir.filePath(QString("told-%1/Option.ini").arg(windowShows));
        QVERIFY(QDir().mkpath(path));
        OptionIni::setPath(path);

        // Two separate writes both fail, yet only one message is expected.
        OptionIni::rememberConnection({"9600", "3", "4001", "10.0.0.7", "Vertex", "VX-0808V", ConnectOption::COM});
        OptionIni::setDevice2Ip("10.0.0.3");

        // Teller and prompt are cleared before the checks, so a failing check leaves nothing
        // pointing at these locals.
        SettingsSaveNotice::setTeller({});
        UserPrompt::install(nullptr);
        const QStringList told = windowShows ? toldInWindow : prompt.messages;
        QCOMPARE(told, QStringList{"Settings not saved (a folder stands in its place): cannot write " + path});
        // With the window up, the box gets nothing at all.
        QCOMPARE(prompt.messages.size(), windowShows ? 0 : 1);
        QVERIFY(QFileInfo(path).isDir());
    }

    void optionFileLocation_data()
    {
        QTest::addColumn<QStringList>("programFolderHolds");
        QTest::addColumn<bool>("besideProgram");

        // The program folder's contents decide: with the catalogue or an Option.ini in it, the
        // file lies beside the program; otherwise it goes in the config folder.
        QTest::newRow("build folder: the catalogue lies beside the program") << QStringList{"MatriOption.db"} << true;
        QTest::newRow("installed, run by root: a writable folder of programs only") << QStringList{} << false;
        QTest::newRow("installed, with an Option.ini put beside it by hand") << QStringList{"Option.ini"} << true;
    }

    // An installed console must not write into the system's program folder
    // (which root can write to) nor leave a file there that no package owns.
    void optionFileLocation()
    {
        QFETCH(QStringList, programFolderHolds);
        QFETCH(bool, besideProgram);
        QTemporaryDir program;
        for (const QString &name : programFolderHolds)
            QVERIFY(QFile(QDir(program.path()).filePath(name)).open(QIODevice::WriteOnly));
        const QString config = dir.filePath("config/matrix-console");

        const QString path = OptionIni::defaultPathFor(program.path(), config);
        QCOMPARE(path, QDir(besideProgram ? program.path() : config).filePath("Option.ini"));
        // Choosing the path must not create the config folder.
        QVERIFY(!QFileInfo::exists(config));
    }

    void optionFileDefaultsAndRoundTrip()
    {
        OptionIni::setPath(dir.filePath("Option.ini"));
        QCOMPARE(OptionIni::lastConnect(), QString("None"));
        QCOMPARE(OptionIni::device2Ip(), QString("192.168.0.3"));
        // As the checks below show, Emulate is stored as "2".
        OptionIni::setLastConnect(ConnectOption::Emulate);
        OptionIni::setComPortNo("12");
        OptionIni::setDevice2Ip("10.0.0.3");
        QCOMPARE(OptionIni::lastConnect(), QString("2"));
        QCOMPARE(OptionIni::comPortNo(), QString("12"));
        QCOMPARE(OptionIni::device2Ip(), QString("10.0.0.3"));
        // Each section is made on first write, in the order of the writes, with CR LF ends.
        QCOMPARE(contentOf(OptionIni::path()),
                 QByteArray("[Matrix]\r\nlastconect=2\r\n[COM]\r\nPortNo=12\r\n[NET]\r\nDevice2_IP=10.0.0.3\r\n"));
    }

    // Only "1" switches the console's own reconnecting on.
    void reconnectKey_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("on");
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("reconnect=1") << QByteArray("[NET]\r\nreconnect=1\r\n") << true;
        QTest::newRow("other case and blanks") << QByteArray("[net]\r\n Reconnect = 1 \r\n") << true;
        QTest::newRow("reconnect=0") << QByteArray("[NET]\r\nreconnect=0\r\n") << false;
        QTest::newRow("yes is not 1") << QByteArray("[NET]\r\nreconnect=yes\r\n") << false;
        QTest::newRow("in another section") << QByteArray("[COM]\r\nreconnect=1\r\n") << false;
    }

    void reconnectKey()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, on);
        // The data tag gives each row its own file; a row with no bytes writes none, so "no file"
        // really has no file.
        const QString path = dir.filePath(QString("reconnect-%1.ini").arg(QTest::currentDataTag()));
        if (!file.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        OptionIni::setPath(path);
        // Only the exact value 1, after trimming blanks, counts; 0 and "yes" both read as off.
        QCOMPARE(OptionIni::autoReconnect(), on);
    }

    // Seconds a TCP connect may wait for an answer; what is no whole number
    // of seconds in range gets the default of 5.
    void connectTimeoutKey_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("seconds");
        QTest::newRow("no file") << QByteArray() << 5;
        QTest::newRow("no key") << QByteArray("[NET]\r\nIP=10.0.0.20\r\n") << 5;
        // The accepted range runs from 1 to 600; 0 and 601 both give 5.
        QTest::newRow("one second") << QByteArray("[NET]\r\nconnect_timeout=1\r\n") << 1;
        QTest::newRow("other case and blanks") << QByteArray("[net]\r\n Connect_Timeout = 12 \r\n") << 12;
        QTest::newRow("the longest, 600") << QByteArray("[NET]\r\nconnect_timeout=600\r\n") << 600;
        QTest::newRow("601 is too long") << QByteArray("[NET]\r\nconnect_timeout=601\r\n") << 5;
        QTest::newRow("zero") << QByteArray("[NET]\r\nconnect_timeout=0\r\n") << 5;
        QTest::newRow("negative") << QByteArray("[NET]\r\nconnect_timeout=-3\r\n") << 5;
        QTest::newRow("a fraction") << QByteArray("[NET]\r\nconnect_timeout=2.5\r\n") << 5;
        QTest::newRow("with a unit") << QByteArray("[NET]\r\nconnect_timeout=3s\r\n") << 5;
        QTest::newRow("empty") << QByteArray("[NET]\r\nconnect_timeout=\r\n") << 5;
        QTest::newRow("in another section") << QByteArray("[COM]\r\nconnect_timeout=2\r\n") << 5;
    }

    void connectTimeoutKey()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, seconds);
        const QString path = dir.filePath(QString("timeout-%1.ini").arg(QTest::currentDataTag()));
        if (!file.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        OptionIni::setPath(path);
        QCOMPARE(OptionIni::connectTimeout(), seconds);
    }

    // Seconds, entries and days, read as whole numbers in their ranges; any
    // other text, or none, gives the default.
    void numberKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("value");
        // Defaults are 15 for liveness, 1000000 for keep and 30 for days; liveness alone accepts
        // 0, meaning off.
        QTest::newRow("liveness, none") << "liveness" << QByteArray() << qint64(15);
        QTest::newRow("liveness, off") << "liveness" << QByteArray("[NET]\r\nliveness=0\r\n") << qint64(0);
        QTest::newRow("liveness, 30") << "liveness" << QByteArray("[net]\r\n Liveness = 30 \r\n") << qint64(30);
        QTest::newRow("liveness, an hour") << "liveness" << QByteArray("[NET]\r\nliveness=3600\r\n") << qint64(3600);
        QTest::newRow("liveness, too long") << "liveness" << QByteArray("[NET]\r\nliveness=3601\r\n") << qint64(15);
        QTest::newRow("liveness, negative") << "liveness" << QByteArray("[NET]\r\nliveness=-1\r\n") << qint64(15);
        QTest::newRow("liveness, a unit") << "liveness" << QByteArray("[NET]\r\nliveness=5s\r\n") << qint64(15);
        QTest::newRow("keep, none") << "keep" << QByteArray() << qint64(1000000);
        QTest::newRow("keep, one") << "keep" << QByteArray("[Log]\r\nkeep=1\r\n") << qint64(1);
        // keep runs from 1 to 100000000; one more, or zero, gives the default.
        QTest::newRow("keep, most") << "keep" << QByteArray("[Log]\r\nkeep=100000000\r\n") << qint64(100000000);
        QTest::newRow("keep, too many") << "keep" << QByteArray("[Log]\r\nkeep=100000001\r\n") << qint64(1000000);
        QTest::newRow("keep, zero") << "keep" << QByteArray("[Log]\r\nkeep=0\r\n") << qint64(1000000);
        QTest::newRow("days, none") << "days" << QByteArray() << qint64(30);
        QTest::newRow("days, a week") << "days" << QByteArray("[LOG]\r\ndays=7\r\n") << qint64(7);
        QTest::newRow("days, zero") << "days" << QByteArray("[Log]\r\ndays=0\r\n") << qint64(30);
        QTest::newRow("days, in another section") << "days" << QByteArray("[NET]\r\ndays=7\r\n") << qint64(30);
    }

    void numberKeys()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, file);
        QFETCH(qint64, value);
        const QString path = dir.filePath(QString("number-%1.ini").arg(QTest::currentDataTag()));
        if (!file.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        OptionIni::setPath(path);
        // The key column picks which getter is checked.
        const qint64 read = key == "liveness" ? OptionIni::liveness() : key == "keep" ? OptionIni::logKeep() : OptionIni::logDays();
        QCOMPARE(read, value);
    }

    // The log folder: none by default; a relative one lies beside the file.
    void logDirKey()
    {
        const QString path = fileWith("[Log]\r\ndir=logs\r\n");
        OptionIni::setPath(path);
        // A relative folder is resolved against the folder of the file itself; an absolute one is
        // kept as is, and no key gives an empty string.
        QCOMPARE(OptionIni::logDir(), QFileInfo(path).dir().filePath("logs"));
        OptionIni::setPath(fileWith("[Log]\r\ndir=/var/log/matrix\r\n"));
        QCOMPARE(OptionIni::logDir(), QString("/var/log/matrix"));
        OptionIni::setPath(fileWith("[NET]\r\nIP=10.0.0.20\r\n"));
        QCOMPARE(OptionIni::logDir(), QString());
    }

    // The seven keys of a connection go in one replacement of the file,
    // lastconect among them: a reader or a crash never meets half of them.
    void connectionIsRememberedInOneWrite()
    {
        QTemporaryDir own;
        const QString path = own.filePath("Option.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("; kept\r\n[Matrix]\r\nlastconect=1\r\nname=Old\r\n[Ports]\r\nCOM3=/dev/ttyUSB0\r\n");
        file.close();
        OptionIni::setPath(path);

        // Non-blocking, so reading stops once the event queue is empty instead of waiting.
        const int watch = inotify_init1(IN_NONBLOCK);
        QVERIFY(watch >= 0);
        // IN_MOVED_TO catches a side file renamed onto Option.ini, and IN_CLOSE_WRITE catches a
        // write in place; seven separate writes would give seven events named Option.ini.
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(own.path()).constData(), IN_MOVED_TO | IN_CLOSE_WRITE) >= 0);
        OptionIni::rememberConnection({"115200", "4", "4001", "10.0.0.20", "Vertex", "VX-1616AV", ConnectOption::NET});
        int replaced = 0;
        // Aligned so the cast to inotify_event below is valid.
        alignas(inotify_event) char events[4096];
        // read returns -1 once the queue is empty, which ends the loop.
        for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
            for (char *at = events; at < events + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if (event->len > 0 && QByteArray(event->name) == "Option.ini")
                    ++replaced;
                // Each record is the fixed header plus len bytes of name, which may be padded.
                at += sizeof(inotify_event) + event->len;
            }
        ::close(watch);
        QCOMPARE(replaced, 1);
        // The existing Ports section stays in place; COM and NET are appended in that order, and
        // as the bytes show, NET is stored as lastconect=0.
        QCOMPARE(contentOf(path), QByteArray("; kept\r\n[Matrix]\r\nlastconect=0\r\nname=VX-1616AV\r\ntype=Vertex\r\n"
                                             "[Ports]\r\nCOM3=/dev/ttyUSB0\r\n[COM]\r\nbaudrate=115200\r\nPortNo=4\r\n"
                                             "[NET]\r\nport=4001\r\nIP=10.0.0.20\r\n"));
    }

    // Within a reading the file is read once: a change made to it by
    // someone else meanwhile shows only afterwards; the console's own writes
    // show at once.
    void readingReadsTheFileOnce()
    {
        const QString path = fileWith("[Matrix]\r\nname=First\r\n");
        OptionIni::setPath(path);
        {
            // Reading is a scope object: while it lives, getters use one read of the file.
            const OptionIni::Reading once;
            QCOMPARE(OptionIni::modelName(), QString("First"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Matrix]\r\nname=Second\r\ntype=Castra\r\n");
            file.close();
            QCOMPARE(OptionIni::modelName(), QString("First"));
            // type is absent from the first read, so it gives "None" though the file now holds it.
            QCOMPARE(OptionIni::modelSeries(), QString("None"));
            {
                const OptionIni::Reading inner; // within the outer one: the same reading
                QCOMPARE(OptionIni::modelName(), QString("First"));
            }
            QCOMPARE(OptionIni::modelName(), QString("First"));
            // The console's own write goes through the file as it stands now, so afterwards the
            // outside change shows too: type reads Castra while still inside the reading.
            OptionIni::setComPortNo("7");
            QCOMPARE(OptionIni::comPortNo(), QString("7"));
            QCOMPARE(OptionIni::modelSeries(), QString("Castra"));
        }
        // With the reading over, each getter reads the file afresh.
        QCOMPARE(OptionIni::modelName(), QString("Second"));
    }
};

// Runs under a console application with no GUI; the moc include is needed because the Q_OBJECT
// class is declared in this file.
QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profile_file.moc"
