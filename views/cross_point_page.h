#pragma once

#include <QWidget>

class TControlModule;
struct MatrixOption;

// Page showing the cross-point grid with its change-mode, signal and Take boxes.
class CrossPointPage : public QWidget {
    Q_OBJECT
public:
    explicit CrossPointPage(TControlModule &model, QWidget *parent = nullptr);
    ~CrossPointPage() override;

    // The configuration steps that belong to this page, once, after the model is set up.
    void configure(const MatrixOption &option);
    // Run each time the page is shown.
    void enter();

private:
    TControlModule &model;
};
