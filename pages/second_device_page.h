// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class SecondDevicePage;
}
class QKeyEvent;
class SwitcherLink;

// "Second Device IP": the address and port of a second device that gets a
// copy of every command sent in NET mode, and the button that connects and
// closes it. The address is remembered in "Option.ini" once a connection
// starts; the port is not.
class SecondDevicePage : public QWidget {
    Q_OBJECT
public:
    explicit SecondDevicePage(QWidget *parent = nullptr);
    ~SecondDevicePage() override;

    void attachTransport(SwitcherLink *transport);
    // The second device's connection notifications: up, or refused, failed or closed.
    void ShowDevice2Status(bool connected);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the typed key is dropped.
    bool seditIPKeyPress(const QKeyEvent *event) const;
    bool bsDev2NetPortKeyPress(const QKeyEvent *event) const;
    void bsDev2NetPortChange();
    void sBtnConectClick();

    std::unique_ptr<Ui::SecondDevicePage> ui;
    SwitcherLink *transport = nullptr;
    bool checkingPort = false;
};
