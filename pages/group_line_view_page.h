// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class GroupLineViewPage;
}
class QPainter;
class QTimer;
class GroupLinePainter;
class PresetActions;
class RoutingFileActions;
class RoutingModel;
struct MatrixOption;

// Page showing the grouped line view with its change-mode and Take boxes.
class GroupLineViewPage : public QWidget {
    Q_OBJECT
public:
    explicit GroupLineViewPage(RoutingModel &model, QWidget *parent = nullptr);
    ~GroupLineViewPage() override;

    // The configuration steps that belong to this page, once, after the model is set up.
    void configure(const MatrixOption &option);
    // Run each time the page is shown.
    void enter();
    // The room the view has in the notebook; asks for no repaint.
    void setViewSize(int width, int height);
    // The page's view of the model, which the box paints through.
    GroupLinePainter &painter() { return *view; }

    // The preset box acts through the console's preset actions; without them it does nothing.
    void attachPresets(PresetActions *presets) { this->presets = presets; }
    // The preset box's "Routing file" menu: save, load for Take, compare.
    void attachRoutingFiles(RoutingFileActions *files);
    // Fills the preset list for the model's presets, once, at configuration.
    void configurePresets(const MatrixOption &option);

    // Scrolls the port's box into sight and marks it for a moment (a find).
    void revealPort(bool input, int number);

signals:
    // What the mouse is over in the view, for the status bar; empty for nothing.
    void portPointed(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The box draws its static layer, then the route lines over it.
    void pbLineWithGroupPaint(QPainter *canvas);
    void pbLineWithGroupPaintStatic(QPainter *canvas);
    void cbLineWithGroupClick();
    void ScrBoxLineWithGroupConstrainedResize();
    void crbLVImediateChangesClick();
    void crbLVNotImediateChangesClick();
    void btnCPTakeClick();
    void btnLGRecallPresetClick();
    void btnLGSavePresetClick();

    int horizontalPosition() const;
    // The route lines, thin then wide, on the GUI thread or a worker's copy.
    static void paintRoutes(GroupLinePainter &view, QPainter *canvas, int horizontalPosition, int verticalPosition);
    int verticalPosition() const;
    // Tells the view what it reads of the page's controls.
    void describeControls();
    // Says what the mouse is over, when that changed.
    void pointAt(QPoint position);
    // Before the box draws: places the controls and tells the box what it
    // drew no longer holds.
    void prepareView();
    void placeControls();

    QString pointedText;
    QTimer *markTimer = nullptr;
    std::unique_ptr<Ui::GroupLineViewPage> ui;
    RoutingModel &model;
    std::unique_ptr<GroupLinePainter> view;
    PresetActions *presets = nullptr;
};
