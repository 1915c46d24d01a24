#pragma once

// Set-up shared by the page tests: a command set that records what it sends.

#include "core/command_transport.h"
#include "core/matrix_option.h"
#include "protocol/matrix_command.h"

#include <QColor>
#include <QStringList>

// Collects every command text handed to the transport.
class SentCommands : public CommandTransport {
public:
    void Send(const char *bytes, int count) override { texts << QString::fromLatin1(bytes, count); }

    QStringList texts;
};

// A command set on a NET connection that records instead of sending, and
// does not wait between commands.
struct RecordingConsole {
    RecordingConsole()
    {
        option.connect.mode = ConnectOption::NET;
        command.attach({&option, nullptr, &sent, nullptr});
        command.setPause([] {});
    }

    MatrixOption option;
    SentCommands sent;
    TMatrixCommand command;
};

// QColor's own debug text is long; tests compare and print (r, g, b).
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &) const = default;
};

inline Rgb rgbOf(const QColor &colour)
{
    return {colour.red(), colour.green(), colour.blue()};
}

inline char *toString(const Rgb &c)
{
    return qstrdup(QByteArray("(" + QByteArray::number(c.r) + ", " + QByteArray::number(c.g) + ", " +
                              QByteArray::number(c.b) + ")")
                       .constData());
}

Q_DECLARE_METATYPE(Rgb)

inline const Rgb Green{0, 255, 0};
inline const Rgb Red{255, 0, 0};
inline const Rgb Orange{255, 128, 0};
inline const Rgb Yellow{255, 255, 0};
inline const Rgb Silver{192, 192, 192};
