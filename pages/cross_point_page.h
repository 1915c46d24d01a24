// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class CrossPointPage;
}
class CrossPointPainter;
class PresetActions;
class QTimer;
class RoutingFileActions;
class RoutingModel;
struct MatrixOption;

// Page showing the cross-point grid with its change-mode, signal and Take boxes.
class CrossPointPage : public QWidget {
    Q_OBJECT
public:
    explicit CrossPointPage(RoutingModel &model, QWidget *parent = nullptr);
    ~CrossPointPage() override;

    // The configuration steps that belong to this page, once, after the model is set up.
    void configure(const MatrixOption &option);
    // Run each time the page is shown.
    void enter();
    // The page's view of the model, which the box paints through.
    CrossPointPainter &painter() { return *view; }

    // The preset box acts through the console's preset actions; without them it does nothing.
    void attachPresets(PresetActions *presets) { this->presets = presets; }
    // The preset box's "Routing file" menu: save, load for Take, compare.
    void attachRoutingFiles(RoutingFileActions *files);
    // Fills the preset list for the model's presets, once, at configuration.
    void configurePresets(const MatrixOption &option);

    // Scrolls the port's row (input) or column (output) into sight and marks
    // it for a moment (a find).
    void revealPort(bool input, int number);

signals:
    // What the mouse is over in the grid, for the status bar; empty for nothing.
    void portPointed(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void crbLVImediateChangesClick();
    void crbLVNotImediateChangesClick();
    void crbVideoClick();
    void crbAudioClick();
    void crbAVClick();
    void btnCPTakeClick();
    void ScrBoxCrossPointConstrainedResize();
    void btnCPRecallPresetClick();
    void btnCPSavePresetClick();
    // The headings make room for the model's port names.
    void takePortNames();

    std::unique_ptr<Ui::CrossPointPage> ui;
    RoutingModel &model;
    std::unique_ptr<CrossPointPainter> view;
    PresetActions *presets = nullptr;
    QTimer *markTimer = nullptr;
};
