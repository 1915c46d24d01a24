// SPDX-License-Identifier: MIT
#include "fuzz/reply_path.h"
#include "fuzz/targets.h"

#include "catalogue/matrix_option.h"
#include "console/log_sink.h"
#include "console/reply_processor.h"
#include "console/status_pages.h"
#include "console/switcher_console.h"
#include "tests/reply_recorder.h"

#include <cmath>

namespace {

// Stands in for the main window: the console object's dispatcher gets every
// reply, through a recorder that counts them and reads every value, and the
// pages it shows on read every value again, so that a value that did not live
// long enough is noticed.
class ReplyTarget : public QObject, public StatusPages {
public:
    explicit ReplyTarget(const MatrixOption &option)
    {
        recorder.forwardTo = &project.dispatcher;
        project.dispatcher.attachPages(this);
        RoutingModel &model = project.dispatcher.model;
        model.attach(&project.command);
        connect(&model, &RoutingModel::routesChanged, this, [this] { take(1); });
        connect(&model, &RoutingModel::presetNameChanged, this,
                [this](int index, const QString &caption) { take(index + caption.size()); });
        // No transport: commands a reply provokes (a preset name query) go nowhere, without waiting.
        project.command.attach({&option, nullptr, nullptr, nullptr});
        project.command.setPause([] {});
        project.dispatcher.model.Setup(&option);
    }

    void ShowInputTiming(int input, const DsvpRow &row) override { take(input + row.hKHz + row.vKHz + row.polarity); }
    void ShowTemperatures(const CaseReadings &r) override { takeAll(r); }
    void ShowVoltages(const CaseReadings &r) override { takeAll(r); }
    void ShowFanSpeeds(const CaseReadings &r) override { takeAll(r); }
    void ShowBacklightTime(int minutes) override { take(minutes); }
    void ShowLimitTemperature(int degrees) override { take(degrees); }
    void ShowDate(const DateFields &d) override { take(d.year + d.month + d.day); }
    void ShowTime(const TimeFields &t) override { take(t.hour + t.minute + t.second); }

    SwitcherConsole project;
    ReplyRecorder recorder;
    double shown = 0; // keeps the reads above from being optimised away

private:
    void take(double value)
    {
        if (std::isfinite(value))
            shown += value;
    }
    void takeAll(const CaseReadings &r)
    {
        for (float value : r.values)
            take(value);
    }
};

class CountingLog : public LogSink {
public:
    void appendEntry(qint64, QByteArrayView line) override
    {
        ++entries;
        lines.append(line.toByteArray());
    }
    int entries = 0;
    QByteArrayList lines;
};

MatrixOption largestModel()
{
    MatrixOption option;
    option.matrixName = "CS-256256AV";
    option.inputCount = 256;
    option.outputCount = 256;
    option.signalKind = MatrixOption::AudioAndVideo;
    option.powerPanel = option.fanPanel = option.tempPanel = 5;
    option.hasDSVP = option.hasClock = option.hasLimitTemp = true;
    option.presetCount = 32;
    option.connect.mode = ConnectOption::NET;
    return option;
}

} // namespace

ReplyPathRun RunReplyPath(const uint8_t *data, size_t size, bool linkLoss)
{
    static const MatrixOption option = largestModel();
    ReplyTarget target(option);
    CountingLog log;
    ReplyProcessor process(&target.recorder, &log);

    const auto *bytes = reinterpret_cast<const char *>(data);
    const int count = size > size_t(1 << 24) ? 1 << 24 : int(size);
    const int cuts[] = {0, count / 4, count / 2, count * 3 / 4, count};
    int linesBeforeLoss = 0;
    for (int k = 0; k < 4; ++k) {
        if (linkLoss && k == 2) {
            process.dropPartialLine();
            linesBeforeLoss = int(log.lines.size());
        }
        process.Append(bytes + cuts[k], cuts[k + 1] - cuts[k]);
    }

    ReplyPathRun run{log.entries, int(target.recorder.replies.size()), false};
    if (linkLoss) {
        // Each line logged after the loss came from its far side alone; the
        // notice of a dropped long line is the processor's own.
        const QByteArray after = QByteArray::fromRawData(bytes + cuts[2], cuts[4] - cuts[2]);
        for (qsizetype i = linesBeforeLoss; i < log.lines.size(); ++i) {
            const QByteArray &line = log.lines.at(i);
            if (!line.startsWith("(a reply line longer") && !after.contains(line))
                run.joinedAcrossLoss = true;
        }
    }
    return run;
}

bool Fuzz_reply_path(const uint8_t *data, size_t size)
{
    RunReplyPath(data, size);
    return !RunReplyPath(data, size, true).joinedAcrossLoss;
}
