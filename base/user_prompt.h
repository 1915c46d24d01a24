// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

// Every modal message box goes through this seam, so that tests can answer
// them and nothing ever blocks headless.
class UserPrompt {
public:
    enum Answer { Yes = 6, No = 7, Cancel = 2, Ok = 1 };

    virtual ~UserPrompt() = default;
    // A message the operator acknowledges ("Matrix network disconnect").
    virtual void inform(const QString &text) = 0;
    // The same with a detail under the fixed text: what was tried and why it
    // failed ("Connect Erro!!" and the device and the system's reason). A face
    // that shows no detail of its own gets both in one text.
    virtual void informDetailed(const QString &text, const QString &detail);
    // A warning with a title of its own ("Not Find", titled "Look"). A face
    // that shows no title of its own shows the text alone.
    virtual void warn(const QString &title, const QString &text);
    // A yes/no question; Cancel when the box is closed without an answer.
    virtual Answer ask(const QString &text) = 0;
    // A message that stays up while the console goes on ("Matrix network
    // disconnect"), until the operator closes it or closeNotice takes it down
    // because it is no longer true. Showing a text that is up already shows
    // it once. A face that cannot take a message down again informs.
    virtual void showNotice(const QString &text);
    // Takes down the notice of that text, if it is still up.
    virtual void closeNotice(const QString &text);

    // The process-wide seam. Without one installed, messages go to the log
    // and questions answer No.
    static UserPrompt &instance();
    static void install(UserPrompt *prompt);
};

// Records what would have been shown and answers with a preset reply.
class RecordingPrompt : public UserPrompt {
public:
    void inform(const QString &text) override { informDetailed(text, QString()); }
    void informDetailed(const QString &text, const QString &detail) override
    {
        messages.append(text);
        details.append(detail);
    }
    void warn(const QString &title, const QString &text) override
    {
        informDetailed(text, QString());
        warningTitles.append(title);
    }
    Answer ask(const QString &text) override
    {
        questions.append(text);
        return answer;
    }
    void showNotice(const QString &text) override
    {
        informDetailed(text, QString());
        noticesUp.removeAll(text);
        noticesUp.append(text);
    }
    void closeNotice(const QString &text) override
    {
        if (noticesUp.removeAll(text) > 0)
            noticesClosed.append(text);
    }

    QStringList messages; // notices too
    QStringList details;  // one per message, empty where there was none
    QStringList questions;
    QStringList warningTitles; // one per warning, in order
    QStringList noticesUp;     // shown and not closed yet
    QStringList noticesClosed; // each close of a notice that was up, in order
    Answer answer = Yes;
};
