// SPDX-License-Identifier: MIT
#pragma once

#include "base/user_prompt.h"

#include <QMap>
#include <QPointer>

class QMessageBox;

// The seam's real face: modal Qt message boxes, and boxes that do not stop
// the console for the notices.
class MessageBoxPrompt : public UserPrompt {
public:
    MessageBoxPrompt() = default;
    MessageBoxPrompt(const MessageBoxPrompt &) = delete;
    MessageBoxPrompt &operator=(const MessageBoxPrompt &) = delete;
    ~MessageBoxPrompt() override;

    void inform(const QString &text) override;
    void informDetailed(const QString &text, const QString &detail) override;
    void warn(const QString &title, const QString &text) override;
    Answer ask(const QString &text) override;
    void showNotice(const QString &text) override;
    void closeNotice(const QString &text) override;

private:
    // Each notice up, by its text; a box the operator closed is gone.
    QMap<QString, QPointer<QMessageBox>> notices;
};
