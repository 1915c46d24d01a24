// SPDX-License-Identifier: MIT
#include "widgets/dialog_seam.h"

#include <QDialog>
#include <QFileDialog>

namespace {

// Not owned. Calling install(nullptr) sends instance() back to the built-in modal dialogs.
DialogSeam *installed = nullptr;

} // namespace

DialogSeam &DialogSeam::instance()
{
    // A function-local static, built on first use when no seam is installed.
    static ModalDialogs fallback;
    return installed ? *installed : fallback;
}

void DialogSeam::install(DialogSeam *seam)
{
    installed = seam;
}

int ModalDialogs::exec(QDialog &dialog)
{
    return dialog.exec();
}

QString ModalDialogs::saveFileName(QWidget *parent, const QString &title, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, title, QString(), filter);
}

QString ModalDialogs::openFileName(QWidget *parent, const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

int ScriptedDialogs::exec(QDialog &dialog)
{
    titles.append(dialog.windowTitle());
    // Without a handler, every dialog counts as rejected. The result is also stored on the dialog,
    // so code that reads dialog.result() sees it.
    const int result = answer ? answer(dialog) : QDialog::Rejected;
    dialog.setResult(result);
    return result;
}

QString ScriptedDialogs::saveFileName(QWidget *, const QString &title, const QString &filter)
{
    // The title and filter are recorded before the preset path is returned; an empty chosenFile
    // acts as a cancelled chooser.
    titles.append(title);
    filters.append(filter);
    return chosenFile;
}

QString ScriptedDialogs::openFileName(QWidget *, const QString &title, const QString &filter)
{
    titles.append(title);
    filters.append(filter);
    return chosenFile;
}
