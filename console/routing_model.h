// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/matrix_option.h"
#include "settings/port_names.h"

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

class CommandSender;
struct MatrixOption;

// What a routing change or a selection acts on.
enum class RouteSignal { Video, Audio, AV };

// One output's routes, as input numbers from 1; 0 stands for none.
struct OutputRoutes {
    // As the switcher last reported them; 0 means closed.
    int currentAudio = 0;
    int currentVideo = 0;
    // Held for sending; equal to the current route means "close it", 0 means nothing held.
    int pendingAudio = 0;
    int pendingVideo = 0;
};

// The switcher's routing as last reported, the changes held for Take, and
// the mode that decides whether a selection is held or sent at once. Views
// paint from it and call its operations; it says what changed through its
// signals and reaches the switcher only through the command sender.
class RoutingModel : public QObject {
    Q_OBJECT
public:
    // Who changed the routes: the operator, whose change should show at
    // once, or a switcher reply, which often comes with many more.
    enum class Change { Operator, Reply };
    Q_ENUM(Change)

    explicit RoutingModel(QObject *parent = nullptr);
    ~RoutingModel() override;

    void attach(CommandSender *command) { this->command = command; }
    // Ports for the switcher `option` describes, all closed, nothing held.
    void Setup(const MatrixOption *option);

    const MatrixOption *option() const { return matrixOption; }
    int inputCount() const { return inputs; }
    int outputCount() const { return static_cast<int>(outputs.size()); }
    // The switcher's signal kind (0 audio only, 1 video only, 2 both); -1 before Setup.
    int signalKind() const;
    // The routes of output `number` (from 1); none for a number out of range.
    OutputRoutes routesOf(int number) const;
    // The operator's names for the ports; none until the console loads them.
    const PortNames &portNames() const { return names; }
    void setPortNames(const PortNames &names);
    // "3 Cam 3", or "3" without a name.
    QString inputLabel(int number) const { return names.label(PortKind::Input, number); }
    QString outputLabel(int number) const { return names.label(PortKind::Output, number); }

    // Counts the changes of routes and pending changes, so that a view can
    // tell whether what it drew is still current.
    quint64 routesRevision() const { return revision; }

    // Whether a selection is sent at once (Immediate Changes) or held for
    // Take (Hold/Verify Changes); shared by the three views, changing it sends nothing.
    bool immediateChanges() const { return immediate; }
    void setImmediateChanges(bool on) { immediate = on; }
    // The signal a click on the cross-point grid selects.
    RouteSignal crossPointSignal() const { return gridSignal; }
    void setCrossPointSignal(RouteSignal signal) { gridSignal = signal; }

    // Pending changes. Select holds input `input` for output `output`:
    // input 0 holds the current route (a close); output 0 closes every route
    // the input feeds. Numbers out of range select nothing.
    void Select(int input, int output, RouteSignal signal);
    void Commit();
    void DiscardPending();

    // The switcher's reports.
    void RouteVideo(int input, int output);
    void RouteAudio(int input, int output);
    void RouteAV(int input, int output);
    void CloseVideo(int output);
    void CloseAudio(int output);
    void CloseAV(int output);
    void RouteVideoToAll(int input);
    void RouteAudioToAll(int input);
    void RouteAVToAll(int input);
    void ThroughVideo();
    void ThroughAudio();
    void ThroughAV();
    void CloseAllVideo();
    void CloseAllAudio();
    void CloseAllAV();
    void ShowPresetName(int index, const QString &name);
    void RequestPresetName(int index);
    void PresetSaved(int index);
    void PresetRecalled(int index);

    // The switcher and its routes, copied: what a picture drawn on another
    // thread reads instead of the model the GUI thread changes.
    struct Snapshot {
        std::optional<MatrixOption> option; // none before Setup
        int inputs = 0;
        std::vector<OutputRoutes> outputs;
    };
    Snapshot snapshot() const;
    // Takes a snapshot's switcher and routes, which `snapshot` must outlive;
    // signals nothing.
    void restore(const Snapshot &snapshot);

    // Counts a change and says so; every change of a route or a pending change ends with it.
    void markChanged(Change change = Change::Operator);
    // The replies' changes between these two (nested) calls are told once, at
    // the end: a read of a busy link holds many lines, and a signal a line
    // would cost more than the lines themselves. The operator's are told at once.
    void beginReplies() { ++replyDepth; }
    void endReplies();

signals:
    void routesChanged(RoutingModel::Change change);
    // The switcher's name for preset `index` (from 0), for whoever shows it.
    void presetNameChanged(int index, const QString &name);
    // The port names changed: headings, tooltips and lists show them anew.
    void portNamesChanged();

private:
    OutputRoutes *outputAt(int number);
    bool hasInput(int number) const { return number >= 1 && number <= inputs; }

    const MatrixOption *matrixOption = nullptr;
    CommandSender *command = nullptr;
    int inputs = 0;
    std::vector<OutputRoutes> outputs; // outputs[i] is output i + 1
    quint64 revision = 0;
    int replyDepth = 0;
    bool repliesChanged = false; // a reply changed something since beginReplies
    bool immediate = false;
    RouteSignal gridSignal = RouteSignal::Video;
    PortNames names;
};
