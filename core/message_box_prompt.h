#pragma once

#include "core/user_prompt.h"

class QWidget;

// The seam's real face: modal Qt message boxes.
class MessageBoxPrompt : public UserPrompt {
public:
    void inform(const QString &text) override;
    void informDetailed(const QString &text, const QString &detail) override;
    void warn(const QString &title, const QString &text) override;
    Answer ask(const QString &text) override;
};
