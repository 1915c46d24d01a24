// SPDX-License-Identifier: MIT
#include "shell/command_line.h"

#include "base/text_table.h"
#include "catalogue/named_model.h"
#include "link/switcher_link.h"
#include "settings/connection_arguments.h"
#include "settings/serial_ports.h"
#include "settings/settings_profile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTcpSocket>

#include <algorithm>
#include <cstdlib>

namespace {

// The console's options, declared once for parsing and for --help-all.
struct ConsoleOptions {
    QCommandLineOption emulate{"emulate", "Work with the built-in emulator instead of a switcher."};
    QCommandLineOption net{"net", "Connect over TCP to the switcher at HOST:PORT.", "HOST:PORT"};
    QCommandLineOption com{"com",
                           QString("Connect through serial port N, %1 ... %2, written as 3 or COM3 (any case).")
                               .arg(FirstComPort)
                               .arg(LastComPort),
                           "N"};
    // The default means that parser.value(o.baud) gives "9600" when --baud is absent, while isSet
    // still reports false.
    QCommandLineOption baud{"baud", QString("Serial rate for --com: %1 (default 9600).").arg(SerialRateList()), "RATE",
                            "9600"};
    QCommandLineOption series{"series",
                              "Catalogue series of --model, needed only when several series have a "
                              "model of that name (any case).",
                              "S"};
    QCommandLineOption model{"model",
                             QString("Catalogue model of the switcher (any case; default %1).").arg(DefaultModel), "M"};
    QCommandLineOption listModels{"list-models", "Print the catalogue's models with their size and capabilities."};
    QCommandLineOption reconnect{"reconnect",
                                 "Reopen a lost or refused link by itself, after 1 s, then 2, 4, ... up to every 30 s\n"
                                 "(also [NET] reconnect=1 in Option.ini)."};
    QCommandLineOption profile{"profile",
                               "Keep Option.ini and what goes beside it in profiles/NAME/ beside the usual\n"
                               "Option.ini, so that consoles for several switchers keep their own settings.",
                               "NAME"};
    QCommandLineOption logDir{"log-dir",
                              "Append every line received and sent to a file a day in folder DIR,\n"
                              "matrix-console-YYYY-MM-DD.log (also [Log] dir in Option.ini).",
                              "DIR"};

    // The options are added to the parser passed in, so each parse and each help text builds its
    // own ConsoleOptions on a fresh parser.
    explicit ConsoleOptions(QCommandLineParser &parser)
    {
        parser.setApplicationDescription("Control console for audio/video matrix switchers.\n"
                                         "Without options it searches the serial ports for a switcher, then offers\n"
                                         "the models that answer, or the connection options dialog, starting from\n"
                                         "the connection and model it used last.\n"
                                         "A start with --emulate, --net or --com is remembered in Option.ini for\n"
                                         "the next plain start once its connection is open (for --net: once the\n"
                                         "switcher has accepted it), together with --series and --model.\n"
                                         "Without --model and --series a start uses the model " +
                                         DefaultModel + " of series " + DefaultSeries +
                                         ";\n--model alone is found in whichever series has it.\n\n"
                                         "Keys in the window: Ctrl+Return Take, Esc drop the changes held,\n"
                                         "Ctrl+Z the switcher's Undo, Ctrl+1 ... Ctrl+9 the pages in the order of the\n"
                                         "navigation, Ctrl+PgUp / Ctrl+PgDown the page before / after, Ctrl+F find a\n"
                                         "port, Ctrl+L the command line, Ctrl+R reconnect, Ctrl+S export a log\n"
                                         "(on the log page).");
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({emulate, net, com, baud, series, model, listModels, reconnect, profile, logDir});
    }
};

} // namespace

CommandLineChoice ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    const ConsoleOptions o(parser);

    CommandLineChoice choice;
    // parse() rather than process() returns errors, help and the version as text instead of
    // printing them and ending the program.
    if (!parser.parse(arguments)) {
        choice.error = parser.errorText();
        return choice;
    }
    // The order of checks is help, then version, then stray arguments, so "--help extra" still
    // gives help.
    if (parser.isSet("help") || parser.isSet("help-all")) {
        choice.helpWithQtOptions = parser.isSet("help-all");
        choice.answer = parser.helpText().replace("<executable_name>", "matrix-console");
        return choice;
    }
    if (parser.isSet("version")) {
        choice.answer = QString("matrix-console %1").arg(QCoreApplication::applicationVersion());
        return choice;
    }
    if (!parser.positionalArguments().isEmpty()) {
        choice.error = QString("Unexpected argument \"%1\".").arg(parser.positionalArguments().first());
        return choice;
    }
    choice.reconnect = parser.isSet(o.reconnect);
    choice.logDir = parser.value(o.logDir);
    // "--log-dir" with an empty or blank value is an error. Without the option, logDir stays
    // empty.
    if (parser.isSet(o.logDir) && choice.logDir.trimmed().isEmpty()) {
        choice.error = "--log-dir needs a folder.";
        return choice;
    }
    // An empty text from SettingsProfile::problem means the name can be used.
    if (parser.isSet(o.profile)) {
        choice.profile = parser.value(o.profile);
        choice.error = SettingsProfile::problem(choice.profile);
        if (!choice.error.isEmpty())
            return choice;
    }
    const ConnectionOptionsGiven given{parser.isSet(o.emulate), parser.isSet(o.net),    parser.isSet(o.com),
                                       parser.isSet(o.baud),    parser.isSet(o.series), parser.isSet(o.model)};
    const int modes = given.modes();
    // --list-models wins over everything after it. With a mode option it still asks for the list,
    // but the error set here is returned along with it.
    if (parser.isSet(o.listModels)) {
        if (modes > 0)
            choice.error = "--list-models starts nothing: leave out --emulate, --net and --com.";
        choice.listModels = true;
        return choice;
    }
    choice.error = ConnectionOptionsProblem(given);
    // With no mode option the choice carries no preset connection, so the program starts the plain
    // way.
    if (!choice.error.isEmpty() || modes == 0)
        return choice;

    PresetConnection c;
    // Without --model, both series and model are the defaults whatever --series says. With
    // --model, an absent --series gives an empty series.
    c.series = parser.isSet(o.model) ? parser.value(o.series) : DefaultSeries;
    c.model = parser.isSet(o.model) ? parser.value(o.model) : DefaultModel;
    // --net is read first and then --com. The mode is Emulate only when neither is set.
    if (parser.isSet(o.net)) {
        choice.error = ReadNetArgument(parser.value(o.net), c);
        if (!choice.error.isEmpty())
            return choice;
    } else if (parser.isSet(o.com)) {
        choice.error = ReadComArguments(parser.value(o.com), parser.value(o.baud), c);
        if (!choice.error.isEmpty())
            return choice;
    } else {
        c.mode = ConnectOption::Emulate;
    }
    choice.connection = c;
    return choice;
}

