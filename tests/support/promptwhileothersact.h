#pragma once

// The operator's answers to questions, given while another workstation acts:
// `meanwhile` runs each time a question is open, before it is answered.
#include "platform/ui/scriptedprompt.h"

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
