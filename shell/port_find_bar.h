// SPDX-License-Identifier: MIT
#pragma once

#include "console/port_finder.h"

#include <QFrame>

class QLabel;
class QLineEdit;
class RoutingModel;

// The find box over the routing views: a number or part of a name; Enter
// goes to the first port it names, Enter again to the next. What it found,
// or that it found nothing, is said beside the text, never in a box.
class PortFindBar : public QFrame {
    Q_OBJECT
public:
    explicit PortFindBar(const RoutingModel &model, QWidget *parent = nullptr);

    QLineEdit *edit() const { return findEdit; }
    // Takes the keyboard, with the text selected for typing over.
    void focusFind();

signals:
    void found(PortRef port);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void findNext();
    void showResult(const QString &text, bool missed);

    const RoutingModel &model;
    QLineEdit *findEdit = nullptr;
    QLabel *result = nullptr;
    QString lastText;
    int lastIndex = -1;
};
