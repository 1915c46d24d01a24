// SPDX-License-Identifier: MIT
#include "widgets/dialog_frame.h"

#include <QDialog>
#include <QScreen>

void FrameFixedDialog(QDialog &dialog)
{
    // CustomizeWindowHint with only WindowTitleHint keeps the title bar but leaves out the close,
    // minimise and maximise buttons.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void CentreOnScreen(QDialog &dialog)
{
    if (const QScreen *screen = dialog.screen()) {
        QRect frame = dialog.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        dialog.move(frame.topLeft());
    }
}
