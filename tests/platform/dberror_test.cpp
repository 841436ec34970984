// A failure of the engine told in the operator's words, its own text kept as
// a readable detail; a failure that escapes a handler, as its control's action.
#include "platform/db/dberror.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/scriptedprompt.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Expectations are built from kReadableDetailLength, so the boundary cases move with it: text of
// exactly that length stays whole, while one more character gives length - 1 characters plus an
// ellipsis, because the ellipsis counts towards the limit.
TEST(ReadableDetail, TheFirstLineAtAReadableLength)
{
    // 22 + 117 * 3 + 2 = 375 characters. The long-line case needs this to exceed
    // kReadableDetailLength; if the limit is raised to 375 or more, the text comes back uncut and
    // that case fails.
    const QString values = u"Failing row contains ("_s + u"x, "_s.repeated(117) + u")."_s;
    const struct {
        const char *what;
        QString text;
        QString detail;
    } cases[] = {
        {"empty", QString(), QString()},
        {"one short line", u"UNIQUE constraint failed: 人事档案.编号"_s, u"UNIQUE constraint failed: 人事档案.编号"_s},
        {"the first of several lines",
         u"ERROR:  null value in column \"编号\" violates not-null constraint\nDETAIL:  "_s + values,
         u"ERROR:  null value in column \"编号\" violates not-null constraint"_s},
        {"blank lines and blanks first", u"\n  \n  server closed the connection unexpectedly  \nmore"_s,
         u"server closed the connection unexpectedly"_s},
        {"exactly the length", QString(kReadableDetailLength, QLatin1Char('a')), QString(kReadableDetailLength, QLatin1Char('a'))},
        {"one more", QString(kReadableDetailLength + 1, QLatin1Char('a')),
         QString(kReadableDetailLength - 1, QLatin1Char('a')) + QChar(0x2026)},
        {"a long line", values, values.left(kReadableDetailLength - 1) + QChar(0x2026)},
        {"never half a character at the cut",
         QString(kReadableDetailLength - 2, QLatin1Char('a')) + QString::fromUcs4(U"\U00020000").repeated(3),
         QString(kReadableDetailLength - 2, QLatin1Char('a')) + QChar(0x2026)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readableDetail(c.text), c.detail);
        // At most, not exactly: size() counts UTF-16 units, and U+20000 takes two. In the last
        // case a cut after length - 1 units would split the first pair, so the whole character
        // goes and the result is one unit short of the limit.
        EXPECT_LE(readableDetail(c.text).size(), kReadableDetailLength);
    }
}

