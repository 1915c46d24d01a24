// SPDX-License-Identifier: MIT
#include "sim/pty_front.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

PtyFront::PtyFront(SwitcherDevice &device, const FaultOptions &faults, QObject *parent)
    : QObject(parent), device(device), faults(faults)
{
}

PtyFront::~PtyFront()
{
    // Remove the link only while it still names our terminal.
    if (!link.isEmpty() && QFileInfo(link).isSymLink() && QFileInfo(link).symLinkTarget() == device_)
        QFile::remove(link);
    closeTerminal();
}

void PtyFront::setTrace(DeviceSession::Trace trace)
{
    this->trace = std::move(trace);
    if (session)
        session->setTrace(this->trace);
}

bool PtyFront::open(const QString &link)
{
    this->link = link.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(link).absoluteFilePath());
    if (!this->link.isEmpty() && QFileInfo::exists(this->link) && !QFileInfo(this->link).isSymLink()) {
        error = QStringLiteral("%1 exists and is not a symbolic link; it is left alone.").arg(this->link);
        return false;
    }
    return openTerminal() && pointLink();
}

bool PtyFront::openTerminal()
{
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        error = QStringLiteral("Cannot open a pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        master = slave = -1;
        return false;
    }
    device_ = QString::fromLocal8Bit(::ttyname(slave));
    // A serial line passes bytes as they are: no echo, no line editing, no
    // CR/LF translation.
    termios settings{};
    if (::tcgetattr(slave, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(slave, TCSANOW, &settings);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);

    readable = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(readable, &QSocketNotifier::activated, this, &PtyFront::readInput);
    writable = new QSocketNotifier(master, QSocketNotifier::Write, this);
    writable->setEnabled(false);
    connect(writable, &QSocketNotifier::activated, this, &PtyFront::flushOutput);

    session = new DeviceSession(
        device, faults, [this](const QByteArray &bytes) { writeOutput(bytes); },
        // The session is still answering when it drops the line; replace it afterwards.
        [this] {
            dropWait.start();
            drainedSince.invalidate();
            QMetaObject::invokeMethod(this, &PtyFront::dropLine, Qt::QueuedConnection);
        },
        this);
    if (trace)
        session->setTrace(trace);
    return true;
}

void PtyFront::closeTerminal()
{
    delete readable;
    delete writable;
    readable = writable = nullptr;
    // Never called from inside the session: a drop reaches here through the event loop.
    delete session;
    output.clear();
    if (master >= 0)
        ::close(master);
    if (slave >= 0)
        ::close(slave);
    master = slave = -1;
}

bool PtyFront::pointLink()
{
    if (link.isEmpty())
        return true;
    // Made beside the link and renamed over it, so the link is never missing.
    const QString fresh = link + QStringLiteral(".%1.new").arg(::getpid());
    QFile::remove(fresh);
    if (::symlink(QFile::encodeName(device_).constData(), QFile::encodeName(fresh).constData()) != 0 ||
        ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(link).constData()) != 0) {
        error = QStringLiteral("Cannot make the link %1: %2").arg(link, QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(fresh);
        return false;
    }
    return true;
}

void PtyFront::readInput()
{
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(master, buffer, sizeof buffer);
        if (count > 0) {
            if (session)
                session->receive(QByteArrayView(buffer, count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // EAGAIN: all read. Anything else cannot happen while our own end
        // stays open; stop listening rather than spin.
        if (count == 0 || errno != EAGAIN)
            readable->setEnabled(false);
        return;
    }
}

void PtyFront::writeOutput(const QByteArray &bytes)
{
    output += bytes;
    flushOutput();
}

void PtyFront::flushOutput()
{
    if (master < 0)
        return;
    while (!output.isEmpty()) {
        const ssize_t count = ::write(master, output.constData(), size_t(output.size()));
        if (count > 0) {
            output.remove(0, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // The console has not read enough yet: go on when it has.
        writable->setEnabled(count < 0 && errno == EAGAIN);
        return;
    }
    writable->setEnabled(false);
}

// A terminal that goes away takes with it what the console has not read
// yet, so the last answer is left time to be read first. The kernel moves
// written bytes into the terminal's input queue a moment later, so an empty
// queue counts only once it has stayed empty for a while.
void PtyFront::dropLine()
{
    int waiting = 0;
    const bool unread = !output.isEmpty() || (::ioctl(slave, FIONREAD, &waiting) == 0 && waiting > 0);
    if (unread)
        drainedSince.invalidate();
    else if (!drainedSince.isValid())
        drainedSince.start();
    const bool drained = drainedSince.isValid() && drainedSince.elapsed() >= QuietBeforeDropMs;
    if (!drained && dropWait.elapsed() < MaxDrainWaitMs) {
        QTimer::singleShot(10, this, &PtyFront::dropLine);
        return;
    }
    replaceTerminal();
}

void PtyFront::replaceTerminal()
{
    closeTerminal();
    if (!openTerminal() || !pointLink()) {
        qWarning("%s", qPrintable(error));
        return;
    }
    if (replaced)
        replaced(device_);
}
