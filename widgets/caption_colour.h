// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPalette>

// The caption colour of an enabled button. A disabled button keeps the
// style's greyed caption, so only the enabled states are set.
inline QColor CaptionColour(const QAbstractButton *button)
{
    return button->palette().color(QPalette::Active, QPalette::ButtonText);
}

// Through the button's palette: for captions that change now and then.
inline void SetCaptionColour(QAbstractButton *button, const QColor &colour)
{
    if (CaptionColour(button) == colour)
        return;
    QPalette palette = button->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, colour);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    button->setPalette(palette);
}

// A key's caption colour, kept apart from its palette, for captions that
// change at every press: a new palette each time would make the style cache
// the key's face anew for each, and a keyboard pressed all day would grow.
// The colour is a property of the key that one shared style reads when it
// draws the caption; the palette and the face stay as they are.
QColor KeyCaptionColour(const QAbstractButton *button);
void SetKeyCaptionColour(QAbstractButton *button, const QColor &colour);
