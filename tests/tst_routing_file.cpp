// SPDX-License-Identifier: MIT
// Routing files: what is written, what reading refuses and why, the check
// against the switcher, and how a file becomes pending changes.

#include "catalogue/matrix_option.h"
#include "console/command_sender.h"
#include "console/log_sink.h"
#include "console/routing_file.h"
#include "console/routing_model.h"
#include "link/command_transport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds the switcher that files are checked against. Its model and series are the ones ValidFile
// names, and it has 8 inputs and 4 outputs by default, so a file's counts and route numbers are
// judged against these. The kind arrives as an int because the data tables carry ints.
MatrixOption switcher(int kind = MatrixOption::AudioAndVideo, int inputs = 8, int outputs = 4)
{
    MatrixOption option;
    option.matrixName = "VX-0804AV";
    option.modelName = "VX-0804AV";
    option.modelSeries = "Vertex";
    option.inputCount = inputs;
    option.outputCount = outputs;
    option.signalKind = MatrixOption::SignalKind(kind);
    option.connect.mode = ConnectOption::NET;
    return option;
}

// Commands as they would go out, without waits.
class Recorder : public CommandTransport {
public:
    // Keeps each command as Latin-1 text of exactly count bytes and returns at once, so tests
    // compare the order and spelling of what Commit sends without any transport behind it.
    void Send(const char *bytes, int count) override { sent << QString::fromLatin1(bytes, count); }
    QStringList sent;
};

// Every refusal row starts from this text and changes it by one textual replacement. It names
// input 2, routes output 1 both signals from input 2 and names it "Stage", closes output 3's video
// (0) while audio comes from 5, and lists nothing for outputs 2 and 4.
const QByteArray ValidFile = R"({
  "format": 1, "model": "VX-0804AV", "series": "Vertex", "inputs": 8, "outputs": 4,
  "input_names": {"2": "Camera 2"},
  "routes": [
    {"output": 1, "video": 2, "audio": 2, "name": "Stage"},
    {"output": 3, "video": 0, "audio": 5}
  ]
})";

} // namespace

class TestRoutingFile : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so each starts with a fresh model and
    // sender bound to the member option. setPause gets an empty function so sends do not wait. The
    // recorder is cleared last, so recorder.sent holds only what the test itself causes.
    void init()
    {
        option = switcher();
        model = std::make_unique<RoutingModel>();
        model->Setup(&option);
        sender = std::make_unique<CommandSender>();
        sender->attach({&option, nullptr, &recorder, &log});
        sender->setPause([] {});
        model->attach(sender.get());
        recorder.sent.clear();
    }

    void writtenFileReadsBackAsTaken_data();
    void writtenFileReadsBackAsTaken();
    void badFileIsRefusedNamingWhere_data();
    void badFileIsRefusedNamingWhere();
    void otherSwitcherIsRefusedNamingBoth_data();
    void otherSwitcherIsRefusedNamingBoth();
    void loadingHoldsOnlyTheDifferencesAndTakeSendsThem();
    void writingIsAtomicAndReadingAMissingFileNamesIt();

private:
    // The model and sender keep pointers to this option; being declared first, it is destroyed
    // after them. Tests that assign a new switcher() must call Setup again.
    MatrixOption option;
    std::unique_ptr<RoutingModel> model;
    std::unique_ptr<CommandSender> sender;
    Recorder recorder;
    StringLogSink log;
};

// One row per signal kind. routeKeys is sorted because QJsonObject::keys() returns keys in sorted
// order. It has no "name" because output 1 gets no name from the lookup, so an empty name is left
// out of the route.
void TestRoutingFile::writtenFileReadsBackAsTaken_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("routeKeys");
    QTest::newRow("video and audio") << int(MatrixOption::AudioAndVideo) << QStringList{"audio", "output", "video"};
    QTest::newRow("video only") << int(MatrixOption::VideoOnly) << QStringList{"output", "video"};
    QTest::newRow("audio only") << int(MatrixOption::AudioOnly) << QStringList{"audio", "output"};
}

