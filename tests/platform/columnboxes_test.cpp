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

using namespace Qt::StringLiterals;

namespace {

// U+20000 lies outside the basic plane, so a QString holds it as two QChars, a surrogate pair,
// though it is one character. A count of QChars and a count of characters give different answers
// for it.
const QString kBoxNonBmp = QString::fromUcs4(U"\U00020000"); // 𠀀
const QString kTable = u"部门设置"_s;
const QString kName = u"分类名称"_s; // text(50)

TEST(ColumnBoxes, ABoxTakesItsColumnsLengthAndTypingStopsThere)
{
    QLineEdit box;
    limitToColumn(&box, kTable, kName);
    EXPECT_EQ(lengthLimit(&box), 50);
    // Sixty keys are sent to a box that takes fifty, so the last ten must leave no trace.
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
    // Fifty of these take 100 QChars, so a limit that went by QString::size() would refuse them.
    box.insert(kBoxNonBmp.repeated(50));
    EXPECT_EQ(box.text(), kBoxNonBmp.repeated(50));
    // With fifty characters in place the box is full, and even a plain Latin letter is one too
    // many.
    box.insert(u"a"_s);
    EXPECT_EQ(box.text(), kBoxNonBmp.repeated(50));
}

TEST(ColumnBoxes, AStoredTextLongerThanTheLimitIsShownWhole)
{
    QLineEdit box;
    limitLength(&box, 5);
    // Seven characters against a limit of 5: setText must keep them all, or merely showing a
    // record would shorten its data.
    box.setText(u"一二三四五六七"_s);
    EXPECT_EQ(box.text(), u"一二三四五六七"_s);
    EXPECT_FALSE(box.hasAcceptableInput());
    // The operator can shorten it.
    box.end(false);
    // The first backspace leaves six characters, still past the limit. The box has to accept that
    // step, or an overlong text could never be shortened one key at a time.
    box.backspace();
    box.backspace();
    EXPECT_EQ(box.text(), u"一二三四五"_s);
    EXPECT_TRUE(box.hasAcceptableInput());
}

TEST(ColumnBoxes, TheBoxsOwnFilterKeepsWorkingAndTheLimitCanGo)
{
    QLineEdit box;
    auto *digits = new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), &box);
    // The limit must work together with a validator the box already has, and hand that same
    // validator back once the limit is gone.
    box.setValidator(digits);
    limitLength(&box, 4);
    limitLength(&box, 3); // a second limit replaces the first
    EXPECT_EQ(lengthLimit(&box), 3);
    // The filter drops "a" and "b", the limit of 3 drops the "4", and "123" is left.
    QTest::keyClicks(&box, u"1a2b34"_s);
    EXPECT_EQ(box.text(), u"123"_s);

    // A limit of 0 means none. The box's own validator has to return even though two limits were
    // set over it in turn.
    limitLength(&box, 0);
    EXPECT_EQ(lengthLimit(&box), 0);
    EXPECT_EQ(box.validator(), digits);
    QTest::keyClicks(&box, u"4c5"_s);
    EXPECT_EQ(box.text(), u"12345"_s);
}

TEST(ColumnBoxes, ColumnsGiveTheirLengthsToLineEditsAndCombos)
{
    QLineEdit line;
    QComboBox combo;
    combo.setEditable(true);
    QPlainTextEdit memo;
    QLineEdit unknown;
    // One list takes line edits, combos and memos alike; a combo's limit sits on its inner line
    // edit.
    limitToColumns({{&line, u"部门编号"_s, kTable, u"部门编号"_s},
                    {&combo, u"岗位名称"_s, u"部门编制"_s, u"岗位名称"_s},
                    {&memo, u"部门职能"_s, kTable, u"大类"_s},
                    {&unknown, u"顺序号"_s, kTable, u"顺序号"_s}});
    EXPECT_EQ(lengthLimit(&line), 50);
    EXPECT_EQ(lengthLimit(combo.lineEdit()), 50);
    EXPECT_EQ(lengthLimit(&unknown), 0) << "a number column sets no text limit";
}

