#pragma once

#include <QWidget>

class TControlModule;
struct MatrixOption;

// Page showing the grouped line view with its change-mode and Take boxes.
class GroupLineViewPage : public QWidget {
    Q_OBJECT
public:
    explicit GroupLineViewPage(TControlModule &model, QWidget *parent = nullptr);
    ~GroupLineViewPage() override;

    // The configuration steps that belong to this page, once, after the model is set up.
    void configure(const MatrixOption &option);
    // Run each time the page is shown.
    void enter();

private:
    TControlModule &model;
};
