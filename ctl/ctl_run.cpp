// SPDX-License-Identifier: MIT
#include "ctl/ctl_run.h"

#include "base/text_table.h"
#include "catalogue/catalogue.h"
#include "catalogue/named_model.h"
#include "console/command_log.h"
#include "console/routing_file.h"
#include "ctl/switcher_session.h"
#include "link/command_transport.h"
#include "settings/option_ini.h"
#include "settings/port_names_file.h"
#include "wire/preset_name.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace {

// A fresh stream per call flushes when it is destroyed, so each line is out before the next step
// runs.
void print(const QString &text)
{
    QTextStream(stdout) << text << "\n";
}

// Ends the process with exit code 2 at once, even from inside a callback; nothing after a call
// runs.
[[noreturn]] void usage(const QString &message)
{
    QTextStream(stderr) << message << "\n";
    std::exit(2);
}

// Converting to the current offset makes the ISO text end in that offset, such as +02:00, instead
// of carrying no zone.
QString nowText()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate);
}

// Input 0 means closed and prints as "-".
QString inputText(int input)
{
    return input == 0 ? QStringLiteral("-") : QString::number(input);
}

QString signalWords(RouteSignal signal)
{
    return signal == RouteSignal::Video ? "video" : signal == RouteSignal::Audio ? "audio" : "video and audio";
}

// A whole number from low to high in the words of the command line, else usage.
int numberArgument(const QString &text, const QString &what, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        usage(QString("%1 \"%2\" is not a number from %3 to %4.").arg(what, text).arg(low).arg(high));
    return value;
}

// Collects what a Take would send, for --dry-run: the commands without the waits.
class DryRunTransport : public CommandTransport {
public:
    void Send(const char *bytes, int count) override { sent << QString::fromLatin1(bytes, count); }
    QStringList sent;
};

// One command of matrix-ctl on an open session.
class CtlJob : public QObject {
public:
    CtlJob(const CtlArguments &arguments, const MatrixOption &option)
        : a(arguments), words(arguments.words), session(option, arguments.timeoutMs, this)
    {
    }

    // run is handed to the session as the step that follows opening.
    void start()
    {
        session.open([this] { run(); });
    }

private:
    const MatrixOption &option() const { return session.option(); }
    RoutingModel &model() { return session.model(); }
    CommandSender &command() { return session.command(); }

    // The snapshot of the routing, with the names the console keeps for this
    // switcher's ports (port-names/ beside Option.ini), where it has any.
    RoutingSnapshot namedSnapshot()
    {
        // The names file is loaded anew on each call, sized by the switcher's input and output
        // counts.
        const PortNames names = PortNamesFile::load(PortNamesFile::pathFor(option(), OptionIni::path()),
                                                    option().inputCount, option().outputCount)
                                    .names();
        return SnapshotOf(model(), [&names](PortKind kind, int number) { return names.name(kind, number); });
    }

    void run()
    {
        // The words were checked by ParseCtlArguments and "models" is handled before a job exists,
        // so each remaining command has a branch here.
        const QString c = words.first();
        if (c == "status")
            askStatus([this] { printStatus(); });
        else if (c == "route" || c == "close")
            route(c == "close");
        else if (c == "preset")
            preset();
        else if (c == "lock" || c == "unlock")
            lock(c == "lock");
        else if (c == "snapshot")
            snapshot();
        else if (c == "send")
            send();
        else if (c == "watch")
            watch();
    }

    // The routing in force: "Status.", then every output's report. The
    // emulator keeps no routing and answers nothing: what it has is all closed.
    void askStatus(std::function<void()> next, const QString &what = "status (\"Status.\")")
    {
        // Reports are cleared before asking, so the wait counts only answers to this question.
        session.resetReports();
        command().QueryStatus();
        // Passing next on lets each command chain its own step after the routing is known.
        session.expect(
            what, [this] { return session.emulated() || session.everyOutputReported(); }, std::move(next));
    }

    void printStatus()
    {
        // The five-case readings, where the model has them; single readings come unasked.
        const bool wantVoltages = option().powerPanel == 5 && !session.emulated();
        const bool wantTemperatures = option().tempPanel == 5 && !session.emulated();
        if (wantVoltages)
            command().QueryVoltage();
        if (wantTemperatures)
            command().QueryTemperature();
        session.expect(
            "status readings (\"/^VV;\", \"/^VT;\")",
            [=, this] {
                return (!wantVoltages || session.heard.voltages) && (!wantTemperatures || session.heard.temperatures);
            },
            [this] {
                // --json prints the routing file text with the readings object; otherwise the
                // table below.
                if (a.json)
                    QTextStream(stdout) << RoutingFileText(namedSnapshot(), readings());
                else
                    printStatusText();
                session.finish();
            });
    }

