// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

// Every modal dialog and file chooser goes through this seam, so that tests
// can answer them and nothing ever blocks headless.
class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    // Shows the dialog modally and returns its result (QDialog::Accepted, ...).
    virtual int exec(QDialog &dialog) = 0;
    // Asks for a file to save to; empty when the operator cancels.
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &filter) = 0;
    // Asks for a file to read; empty when the operator cancels.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &filter) = 0;

    // The process-wide seam; without one installed, the real modal dialogs.
    static DialogSeam &instance();
    static void install(DialogSeam *seam);
};

// Runs dialogs modally for real, with the platform's file chooser.
class ModalDialogs : public DialogSeam {
public:
    int exec(QDialog &dialog) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &filter) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &filter) override;
};

// For tests: each dialog goes to a handler that may fill it in and returns
// its result without showing it; file choices come from a preset path.
class ScriptedDialogs : public DialogSeam {
public:
    int exec(QDialog &dialog) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &filter) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &filter) override;

    // Gets the dialog as shown (constructed, not yet executed); returns its result.
    std::function<int(QDialog &)> answer;
    QString chosenFile;
    QStringList titles;  // window titles of the dialogs and choosers seen, in order
    QStringList filters; // file filters of the choosers seen, in order
};
