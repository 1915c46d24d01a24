// SPDX-License-Identifier: MIT
#include "base/user_prompt.h"

#include <QDebug>

namespace {

class LoggingPrompt : public UserPrompt {
public:
    // Used until a prompt is installed: messages go to the warning log.
    void inform(const QString &text) override { qWarning().noquote() << text; }
    Answer ask(const QString &text) override
    {
        qWarning().noquote() << text << "(answered No)";
        // Answers No so that a question never waits for an operator.
        return No;
    }
};

UserPrompt *installed = nullptr;

} // namespace

void UserPrompt::informDetailed(const QString &text, const QString &detail)
{
    // The detail follows a blank line only when there is one.
    inform(detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail);
}

void UserPrompt::warn(const QString &, const QString &text)
{
    inform(text);
}

void UserPrompt::showNotice(const QString &text)
{
    inform(text);
}

void UserPrompt::closeNotice(const QString &)
{
}

UserPrompt &UserPrompt::instance()
{
    static LoggingPrompt fallback;
    // Installing nullptr goes back to the logging fallback.
    return installed ? *installed : fallback;
}

void UserPrompt::install(UserPrompt *prompt)
{
    installed = prompt;
}