void TestRoutingFile::writtenFileReadsBackAsTaken()
{
    QFETCH(int, kind);
    QFETCH(QStringList, routeKeys);
    // The model still points at the member option, which now has the row's kind; Setup must run
    // again so the ports and kind are rebuilt from it.
    option = switcher(kind);
    model->Setup(&option);
    // Routes as replies would set them: output 1 video from 3 and audio from 4, output 4 both from
    // 8, outputs 2 and 3 closed.
    model->RouteVideo(3, 1);
    model->RouteAudio(4, 1);
    model->RouteAV(8, 4);
    // The quote in an input name and the comma in an output name check that escaping survives
    // writing and reading. Every other port gets an empty name.
    const PortNameLookup names = [](PortKind port, int number) {
        if (port == PortKind::Input && number == 3)
            return QStringLiteral("Camera \"3\"");
        if (port == PortKind::Output && number == 4)
            return QStringLiteral("Projector, left");
        return QString();
    };

    const RoutingSnapshot taken = SnapshotOf(*model, names);
    const QByteArray text = RoutingFileText(taken);
    // Plain JSON, keys as documented, a key per signal the switcher carries.
    const QJsonObject object = QJsonDocument::fromJson(text).object();
    QCOMPARE(object.value("format").toInt(), 1);
    QCOMPARE(object.value("model").toString(), "VX-0804AV");
    QCOMPARE(object.value("series").toString(), "Vertex");
    // The file lists every output of the switcher, closed ones included, so a 4-output switcher
    // gives 4 routes. The file that ValidFile holds lists only two, and reading still accepts it.
    QCOMPARE(object.value("routes").toArray().size(), 4);
    // Routes are written in output order, so index 0 is output 1.
    QCOMPARE(object.value("routes").toArray().at(0).toObject().keys(), routeKeys);
    QVERIFY(QDateTime::fromString(object.value("time").toString(), Qt::ISODate).isValid());

    const RoutingFileRead read = ParseRoutingFile(text);
    QVERIFY2(read.snapshot, qPrintable(read.problem));
    QCOMPARE(read.snapshot->signalKind, kind);
    QCOMPARE(read.snapshot->inputNames.value(3), "Camera \"3\"");
    // Index is the output number minus one: index 3 is output 4, named by the lookup above.
    QCOMPARE(read.snapshot->routes.at(3).name, "Projector, left");
    // An empty mismatch text means the file fits the switcher.
    QVERIFY(SnapshotMismatch(*read.snapshot, option).isEmpty());
    // Read back, it equals the routing it was taken from.
    QVERIFY(RoutingDifferences(*model, *read.snapshot).empty());
}

