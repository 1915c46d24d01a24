// SPDX-License-Identifier: MIT
#pragma once

#include "pages/routing_view_page.h"

#include <memory>

namespace Ui {
class GroupLineViewPage;
}
class QPainter;
class GroupLinePainter;
class RoutingModel;
struct MatrixOption;

// Page showing the grouped line view with its change-mode and Take boxes.
class GroupLineViewPage : public RoutingViewPage {
    Q_OBJECT
public:
    explicit GroupLineViewPage(RoutingModel &model, QWidget *parent = nullptr);
    ~GroupLineViewPage() override;

    // The configuration steps that belong to this page, once, after the model is set up.
    void configure(const MatrixOption &option) override;
    // Run each time the page is shown.
    void enter() override;
    // The room the view has in the notebook; asks for no repaint.
    void setViewSize(int width, int height);
    // The page's view of the model, which the box paints through.
    GroupLinePainter &painter() { return *view; }

    // Scrolls the port's box into sight and marks it for a moment (a find).
    void revealPort(bool input, int number) override;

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
    std::unique_ptr<Ui::GroupLineViewPage> ui;
    RoutingModel &model;
    std::unique_ptr<GroupLinePainter> view;
};
