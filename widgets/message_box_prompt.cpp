// SPDX-License-Identifier: MIT
#include "widgets/message_box_prompt.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// The console's name over its message boxes (the application sets no display
// name, which the platform would append to every window title).
const QString BoxTitle = QStringLiteral("Matrix Console");

} // namespace

void MessageBoxPrompt::inform(const QString &text)
{
    QMessageBox::information(QApplication::activeWindow(), BoxTitle, text);
}

void MessageBoxPrompt::informDetailed(const QString &text, const QString &detail)
{
    QMessageBox box(QMessageBox::Information, BoxTitle, text, QMessageBox::Ok, QApplication::activeWindow());
    // Under the fixed text, where the operator reads it without asking for more.
    box.setInformativeText(detail);
    box.exec();
}

void MessageBoxPrompt::warn(const QString &title, const QString &text)
{
    QMessageBox::warning(QApplication::activeWindow(), title, text);
}

UserPrompt::Answer MessageBoxPrompt::ask(const QString &text)
{
    const auto answer = QMessageBox::question(QApplication::activeWindow(), BoxTitle, text,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    switch (answer) {
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    default:
        return Cancel;
    }
}

MessageBoxPrompt::~MessageBoxPrompt()
{
    for (const QPointer<QMessageBox> &box : std::as_const(notices))
        delete box.data();
}

void MessageBoxPrompt::showNotice(const QString &text)
{
    QPointer<QMessageBox> &box = notices[text];
    if (!box) {
        box = new QMessageBox(QMessageBox::Information, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                              QApplication::activeWindow());
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // A notice left up does not keep the program running once its window is closed.
        box->setAttribute(Qt::WA_QuitOnClose, false);
    }
    box->show();
    box->raise();
}

void MessageBoxPrompt::closeNotice(const QString &text)
{
    const QPointer<QMessageBox> box = notices.take(text);
    if (box) {
        box->hide();
        box->deleteLater();
    }
}
