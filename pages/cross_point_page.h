// SPDX-License-Identifier: MIT
#pragma once

#include "pages/routing_view_page.h"

#include <memory>

namespace Ui {
class CrossPointPage;
}
class CrossPointPainter;
class QTimer;
class RoutingModel;
struct MatrixOption;

// Page showing the cross-point grid with its change-mode, signal and Take boxes.
class CrossPointPage : public RoutingViewPage {
    Q_OBJECT
public:
    explicit CrossPointPage(RoutingModel &model, QWidget *parent = nullptr);
    ~CrossPointPage() override;

    // The configuration steps that belong to this page, once, after the model is set up.
    void configure(const MatrixOption &option) override;
    // Run each time the page is shown.
    void enter() override;
    // The page's view of the model, which the box paints through.
    CrossPointPainter &painter() { return *view; }

    // Scrolls the port's row (input) or column (output) into sight and marks
    // it for a moment (a find).
    void revealPort(bool input, int number) override;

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
    // The headings make room for the model's port names.
    void takePortNames();

    std::unique_ptr<Ui::CrossPointPage> ui;
    RoutingModel &model;
    std::unique_ptr<CrossPointPainter> view;
    QTimer *markTimer = nullptr;
};
