/*
 * Builds the two TCP sockets and the serial port as children of this object, so Qt deletes them
 * with it, and keeps the reply sink it is given.
 */
#include "core/socket_com.h"

#include <QSerialPort>
#include <QTcpSocket>

// Placeholder: the transport arrives with the protocol-core work.

TSocket_Com::TSocket_Com(ReplySink *replies, QObject *parent)
    : QObject(parent),
      ClientSocket1(new QTcpSocket(this)),
      ClientSocket2(new QTcpSocket(this)),
      YbCommDevice1(new QSerialPort(this)),
      replies(replies)
{
}

TSocket_Com::~TSocket_Com() = default;

bool TSocket_Com::Open(int mode, const QString &, int, int, int)
{
    this->mode = mode;
    return true;
}

void TSocket_Com::Send(const char *, int) {}