// The expected message is built from the sentence, a note chosen by the cause and the first line
// of the engine's text. A refusal has no note and gives two lines; the other causes give three.
TEST(EngineFailure, ToldAsTheActionAndTheRowWithTheEnginesTextAsDetail)
{
    const QString sentence = u"批量删除在第 2 条记录（员工编号：E2）处失败，所选记录都没有删除。"_s;
    const QString engineText = u"server closed the connection unexpectedly\n\tThis probably means ..."_s;
    const struct {
        const char *what;
        EngineError::Cause cause;
        // Carries its own trailing newline, so an empty note leaves no blank line in the expected
        // message.
        QString note; // the line between the sentence and the detail
    } cases[] = {
        {"a refusal", EngineError::Cause::Refused, QString()},
        {"a lost connection", EngineError::Cause::ConnectionLost,
         u"与数据库服务器的连接已断开；下一次操作会重新连接，请重试。\n"_s},
        {"a locked file", EngineError::Cause::LockedFile,
         u"数据库文件正被其他用户或程序锁定，等待5秒后仍未解除；请稍后重试。\n"_s},
        // The sentence says already that nothing was saved.
        {"a server stopped", EngineError::Cause::ServerAway,
         u"无法连接数据库服务器；请稍后重试，或请系统管理员检查数据库服务器是否在运行。\n"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The message differs from the engine's text by one extra line, which shows that toldAs()
        // builds on engineText() and not on the earlier message.
        const EngineError failure(u"delete the row"_s, engineText + u"\n说明"_s, engineText, c.cause,
                                  u"delete from x"_s);
        const EngineError told = failure.toldAs(sentence);
        EXPECT_EQ(told.message(),
                  sentence + QLatin1Char('\n') + c.note + u"数据库信息：server closed the connection unexpectedly"_s);
        EXPECT_EQ(told.cause(), c.cause);
        // The full text survives, second line included, although the message shows only its first
        // line.
        EXPECT_EQ(told.engineText(), engineText);
        EXPECT_EQ(told.purpose(), u"delete the row"_s);
        EXPECT_EQ(told.sql(), u"delete from x"_s);
    }
    // Without a text of the engine there is no detail line.
    EXPECT_EQ(EngineError(QString(), QString(), QString(), EngineError::Cause::Refused).toldAs(sentence).message(), sentence);
}

TEST(EngineFailure, TheStepNearestTheRowTellsItAndTheActionsAroundItKeepItsWords)
{
    const EngineError failure(u"save the row"_s, u"refused by test"_s, u"refused by test"_s, EngineError::Cause::Refused);
    EXPECT_FALSE(failure.told());
    const EngineError atRow = failure.toldAs(u"批量修改在第 3 条记录（员工编号：1003）处失败，所有记录都没有修改。"_s);
    EXPECT_TRUE(atRow.told());
    // The second toldAs() must leave the message alone, otherwise the outer action's general
    // sentence would hide which row failed.
    const EngineError around = atRow.toldAs(u"保存培训记录失败，没有保存任何内容。"_s);
    EXPECT_EQ(around.message(), atRow.message());
    // Equality alone would also hold if neither call had changed the message.
    EXPECT_TRUE(around.message().startsWith(u"批量修改在第 3 条记录"_s));
}

TEST(EngineFailure, WhatTheOperatorIsToldOfAFailure)
{
    const QString sentence = u"工资计算【2024-05】失败，没有保存任何内容。"_s;
    const EngineError refused(u"compute"_s, u"refused by test"_s, u"refused by test\nCONTEXT: x"_s, EngineError::Cause::Refused);
    const DbError own(u"compute"_s, u"当前月份工资已经锁定！"_s);
    const RowRefused locked(u"该行已经锁定！"_s);
    const struct {
        const char *what;
        // A reference to the base keeps the dynamic type; a copy would slice the EngineError, and
        // toldMessage() could no longer tell it from the program's own refusal. The three failures
        // must outlive this table.
        const DbError &failure;
        QString told;
    } cases[] = {
        {"a failure of the engine: the sentence, then its first line", refused,
         sentence + u"\n数据库信息：refused by test"_s},
        {"the program's own refusal: its words", own, u"当前月份工资已经锁定！"_s},
        {"a row locked meanwhile: its words", locked, u"该行已经锁定！"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toldMessage(c.failure, sentence), c.told);
    }
}


// A failure that escapes a button's handler is told as the failure of the
// button's action; one that no control set off, in the general words.
TEST(EngineFailure, AnEscapedFailureIsToldAsTheControlsAction)
{
    // Stands before the click so that the error prompt is recorded here.
    ScriptedPrompt script;
    // The caption's mnemonic suffix (&N) must not reach the operator: the text expected below
    // names only 【增加下级】.
    QPushButton button(u"增加下级(&N)"_s);
    QObject::connect(&button, &QPushButton::clicked, [] {
        throw EngineError(u"save the row"_s, u"refused"_s, u"refused by test"_s, EngineError::Cause::Refused);
    });
    button.show();
    // The handler's exception has to be caught during event delivery; if it left mouseClick(), the
    // checks below would not run.
    QTest::mouseClick(&button, Qt::LeftButton);
    // Fatal on a mismatch, since last() needs a recorded prompt.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(script.last().text, u"【增加下级】没有完成，没有保存任何内容。\n数据库信息：refused by test"_s);
    EXPECT_EQ(KorvanApplication::actionFailed(QString()), KorvanApplication::kUnnamedActionFailed);
}

} // namespace