    QJsonObject readings() const
    {
        // A float widened to double would carry noise, e.g. 12.3f as 12.300000190734863; six
        // significant digits restore 12.3.
        const auto list = [](const CaseReadings &r) {
            QJsonArray values;
            for (float v : r.values)
                values.append(QString::number(double(v), 'g', 6).toDouble()); // as the switcher wrote it
            return values;
        };
        QJsonObject values;
        if (session.heard.voltages)
            values.insert("voltages", list(*session.heard.voltages));
        if (session.heard.temperatures)
            values.insert("temperatures", list(*session.heard.temperatures));
        // With no readings heard an empty object is returned, adding no readings member.
        if (values.isEmpty())
            return {};
        return QJsonObject{{"readings", values}};
    }

    void printStatusText()
    {
        const MatrixOption &o = option();
        print(QString("%1 %2, %3 inputs x %4 outputs, at %5")
                  .arg(o.modelSeries, o.modelName)
                  .arg(o.inputCount)
                  .arg(o.outputCount)
                  .arg(session.target()));
        // signalKind decides the columns: both, except for audio-only or video-only switchers.
        const bool video = o.signalKind != MatrixOption::AudioOnly;
        const bool audio = o.signalKind != MatrixOption::VideoOnly;
        QString header = "Output";
        if (video)
            header += "  Video";
        if (audio)
            header += "  Audio";
        print(header);
        for (int out = 1; out <= o.outputCount; ++out) {
            const OutputRoutes r = model().routesOf(out);
            // Widths follow the header: 6 for "Output" and 7 for each "  Video" or "  Audio", so
            // numbers line up under their titles.
            QString row = QString::number(out).rightJustified(6);
            if (video)
                row += inputText(r.currentVideo).rightJustified(7);
            if (audio)
                row += inputText(r.currentAudio).rightJustified(7);
            print(row);
        }
        const auto line = [](const char *name, const CaseReadings &r) {
            QStringList values;
            for (float v : r.values)
                values << QString::number(double(v), 'f', 2);
            // Two decimals for the text form, unlike the JSON form's six significant digits.
            print(QString("%1: %2").arg(name, values.join(", ")));
        };
        if (session.heard.voltages)
            line("Voltages", *session.heard.voltages);
        if (session.heard.temperatures)
            line("Temperatures", *session.heard.temperatures);
    }

    RouteSignal chosenSignal()
    {
        const int kind = option().signalKind;
        // signalKind 0 carries audio, 1 video and anything else both; with no --video, --audio or
        // --av the carried kind is used.
        const RouteSignal carried = kind == 0 ? RouteSignal::Audio : kind == 1 ? RouteSignal::Video : RouteSignal::AV;
        const RouteSignal signal = a.signal.value_or(carried);
        // A single-signal switcher refuses any other choice: a video-only one given --av exits
        // with "leave out --av".
        if (kind != 2 && signal != carried)
            usage(QString("%1 switches %2 only: leave out --%3.")
                      .arg(option().modelName, signalWords(carried),
                           signal == RouteSignal::AV      ? "av"
                           : signal == RouteSignal::Video ? "video"
                                                          : "audio"));
        return signal;
    }