void TestRoutingFile::badFileIsRefusedNamingWhere_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");
    const auto with = [](QByteArray text, const QByteArray &from, const QByteArray &to) {
        return text.replace(from, to);
    };
    // JSON syntax errors are reported by line and column of the text rather than by byte offset.
    // Only the expected start of the message is checked, since the test uses startsWith.
    QTest::newRow("not JSON: no comma at the end of line 5")
        << with(ValidFile, "\"Stage\"},", "\"Stage\"}") << "line 6, column 6: missing value separator";
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "the file holds no JSON object";
    // Renaming a key leaves the required field absent. The report names the missing field, not the
    // unknown one.
    QTest::newRow("routes missing") << with(ValidFile, "\"routes\"", "\"paths\"") << "field \"routes\": missing";
    QTest::newRow("model missing") << with(ValidFile, "\"model\"", "\"modell\"") << "field \"model\": missing";
    QTest::newRow("format newer") << with(ValidFile, "\"format\": 1", "\"format\": 2")
                                  << "field \"format\": 2 is newer than this program reads (1)";
    QTest::newRow("outputs not a number")
        << with(ValidFile, "\"outputs\": 4", "\"outputs\": \"4\"") << "field \"outputs\": \"4\" is not a whole number";
    // 0 is a valid input and means closed. The upper bound is the file's own input count, 8.
    QTest::newRow("input beyond the switcher's")
        << with(ValidFile, "\"audio\": 5", "\"audio\": 9") << "field \"routes[1].audio\": 9 is outside 0 ... 8";
    QTest::newRow("fraction") << with(ValidFile, "\"video\": 2", "\"video\": 2.5")
                              << "field \"routes[0].video\": 2.5 is not a whole number";
    // Each output may appear once. The second listing, at index 1, is the one reported.
    QTest::newRow("output listed twice") << with(ValidFile, "\"output\": 3", "\"output\": 1")
                                         << "field \"routes[1].output\": output 1 is listed twice";
    QTest::newRow("route without output")
        << with(ValidFile, "{\"output\": 3, ", "{") << "field \"routes[1].output\": missing";
    // Which signals a file carries is taken from the keys of its first route. Every later route
    // must have the same keys, so a route that drops "video" is refused.
    QTest::newRow("routes of two kinds")
        << with(ValidFile, "\"video\": 0, \"audio\": 5", "\"audio\": 5")
        << "field \"routes[1]\": carries audio only, the routes before it video and audio";
    // Input-name keys are text holding an input number from 1 to the file's input count.
    QTest::newRow("input name for no input") << with(ValidFile, "{\"2\": \"Camera 2\"}", "{\"12\": \"Camera\"}")
                                             << "field \"input_names.12\": \"12\" is no input of 1 ... 8";
    QTest::newRow("output name not text")
        << with(ValidFile, "\"name\": \"Stage\"", "\"name\": 7") << "field \"routes[0].name\": 7 is not a text";
}

void TestRoutingFile::badFileIsRefusedNamingWhere()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    const RoutingFileRead read = ParseRoutingFile(text);
    // A refused file gives no snapshot at all, not a partial one.
    QVERIFY(!read.snapshot);
    QVERIFY2(read.problem.startsWith(problem), qPrintable(read.problem));
}

// These rows change only the file's identity, so parsing succeeds and only SnapshotMismatch
// refuses. The whole message is compared, and each side is described as "series model (inputs x
// outputs, signals)".
void TestRoutingFile::otherSwitcherIsRefusedNamingBoth_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("problem");
    const QString here = "but this switcher is Vertex VX-0804AV (8 x 4, video and audio).";
    QTest::newRow("another model") << QByteArray("\"VX-0804AV\"") << QByteArray("\"CS-3232AV\"")
                                   << "The routing file is for Vertex CS-3232AV (8 x 4, video and audio), " + here;
    QTest::newRow("another series") << QByteArray("\"Vertex\"") << QByteArray("\"Castra\"")
                                    << "The routing file is for Castra VX-0804AV (8 x 4, video and audio), " + here;
    QTest::newRow("another size") << QByteArray("\"inputs\": 8") << QByteArray("\"inputs\": 16")
                                  << "The routing file is for Vertex VX-0804AV (16 x 4, video and audio), " + here;
    // The model name is compared without regard to case, so this row expects an empty problem.
    QTest::newRow("model in another case fits")
        << QByteArray("\"VX-0804AV\"") << QByteArray("\"vx-0804av\"") << QString();
}

void TestRoutingFile::otherSwitcherIsRefusedNamingBoth()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, problem);
    const RoutingFileRead read = ParseRoutingFile(QByteArray(ValidFile).replace(from, to));
    QVERIFY2(read.snapshot, qPrintable(read.problem));
    QCOMPARE(SnapshotMismatch(*read.snapshot, option), problem);

    // For the fitting row, a video-only switcher must still refuse the file, because the file
    // carries both signals.
    const MatrixOption videoOnly = switcher(MatrixOption::VideoOnly);
    if (problem.isEmpty())
        QVERIFY(SnapshotMismatch(*read.snapshot, videoOnly).contains("video only"));
}

