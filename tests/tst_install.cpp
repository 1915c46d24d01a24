// SPDX-License-Identifier: MIT
// The build installed into a scratch prefix, the way the Debian package lays
// it out, and the installed programs run from there.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int Patience = 60000; // ms; copying a few files and a start-up take far less

QString runToEnd(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.start(program, arguments);
    if (!process.waitForFinished(Patience))
        process.kill();
    return QString::fromUtf8(process.readAllStandardOutput());
}

const QStringList Programs = QString(MATRIX_PROGRAMS).split(',');
const QStringList Docs = QString(MATRIX_DOCS).split(',');

// What a tool says when it finds nothing wrong, or why it could not run.
QString checkedBy(const QString &program, const QStringList &arguments, bool &clean)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    const QString output = runToEnd(tool, program, arguments);
    clean = tool.error() == QProcess::UnknownError && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    return tool.error() == QProcess::FailedToStart ? program + " is missing (scripts/build.sh installs it)" : output;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

private:
    QTemporaryDir scratch;
    QDir prefix;
    QDir home;

    QString installed(const QString &path) const { return prefix.filePath(path); }

    // A user of the installed console with nothing of their own yet; the
    // machine's shared data folders are left out, so that the catalogue
    // found is the one installed here.
    QProcessEnvironment userEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        environment.insert("XDG_DATA_HOME", home.filePath(".local/share"));
        environment.insert("XDG_DATA_DIRS", home.filePath("no-shared-data"));
        return environment;
    }

    // Every line of an installed text file, gzipped or not.
    QStringList linesOf(const QString &path) const
    {
        QProcess reader;
        const QString text = path.endsWith(".gz") ? runToEnd(reader, "gzip", {"-dc", path}) : [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        }();
        return text.split('\n');
    }

    QString valueOf(const QStringList &lines, const QString &key) const
    {
        for (const QString &line : lines)
            if (line.startsWith(key + '='))
                return line.mid(key.size() + 1);
        return QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        QVERIFY(QDir(scratch.path()).mkpath("prefix") && QDir(scratch.path()).mkpath("home"));
        prefix.setPath(QDir(scratch.path()).filePath("prefix"));
        home.setPath(QDir(scratch.path()).filePath("home"));
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        // Stripped, as the package is.
        const QString output =
            runToEnd(install, MATRIX_CMAKE, {"--install", MATRIX_BUILD_DIR, "--prefix", prefix.path(), "--strip"});
        QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, qPrintable(output));
    }

    void installsEveryPiece_data()
    {
        QTest::addColumn<QString>("path");

        QTest::newRow("the console") << "bin/matrix-console";
        QTest::newRow("the simulator") << "bin/matrix-switcher-sim";
        QTest::newRow("the catalogue in the shared data folder") << "share/matrix-console/MatriOption.db";
        QTest::newRow("the menu entry") << "share/applications/matrix-console.desktop";
        QTest::newRow("the icon") << "share/icons/hicolor/scalable/apps/matrix-console.svg";
        QTest::newRow("the console's manual page") << "share/man/man1/matrix-console.1.gz";
        QTest::newRow("the simulator's manual page") << "share/man/man1/matrix-switcher-sim.1.gz";
        QTest::newRow("the software centres' metadata") << "share/metainfo/" MATRIX_APPSTREAM_ID ".metainfo.xml";
        QTest::newRow("the licence") << "share/doc/matrix-console/copyright";
        QTest::newRow("the changelog") << "share/doc/matrix-console/changelog.gz";
        for (const QString &program : Programs) {
            QTest::addRow("%s", qPrintable(program)) << "bin/" + program;
            QTest::addRow("manual page of %s", qPrintable(program)) << "share/man/man1/" + program + ".1.gz";
            QTest::addRow("bash completion of %s", qPrintable(program))
                << "share/bash-completion/completions/" + program;
        }
        for (const QString &doc : Docs)
            QTest::addRow("note %s", qPrintable(doc)) << "share/doc/matrix-console/" + doc + ".gz";
    }

    void installsEveryPiece()
    {
        QFETCH(QString, path);
        QVERIFY2(QFileInfo(installed(path)).isFile(), qPrintable(installed(path)));
        if (path.startsWith("bin/"))
            QVERIFY(QFileInfo(installed(path)).isExecutable());
    }

    // The menu starts a program on the search path by its name and shows the
    // icon by its name: both must be what is installed.
    void menuEntryNamesWhatIsInstalled()
    {
        const QStringList entry = linesOf(installed("share/applications/matrix-console.desktop"));
        // Comments (the licence line) may come before the first group.
        QCOMPARE(entry.filter(QRegularExpression("^[^#]")).value(0), QString("[Desktop Entry]"));
        QCOMPARE(valueOf(entry, "Exec"), QString("matrix-console"));
        QVERIFY(QFileInfo(installed("bin/" + valueOf(entry, "Exec"))).isExecutable());
        QVERIFY(QFileInfo::exists(installed("share/icons/hicolor/scalable/apps/" + valueOf(entry, "Icon") + ".svg")));
        // One main category, or menus list the console under each of them.
        const QStringList mainCategories{"AudioVideo", "Audio", "Video", "Development", "Education", "Game",
                                         "Graphics",   "Network", "Office", "Science", "Settings", "System",
                                         "Utility"};
        QStringList categories = valueOf(entry, "Categories").split(';', Qt::SkipEmptyParts);
        categories.removeIf([&](const QString &category) { return !mainCategories.contains(category); });
        QCOMPARE(categories, QStringList{"AudioVideo"});
    }

    // What distributions run on a desktop entry and on AppStream metadata,
    // hints and pedantic remarks included. The addresses in the metadata
    // are placeholders that no network would reach.
    void desktopFilesPassTheirValidators_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("menu entry")
            << "desktop-file-validate" << QStringList{installed("share/applications/matrix-console.desktop")};
        QTest::newRow("AppStream metadata")
            << "appstreamcli"
            << QStringList{"validate", "--no-net", "--pedantic",
                           installed("share/metainfo/" MATRIX_APPSTREAM_ID ".metainfo.xml")};
    }

    void desktopFilesPassTheirValidators()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        bool clean = false;
        const QString output = checkedBy(program, arguments, clean);
        QVERIFY2(clean, qPrintable(output));
        const QStringList remarks = output.split('\n').filter(QRegularExpression("^[A-Z]: |hint:|warning:|error:"));
        QVERIFY2(remarks.isEmpty(), qPrintable(remarks.join('\n')));
    }

    // The software centre finds the menu entry by its id, shows this
    // release and the programs, and shows the pictures the README shows.
    void metainfoNamesTheMenuEntryReleaseAndScreenshots()
    {
        const QString metainfo = linesOf(installed("share/metainfo/" MATRIX_APPSTREAM_ID ".metainfo.xml")).join('\n');
        QVERIFY(metainfo.contains("<id>" MATRIX_APPSTREAM_ID "</id>"));
        const QRegularExpression launchable("<launchable type=\"desktop-id\">([^<]+)</launchable>");
        const QString desktopId = launchable.match(metainfo).captured(1);
        QVERIFY2(QFileInfo::exists(installed("share/applications/" + desktopId)), qPrintable(desktopId));
        QVERIFY(metainfo.contains("<release version=\"" MATRIX_VERSION "\""));
        QVERIFY(metainfo.contains("<project_license>MIT</project_license>"));
        for (const QString &program : Programs)
            QVERIFY2(metainfo.contains("<binary>" + program + "</binary>"), qPrintable(program));

        QFile readme(QString(MATRIX_SOURCE_DIR) + "/README.md");
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString readmeText = QString::fromUtf8(readme.readAll());
        QStringList readmePictures;
        for (auto match = QRegularExpression("docs/images/([a-z-]+\\.png)").globalMatch(readmeText); match.hasNext();)
            readmePictures << match.next().captured(1);
        QStringList shown;
        for (auto match = QRegularExpression("<image>[^<]*/([a-z-]+\\.png)</image>").globalMatch(metainfo);
             match.hasNext();)
            shown << match.next().captured(1);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown, readmePictures);
    }

    // The licence as a machine-readable copyright file with the terms of
    // LICENSE word for word, and a changelog in Debian's form for this
    // version.
    void licenceAndChangelogAreDebians()
    {
        const QStringList copyright = linesOf(installed("share/doc/matrix-console/copyright"));
        QCOMPARE(copyright.value(0), QString("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
        QVERIFY(copyright.contains("Files: *"));
        QVERIFY(copyright.contains("License: Expat"));
        QStringList terms;
        for (const QString &line : copyright.mid(copyright.lastIndexOf("License: Expat") + 1))
            if (!line.isEmpty())
                terms << (line == " ." ? QString() : line.mid(1));
        QFile licence(QString(MATRIX_SOURCE_DIR) + "/LICENSE");
        QVERIFY(licence.open(QIODevice::ReadOnly));
        const QString licenceText = QString::fromUtf8(licence.readAll());
        QVERIFY(!terms.isEmpty());
        QCOMPARE(terms.join('\n'), licenceText.mid(licenceText.indexOf("Permission")).trimmed());
        const QString holder = licenceText.section('\n', 2, 2).remove("Copyright (c) ");
        QVERIFY(copyright.contains("Copyright: " + holder));

        const QStringList changelog = linesOf(installed("share/doc/matrix-console/changelog.gz"));
        QCOMPARE(changelog.value(0), QString("matrix-console (" MATRIX_VERSION ") unstable; urgency=medium"));
        const QRegularExpression trailer(
            "^ -- [^<]+ <[^@>]+@[^@>]+\\.[a-z]+>  (Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d\\d [A-Z][a-z][a-z] \\d{4} "
            "\\d\\d:\\d\\d:\\d\\d [+-]\\d{4}$");
        const QStringList trailers = changelog.filter(trailer);
        QVERIFY2(!trailers.isEmpty(), qPrintable(changelog.join('\n')));
        QVERIFY2(!trailers.first().contains("localhost"), qPrintable(trailers.first()));
        for (const QString &line : changelog)
            QVERIFY2(line.size() <= 80 || line.startsWith(" -- "), qPrintable(line));
    }

    // Built with Debian's hardening and stripped as Debian strips: position
    // independent, relocations read-only and bound at start-up, a stack
    // protector, no symbol table and no .comment. Fortified libc calls show
    // only where a call's buffer size is known when compiling, and none of
    // the simulator's is: the console stands for the flags every target gets.
    void programsAreHardenedAndStripped_data()
    {
        QTest::addColumn<QString>("program");
        for (const QString &program : Programs)
            QTest::addRow("%s", qPrintable(program)) << program;
    }

    void programsAreHardenedAndStripped()
    {
        QFETCH(QString, program);
        const QString path = installed("bin/" + program);
        auto readelf = [&](const QString &what) {
            bool ran = false;
            const QString output = checkedBy("readelf", {"-W", what, path}, ran);
            return ran ? output : QString();
        };
        QVERIFY(readelf("--file-header").contains(QRegularExpression("Type:\\s+DYN")));
        QVERIFY(readelf("--program-headers").contains("GNU_RELRO"));
        QVERIFY(readelf("--dynamic").contains(QRegularExpression("BIND_NOW|\\(FLAGS_1\\).*\\bNOW\\b")));
        const QString symbols = readelf("--dyn-syms");
        QVERIFY(symbols.contains("__stack_chk_fail"));
        if (program == "matrix-console")
            QVERIFY(symbols.contains(QRegularExpression("__\\w+_chk@")));
        const QString sections = readelf("--section-headers");
        QVERIFY(sections.contains(".text"));
        QVERIFY(!sections.contains(" .comment "));
        QVERIFY(!sections.contains(" .symtab "));
    }

    // Drawn at the sizes a menu and a title bar use: transparent round the
    // rounded corners, opaque within.
    void iconDrawsAtMenuSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("title bar, 16") << 16;
        QTest::newRow("menu, 48") << 48;
        QTest::newRow("launcher, 256") << 256;
    }

    void iconDrawsAtMenuSizes()
    {
        QFETCH(int, size);
        const QIcon icon(installed("share/icons/hicolor/scalable/apps/matrix-console.svg"));
        const QImage image = icon.pixmap(size, size).toImage();
        QVERIFY2(!image.isNull(), "no picture: is Qt's SVG support (libqt6svg6) installed?");
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }

    // Installed, the catalogue lies in the shared data folder, not beside
    // the program; the simulator reads the same one.
    void installedProgramsFindTheCatalogue_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("console") << "bin/matrix-console";
        QTest::newRow("simulator") << "bin/matrix-switcher-sim";
    }

    void installedProgramsFindTheCatalogue()
    {
        QFETCH(QString, program);
        QProcess run;
        run.setProcessEnvironment(userEnvironment());
        const QString output = runToEnd(run, installed(program), {"--list-models"});
        QCOMPARE(run.exitCode(), 0);
        QVERIFY2(output.contains("CS-256256AV"), qPrintable(output));
    }

    // Root may write to the system's program folder: the settings must go
    // to the user's configuration folder all the same, or the package's
    // removal would leave them among the programs.
    void installedConsoleKeepsSettingsInTheUsersFolder()
    {
        QProcess console;
        console.setProcessEnvironment(userEnvironment());
        console.setStandardOutputFile(QProcess::nullDevice());
        console.setStandardErrorFile(QProcess::nullDevice());
        console.start(installed("bin/matrix-console"),
                      {"-platform", "offscreen", "--emulate", "--series", "Vertex", "--model", "VX-1616AV"});
        const QString settings = home.filePath(".config/matrix-console/Option.ini");
        // The keys are written one by one, the mode last: the file can be
        // there before the start is remembered.
        QTRY_VERIFY_WITH_TIMEOUT(linesOf(settings).contains("lastconect=2\r"), Patience);
        QCOMPARE(console.state(), QProcess::Running);
        console.kill();
        console.waitForFinished(Patience);

        QVERIFY(!QFileInfo::exists(installed("bin/Option.ini")));
    }

    // Each manual page is written from --help at build time: every option
    // the program takes is in it, under OPTIONS, with the hand-written
    // sections after it and the project's version in its heading.
    void manualPagesListEveryOption_data()
    {
        QTest::addColumn<QString>("program");
        for (const QString &program : Programs)
            QTest::addRow("%s", qPrintable(program)) << program;
    }

    void manualPagesListEveryOption()
    {
        QFETCH(QString, program);
        QProcess help;
        const QString text = runToEnd(help, installed("bin/" + program), {"--help"});
        QCOMPARE(help.exitCode(), 0);
        const QStringList lines = linesOf(installed("share/man/man1/" + program + ".1.gz"));
        const QString page = lines.join('\n');
        QVERIFY(lines.filter(QRegularExpression("^\\.TH ")).value(0).contains(" " MATRIX_VERSION "\""));
        const QStringList sections = lines.filter(QRegularExpression("^\\.SH ")).replaceInStrings("\"", "");
        for (const char *section : {"OPTIONS", "EXIT STATUS", "FILES", "ENVIRONMENT", "EXAMPLES", "SEE ALSO"})
            QVERIFY2(sections.contains(QString(".SH ") + section), qPrintable(section + (": " + sections.join(", "))));
        const QString options = page.section(".SH OPTIONS", 1).section("\n.SH ", 0, 0);
        const QRegularExpression option("--[a-z][a-z-]+");
        int found = 0;
        for (auto match = option.globalMatch(text); match.hasNext(); ++found) {
            const QString name = match.next().captured();
            QVERIFY2(options.contains(QString(name).replace("-", "\\-")), qPrintable(name));
        }
        QVERIFY(found >= 3);
        for (const QString &other : Programs)
            QVERIFY2(other == program || page.section(".SH \"SEE ALSO\"", 1).contains(QString(other).replace("-", "\\-")),
                     qPrintable(other));
    }

    // Bash completion, installed under each program's name: options from
    // the program's --help, models and series from the installed
    // catalogue, COM numbers and rates.
    void completionOffersWhatTheProgramTakes_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("notOffered");

        QTest::newRow("console option from its --help")
            << QStringList{"matrix-console", "--rec"} << QStringList{"--reconnect"} << QStringList{};
        QTest::newRow("simulator option from its --help")
            << QStringList{"matrix-switcher-sim", "--dr"} << QStringList{"--drop-after"} << QStringList{"--reconnect"};
        QTest::newRow("models of the catalogue")
            << QStringList{"matrix-console", "--model", "CS-256"} << QStringList{"CS-256256AV"} << QStringList{};
        QTest::newRow("models of the series named before")
            << QStringList{"matrix-console", "--series", "vertex", "--model", ""} << QStringList{"VX-1616AV"}
            << QStringList{"CS-256256AV", "Model"};
        QTest::newRow("series of the catalogue")
            << QStringList{"matrix-console", "--series", "V"} << QStringList{"Vertex"} << QStringList{"Series"};
        QTest::newRow("simulator's models")
            << QStringList{"matrix-switcher-sim", "--model", "VX-16"} << QStringList{"VX-1616AV"} << QStringList{};
        QTest::newRow("COM numbers written COMn")
            << QStringList{"matrix-console", "--com", "COM1"} << QStringList{"COM1", "COM10", "COM16"}
            << QStringList{"COM17", "COM2"};
        QTest::newRow("rates") << QStringList{"matrix-console", "--baud", "1"} << QStringList{"19200", "115200"}
                               << QStringList{"9600"};
    }

    void completionOffersWhatTheProgramTakes()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, notOffered);
        const QString script = R"(
            source /usr/share/bash-completion/bash_completion || exit 3
            source "$COMPLETION" || exit 4
            COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
            spec=$(complete -p "$1") || exit 5
            function=${spec#*-F }
            ${function%% *} "$PROGRAM" "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
            printf '%s\n' "${COMPREPLY[@]}")";
        QProcess bash;
        QProcessEnvironment environment = userEnvironment();
        environment.insert("COMPLETION", installed("share/bash-completion/completions/" + words.first()));
        environment.insert("PROGRAM", installed("bin/" + words.first()));
        bash.setProcessEnvironment(environment);
        const QString output = runToEnd(bash, "bash", QStringList{"-c", script, "bash"} + words);
        QVERIFY2(bash.exitCode() == 0, qPrintable(QString::fromUtf8(bash.readAllStandardError())));
        const QStringList candidates = output.split('\n', Qt::SkipEmptyParts);
        for (const QString &candidate : offered)
            QVERIFY2(candidates.contains(candidate), qPrintable(candidate + " not in: " + candidates.join(' ')));
        for (const QString &candidate : notOffered)
            QVERIFY2(!candidates.contains(candidate), qPrintable(candidate + " in: " + candidates.join(' ')));
    }
};

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