    void route(bool closing)
    {
        const RouteSignal signal = chosenSignal();
        // Closing takes no input word and uses 0, the closed input that the check below expects.
        const int input = closing ? 0 : numberArgument(words[1], "Input", 0, option().inputCount);
        std::vector<int> outputs;
        // Outputs start after the command word for close and after the input for route: "route 3 1
        // 2" gives outputs 1 and 2.
        for (const QString &word : words.mid(closing ? 1 : 2))
            outputs.push_back(numberArgument(word, "Output", 1, option().outputCount));
        // Cleared before sending, so each output must report anew after this command.
        session.resetReports();
        const int count = int(outputs.size());
        if (closing) {
            for (int out : outputs) {
                if (signal == RouteSignal::Video)
                    command().CloseVideoOutput(out);
                else if (signal == RouteSignal::Audio)
                    command().CloseAudioOutput(out);
                else
                    command().CloseAVOutput(out);
            }
        } else if (count == 1) {
            if (signal == RouteSignal::Video)
                command().SwitchVideo(input, outputs[0]);
            else if (signal == RouteSignal::Audio)
                command().SwitchAudio(input, outputs[0]);
            else
                command().SwitchAV(input, outputs[0]);
        } else {
            // As the keyboard page's Enter with several outputs: one command each, paced.
            if (signal == RouteSignal::Video)
                command().SwitchVideoList(input, outputs.data(), count);
            else if (signal == RouteSignal::Audio)
                command().SwitchAudioList(input, outputs.data(), count);
            else
                command().SwitchAVList(input, outputs.data(), count);
        }
        // After a list, lastCommand holds the last of the commands sent.
        const QString what = QString("%1 (\"%2\")").arg(words.join(' '), command().lastCommand);
        session.expect(
            what,
            [this, outputs, signal] {
                // Waits until every listed output has reported for the chosen signal.
                for (int out : outputs)
                    if (!session.reported(out, signal))
                        return false;
                return true;
            },
            [this, outputs, signal, input, what] {
                for (int out : outputs) {
                    const OutputRoutes r = model().routesOf(out);
                    // Audio-only checks skip video and video-only checks skip audio; AV checks
                    // both against input, which is 0 when closing.
                    const bool videoWrong = signal != RouteSignal::Audio && r.currentVideo != input;
                    const bool audioWrong = signal != RouteSignal::Video && r.currentAudio != input;
                    // Each output that disagrees is reported through fail with code 1 before the
                    // session is finished.
                    if (videoWrong || audioWrong)
                        session.fail(1, QString("%1: the switcher reports output %2 on video %3, audio %4.")
                                            .arg(what)
                                            .arg(out)
                                            .arg(inputText(r.currentVideo), inputText(r.currentAudio)));
                }
                session.finish();
            });
    }

    void preset()
    {
        const QString what = words[1];
        const int count = option().presetCount;
        // Models without presets exit 2 before anything is sent.
        if (count == 0)
            usage(QString("%1 has no presets.").arg(option().modelName));
        if (what == "list") {
            command().QueryPresetNames();
            session.expect(
                "preset list (\"/:NP;\")", [this, count] { return session.heard.presetNames.size() >= count; },
                [this, count] {
                    for (int n = 0; n < count; ++n)
                        print(QString("%1  %2").arg(n, 2).arg(session.heard.presetNames.value(n)));
                    session.finish();
                });
            return;
        }
        // Presets are numbered from 0 to count - 1.
        const int n = numberArgument(words[2], "Preset", 0, count - 1);
        const QString described = words.join(' ');
        if (what == "name") {
            // The name is checked before sending; a bad one exits 2.
            const QString problem = PresetNameProblem(words[3]);
            if (!problem.isEmpty())
                usage(problem);
            command().SetPresetName(n, words[3]);
            session.expect(
                described, [this, n] { return session.heard.presetNames.contains(n); }, [this] { session.finish(); });
        } else if (what == "save") {
            command().SavePreset(n);
            // Each wait ends on the switcher's matching reply for this preset number.
            session.expect(
                described, [this, n] { return session.heard.saved == n; }, [this] { session.finish(); });
        } else if (what == "clear") {
            command().ClearPreset(n);
            session.expect(
                described, [this, n] { return session.heard.cleared == n; }, [this] { session.finish(); });
        } else {
            // As the console recalls: nothing held, the recall, then the routing it brings.
            model().DiscardPending();
            command().RecallPreset(n);
            // The emulator sends no recall reply, so it goes straight on to reading the status the
            // recall brings.
            session.expect(
                described, [this, n] { return session.emulated() || session.heard.recalled == n; },
                [this] { askStatus([this] { session.finish(); }); });
        }
    }

    void lock(bool locking)
    {
        if (locking)
            command().LockPanel();
        else
            command().UnlockPanel();
        session.expect(
            words.first(), [this, locking] { return locking ? session.heard.locked : session.heard.unlocked; },
            [this] { session.finish(); });
    }

    RoutingSnapshot readSnapshot(const QString &path)
    {
        // A file that cannot be read, or that does not fit this switcher, exits 2 with the path in
        // the message.
        const RoutingFileRead read = ReadRoutingFile(path);
        if (!read.snapshot)
            usage(read.problem);
        const QString mismatch = SnapshotMismatch(*read.snapshot, option());
        if (!mismatch.isEmpty())
            usage(QString("%1: %2").arg(path, mismatch));
        return *read.snapshot;
    }

