// SPDX-License-Identifier: MIT
#include "sim/sim_options.h"

#include <QRegularExpression>

namespace {

// toInt rejects text that is not a number or overflows int; the "+" test rejects a sign it would
// accept. Example: "--delay -5" parses as -5, which is below 0 and fails.
bool ParseCount(const QString &text, int lowest, int &value)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < lowest || text.startsWith(QLatin1Char('+')))
        return false;
    value = number;
    return true;
}

// [HOST:]PORT, the host an IPv4 or IPv6 address ("[::1]:4001") or "localhost".
QString ParseListen(const QString &text, SimOptions &options)
{
    // A bracketed host may contain colons, as IPv6 does; a bare host may not. Examples:
    // "[::1]:4001" puts ::1 in group 1, while "4001" and ":4001" leave both host groups empty and
    // mean localhost.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral(R"((?:\[([^\]]+)\]:|([^:\[\]]*):)?(\d{1,5}))")));
    const QRegularExpressionMatch m = form.match(text);
    const QString wrong = QStringLiteral("--listen wants [HOST:]PORT, not \"%1\".").arg(text);
    if (!m.hasMatch())
        return wrong;
    const QString host = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    const int port = m.captured(3).toInt();
    // Five digits allow up to 99999, so 65536 and above are rejected here.
    if (port > 65535)
        return wrong;
    if (host.isEmpty() || host == QLatin1String("localhost")) {
        options.host = QHostAddress(QHostAddress::LocalHost);
    } else {
        QHostAddress address;
        // setAddress only parses address text, so any host name other than "localhost" is refused.
        if (!address.setAddress(host))
            return QStringLiteral("--listen: \"%1\" is not an IP address.").arg(host);
        options.host = address;
    }
    options.port = quint16(port);
    options.listen = true;
    return {};
}

} // namespace

ParsedSimOptions ParseSimArguments(const QStringList &arguments)
{
    ParsedSimOptions parsed;
    SimOptions &o = parsed.options;
    // Options in this list always take a value; --pty's value is optional and handled separately.
    const QStringList valued{"--model", "--series", "--catalogue", "--listen", "--chunk", "--delay", "--drop-after"};

    for (int i = 1; i < arguments.size(); ++i) {
        QString name = arguments[i];
        QString value;
        bool hasValue = false;
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        // Only "--" options are split, at the first "=", so "--model=A=B" gives the value "A=B".
        if (name.startsWith(QLatin1String("--")) && equals > 0) {
            value = name.mid(equals + 1);
            name = name.left(equals);
            hasValue = true;
        }
        // The next argument is taken even if it starts with "-", so "--delay -5" reaches
        // ParseCount and is rejected there.
        if (valued.contains(name) && !hasValue) {
            if (i + 1 >= arguments.size()) {
                parsed.error = QStringLiteral("%1 wants a value.").arg(name);
                return parsed;
            }
            value = arguments[++i];
            hasValue = true;
        }

        QString error;
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            o.help = true;
        } else if (name == QLatin1String("--version")) {
            o.version = true;
        } else if (name == QLatin1String("--model")) {
            o.model = value;
        } else if (name == QLatin1String("--series")) {
            o.series = value;
        } else if (name == QLatin1String("--catalogue")) {
            o.catalogue = value;
        } else if (name == QLatin1String("--list-models")) {
            o.listModels = true;
        } else if (name == QLatin1String("--verbose")) {
            o.verbose = true;
        } else if (name == QLatin1String("--listen")) {
            error = ParseListen(value, o);
        } else if (name == QLatin1String("--pty")) {
            o.pty = true;
            if (hasValue)
                o.ptyLink = value;
            else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1Char('-')))
                o.ptyLink = arguments[++i];
        } else if (name == QLatin1String("--chunk")) {
            // "random" leaves chunkSize untouched; SplitIntoWrites prefers random sizes whenever
            // that flag is set.
            if (value == QLatin1String("random"))
                o.faults.randomChunks = true;
            else if (!ParseCount(value, 1, o.faults.chunkSize))
                error = QStringLiteral("--chunk wants a size of at least 1 byte, or \"random\".");
        } else if (name == QLatin1String("--delay")) {
            if (!ParseCount(value, 0, o.faults.delayMs))
                error = QStringLiteral("--delay wants milliseconds, 0 or more.");
        } else if (name == QLatin1String("--drop-after")) {
            if (!ParseCount(value, 1, o.faults.dropAfter))
                error = QStringLiteral("--drop-after wants a number of commands, 1 or more.");
        } else if (name == QLatin1String("--noise")) {
            o.faults.noise = true;
        } else {
            // Quotes the argument as given, "=value" included.
            error = QStringLiteral("Unknown option \"%1\".").arg(arguments[i]);
        }
        // The first bad option ends parsing; options after it are not looked at.
        if (!error.isEmpty()) {
            parsed.error = error;
            return parsed;
        }
    }

    // These three need neither a model nor a place to answer. A repeated option simply overwrites
    // its earlier value.
    if (o.help || o.version || o.listModels)
        return parsed;
    // A missing model is reported before a missing --listen or --pty.
    if (o.model.isEmpty())
        parsed.error = QStringLiteral("Say which model to play: --model NAME (--list-models shows them).");
    else if (!o.listen && !o.pty)
        parsed.error = QStringLiteral("Say where to answer: --listen [HOST:]PORT, --pty [LINK], or both.");
    return parsed;
}

QString SimUsage()
{
    return QStringLiteral(
        "Usage: matrix-switcher-sim --model NAME [--series NAME] [--listen [HOST:]PORT] [--pty [LINK]] [faults]\n"
        "\n"
        "Plays a matrix switcher of the model catalogue, with its routing, presets,\n"
        "clock and settings, for the console or a control script to talk to.\n"
        "\n"
        "Options:\n"
        "  --model NAME          the catalogue model to play\n"
        "  --series NAME         its series, when the name is in more than one\n"
        "  --catalogue FILE      the catalogue to read (default: the console's MatriOption.db)\n"
        "  --list-models         list the catalogue's models and end\n"
        "  --listen [HOST:]PORT  answer on TCP (host default 127.0.0.1; port 0: any free port)\n"
        "  --pty [LINK]          answer on a new pseudo-terminal, and make LINK point at it\n"
        "  --verbose             print every command and its reply\n"
        "  -h, --help            this text\n"
        "  --version             the program's version\n"
        "\n"
        "Faults, for testing a console (all off by default):\n"
        "  --chunk N|random      send replies in writes of N bytes, or of random sizes\n"
        "  --delay MS            answer every command MS milliseconds late\n"
        "  --drop-after N        close the connection after N commands\n"
        "  --noise               put garbage lines between the reply lines\n");
}
