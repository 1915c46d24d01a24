// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QLine>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

// Drawing with the conventions the routing views are laid out in: text is
// placed by its top-left corner, and a rectangle (x1, y1) - (x2, y2) covers
// x1 .. x2 - 1 and y1 .. y2 - 1, outline included.
namespace ViewCanvas {

inline const QColor Navy{0, 0, 128};
inline const QColor Green{0, 128, 0};

void textOut(QPainter &painter, int x, int y, const QString &text);
// The same with the font's ascent known, which saves looking it up per text.
void textOut(QPainter &painter, int x, int y, const QString &text, int ascent);
int ascentOf(const QPainter &painter);
// Outline with the painter's pen, interior with its brush.
void rectangle(QPainter &painter, int x1, int y1, int x2, int y2);
void rectangle(QPainter &painter, const QRect &area);
// A one-pixel line that leaves out its end point, so a line ending on a box edge keeps that edge.
void lineTo(QPainter &painter, int x1, int y1, int x2, int y2);

// Port and row numbers, drawn as textOut draws them, from texts laid out
// once per font and kept: the views draw numbers by the hundred, and laying
// each out anew costs three times drawing a kept one.
class NumberTexts {
public:
    NumberTexts();
    ~NumberTexts();
    void draw(QPainter &painter, int x, int y, int number);

private:
    struct ForFont;
    std::vector<std::unique_ptr<ForFont>> fonts;
};

// The part of the device a paint has to cover: the clip when there is one.
QRect exposedArea(const QPainter &painter);
// Whether a line drawn from `line` (with pens up to `reach` pixels around it)
// can touch `area`. False only when it surely cannot.
bool lineMeets(const QLine &line, const QRect &area, int reach = 3);

} // namespace ViewCanvas
