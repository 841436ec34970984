/*
 * Checks that a ScriptedPrompt takes over prompt() while it lives, answers from its queue and
 * records what was shown, and hands back to the earlier prompt when it is destroyed.
 */
#include "platform/ui/scriptedprompt.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ScriptedPrompt, RecordsAndAnswersInOrder)
{
    ScriptedPrompt script;
    script.answer(Prompt::Answer::Yes);
    script.answerText(u"/tmp/x.xlsx"_s);

    prompt().message(u"保存成功！"_s);
    EXPECT_EQ(prompt().ask(u"是否确定退出本系统？"_s, u"退出"_s), Prompt::Answer::Yes);
    EXPECT_EQ(prompt().saveFile(u"导出"_s, QString(), u"Excel 文件 (*.xlsx)"_s),
              u"/tmp/x.xlsx"_s);
    // Nothing queued: a question is answered No.
    EXPECT_EQ(prompt().ask(u"删除？"_s, u"删除"_s), Prompt::Answer::No);

    // Four calls give four records; the file request and the question without a queued answer
    // count as well.
    ASSERT_EQ(script.shown().size(), 4);
    EXPECT_EQ(script.shown().at(0).caption, u"提示"_s);
    EXPECT_EQ(script.shown().at(0).icon, Prompt::Icon::Information);
    EXPECT_EQ(script.shown().at(1).caption, u"退出"_s);
    EXPECT_EQ(script.texts().at(1), u"是否确定退出本系统？"_s);
}

TEST(ScriptedPrompt, RestoresDialogsWhenGone)
{
    Prompt *dialogs = &Prompt::current();
    {
        ScriptedPrompt script;
        EXPECT_EQ(&Prompt::current(), &script);
    }
    EXPECT_EQ(&Prompt::current(), dialogs);
}
