// SPDX-License-Identifier: MIT
#include "widgets/caption_colour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace {

// The dynamic property that holds a key's caption colour. While it is unset, the button still has
// its own style.
constexpr char CaptionProperty[] = "captionColour";

// The application's style, with the caption of a button drawn in the colour
// the button's property holds.
class CaptionStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // Only the label of an enabled push button whose property is set is redrawn, from a copied
    // option whose ButtonText is the property's colour. Disabled buttons and every other element
    // go to the base style unchanged.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        const QVariant colour = widget ? widget->property(CaptionProperty) : QVariant();
        if (element == CE_PushButtonLabel && button && colour.isValid() && (option->state & State_Enabled)) {
            QStyleOptionButton coloured(*button);
            coloured.palette.setColor(QPalette::ButtonText, colour.value<QColor>());
            QProxyStyle::drawControl(element, &coloured, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// The style is built on first use around a new instance of the application style, looked up by
// name. It is parented to the application, and the QPointer lets it be built again if that object
// is deleted.
QStyle *captionStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new CaptionStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

} // namespace

QColor KeyCaptionColour(const QAbstractButton *button)
{
    const QVariant colour = button->property(CaptionProperty);
    // Without the property, the colour falls back to the palette's active ButtonText.
    return colour.isValid() ? colour.value<QColor>() : button->palette().color(QPalette::Active, QPalette::ButtonText);
}

void SetKeyCaptionColour(QAbstractButton *button, const QColor &colour)
{
    if (KeyCaptionColour(button) == colour)
        return;
    // The shared style is set only on the first colour, while the property is still unset.
    if (!button->property(CaptionProperty).isValid())
        button->setStyle(captionStyle());
    button->setProperty(CaptionProperty, colour);
    button->update();
}
