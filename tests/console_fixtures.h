// SPDX-License-Identifier: MIT
#pragma once

// Set-up shared by the tests that drive the whole console: its main window on
// its own transport, configured for one switcher model.

#include "catalogue/matrix_option.h"
#include "console/reply_processor.h"
#include "console/routing_model.h"
#include "link/switcher_link.h"
#include "shell/main_window.h"
#include "widgets/log_view.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QRegularExpression>
#include <QTimer>

// An audio-and-video switcher with eight presets, reached in the given mode
// (NET on loopback).
inline MatrixOption switcherModel(int mode, int inputs = 16, int outputs = 16, int presetCount = 8)
{
    MatrixOption option;
    option.matrixName = "VX-1616AV";
    option.inputCount = inputs;
    option.outputCount = outputs;
    option.signalKind = MatrixOption::AudioAndVideo;
    option.presetCount = presetCount;
    option.connect.mode = ConnectOption::Mode(mode);
    option.connect.ip = "127.0.0.1";
    return option;
}

// The routing status of every output, a video and an audio line each, as a
// switcher answers "Status." (thirteen bytes a line).
inline QByteArray statusBurst(int outputs, int shift = 0)
{
    QByteArray bytes;
    for (int out = 1; out <= outputs; ++out) {
        bytes += QString::asprintf("V:%03d->%03d!\r\n", (out * 7 + shift) % outputs + 1, out).toLatin1();
        bytes += QString::asprintf("A:%03d->%03d!\r\n", (out * 5 + shift) % outputs + 1, out).toLatin1();
    }
    return bytes;
}

// The commands of a main window's send log, without their time stamps.
inline QStringList sentCommands(MainWindow &form)
{
    // The send log is shown on the log page, built here if the window has not built it yet.
    form.buildPage(PageIndex::ReceiveSendCode);
    static const QRegularExpression stamp("^\\d+-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  $");
    const QString log = form.findChild<LogView *>("SendCommand")->toPlainText();
    QStringList commands;
    for (const QString &line : log.split('\n', Qt::SkipEmptyParts))
        if (!stamp.match(line).hasMatch())
            commands << line;
    return commands;
}

// The console's main window configured for `option`. In Emulate mode the
// start-up queries are kept out of the send log.
struct Console {
    explicit Console(const MatrixOption &chosen) : option(chosen)
    {
        // As the window is a moment after it is up, with every page built.
        form.buildAllPages();
        if (option.connect.mode == ConnectOption::Emulate)
            form.findChild<QTimer *>("tInite")->stop();
        form.attachTransport(&transport);
        form.ConfigureFromOptions(&option);
    }

    RoutingModel &model() { return form.consoleProject().dispatcher.model; }

    template <class T = QAbstractButton>
    T *control(const QString &name)
    {
        T *found = form.findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    void click(const QStringList &names)
    {
        for (const QString &name : names)
            control(name)->click();
    }

    // The input an output's video or audio comes from; 0 when closed.
    int videoOf(int output) { return model().routesOf(output).currentVideo; }
    int audioOf(int output) { return model().routesOf(output).currentAudio; }

    QStringList sentCommands() { return ::sentCommands(form); }

    MatrixOption option;
    MainWindow form;
    SwitcherLink transport{&form.replyProcessor()};
};