TEST(ColumnBoxes, TheFirstTextThatCannotBeStoredIsRefusedAtItsBox)
{
    // Collects the messages the check shows, so that their text, caption and icon can be compared.
    ScriptedPrompt script;
    QLineEdit name;
    QComboBox post;
    post.setEditable(true);
    QPlainTextEdit function;
    const QList<ColumnBox> boxes = {
        {&name, u"部门名称"_s, kTable, kName},
        {&post, u"岗位名称"_s, u"部门编制"_s, u"岗位名称"_s},
        {&function, u"部门职能"_s, kTable, u"大类"_s},
    };
    // An overlong text, half a surrogate pair and a NUL are each refused with their own message,
    // while tab and newline pass in a memo. In the last case two boxes are wrong, and only the one
    // earlier in the list is reported.
    const struct {
        const char *what;
        QString name, post, function;
        QString message; // empty: every text can be stored
    } cases[] = {
        {"texts that fit", QString(50, QChar(0x90E8)), kBoxNonBmp.repeated(50), u"生产\n\t装配"_s, {}},
        {"a name past its column", QString(60, QChar(0x90E8)), QString(), QString(),
         u"【部门名称】的内容超过 50 个字符，不能保存！"_s},
        {"half a character in a combo", u"生产部"_s, QString(QChar(0xD840)), QString(),
         u"【岗位名称】含有不完整的字符，不能保存！"_s},
        {"a NUL in a memo", u"生产部"_s, QString(), u"a"_s + QChar(0),
         u"【部门职能】含有不能保存的控制字符！"_s},
        {"the first box first", QString(51, QLatin1Char('x')), QString(QChar(0xDC00)), QString(),
         u"【部门名称】的内容超过 50 个字符，不能保存！"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Messages of the case before must go, since exactly one is expected below.
        script.clear();
        // No limit was set on these boxes, so texts that typing would have stopped reach the
        // check.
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
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        // The box keeps what it holds.
        EXPECT_EQ(name.text(), c.name);
    }
}

TEST(ColumnBoxes, AWriteChecksItsTextsBeforeAnySqlRuns)
{
    // std::nullopt means the text can be stored; otherwise the result is the message for the
    // operator.
    EXPECT_EQ(columnTextProblem(kTable, kName, u"部门名称"_s, QString(50, QChar(0x90E8))), std::nullopt);
    EXPECT_EQ(columnTextProblem(kTable, kName, u"部门名称"_s, QString(51, QChar(0x90E8))),
              u"【部门名称】的内容超过 50 个字符，不能保存！"_s);
    EXPECT_EQ(columnTextProblem(kTable, u"大类"_s, u"部门职能"_s, QString(100000, QLatin1Char('x'))),
              std::nullopt)
        << "a memo has no length";
    // The check looks at text columns only: a letter meant for a number column gives no text
    // problem here.
    EXPECT_EQ(columnTextProblem(kTable, u"顺序号"_s, u"顺序号"_s, u"x"_s), std::nullopt);
    try {
        // 0xDC00 is the second half of a surrogate pair without its first. The exception carries
        // the field's title apart from the message.
        requireStorableText(kTable, kName, u"部门名称"_s, u"a"_s + QChar(0xDC00));
        FAIL() << "not refused";
    } catch (const TextRefused &e) {
        EXPECT_EQ(e.field(), u"部门名称"_s);
        EXPECT_EQ(e.message(), u"【部门名称】含有不完整的字符，不能保存！"_s);
    }
    // A complete surrogate pair counts as one whole character and passes.
    EXPECT_NO_THROW(requireStorableText(kTable, kName, u"部门名称"_s, kBoxNonBmp + u"部"_s));
}

} // namespace
