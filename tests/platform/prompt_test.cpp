#include "platform/ui/scriptedprompt.h"

#include <gtest/gtest.h>

TEST(ScriptedPrompt, RecordsAndAnswersInOrder)
{
    ScriptedPrompt script;
    script.answer(Prompt::Answer::Yes);
    script.answerText(QStringLiteral("/tmp/x.xlsx"));

    prompt().message(QStringLiteral("保存成功！"));
    EXPECT_EQ(prompt().ask(QStringLiteral("是否确定退出本系统？"), QStringLiteral("退出")), Prompt::Answer::Yes);
    EXPECT_EQ(prompt().saveFile(QStringLiteral("导出"), QString(), QStringLiteral("Excel 文件 (*.xlsx)")),
              QStringLiteral("/tmp/x.xlsx"));
    // Nothing queued: a question is answered No.
    EXPECT_EQ(prompt().ask(QStringLiteral("删除？"), QStringLiteral("删除")), Prompt::Answer::No);

    ASSERT_EQ(script.shown().size(), 4);
    EXPECT_EQ(script.shown().at(0).caption, QStringLiteral("提示"));
    EXPECT_EQ(script.shown().at(0).icon, Prompt::Icon::Information);
    EXPECT_EQ(script.shown().at(1).caption, QStringLiteral("退出"));
    EXPECT_EQ(script.texts().at(1), QStringLiteral("是否确定退出本系统？"));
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
