#include "views/line_view_page.h"

#include "views/control_module.h"

// Placeholder: the page's controls arrive with the views work.

LineViewPage::LineViewPage(TControlModule &model, QWidget *parent) : QWidget(parent), model(model) {}

LineViewPage::~LineViewPage() = default;

void LineViewPage::configure(const MatrixOption &) {}

void LineViewPage::enter() {}
