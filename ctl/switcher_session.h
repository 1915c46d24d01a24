// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/matrix_option.h"
#include "console/command_sender.h"
#include "console/log_sink.h"
#include "console/reply_dispatcher.h"
#include "console/reply_processor.h"
#include "link/reply_sink.h"
#include "link/switcher_link.h"

#include <QMap>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

// The console's engine without a window, for matrix-ctl: the transport, the
// reply processor and dispatcher with the routing model, and the command
// sender, wired as the main window wires them. It adds what a script needs:
// waiting for an answer (a condition checked after every read, an error
// reply, or a time-out) and the replies' lines as they come.
class SwitcherSession : public QObject, public ReplySink, public LogSink {
    Q_OBJECT
public:
    explicit SwitcherSession(const MatrixOption &option, int timeoutMs, QObject *parent = nullptr);
    ~SwitcherSession() override;

    const MatrixOption &option() const { return matrixOption; }
    RoutingModel &model() { return replies.model; }
    CommandSender &command() { return sender; }
    bool emulated() const { return IsEmulateMode(&matrixOption); }
    // "NET 127.0.0.1:4001", "COM3 (/dev/ttyUSB0) 9600", "Emulate".
    QString target() const;

    // Opens the link; `ready` runs once it is up, or fail() tells why not.
    void open(std::function<void()> ready);

    // Waits until `done` holds, checked after every read (and at once):
    // then `next` runs. An error reply ("Command Invalid!", "Out Of Range!")
    // or no answer within the time-out ends the program with exit code 1,
    // naming `what`.
    void expect(const QString &what, std::function<bool()> done, std::function<void()> next);
    // Ends the program with exit code 1 or 2 and the message on stderr.
    [[noreturn]] void fail(int code, const QString &message);
    // Ends the program with exit code 0 once what is queued has left.
    void finish();

    // Routing reports since the last resetReports(): which outputs the
    // switcher named, for video and for audio.
    void resetReports();
    bool reported(int output, RouteSignal signal) const;
    // Every output reported for every signal the switcher carries.
    bool everyOutputReported() const;

    // Replies other than routing that came since the last reset.
    struct Heard {
        QMap<int, QString> presetNames;
        std::optional<int> saved, recalled, cleared;
        bool locked = false, unlocked = false;
        std::optional<CaseReadings> voltages, temperatures;
    };
    Heard heard;

signals:
    // A reply line as received, without its line end; routing says whether
    // it was a routing report.
    void lineReceived(const QByteArray &line, bool routing);

private:
    class Replies;
    // ReplySink: bytes from the transport and the emulator.
    void Append(const char *bytes, int count) override;
    // LogSink: the receive log, which sees each line before it is handled.
    void appendEntry(qint64 secsSinceEpoch, QByteArrayView bytes) override;
    void flushLine();
    void check();
    void noteReport(int output, bool video, bool audio);
    void noteRefusal(const QString &reply);

    MatrixOption matrixOption;
    int timeoutMs;
    class Replies : public ReplyDispatcher {
    public:
        explicit Replies(SwitcherSession &session) : session(session) {}
        void routeVideo(int input, int output) override;
        void routeAudio(int input, int output) override;
        void routeAV(int input, int output) override;
        void closeVideo(int output) override;
        void closeAudio(int output) override;
        void closeAV(int output) override;
        void routeVideoToAll(int input) override;
        void routeAudioToAll(int input) override;
        void routeAVToAll(int input) override;
        void allVideoThrough() override;
        void allAudioThrough() override;
        void allAVThrough() override;
        void allVideoClosed() override;
        void allAudioClosed() override;
        void allAVClosed() override;
        void presetName(int index, const QString &name) override;
        void presetSaved(int index) override;
        void presetRecalled(int index) override;
        void presetCleared(int index) override;
        void temperatures(const CaseReadings &readings) override;
        void voltages(const CaseReadings &readings) override;
        void systemLocked() override { session.heard.locked = true; }
        void systemUnlocked() override { session.heard.unlocked = true; }
        void commandInvalid() override { session.noteRefusal("Command Invalid!"); }
        void outOfRange() override { session.noteRefusal("Out Of Range!"); }

    private:
        SwitcherSession &session;
    } replies;
    StringLogSink sendLog;
    ReplyProcessor processor;
    CommandSender sender;
    SwitcherLink link;

    std::vector<int> reports; // per output: 1 video, 2 audio reported
    QByteArray line;          // the line being handled
    bool lineIsRouting = false;
    bool haveLine = false;

    struct Expectation {
        QString what;
        std::function<bool()> done;
        std::function<void()> next;
    };
    std::optional<Expectation> waiting;
    QString refusal; // an error reply that came while waiting
    QTimer answerTimer;
};