// The result is true when the program would only print something: an error, help or version text,
// or the model list. The arguments are parsed here separately from the real start.
bool AsksOnlyForText(const QStringList &arguments)
{
    const CommandLineChoice choice = ParseCommandLine(arguments);
    return !choice.error.isEmpty() || !choice.answer.isEmpty() || choice.listModels;
}

// Without a preset connection nothing is checked, and an empty text means the named model was
// found.
QString NamedModelProblem(ModelCatalogue &catalogue, const CommandLineChoice &choice)
{
    if (!choice.connection)
        return {};
    return FindNamedModel(catalogue, choice.connection->series, choice.connection->model).problem;
}

void ShowHelpWithQtOptions()
{
    // A fresh parser with the same options makes the printed help match the one ParseCommandLine
    // builds.
    QCommandLineParser parser;
    const ConsoleOptions o(parser);
    // Only process() knows Qt's own options; it prints them and ends the program.
    parser.process(QStringList{QCoreApplication::arguments().value(0), "--help-all"});
    std::exit(0); // not reached
}

QString ModelList(const QList<CatalogueRow> &rows)
{
    // Example: a power value of 5 prints as "5 cases", 1 as "single" and any other value as "-".
    auto panel = [](int kind) { return kind == 1 ? QString("single") : kind == 5 ? QString("5 cases") : QString("-"); };
    auto yesNo = [](int value) { return value != 0 ? QString("yes") : QString("no"); };
    auto signalKinds = [](int av) { return av == 0 ? QString("audio") : av == 1 ? QString("video") : QString("AV"); };

    // The first row is the heading. Each catalogue row then adds one line in the same column
    // order.
    QList<QStringList> table{{"Series", "Model", "Size", "Signals", "Power", "Fans", "Temps", "Input timing", "Clock",
                              "Ceiling temp", "Presets", "Rate choice"}};
    for (const CatalogueRow &r : rows)
        table << QStringList{r.series,
                             r.name,
                             QString("%1x%2").arg(r.input).arg(r.output),
                             signalKinds(r.av),
                             panel(r.power),
                             panel(r.fan),
                             panel(r.temp),
                             yesNo(r.dsvp),
                             yesNo(r.time),
                             yesNo(r.limTemp),
                             QString::number(r.preset),
                             yesNo(r.uBaudrate)};
    return TextTable(table);
}

// The saved values are the starting point, so a --net start keeps the saved COM port and rate, and
// a missing key becomes empty.
OptionIni::RememberedConnection RememberedFor(const PresetConnection &c, const CatalogueRow &row)
{
    // The four keys come from one reading of Option.ini.
    const OptionIni::Reading once;
    auto held = [](const QString &value) { return value == OptionIni::Missing ? QString() : value; };
    OptionIni::RememberedConnection r;
    r.baudrate = held(OptionIni::comBaudrate());
    r.comPortNo = held(OptionIni::comPortNo());
    r.netPort = held(OptionIni::netPort());
    r.ip = held(OptionIni::netIp());
    if (c.mode == ConnectOption::COM) {
        r.baudrate = QString::number(c.baudRate);
        r.comPortNo = QString::number(c.comPort);
    } else if (c.mode == ConnectOption::NET) {
        r.netPort = QString::number(c.netPort);
        r.ip = c.ip;
    }
    // Series and model come from the catalogue row, so the catalogue's spelling is stored, not the
    // case typed on the command line.
    r.series = row.series;
    r.model = row.name;
    r.mode = c.mode;
    return r;
}

void RememberOnceOpen(SwitcherLink &transport, int mode, const OptionIni::RememberedConnection &connection)
{
    // A link that failed to open is not remembered.
    if (!transport.lastOpenError().isEmpty())
        return;
    const QTcpSocket *socket = &transport.switcherConnection();
    // COM and Emulate are remembered as soon as they are open. NET is remembered at once only if
    // the socket is already connected.
    if (mode != ConnectOption::NET || socket->state() == QAbstractSocket::ConnectedState) {
        OptionIni::rememberConnection(connection);
        return;
    }
    // A refused or unreachable address is not worth remembering.
    QObject::connect(
        socket, &QTcpSocket::connected, socket, [connection] { OptionIni::rememberConnection(connection); },
        Qt::SingleShotConnection);
}
