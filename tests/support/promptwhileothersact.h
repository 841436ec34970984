#pragma once

// The operator's answers to questions, given while another workstation acts:
// `meanwhile` runs each time a question is open, before it is answered.
#include "platform/ui/scriptedprompt.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

class PromptWhileOthersAct : public ScriptedPrompt {
public:
    std::function<void()> meanwhile;
    Answer ask(const QString &text, const QString &caption, Buttons buttons, Icon icon) override
    {
        if (meanwhile)
            meanwhile();
        return ScriptedPrompt::ask(text, caption, buttons, icon);
    }
};

// Runs `run` (a month-wide run of a sheet) with its question answered Yes
// while another workstation locks the month (`setLock(true)`): the run must
// ask, then refuse with `lockedMessage`, and leave `rows()` as before. The
// month is unlocked before and after.
inline void expectRefusedWhenLockedMeanwhile(const char *name, const std::function<void()> &run,
                                             const std::function<void(bool)> &setLock, const QString &lockedMessage,
                                             const std::function<QStringList()> &rows)
{
    setLock(false);
    const QStringList before = rows();
    PromptWhileOthersAct answers;
    answers.meanwhile = [&] { setLock(true); };
    answers.answer(Prompt::Answer::Yes);
    answers.answer(Prompt::Answer::Yes);
    run();
    setLock(false);
    ASSERT_FALSE(answers.shown().isEmpty()) << name;
    EXPECT_EQ(answers.shown().first().kind, ScriptedPrompt::Kind::Question) << name;
    EXPECT_EQ(answers.last().text, lockedMessage) << name << ": " << answers.texts().join(u'|').toStdString();
    EXPECT_EQ(rows(), before) << name;
}
