// SPDX-License-Identifier: MIT
#include "ctl/ctl_arguments.h"

#include "settings/option_ini.h"
#include "settings/serial_ports.h"
#include "settings/settings_profile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Shown as --help's description; the line breaks are kept as written, so the columns stay aligned.
const char Description[] = "Talks to an audio/video matrix switcher from a shell: for scripts, cron jobs\n"
                           "and show controllers. It uses the console's command set, so what it sends and\n"
                           "its pacing equal the console's.\n"
                           "\n"
                           "Commands:\n"
                           "  models                        the catalogue's models (no connection needed)\n"
                           "  status [--json]               routing and readings; --json prints a routing file\n"
                           "  route IN OUT... [--video|--audio|--av]\n"
                           "                                routes input IN to the outputs (input 0 closes)\n"
                           "  close OUT... [--video|--audio|--av]\n"
                           "                                closes the outputs\n"
                           "  preset recall|save|clear N    recalls, saves or clears preset N\n"
                           "  preset name N TEXT            names preset N\n"
                           "  preset list                   the presets' names\n"
                           "  lock, unlock                  locks or unlocks the front panel\n"
                           "  snapshot save FILE            writes the routing to a routing file\n"
                           "  snapshot apply FILE [--dry-run]\n"
                           "                                sends only what differs from the file (with\n"
                           "                                --dry-run prints those commands, sends none)\n"
                           "  snapshot diff FILE            lists what differs from the file\n"
                           "  send RAW                      sends a command as written and prints the replies\n"
                           "  watch [--interval S]          asks for the routing every S seconds (default 2)\n"
                           "                                and prints each change, and every reply that comes\n"
                           "                                unasked, as a JSON line, until interrupted\n"
                           "\n"
                           "The connection is named as on the console's command line (--net, --com with\n"
                           "--baud, --emulate, with --series and --model), or taken from Option.ini: the\n"
                           "profile's with --profile, else the console's own.\n"
                           "\n"
                           "Exit status: 0 done; 1 the switcher refused a command or did not answer in\n"
                           "time (the message names the command); 2 wrong arguments or a bad file (the\n"
                           "message names the file and what is wrong).\n"
                           "Routing files are described in docs/ROUTING_FILES.md.";

// Each option carries its names, help text and, where it takes a value, a default; a default makes
// value() answer even when isSet() is false, which --baud, --timeout and --interval rely on.
struct CtlOptions {
    QCommandLineOption emulate{"emulate", "Work with the built-in emulator, which answers at once and keeps nothing."};
    QCommandLineOption net{"net", "Connect over TCP to the switcher at HOST:PORT.", "HOST:PORT"};
    QCommandLineOption com{
        "com", QString("Connect through serial port N, %1 ... %2 (3 or COM3).").arg(FirstComPort).arg(LastComPort),
        "N"};
    QCommandLineOption baud{"baud", "Serial rate for --com (default 9600).", "RATE", "9600"};
    QCommandLineOption series{"series", "Catalogue series of --model, where several series have it.", "S"};
    QCommandLineOption model{"model", "Catalogue model of the switcher (default VX-1616AV).", "M"};
    QCommandLineOption profile{"profile", "Use the connection and settings of the console's profile NAME.", "NAME"};
    QCommandLineOption timeout{"timeout", "Seconds to wait for each answer (default 5).", "SECONDS", "5"};
    QCommandLineOption json{"json", "status: print the routing file's JSON object with the readings."};
    QCommandLineOption dryRun{"dry-run", "snapshot apply: print the commands instead of sending them."};
    QCommandLineOption video{"video", "route, close: video only."};
    QCommandLineOption audio{"audio", "route, close: audio only."};
    QCommandLineOption av{"av", "route, close: video and audio (the default where the switcher has both)."};
    QCommandLineOption interval{"interval", "watch: seconds between status questions (default 2).", "S", "2"};

    // Registers the options and the positional argument on the parser; addOptions stores copies,
    // and later lookups by option object match by name.
    explicit CtlOptions(QCommandLineParser &parser)
    {
        parser.setApplicationDescription(Description);
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions(
            {emulate, net, com, baud, series, model, profile, timeout, json, dryRun, video, audio, av, interval});
        parser.addPositionalArgument("command", "What to do (see Commands).", "COMMAND [ARGUMENTS...]");
    }
};

