#include "views/cross_point_page.h"

#include "views/control_module.h"

// Placeholder: the page's controls arrive with the views work.

CrossPointPage::CrossPointPage(TControlModule &model, QWidget *parent) : QWidget(parent), model(model) {}

CrossPointPage::~CrossPointPage() = default;

void CrossPointPage::configure(const MatrixOption &) {}

void CrossPointPage::enter() {}
