// SPDX-License-Identifier: MIT
#include "pages/routing_file_actions.h"

#include "base/user_prompt.h"
#include "catalogue/matrix_option.h"
#include "console/routing_model.h"
#include "pages/routing_compare_dialog.h"
#include "widgets/dialog_seam.h"

#include <QMenu>
#include <QToolButton>

void RoutingFileActions::Save(QWidget *parent)
{
    // Without a matrix option, no chooser opens and nothing is written.
    if (!model.option())
        return;
    QString path = DialogSeam::instance().saveFileName(parent, QStringLiteral("Save routing"), FileFilter);
    // An empty path means the chooser was cancelled; nothing is written and no message is shown.
    if (path.isEmpty())
        return;
    // The suffix is added only when the whole path has no dot. So "/home/op/routes" becomes
    // "/home/op/routes.json", but "/home/op.d/routes" is used as it is.
    if (!path.contains('.'))
        path += QStringLiteral(".json");
    // The snapshot takes port names from names, which may be empty. A failed write is reported
    // with the path and the writer's reason, and nothing else changes.
    const FileWriteResult written = WriteRoutingFile(path, SnapshotOf(model, names));
    if (!written)
        UserPrompt::instance().informDetailed(QStringLiteral("The routing was not saved."),
                                              QStringLiteral("%1: %2").arg(path, written.reason));
}

std::optional<RoutingSnapshot> RoutingFileActions::chooseFile(QWidget *parent, const QString &title)
{
    if (!model.option())
        return std::nullopt;
    const QString path = DialogSeam::instance().openFileName(parent, title, FileFilter);
    if (path.isEmpty())
        return std::nullopt;
    // The path is recorded before the read, so it names the last file chosen even when that file
    // is then refused.
    chosenPath = path;
    const RoutingFileRead read = ReadRoutingFile(path);
    // A file that cannot be read is refused with the reader's own problem text.
    if (!read.snapshot) {
        UserPrompt::instance().informDetailed(QStringLiteral("The routing file was not loaded."), read.problem);
        return std::nullopt;
    }
    // An empty mismatch text means the file suits this switcher. option() is known to be non-null
    // from the check at the top.
    if (const QString mismatch = SnapshotMismatch(*read.snapshot, *model.option()); !mismatch.isEmpty()) {
        UserPrompt::instance().informDetailed(QStringLiteral("The routing file was not loaded."),
                                              QStringLiteral("%1: %2").arg(path, mismatch));
        return std::nullopt;
    }
    return read.snapshot;
}

bool RoutingFileActions::Load(QWidget *parent)
{
    const std::optional<RoutingSnapshot> snapshot = chooseFile(parent, QStringLiteral("Load routing"));
    if (!snapshot)
        return false;
    // A zero count from HoldRoutingFile means nothing differs. Load still returns true, so the
    // caller's afterLoad still runs.
    if (HoldRoutingFile(model, *snapshot) == 0)
        UserPrompt::instance().inform(QStringLiteral("The switcher's routing already equals the file."));
    return true;
}

void RoutingFileActions::Compare(QWidget *parent)
{
    const std::optional<RoutingSnapshot> snapshot = chooseFile(parent, QStringLiteral("Compare with file"));
    if (!snapshot)
        return;
    RoutingCompareDialog dialog(parent);
    // A port the console has no name for shows the file's name, if any.
    const auto describe = [&](PortKind kind, int number) {
        // Names come first from the console's lookup. If that is empty, inputs use the file's
        // inputNames, and outputs use the first route for that output with a non-empty name; a
        // missing entry gives an empty name. For example, output 5 named Stage reads "5 (Stage)",
        // and an unnamed one reads "5".
        QString name = names ? names(kind, number) : QString();
        if (name.isEmpty() && kind == PortKind::Input)
            name = snapshot->inputNames.value(number);
        for (const RoutingSnapshot::Route &route : snapshot->routes)
            if (name.isEmpty() && kind == PortKind::Output && route.output == number)
                name = route.name;
        return name.isEmpty() ? QString::number(number) : QStringLiteral("%1 (%2)").arg(number).arg(name);
    };
    // chosenPath is the file chooseFile just read, so the label names the compared file. describe
    // refers to snapshot by reference, and both end with this method.
    dialog.showDifferences(chosenPath, RoutingDifferences(model, *snapshot), describe);
    DialogSeam::instance().exec(dialog);
}

QToolButton *RoutingFileActions::addMenuButton(QWidget *box, const QString &objectName, std::function<void()> afterLoad)
{
    // The button belongs to box and the menu to the button, so Qt deletes both with box.
    auto *button = new QToolButton(box);
    button->setObjectName(objectName);
    button->setText(QStringLiteral("Routing file"));
    button->setToolTip(QStringLiteral("Save the routing to a file, load one for Take, or compare with one"));
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    QAction *save = menu->addAction(QStringLiteral("Save routing…"));
    save->setObjectName(objectName + QStringLiteral("Save"));
    QAction *load = menu->addAction(QStringLiteral("Load routing…"));
    load->setObjectName(objectName + QStringLiteral("Load"));
    QAction *compare = menu->addAction(QStringLiteral("Compare with file…"));
    compare->setObjectName(objectName + QStringLiteral("Compare"));
    // Each lambda captures this, so these actions must outlive the button. Using the button as the
    // connection context drops the connections when the button is deleted. Choosers and prompts
    // open over the button's window.
    QObject::connect(save, &QAction::triggered, button, [this, button] { Save(button->window()); });
    QObject::connect(load, &QAction::triggered, button, [this, button, afterLoad] {
        // afterLoad runs only when a file was taken, never after a cancel or a refusal, and it may
        // be empty.
        if (Load(button->window()) && afterLoad)
            afterLoad();
    });
    QObject::connect(compare, &QAction::triggered, button, [this, button] { Compare(button->window()); });
    button->setMenu(menu);
    return button;
}