    void snapshot()
    {
        const QString what = words[1];
        const QString path = words[2];
        if (what == "save") {
            // Save asks for the status first, so the file holds the live routing with the port
            // names.
            askStatus([this, path] {
                const FileWriteResult written = WriteRoutingFile(path, namedSnapshot());
                if (!written)
                    usage(QString("%1: %2").arg(path, written.reason));
                session.finish();
            });
            return;
        }
        // apply and diff read and check the file before asking anything, so a bad file sends
        // nothing.
        const RoutingSnapshot file = readSnapshot(path);
        if (what == "diff") {
            askStatus([this, file] {
                // One line per difference; a file that matches prints nothing and still finishes.
                for (const RouteDifference &d : RoutingDifferences(model(), file))
                    print(QString("output %1 %2: live %3, file %4")
                              .arg(d.output)
                              .arg(d.signal == RouteSignal::Audio ? "audio" : "video", inputText(d.live),
                                   inputText(d.file)));
                session.finish();
            });
            return;
        }
        askStatus([this, file] { apply(file); });
    }

    void apply(const RoutingSnapshot &file)
    {
        // A return of 0 ends the job with nothing committed.
        if (HoldRoutingFile(model(), file) == 0) {
            session.finish();
            return;
        }
        if (a.dryRun) {
            // The same Take, into a sender that only collects what it would send.
            MatrixOption quiet = option();
            quiet.connect.mode = ConnectOption::NET;
            DryRunTransport collected;
            CommandSender dry;
            dry.attach({&quiet, nullptr, &collected, nullptr});
            // An empty pause function drops the pacing waits between commands.
            dry.setPause([] {});
            // The model is pointed at the collecting sender only for this Commit, and back at the
            // session's sender before dry and collected go out of scope.
            model().attach(&dry);
            model().Commit();
            model().attach(&command());
            for (const QString &text : collected.sent)
                print(text);
            session.finish();
            return;
        }
        // Take: the console's commands for the differences, then the switcher's reports.
        model().Commit();
        // The wait ends once the live routing shows no difference from the file.
        session.expect(
            QString("snapshot apply %1").arg(words[2]),
            [this, file] { return RoutingDifferences(model(), file).empty(); }, [this] { session.finish(); });
    }

    void send()
    {
        // The lines that come until the switcher has been quiet a while, or
        // none within the time-out.
        auto quiet = new QTimer(this);
        // Each received line restarts this 300 ms timer, so the job ends 300 ms after the last
        // line.
        quiet->setSingleShot(true);
        connect(quiet, &QTimer::timeout, this, [this] { session.finish(); });
        // Shared, so the handler and the wait condition see the same flag.
        auto heardAny = std::make_shared<bool>(false);
        connect(&session, &SwitcherSession::lineReceived, this, [quiet, heardAny](const QByteArray &line, bool) {
            print(QString::fromLatin1(line));
            *heardAny = true;
            quiet->start(300);
        });
        command().SendText(words[1]);
        // Once a line is heard the timer finishes the job; only the emulator, which answers
        // nothing, is finished here.
        session.expect(
            QString("send \"%1\"").arg(words[1]), [this, heardAny] { return session.emulated() || *heardAny; },
            [this] {
                if (session.emulated())
                    session.finish();
            });
    }

    void watch()
    {
        // First the routing as it stands, then at every interval the status,
        // comparing what comes with what was there.
        askStatus([this] {
            QJsonArray routes;
            for (int out = 1; out <= option().outputCount; ++out)
                routes.append(routeObject(out, model().routesOf(out)));
            // The first line lists every output's routes.
            emitLine(QJsonObject{{"event", "status"}, {"routes", routes}});
            remember();
            // Connected only after the first status, so its own updates do not print as route
            // changes.
            connect(&model(), &RoutingModel::routesChanged, this, [this] { reportChanges(); });
            connect(&session, &SwitcherSession::lineReceived, this, [this](const QByteArray &line, bool routing) {
                // Routing lines show up as route events through the model; other non-empty lines
                // print as reply events.
                if (!routing && !line.isEmpty())
                    emitLine(QJsonObject{{"event", "reply"}, {"line", QString::fromLatin1(line)}});
            });
            auto ticker = new QTimer(this);
            // The ticker repeats; each answer updates the model, and any change reaches
            // reportChanges.
            connect(ticker, &QTimer::timeout, this, [this] { command().QueryStatus(); });
            ticker->start(a.intervalMs);
        });
    }

