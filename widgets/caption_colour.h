#pragma once

#include <QAbstractButton>
#include <QPalette>

// The caption colour of an enabled button. A disabled button keeps the
// style's greyed caption, so only the enabled states are set.
inline QColor CaptionColour(const QAbstractButton *button)
{
    return button->palette().color(QPalette::Active, QPalette::ButtonText);
}

inline void SetCaptionColour(QAbstractButton *button, const QColor &colour)
{
    if (CaptionColour(button) == colour)
        return;
    QPalette palette = button->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, colour);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    button->setPalette(palette);
}