void TestRoutingFile::loadingHoldsOnlyTheDifferencesAndTakeSendsThem()
{
    // Output 1 AV from 5, output 2 AV from 2, output 3 video 3 audio 5, output 4 closed.
    model->RouteAV(5, 1);
    // Before the load, outputs 2 and 4 already match the file or are absent from it. Output 1
    // differs in both signals and output 3 differs only in video.
    model->RouteAV(2, 2);
    model->RouteVideo(3, 3);
    model->RouteAudio(5, 3);
    // Selection of input 6's audio on output 4, left pending before the load.
    model->Select(6, 4, RouteSignal::Audio); // held, and dropped by the load

    const RoutingFileRead read = ParseRoutingFile(ValidFile);
    QVERIFY(read.snapshot);
    // Differences come in output order, audio before video within an output. That gives output 1
    // audio, output 1 video, then output 3 video. A file value of 0 means close.
    const std::vector<RouteDifference> differences = RoutingDifferences(*model, *read.snapshot);
    QCOMPARE(differences.size(), 3u);
    QCOMPARE(differences[0].output, 1);
    QCOMPARE(differences[0].signal, RouteSignal::Audio);
    QCOMPARE(differences[0].live, 5);
    QCOMPARE(differences[0].file, 2);
    QCOMPARE(differences[2].output, 3);
    QCOMPARE(differences[2].signal, RouteSignal::Video);
    QCOMPARE(differences[2].file, 0);

    model->setImmediateChanges(true);
    // Returns how many changes it held, here 3, and switches the model to Hold/Verify so the
    // operator must Take them.
    QCOMPARE(HoldRoutingFile(*model, *read.snapshot), 3);
    QVERIFY(!model->immediateChanges());
    QVERIFY(recorder.sent.isEmpty()); // loading sends nothing
    QCOMPARE(model->routesOf(1).pendingVideo, 2);
    QCOMPARE(model->routesOf(1).pendingAudio, 2);
    QCOMPARE(model->routesOf(3).pendingVideo, 3); // held as the route in force: a close
    QCOMPARE(model->routesOf(3).pendingAudio, 0);
    QCOMPARE(model->routesOf(4).pendingAudio, 0); // the earlier held change is gone
    // Output 1's equal pending audio and video go out as one both-signal command. Output 3's
    // pending video equals the route in force, so it goes out as a close with input 0.
    model->Commit();
    QCOMPARE(recorder.sent, (QStringList{"2B1.", "0V3."}));
}

void TestRoutingFile::writingIsAtomicAndReadingAMissingFileNamesIt()
{
    // A file with old content already sits at the path, so the write must replace it, leaving
    // show.json as the only file in the folder afterwards.
    QTemporaryDir folder;
    const QString path = folder.filePath("show.json");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // A fresh model from init has every output closed, but the snapshot still holds one route per
    // output.
    QVERIFY(WriteRoutingFile(path, SnapshotOf(*model)));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"show.json"}); // no side file left
    const RoutingFileRead read = ReadRoutingFile(path);
    QVERIFY2(read.snapshot, qPrintable(read.problem));
    QCOMPARE(int(read.snapshot->routes.size()), 4);

    const RoutingFileRead missing = ReadRoutingFile(folder.filePath("none.json"));
    QVERIFY(!missing.snapshot);
    // A read failure starts with the full path and ": " so the message says which file failed.
    QVERIFY(missing.problem.startsWith(folder.filePath("none.json") + ": "));
    // Writing into a folder that does not exist reports failure by returning false.
    QVERIFY(!WriteRoutingFile(folder.filePath("no/such/folder.json"), SnapshotOf(*model)));
}

QTEST_GUILESS_MAIN(TestRoutingFile)
#include "tst_routing_file.moc"