    QJsonObject routeObject(int out, const OutputRoutes &r) const
    {
        QJsonObject object{{"output", out}};
        // Only the members the switcher carries are written.
        if (option().signalKind != MatrixOption::AudioOnly)
            object.insert("video", r.currentVideo);
        if (option().signalKind != MatrixOption::VideoOnly)
            object.insert("audio", r.currentAudio);
        return object;
    }

    void remember()
    {
        // known is rebuilt with one entry per output, at index out - 1.
        known.clear();
        for (int out = 1; out <= option().outputCount; ++out)
            known.push_back(model().routesOf(out));
    }

    void reportChanges()
    {
        for (int out = 1; out <= option().outputCount; ++out) {
            const OutputRoutes now = model().routesOf(out);
            const OutputRoutes &was = known[std::size_t(out - 1)];
            // Unchanged outputs print nothing; a changed one prints its new routes with the old
            // ones under "was".
            if (now.currentVideo == was.currentVideo && now.currentAudio == was.currentAudio)
                continue;
            QJsonObject change = routeObject(out, now);
            change.insert("event", "route");
            change.insert("was", routeObject(out, was));
            emitLine(change);
        }
        remember();
    }

    void emitLine(QJsonObject object)
    {
        // Every line gets the time of printing.
        object.insert("time", nowText());
        // Compact keeps each event on one line.
        QTextStream(stdout) << QJsonDocument(object).toJson(QJsonDocument::Compact) << "\n";
    }

    // A reference into the caller's arguments, while words is a copy.
    const CtlArguments &a;
    const QStringList words;
    SwitcherSession session;
    std::vector<OutputRoutes> known; // watch: the routes last printed or seen
};

} // namespace

// One row per catalogue model; av 0 shows as audio, 1 as video and anything else as AV, and size
// as inputs x outputs such as 16x16.
QString CtlModelList(ModelCatalogue &catalogue)
{
    QList<QStringList> table{{"Series", "Model", "Size", "Signals", "Presets"}};
    for (const CatalogueRow &r : catalogue.allModels())
        table << QStringList{r.series, r.name, QString("%1x%2").arg(r.input).arg(r.output),
                             r.av == 0   ? "audio"
                             : r.av == 1 ? "video"
                                         : "AV",
                             QString::number(r.preset)};
    return TextTable(table);
}

std::optional<int> StartCtlCommand(const CtlArguments &arguments, ModelCatalogue &catalogue)
{
    // models needs no connection and ends with 0 at once.
    if (arguments.words.first() == "models") {
        QTextStream(stdout) << CtlModelList(catalogue);
        return 0;
    }
    CtlConnection connection;
    // A connection named on the command line wins; otherwise Option.ini's is used, and none there
    // exits 2.
    if (arguments.connection) {
        connection = *arguments.connection;
    } else {
        QString problem;
        const std::optional<CtlConnection> saved = ConnectionFromSettings(problem);
        if (!saved) {
            QTextStream(stderr) << problem << "\n";
            return 2;
        }
        connection = *saved;
    }
    const NamedModel named = FindNamedModel(catalogue, connection.series, connection.model);
    if (!named.row) {
        // The lookup's message names the console's --list-models; this tool's matching command
        // replaces it.
        QTextStream(stderr) << QString(named.problem).replace("--list-models", "matrix-ctl models") << "\n";
        return 2;
    }
    // A catalogue row with a problem ends with code 1, not 2.
    if (const QString problem = CatalogueRowProblem(*named.row); !problem.isEmpty()) {
        QTextStream(stderr) << problem << "\n";
        return 1;
    }
    MatrixOption option; // the session keeps its own copy
    ApplyCatalogueRow(option, *named.row);
    option.matrixName = named.row->name;
    option.connect.mode = connection.mode;
    option.connect.comPort = connection.comPort;
    option.connect.baudRate = connection.baudRate;
    option.connect.ip = connection.ip;
    option.connect.netPort = connection.netPort;
    // No exit code yet: the job goes on through the event loop after this returns.
    auto *job = new CtlJob(arguments, option);
    job->start();
    return std::nullopt;
}