// Seconds as given on the command line, within limits, in milliseconds.
std::optional<int> secondsOf(const QString &text, double low, double high)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || seconds < low || seconds > high)
        return std::nullopt;
    // Truncates: "0.1" gives 100 and "2.5" gives 2500; the upper limits, checked first, keep the
    // product within int.
    return int(seconds * 1000);
}

// Operand counts of each command: what the words after it must be.
QString commandProblem(const QStringList &words)
{
    const QString command = words.value(0);
    // With no words at all, command is empty and operands is -1, so no form matches and the
    // empty-command message below answers.
    const int operands = int(words.size()) - 1;
    const auto wants = [&](const QString &form) { return QString("Usage: matrix-ctl %1").arg(form); };
    // These take nothing after the command word.
    if (command == "models" || command == "status" || command == "lock" || command == "unlock" || command == "watch")
        return operands == 0 ? QString() : wants(command);
    if (command == "route")
        return operands >= 2 ? QString() : wants("route IN OUT... [--video|--audio|--av]");
    if (command == "close")
        return operands >= 1 ? QString() : wants("close OUT... [--video|--audio|--av]");
    // send wants its raw command as exactly one word, so blanks in it need quoting.
    if (command == "send")
        return operands == 1 ? QString() : wants("send RAW (one argument; quote it)");
    if (command == "preset") {
        const QString what = words.value(1);
        // The sub-word counts as an operand, so "preset save 3" has two and "preset name 3 TEXT"
        // three; a name with blanks must come quoted as one word.
        if ((what == "recall" || what == "save" || what == "clear") && operands == 2)
            return {};
        if (what == "name" && operands == 3)
            return {};
        if (what == "list" && operands == 1)
            return {};
        return wants("preset recall|save|clear N, preset name N TEXT or preset list");
    }
    if (command == "snapshot") {
        const QString what = words.value(1);
        if ((what == "save" || what == "apply" || what == "diff") && operands == 2)
            return {};
        return wants("snapshot save|apply|diff FILE");
    }
    if (command.isEmpty())
        return "Give a command (matrix-ctl --help lists them).";
    return QString("Unknown command \"%1\" (matrix-ctl --help lists them).").arg(command);
}

} // namespace

