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
        const QString output =
            runToEnd(install, MATRIX_CMAKE, {"--install", MATRIX_BUILD_DIR, "--prefix", prefix.path()});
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
        QCOMPARE(entry.value(0), QString("[Desktop Entry]"));
        QCOMPARE(valueOf(entry, "Exec"), QString("matrix-console"));
        QVERIFY(QFileInfo(installed("bin/" + valueOf(entry, "Exec"))).isExecutable());
        QVERIFY(QFileInfo::exists(installed("share/icons/hicolor/scalable/apps/" + valueOf(entry, "Icon") + ".svg")));
        const QStringList categories = valueOf(entry, "Categories").split(';', Qt::SkipEmptyParts);
        QVERIFY(categories.contains("AudioVideo"));
        QVERIFY(categories.contains("Utility"));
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

    // The manual page is written from --help at build time: every option
    // the console takes is in it.
    void manualPageListsEveryOption()
    {
        QProcess help;
        const QString text = runToEnd(help, installed("bin/matrix-console"), {"--help"});
        QCOMPARE(help.exitCode(), 0);
        const QString page = linesOf(installed("share/man/man1/matrix-console.1.gz")).join('\n');
        QVERIFY(page.contains(".SH OPTIONS"));
        const QRegularExpression option("--[a-z][a-z-]+");
        int found = 0;
        for (auto match = option.globalMatch(text); match.hasNext(); ++found) {
            const QString name = match.next().captured();
            QVERIFY2(page.contains(QString(name).replace("-", "\\-")), qPrintable(name));
        }
        QVERIFY(found >= 8);
    }
};

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
