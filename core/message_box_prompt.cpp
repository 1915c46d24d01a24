/*
 * Shows modal Qt message boxes parented to the active window and titled with the application's
 * display name, mapping question buttons to answers.
 */
#include "core/message_box_prompt.h"

#include <QApplication>
#include <QMessageBox>

void MessageBoxPrompt::inform(const QString &text)
{
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(), text);
}

UserPrompt::Answer MessageBoxPrompt::ask(const QString &text)
{
    const auto answer = QMessageBox::question(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                              text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    switch (answer) {
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    // Any result other than Yes or No, Cancel included, becomes Cancel.
    default:
        return Cancel;
    }
}
