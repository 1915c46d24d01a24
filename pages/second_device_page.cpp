// SPDX-License-Identifier: MIT
#include "pages/second_device_page.h"

#include "ui_second_device_page.h"

#include "base/user_prompt.h"
#include "link/switcher_link.h"
#include "settings/option_ini.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// The button's text doubles as its state: Close means device 2 is connected, so a click closes the
// connection instead of opening one.
const QString Connect = QStringLiteral("Connect");
const QString Close = QStringLiteral("Close");

// A typed character other than a digit and those allowed is dropped. Keys
// that type nothing visible (Backspace, Tab, arrows) and shortcuts pass.
bool dropsTyped(const QKeyEvent *event, const QString &allowed)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString typed = event->text();
    // One unwanted printable character in the event's text drops the whole key. For example, with
    // "." allowed, "7" and "." pass but "a" is dropped.
    return std::any_of(typed.begin(), typed.end(), [&](QChar c) {
        return c.isPrint() && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !allowed.contains(c);
    });
}

} // namespace

SecondDevicePage::SecondDevicePage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::SecondDevicePage>())
{
    ui->setupUi(this);
    ui->seditIP->setText(OptionIni::device2Ip());
    // Key presses in both edits go through eventFilter before they reach the edit.
    ui->seditIP->installEventFilter(this);
    ui->bsDev2NetPort->installEventFilter(this);
    // textChanged fires for setText as well as for typing, so bsDev2NetPortChange can run inside
    // itself.
    connect(ui->bsDev2NetPort, &QLineEdit::textChanged, this, &SecondDevicePage::bsDev2NetPortChange);
    connect(ui->sBtnConect, &QPushButton::clicked, this, &SecondDevicePage::sBtnConectClick);
}

SecondDevicePage::~SecondDevicePage() = default;

void SecondDevicePage::attachTransport(SwitcherLink *transport)
{
    this->transport = transport;
}

bool SecondDevicePage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Returning true swallows the key, so the edit never sees a dropped character.
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (watched == ui->seditIP)
            return seditIPKeyPress(key);
        if (watched == ui->bsDev2NetPort)
            return bsDev2NetPortKeyPress(key);
    }
    // Other events and other watched objects go on to the base filter.
    return QWidget::eventFilter(watched, event);
}

bool SecondDevicePage::seditIPKeyPress(const QKeyEvent *event) const
{
    // The address edit takes only digits and dots, as in 192.168.1.20.
    return dropsTyped(event, QStringLiteral("."));
}

bool SecondDevicePage::bsDev2NetPortKeyPress(const QKeyEvent *event) const
{
    return dropsTyped(event, QString());
}

void SecondDevicePage::bsDev2NetPortChange()
{
    // Setting the text below changes it again.
    if (checkingPort)
        return;
    // The guard stays set across both setText calls below, so the nested textChanged returns at
    // once.
    checkingPort = true;
    const QString text = ui->bsDev2NetPort->text().trimmed();
    bool isNumber = false;
    const int port = text.toInt(&isNumber);
    // Whitespace-only text is cleared, so "  " becomes empty. A valid number with spaces is left
    // as typed, and the click trims it.
    if (text.isEmpty()) {
        ui->bsDev2NetPort->setText(QString());
    } else if (!isNumber || port < 0 || port > 65535) {
        UserPrompt::instance().inform(QStringLiteral("Out of range!"));
        ui->bsDev2NetPort->setText(QStringLiteral("65535"));
    }
    checkingPort = false;
}

void SecondDevicePage::sBtnConectClick()
{
    // A click while the button reads Close disconnects at once and waits for no notification.
    if (ui->sBtnConect->text() == Close) {
        if (transport)
            transport->closeDevice2();
        ui->sBtnConect->setText(Connect);
        return;
    }
    const QString ip = ui->seditIP->text().trimmed();
    if (ip.isEmpty()) {
        UserPrompt::instance().inform(QStringLiteral("IP Address cann't be null"));
        return;
    }
    const QString portText = ui->bsDev2NetPort->text().trimmed();
    if (portText.isEmpty()) {
        UserPrompt::instance().inform(QStringLiteral("Port cann't be null"));
        return;
    }
    // An active link only refreshes the status, which re-enables the button and shows Close.
    // Nothing reconnects.
    if (transport && transport->device2Active()) {
        ShowDevice2Status(true);
        return;
    }
    bool isNumber = false;
    const int port = portText.toInt(&isNumber);
    // The address is saved only when a transport is attached, the port parses and connectDevice2
    // reports a start. The port is never saved.
    if (transport && isNumber && transport->connectDevice2(ip, port)) {
        OptionIni::setDevice2Ip(ip);
    } else {
        // In this branch the status call is queued. It therefore runs after this method returns,
        // after setEnabled(false), which would undo a direct call.
        UserPrompt::instance().inform(QStringLiteral(" Connect erro!"));
        // A connection that never started sends no notification: stand in
        // for the socket's error, or the button would stay disabled.
        QMetaObject::invokeMethod(
            this, [this] { ShowDevice2Status(false); }, Qt::QueuedConnection);
    }
    // The outcome comes as a notification; until then the button waits.
    ui->sBtnConect->setEnabled(false);
}

void SecondDevicePage::ShowDevice2Status(bool connected)
{
    // Each notification shows the label, re-enables the button the click disabled, and sets the
    // button's text to match the state.
    ui->lbConSucce->show();
    ui->sBtnConect->setEnabled(true);
    ui->sBtnConect->setText(connected ? Close : Connect);
    ui->lbConSucce->setText(connected ? QStringLiteral("Connect device2 succed!")
                                      : QStringLiteral("Unable to connect device2! Try again!"));
}
