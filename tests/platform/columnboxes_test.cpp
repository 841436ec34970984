// Text boxes that take their length from the schema and refuse at the box.
#include "platform/db/dberror.h"
#include "platform/db/schema.h"
#include "platform/ui/columnboxes.h"
#include "platform/ui/scriptedprompt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kNonBmp = QString::fromUcs4(U"\U00020000"); // 𠀀
const QString kTable = QStringLiteral("部门设置");
const QString kName = QStringLiteral("分类名称"); // text(50)

TEST(ColumnBoxes, ABoxTakesItsColumnsLengthAndTypingStopsThere)
{
    QLineEdit box;
    limitToColumn(&box, kTable, kName);
    EXPECT_EQ(lengthLimit(&box), 50);
    QTest::keyClicks(&box, QString(60, QLatin1Char('x')));
    EXPECT_EQ(box.text(), QString(50, QLatin1Char('x')));

    // A paste that would go past the limit is refused whole.
    box.clear();
    box.insert(QString(51, QChar(0x90E8)));
    EXPECT_TRUE(box.text().isEmpty());
    box.insert(QString(50, QChar(0x90E8)));
    EXPECT_EQ(box.text(), QString(50, QChar(0x90E8)));

    // Characters are counted as the database counts them: 50 of 𠀀 fit.
    box.clear();
    box.insert(kNonBmp.repeated(50));
    EXPECT_EQ(box.text(), kNonBmp.repeated(50));
    box.insert(QStringLiteral("a"));
    EXPECT_EQ(box.text(), kNonBmp.repeated(50));
}

TEST(ColumnBoxes, AStoredTextLongerThanTheLimitIsShownWhole)
{
    QLineEdit box;
    limitLength(&box, 5);
    box.setText(QStringLiteral("一二三四五六七"));
    EXPECT_EQ(box.text(), QStringLiteral("一二三四五六七"));
    EXPECT_FALSE(box.hasAcceptableInput());
    // The operator can shorten it.
    box.end(false);
    box.backspace();
    box.backspace();
    EXPECT_EQ(box.text(), QStringLiteral("一二三四五"));
    EXPECT_TRUE(box.hasAcceptableInput());
}

TEST(ColumnBoxes, TheBoxsOwnFilterKeepsWorkingAndTheLimitCanGo)
{
    QLineEdit box;
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &box);
    box.setValidator(digits);
    limitLength(&box, 4);
    limitLength(&box, 3); // a second limit replaces the first
    EXPECT_EQ(lengthLimit(&box), 3);
    QTest::keyClicks(&box, QStringLiteral("1a2b34"));
    EXPECT_EQ(box.text(), QStringLiteral("123"));

    limitLength(&box, 0);
    EXPECT_EQ(lengthLimit(&box), 0);
    EXPECT_EQ(box.validator(), digits);
    QTest::keyClicks(&box, QStringLiteral("4c5"));
    EXPECT_EQ(box.text(), QStringLiteral("12345"));
}

TEST(ColumnBoxes, ColumnsGiveTheirLengthsToLineEditsAndCombos)
{
    QLineEdit line;
    QComboBox combo;
    combo.setEditable(true);
    QPlainTextEdit memo;
    QLineEdit unknown;
    limitToColumns({{&line, QStringLiteral("部门编号"), kTable, QStringLiteral("部门编号")},
                    {&combo, QStringLiteral("岗位名称"), QStringLiteral("部门编制"), QStringLiteral("岗位名称")},
                    {&memo, QStringLiteral("部门职能"), kTable, QStringLiteral("大类")},
                    {&unknown, QStringLiteral("顺序号"), kTable, QStringLiteral("顺序号")}});
    EXPECT_EQ(lengthLimit(&line), 50);
    EXPECT_EQ(lengthLimit(combo.lineEdit()), 50);
    EXPECT_EQ(lengthLimit(&unknown), 0) << "a number column sets no text limit";
}

TEST(ColumnBoxes, TheFirstTextThatCannotBeStoredIsRefusedAtItsBox)
{
    ScriptedPrompt script;
    QLineEdit name;
    QComboBox post;
    post.setEditable(true);
    QPlainTextEdit function;
    const QList<ColumnBox> boxes = {
        {&name, QStringLiteral("部门名称"), kTable, kName},
        {&post, QStringLiteral("岗位名称"), QStringLiteral("部门编制"), QStringLiteral("岗位名称")},
        {&function, QStringLiteral("部门职能"), kTable, QStringLiteral("大类")},
    };
    const struct {
        const char *what;
        QString name, post, function;
        QString message; // empty: every text can be stored
    } cases[] = {
        {"texts that fit", QString(50, QChar(0x90E8)), kNonBmp.repeated(50), QStringLiteral("生产\n\t装配"), {}},
        {"a name past its column", QString(60, QChar(0x90E8)), QString(), QString(),
         QStringLiteral("【部门名称】的内容超过 50 个字符，不能保存！")},
        {"half a character in a combo", QStringLiteral("生产部"), QString(QChar(0xD840)), QString(),
         QStringLiteral("【岗位名称】含有不完整的字符，不能保存！")},
        {"a NUL in a memo", QStringLiteral("生产部"), QString(), QStringLiteral("a") + QChar(0),
         QStringLiteral("【部门职能】含有不能保存的控制字符！")},
        {"the first box first", QString(51, QLatin1Char('x')), QString(QChar(0xDC00)), QString(),
         QStringLiteral("【部门名称】的内容超过 50 个字符，不能保存！")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        name.setText(c.name);
        post.setEditText(c.post);
        function.setPlainText(c.function);
        EXPECT_EQ(columnBoxesStorable(boxes), c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(script.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, c.message);
        EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        // The box keeps what it holds.
        EXPECT_EQ(name.text(), c.name);
    }
}

TEST(ColumnBoxes, AWriteChecksItsTextsBeforeAnySqlRuns)
{
    EXPECT_EQ(columnTextProblem(kTable, kName, QStringLiteral("部门名称"), QString(50, QChar(0x90E8))), std::nullopt);
    EXPECT_EQ(columnTextProblem(kTable, kName, QStringLiteral("部门名称"), QString(51, QChar(0x90E8))),
              QStringLiteral("【部门名称】的内容超过 50 个字符，不能保存！"));
    EXPECT_EQ(columnTextProblem(kTable, QStringLiteral("大类"), QStringLiteral("部门职能"), QString(100000, QLatin1Char('x'))),
              std::nullopt)
        << "a memo has no length";
    EXPECT_EQ(columnTextProblem(kTable, QStringLiteral("顺序号"), QStringLiteral("顺序号"), QStringLiteral("x")), std::nullopt);
    try {
        requireStorableText(kTable, kName, QStringLiteral("部门名称"), QStringLiteral("a") + QChar(0xDC00));
        FAIL() << "not refused";
    } catch (const TextRefused &e) {
        EXPECT_EQ(e.field(), QStringLiteral("部门名称"));
        EXPECT_EQ(e.message(), QStringLiteral("【部门名称】含有不完整的字符，不能保存！"));
    }
    EXPECT_NO_THROW(requireStorableText(kTable, kName, QStringLiteral("部门名称"), kNonBmp + QStringLiteral("部")));
}

} // namespace
