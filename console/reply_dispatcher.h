// SPDX-License-Identifier: MIT
#pragma once

#include "console/routing_model.h"
#include "wire/reply_handler.h"

// Only a pointer is held, so the full type is needed only in the .cpp.
class StatusPages;

// Hands every reply to the model operation or page that shows it.
class ReplyDispatcher : public ReplyHandler {
public:
    // The pages are not owned. Passing null detaches them, and attached pages must stay alive as
    // long as replies can arrive.
    void attachPages(StatusPages *pages) { this->pages = pages; }

    // The reply processor calls these two around each read's replies, so the model gets the read's
    // changes as one batch.
    void beginReplies() override { model.beginReplies(); }
    void endReplies() override { model.endReplies(); }
    // Routing replies map one to one onto model operations, with the switcher's input and output
    // numbers passed as given.
    void routeVideo(int input, int output) override { model.RouteVideo(input, output); }
    void routeAudio(int input, int output) override { model.RouteAudio(input, output); }
    void routeAV(int input, int output) override { model.RouteAV(input, output); }
    void closeVideo(int output) override { model.CloseVideo(output); }
    void closeAudio(int output) override { model.CloseAudio(output); }
    void closeAV(int output) override { model.CloseAV(output); }
    void routeVideoToAll(int input) override { model.RouteVideoToAll(input); }
    void routeAudioToAll(int input) override { model.RouteAudioToAll(input); }
    void routeAVToAll(int input) override { model.RouteAVToAll(input); }
    // The all-output replies go to the model's whole-matrix operations.
    void allVideoThrough() override { model.ThroughVideo(); }
    void allAudioThrough() override { model.ThroughAudio(); }
    void allAVThrough() override { model.ThroughAV(); }
    void allVideoClosed() override { model.CloseAllVideo(); }
    void allAudioClosed() override { model.CloseAllAudio(); }
    void allAVClosed() override { model.CloseAllAV(); }

    // Preset replies update the model's preset state; the index is passed as the switcher gave it.
    void presetName(int index, const QString &name) override { model.ShowPresetName(index, name); }
    void presetSaved(int index) override { model.PresetSaved(index); }
    void presetRecalled(int index) override { model.PresetRecalled(index); }
    // The preset's name is gone on the switcher: ask for what it shows now.
    void presetCleared(int index) override { model.RequestPresetName(index); }

    // These go to the status pages, when attached; see the .cpp.
    void inputTiming(int input, const DsvpRow &row) override;
    void temperatures(const CaseReadings &readings) override;
    void voltages(const CaseReadings &readings) override;
    void fanSpeeds(const CaseReadings &readings) override;
    void backlightTime(int minutes) override;
    void limitTemperature(int degrees) override;
    void date(const DateFields &date) override;
    void time(const TimeFields &time) override;

    // Held by value and public, so the owner reaches the switching model through the dispatcher.
    RoutingModel model;

private:
    StatusPages *pages = nullptr;
};
