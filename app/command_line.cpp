/*
 * Turns the program's arguments into a CommandLineChoice with QCommandLineParser. A parse error, a
 * help request or more than one of --emulate, --net and --com ends parsing early, with the text
 * left in `error`. With none of those three, the choice keeps no connection and the normal
 * start-up runs. With exactly one, a PresetConnection takes the series and model (or their
 * defaults) plus the fields for that mode.
 */
#include "app/command_line.h"

#include <QCommandLineParser>

CommandLineChoice ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Control console for audio/video matrix switchers.\n"
        "Without options it starts with the connection and model it used last.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption emulate("emulate", "Work with the built-in emulator instead of a switcher.");
    const QCommandLineOption net("net", "Connect over TCP to the switcher at HOST:PORT.", "HOST:PORT");
    const QCommandLineOption com("com", "Connect through serial port COM<N>.", "N");
    const QCommandLineOption baud("baud", "Serial rate for --com (4800 ... 115200, default 9600).", "RATE", "9600");
    const QCommandLineOption series("series", "Catalogue series of the switcher.", "S", DefaultSeries);
    const QCommandLineOption model("model", "Catalogue model of the switcher.", "M", DefaultModel);
    parser.addOptions({emulate, net, com, baud, series, model});

    CommandLineChoice choice;
    if (!parser.parse(arguments)) {
        choice.error = parser.errorText();
        return choice;
    }
    // Help text travels in `error` too, so `helpShown` is what tells a help request apart from
    // wrong arguments.
    if (parser.isSet(help)) {
        choice.helpShown = true;
        choice.error = parser.helpText().replace("<executable_name>", "matrix-console");
        return choice;
    }
    // Each set option adds 1, so modes ends up from 0 to 3.
    const int modes = int(parser.isSet(emulate)) + int(parser.isSet(net)) + int(parser.isSet(com));
    if (modes > 1) {
        choice.error = "Choose one of --emulate, --net and --com.";
        return choice;
    }
    // --series, --model and --baud on their own leave the connection empty and are ignored.
    if (modes == 0)
        return choice;

    PresetConnection c;
    c.series = parser.value(series);
    c.model = parser.value(model);
    if (parser.isSet(net)) {
        const QString address = parser.value(net);
        const int colon = address.lastIndexOf(':');
        bool ok = false;
        const int port = colon > 0 ? address.mid(colon + 1).toInt(&ok) : 0;
        if (!ok || port <= 0 || port > 65535) {
            choice.error = QString("--net wants HOST:PORT, not \"%1\".").arg(address);
            return choice;
        }
        c.mode = ConnectOption::NET;
        c.ip = address.left(colon);
        c.netPort = port;
    } else if (parser.isSet(com)) {
        bool ok = false;
        c.comPort = parser.value(com).toInt(&ok);
        bool rateOk = false;
        // --baud defaults to "9600", so rateOk fails only for a rate given as non-numeric text;
        // COM0 and negative ports are refused below.
        c.baudRate = parser.value(baud).toInt(&rateOk);
        if (!ok || c.comPort < 1 || !rateOk) {
            choice.error = "--com wants a port number and --baud a rate.";
            return choice;
        }
        c.mode = ConnectOption::COM;
    } else {
        c.mode = ConnectOption::Emulate;
    }
    choice.connection = c;
    return choice;
}
