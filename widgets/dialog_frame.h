// SPDX-License-Identifier: MIT
#pragma once

class QDialog;

// The console's small fixed dialogs: a title bar without border icons.
void FrameFixedDialog(QDialog &dialog);
// Centres the dialog on its screen; call it from the dialog's showEvent, after
// Qt has placed it over its parent.
void CentreOnScreen(QDialog &dialog);
