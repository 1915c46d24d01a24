#include "views/group_line_view_page.h"

#include "views/control_module.h"

// Placeholder: the page's controls arrive with the views work.

GroupLineViewPage::GroupLineViewPage(TControlModule &model, QWidget *parent) : QWidget(parent), model(model) {}

GroupLineViewPage::~GroupLineViewPage() = default;

void GroupLineViewPage::configure(const MatrixOption &) {}

void GroupLineViewPage::enter() {}