// Returns at the first problem found, with error set and the fields after it left at their
// defaults.
CtlArguments ParseCtlArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    const CtlOptions o(parser);
    CtlArguments a;
    // Fails on an unknown option or an option missing its value; the parser's own text becomes the
    // error.
    if (!parser.parse(arguments)) {
        a.error = parser.errorText();
        return a;
    }
    // Help and version are answered before the command is checked, so they work with no command
    // given.
    if (parser.isSet("help")) {
        // The program's name, not the path it was started by, for help2man's page.
        static const QRegularExpression usage("^Usage: \\S+");
        // The anchor, without multiline mode, touches only the start of the text, which is the
        // usage line.
        a.answer = parser.helpText().replace(usage, "Usage: matrix-ctl");
        return a;
    }
    if (parser.isSet("version")) {
        a.answer = QString("matrix-ctl %1").arg(QCoreApplication::applicationVersion());
        return a;
    }
    a.words = parser.positionalArguments();
    a.error = commandProblem(a.words);
    if (!a.error.isEmpty())
        return a;
    // commandProblem returned nothing, so words holds a known command and first() exists.
    const QString command = a.words.first();

    // Options that belong to one command only would otherwise be dropped without a word.
    const auto onlyFor = [&](const QCommandLineOption &option, const QStringList &commands) {
        // Only the first misplaced option is reported, since the error is set once; "route 1 2
        // --json" gives "--json goes with status."
        if (a.error.isEmpty() && parser.isSet(option) && !commands.contains(command))
            a.error = QString("--%1 goes with %2.").arg(option.names().first(), commands.join(" or "));
    };
    onlyFor(o.json, {"status"});
    onlyFor(o.dryRun, {"snapshot"});
    onlyFor(o.interval, {"watch"});
    for (const QCommandLineOption *kind : {&o.video, &o.audio, &o.av})
        onlyFor(*kind, {"route", "close"});
    // snapshot alone passes onlyFor, so --dry-run with save or diff is caught here.
    if (a.error.isEmpty() && parser.isSet(o.dryRun) && a.words.value(1) != "apply")
        a.error = "--dry-run goes with snapshot apply.";
    if (!a.error.isEmpty())
        return a;
    a.json = parser.isSet(o.json);
    a.dryRun = parser.isSet(o.dryRun);
    // Counts the signal options given: "--video --av" makes 2 and is refused, while none leaves
    // signal empty for the command to choose from the switcher.
    const int kinds = int(parser.isSet(o.video)) + int(parser.isSet(o.audio)) + int(parser.isSet(o.av));
    if (kinds > 1) {
        a.error = "Choose one of --video, --audio and --av.";
        return a;
    }
    if (kinds == 1)
        a.signal = parser.isSet(o.video)   ? RouteSignal::Video
                   : parser.isSet(o.audio) ? RouteSignal::Audio
                                           : RouteSignal::AV;

    // Without --timeout the default "5" is read, giving 5000 ms; "0.05" is below the range and
    // refused.
    const std::optional<int> timeout = secondsOf(parser.value(o.timeout), 0.1, 3600);
    if (!timeout) {
        a.error = QString("--timeout wants seconds from 0.1 to 3600, not \"%1\".").arg(parser.value(o.timeout));
        return a;
    }
    a.timeoutMs = *timeout;
    // The interval is checked for every command, not just watch; its default "2" always passes.
    const std::optional<int> interval = secondsOf(parser.value(o.interval), 0.2, 86400);
    if (!interval) {
        a.error = QString("--interval wants seconds from 0.2 to 86400, not \"%1\".").arg(parser.value(o.interval));
        return a;
    }
    a.intervalMs = *interval;

    // A named profile must pass SettingsProfile::problem before anything else is read; its error
    // is returned as is.
    if (parser.isSet(o.profile)) {
        a.profile = parser.value(o.profile);
        a.error = SettingsProfile::problem(a.profile);
        if (!a.error.isEmpty())
            return a;
    }

    const ConnectionOptionsGiven given{parser.isSet(o.emulate), parser.isSet(o.net),    parser.isSet(o.com),
                                       parser.isSet(o.baud),    parser.isSet(o.series), parser.isSet(o.model)};
    a.error = ConnectionOptionsProblem(given);
    // No connection option given: connection stays empty, and the caller takes it from Option.ini
    // instead.
    if (!a.error.isEmpty() || given.modes() == 0)
        return a;
    CtlConnection c;
    // --series counts only together with --model, and with --model but no --series the series is
    // empty; without --model the built-in series and model below are used as a pair.
    c.series = parser.isSet(o.model) ? parser.value(o.series) : QStringLiteral("Vertex");
    c.model = parser.isSet(o.model) ? parser.value(o.model) : QStringLiteral("VX-1616AV");
    // The order decides which mode is read: --net first, then --com with the --baud value, which
    // is "9600" when not given, else emulation.
    if (parser.isSet(o.net)) {
        a.error = ReadNetArgument(parser.value(o.net), c);
        if (!a.error.isEmpty())
            return a;
    } else if (parser.isSet(o.com)) {
        a.error = ReadComArguments(parser.value(o.com), parser.value(o.baud), c);
        if (!a.error.isEmpty())
            return a;
    } else {
        c.mode = ConnectOption::Emulate;
    }
    a.connection = c;
    return a;
}

std::optional<CtlConnection> ConnectionFromSettings(QString &problem)
{
    // The Missing marker reads as empty, so an absent entry and a blank one are treated alike;
    // other values lose surrounding blanks.
    const auto held = [](const QString &value) { return value == OptionIni::Missing ? QString() : value.trimmed(); };
    bool ok = false;
    const int mode = held(OptionIni::lastConnect()).toInt(&ok);
    // A mode must parse and lie between NET and Emulate, and a model name must be stored;
    // otherwise the caller gets no connection and a message naming the file.
    if (!ok || mode < ConnectOption::NET || mode > ConnectOption::Emulate || held(OptionIni::modelName()).isEmpty()) {
        problem = QString("%1 remembers no connection: name one (--net, --com or --emulate).").arg(OptionIni::path());
        return std::nullopt;
    }
    CtlConnection c;
    c.mode = ConnectOption::Mode(mode);
    // toInt without a check: a missing or unreadable number becomes 0.
    c.comPort = held(OptionIni::comPortNo()).toInt();
    c.baudRate = held(OptionIni::comBaudrate()).toInt();
    c.ip = held(OptionIni::netIp());
    c.netPort = held(OptionIni::netPort()).toInt();
    c.series = held(OptionIni::modelSeries());
    c.model = held(OptionIni::modelName());
    return c;
}
