// Conditions beyond the grammar's length and nesting bounds, pasted into the
// archive query builder's condition box: querying and saving refuse them
// with the grammar's message, and nothing runs or is stored.
#include "builder_fixture.h"
#include "window_helpers.h"

#include "frame/query/findDlg.h"

#include "platform/ui/scriptedprompt.h"

#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

QString parenthesised(const QString &inner, int depth)
{
    return QString(depth, QLatin1Char('(')) + inner + QString(depth, QLatin1Char(')'));
}

class QueryLimitsWindow : public ArchiveBuilderTest {
protected:
    QPlainTextEdit *memo() { return child<QPlainTextEdit>(find.get(), "Memo1"); }
    int savedCount() { return db().scalar(u"select count(*) from [综合查询条件]"_s).toInt(); }

    ScriptedPrompt script;
};

TEST_P(QueryLimitsWindow, ConditionsBeyondTheBoundsAreRefusedByQueryAndSave)
{
    const QString male = u"性别='男'"_s;
    const struct {
        QString text;
        QString message;
    } cases[] = {
        {parenthesised(male, 8000), u"查询条件有误：内容过长，共16006个字符，最多允许4000个字符"_s},
        {male + u" or 姓名='"_s + QString(99985, QLatin1Char('x')) + QLatin1Char('\''),
         u"查询条件有误：内容过长，共100000个字符，最多允许4000个字符"_s},
        {parenthesised(male, expr::kMaxNesting + 1),
         u"查询条件有误：嵌套层数过多，括号、函数、not 和正负号最多嵌套25层（第26个字符）"_s},
    };
    showActive(find.get());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        memo()->setPlainText(c.text);

        // 查询【F3】: the message, the builder stays open with the text.
        script.clear();
        click(find.get(), "BitBtn1");
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, c.message);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(find->isVisible());
        EXPECT_FALSE(find->isOk);
        EXPECT_TRUE(find->whereStr.isEmpty());
        EXPECT_TRUE(memo()->hasFocus());
        EXPECT_EQ(memo()->toPlainText(), c.text);

        // 保存条件: refused before the name is asked; nothing stored.
        script.clear();
        script.answerText(u"深括号"_s);
        const qsizetype answers = script.pendingAnswers();
        click(find.get(), "BitBtn4");
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::Message);
        EXPECT_EQ(script.last().text, c.message);
        EXPECT_EQ(script.pendingAnswers(), answers) << "the name was asked";
        EXPECT_EQ(savedCount(), 0);
        EXPECT_EQ(memo()->toPlainText(), c.text);
    }
}

TEST_P(QueryLimitsWindow, ConditionsAtTheBoundsQueryAndSave)
{
    // The deepest nesting the grammar takes: saved, and run inside the scope
    // on both engines.
    const QString text = parenthesised(u"性别='男'"_s, expr::kMaxNesting);
    showActive(find.get());
    memo()->setPlainText(text);
    script.answerText(u"深括号"_s);
    click(find.get(), "BitBtn4");
    EXPECT_EQ(script.last().text, u"查询条件保存成功！"_s);
    EXPECT_EQ(db().scalar(u"select [条件内容] from [综合查询条件]"_s).toString(), text);

    script.clear();
    click(find.get(), "BitBtn1");
    EXPECT_TRUE(script.shown().isEmpty());
    ASSERT_TRUE(find->isOk);
    EXPECT_EQ(archiveNumbers(find->whereStr + u" order by [编号]"_s),
              (QStringList{u"0001"_s, u"0004"_s, u"0005"_s}));
}

KORVAN_ENGINES(QueryLimitsWindow);

} // namespace
