// SPDX-License-Identifier: MIT
#pragma once

#include "pages/routing_view_page.h"

#include <memory>

namespace Ui {
class LineViewPage;
}
class QPainter;
class LinePainter;
class RoutingModel;
struct MatrixOption;

// Page showing the line view with its change-mode and Take boxes.
class LineViewPage : public RoutingViewPage {
    Q_OBJECT
public:
    explicit LineViewPage(RoutingModel &model, QWidget *parent = nullptr);
    ~LineViewPage() override;

    // The configuration steps that belong to this page, once, after the model is set up.
    void configure(const MatrixOption &option) override;
    // Run each time the page is shown.
    void enter() override;
    // The room the view has in the notebook; asks for no repaint.
    void setViewSize(int width, int height);
    // The page's view of the model, which the box paints through.
    LinePainter &painter() { return *view; }

    // Scrolls the port's box into sight and marks it for a moment (a find).
    void revealPort(bool input, int number) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The box draws its static layer, then the route lines over it.
    void pbLineViewPaint(QPainter *canvas);
    void pbLineViewPaintStatic(QPainter *canvas);
    void pbLineViewMouseDown(Qt::MouseButtons buttons, QPoint position);
    void pbLineViewMouseMove(Qt::MouseButtons buttons, QPoint position);
    void pbLineViewMouseUp(Qt::MouseButton button, QPoint position);
    void cbLineViewClick();
    void ScrBoxLineViewConstrainedResize();
    void crbLVImediateChangesClick();
    void crbLVNotImediateChangesClick();
    void btnCPTakeClick();

    // Tells the view what it reads of the page's controls.
    void describeControls();
    // Says what the mouse is over, when that changed.
    void pointAt(QPoint position);
    // Before the box draws: places the controls and tells the box what it
    // drew no longer holds.
    void prepareView();
    void placeControls();
    void showBand();
    int horizontalPosition() const;
    int verticalPosition() const;

    QString pointedText;
    std::unique_ptr<Ui::LineViewPage> ui;
    RoutingModel &model;
    std::unique_ptr<LinePainter> view;
};
