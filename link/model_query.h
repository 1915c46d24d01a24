// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <array>

class QIODevice;
class QSerialPort;

// The model query "/*Type;" as the device search and the options dialog put
// it to a switcher, and the waits they allow for its answer.

inline const QByteArray ModelQuery = QByteArrayLiteral("/*Type;");
// At most this many bytes of an answer are read.
constexpr int ModelReplyChunk = 1024;

// The waits below count ticks of this many milliseconds.
constexpr int ModelQueryTickMs = 10;

// The rates in the order a rate search tries them.
constexpr std::array<int, 5> SearchRateOrder{9600, 115200, 38400, 19200, 4800};

// 10 ms ticks the device search waits after a query: 64 at 4800, halving as
// the rate doubles, down to 4 at 115200; 64 for any other number.
int SearchWaitTicks(int rate);
// Ticks the options dialog's connection test and rate search wait: 34 at
// 4800 down to 2 at 115200; 34 for any other number.
int TestWaitTicks(int rate);

// An answer without leading and trailing blanks and control characters.
QString TrimmedReply(const QByteArray &bytes);
// An answer without its last two bytes (its CR LF), nothing else removed.
QString ScannedReply(const QByteArray &bytes);
// The connection test's rule: the answer occurs in the model's name, case
// counting; an empty answer never fits.
bool ReplyFitsModel(const QString &reply, const QString &modelName);

// "COM3 is /dev/ttyUSB0", or that the number names no device, so that an
// operator sees which device a COM number stands for.
QString ComDeviceText(int comPort, const QString &device);

// Closes the port and opens it on device; false when device is empty (the
// COM number names nothing) or does not open.
bool OpenSwitcherPort(QSerialPort &port, const QString &device);
// Drops whatever an earlier query left unread, so that it cannot stand in
// front of this answer, then sends the model query. ModelProbe
// (link/model_probe.h) waits for the answer.
void SendModelQuery(QIODevice &line);
