// Search texts that cannot be searched for (longer than the column they
// search, or holding control characters), typed or pasted into the simple
// find, the employee picker's search box and the builders' value boxes, and
// condition names too long to store: each is refused with a message naming
// the field, and nothing is searched or stored.
#include "builder_fixture.h"
#include "window_helpers.h"

#include "frame/query/conditionlist.h"
#include "frame/query/findDlg.h"
#include "frame/query/findEasyDlg.h"
#include "frame/query/findElseDlg.h"
#include "frame/query/selYgDlg.h"

#include "platform/ui/scriptedprompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// One such character takes two QChars, so 50 of them have a QString size of 100. Accepting them
// against a limit of 50 shows that characters are counted, not UTF-16 units.
const QString kNonBmp = QString::fromUcs4(U"\U00020000"); // 𠀀
// Built from a QChar so that the string has length one; a NUL in a plain C string would just end
// it.
const QString kNul = QString(QChar(0));

// A table of values for one text column of 50 characters.
struct SearchCase {
    const char *name;
    QString value;
    QString message; // empty: accepted
};

// Builds the cases shared by the window tests. The field is the name expected between the brackets
// of the message, which need not be a column name, as with the picker's 编号姓名查找.
QList<SearchCase> nameCases(const QString &field)
{
    const QString tooLong = u"【%1】的查询内容超过 50 个字符，不能查询！"_s.arg(field);
    const QString control = u"【%1】的查询内容含有控制字符，不能查询！"_s.arg(field);
    // 51 is the first length refused, and the last case sits exactly on the limit.
    return {
        {"51 characters", QString(51, QChar(0x674E)), tooLong},
        {"a million characters", QString(1000000, QLatin1Char('x')), tooLong},
        {"a NUL", u"李"_s + kNul, control},
        {"a tab", u"李\t明"_s, control},
        {"50 characters outside the BMP", kNonBmp.repeated(50), QString()},
    };
}

// Works on the condition list alone, without a database, so it is a plain TEST and not repeated
// for each engine.
TEST(SearchLimits, ConditionRowsRefuseTextsTheirColumnCannotHold)
{
    const QString path = u"公司\\"_s + QString(252, QChar(0x90E8));
    // Each input gives the title first and the column second. The limit follows the column and the
    // message shows the title, which the 员工名字 case tells apart. The path with a blank at each end
    // has 257 characters and is accepted, so the outer blanks do not count. A column unknown to
    // the schema is limited to 255.
    const struct {
        const char *name;
        CondInput input;
        QString message;
    } cases[] = {
        {"a name of 51 characters", {u"姓名"_s, u"姓名"_s, u"="_s, QString(51, QLatin1Char('x')), {}, cond::kAnd},
         u"【姓名】的查询内容超过 50 个字符，不能查询！"_s},
        {"the field named as the operator chose it", {u"员工名字"_s, u"员工姓名"_s, cond::kLike, QString(51, QLatin1Char('x')), {}, cond::kAnd},
         u"【员工名字】的查询内容超过 50 个字符，不能查询！"_s},
        {"a path of 256 characters", {u"所属部门"_s, u"所属部门"_s, u"="_s, path + u"x"_s, {}, cond::kAnd},
         u"【所属部门】的查询内容超过 255 个字符，不能查询！"_s},
        {"a path of 255 characters and blanks", {u"所属部门"_s, u"所属部门"_s, u"="_s, u" "_s + path + u" "_s, {}, cond::kAnd},
         QString()},
        {"a column the schema does not know", {u"其他"_s, u"其他"_s, u"="_s, QString(256, QLatin1Char('x')), {}, cond::kAnd},
         u"【其他】的查询内容超过 255 个字符，不能查询！"_s},
        {"a NUL", {u"姓名"_s, u"姓名"_s, u"="_s, u"a"_s + kNul, {}, cond::kAnd},
         u"【姓名】的查询内容含有控制字符，不能查询！"_s},
        {"50 characters outside the BMP", {u"姓名"_s, u"姓名"_s, u"="_s, kNonBmp.repeated(50), {}, cond::kAnd},
         QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, so the row counts below belong to that case alone.
        ConditionList list;
        const std::optional<Refusal> refused = list.add(FieldKind::Text, c.input);
        if (c.message.isEmpty()) {
            EXPECT_EQ(refused, std::nullopt);
            EXPECT_EQ(list.rows().size(), 1);
        } else {
            ASSERT_TRUE(refused.has_value());
            EXPECT_EQ(refused->message, c.message);
            // The refusal also says where the focus belongs, so that a window can lead the user
            // back to the value.
            EXPECT_EQ(refused->focus, Refusal::Focus::Value);
            EXPECT_TRUE(list.isEmpty());
        }
    }
}

// Runs the same limits through the real windows, with ScriptedPrompt recording the messages and
// supplying the answers.
class SearchLimitsWindow : public ArchiveBuilderTest {
protected:
    // Expects exactly one message since the last script.clear(), so a test has to clear the script
    // before the action it checks.
    void expectMessage(const QString &message)
    {
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, message);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    }

    TempProgramFolder folder;
    ScriptedPrompt script;
};
KORVAN_ENGINES(SearchLimitsWindow);

TEST_P(SearchLimitsWindow, TheSimpleFindKeepsItsBoxOpenWithTheText)
{
    for (const SearchCase &c : nameCases(u"姓名"_s)) {
        SCOPED_TRACE(c.name);
        script.clear();
        // A new dialog for each case, so that isOk and the text of the case before cannot carry
        // over.
        TfrmfindEasy easy;
        showActive(&easy);
        pick(&easy, "ComboBox1", u"姓名"_s);
        auto *value = child<QLineEdit>(&easy, "Edit1");
        // QLineEdit cuts text at its maximum length, 32767 by default, so the million characters
        // would otherwise not arrive in full.
        value->setMaxLength(2000000); // as pasted, whatever the box's own limit
        value->setText(c.value);
        // Return confirms the dialog here; the 编号 case at the end goes through the button instead.
        QTest::keyClick(value, Qt::Key_Return);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(script.shown().isEmpty());
            EXPECT_TRUE(easy.isOk);
            EXPECT_EQ(easy.value(), c.value);
            continue;
        }
        expectMessage(c.message);
        EXPECT_FALSE(easy.isOk);
        EXPECT_TRUE(easy.isVisible());
        EXPECT_TRUE(value->hasFocus());
        EXPECT_EQ(value->text(), c.value);
    }
    // 编号 is limited by the employee number's column.
    script.clear();
    TfrmfindEasy easy;
    showActive(&easy);
    pick(&easy, "ComboBox1", u"编号"_s);
    // The box's own limit is not raised here, so 51 characters have to fit into it as it stands.
    child<QLineEdit>(&easy, "Edit1")->setText(QString(51, QLatin1Char('0')));
    click(&easy, "BitBtn1");
    expectMessage(u"【编号】的查询内容超过 50 个字符，不能查询！"_s);
}

TEST_P(SearchLimitsWindow, ThePickerSearchLeavesTheFoundListAsItWas)
{
    TfrmSelYg picker(dm, *find);
    showActive(&picker);
    auto *search = child<QLineEdit>(&picker, "Edit1");
    search->setMaxLength(2000000);
    search->setText(u"李"_s);
    // Setting the text is enough to start the search, without a button. This count is the baseline
    // for the refused cases.
    const int found = picker.ADOQuery4().recordCount();
    ASSERT_EQ(found, 2) << "李明 and 李红 of the scope";
    ASSERT_TRUE(script.shown().isEmpty());
    for (const SearchCase &c : nameCases(u"编号姓名查找"_s)) {
        SCOPED_TRACE(c.name);
        // Brings back the list for 李 before each case. The script is cleared afterwards, so only
        // messages caused by the case's own text are counted.
        search->setText(u"李"_s);
        script.clear();
        search->setText(c.value);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(script.shown().isEmpty());
            // An accepted text runs the search and empties the list, so a count of 0 is clearly
            // different from the 2 rows that a refused text leaves.
            EXPECT_EQ(picker.ADOQuery4().recordCount(), 0) << "searched: nobody has that name";
            continue;
        }
        expectMessage(c.message);
        // The search did not run: the list and its count are those of "李".
        EXPECT_EQ(picker.ADOQuery4().recordCount(), found);
        EXPECT_EQ(child<QLabel>(&picker, "Label5")->text(), QString::number(found));
        EXPECT_EQ(search->text(), c.value);
    }
}

TEST_P(SearchLimitsWindow, TheArchiveBuilderRefusesTheValueAndAddsNoRow)
{
    showActive(find.get());
    auto *value = child<QComboBox>(find.get(), "ComboBox10");
    for (const SearchCase &c : nameCases(u"姓名"_s)) {
        SCOPED_TRACE(c.name);
        script.clear();
        pick(find.get(), "ComboBox1", u"姓名"_s);
        pick(find.get(), "ComboBox2", u"="_s);
        // The combo box passes its text through an inner line edit, whose limit has to be raised
        // for the million characters.
        value->lineEdit()->setMaxLength(2000000);
        value->setEditText(c.value);
        click(find.get(), "Button1");
        auto *rows = child<QTreeWidget>(find.get(), "ListView1");
        if (c.message.isEmpty()) {
            EXPECT_TRUE(script.shown().isEmpty());
            EXPECT_EQ(rows->topLevelItemCount(), 1);
            click(find.get(), "Button4");
            continue;
        }
        expectMessage(c.message);
        // A refused value must reach neither the row list nor the condition text in the memo.
        EXPECT_EQ(rows->topLevelItemCount(), 0);
        EXPECT_TRUE(child<QPlainTextEdit>(find.get(), "Memo1")->toPlainText().isEmpty());
        EXPECT_TRUE(value->hasFocus());
        EXPECT_EQ(value->currentText(), c.value);
    }
}

TEST_P(SearchLimitsWindow, TheModuleBuilderMeasuresTheModulesColumn)
{
    TfrmFindElse builder(dm);
    builder.prepare(u"培训管理_高级查询"_s, {u"员工姓名"_s, u"培训地址"_s}, {}, {});
    showActive(&builder);
    // Both columns belong to the same module but have different limits, 50 and 255, so the limit
    // has to be looked up for each column. 培训地址 is tried on both sides of its limit.
    const struct {
        const char *field;
        QString value;
        QString message;
    } cases[] = {
        {"员工姓名", QString(51, QLatin1Char('x')), u"【员工姓名】的查询内容超过 50 个字符，不能查询！"_s},
        {"培训地址", QString(255, QLatin1Char('x')), QString()},
        {"培训地址", QString(256, QLatin1Char('x')), u"【培训地址】的查询内容超过 255 个字符，不能查询！"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        script.clear();
        pick(&builder, "ComboBox1", QString::fromUtf8(c.field));
        pick(&builder, "ComboBox2", cond::kLike);
        child<QComboBox>(&builder, "ComboBox10")->setEditText(c.value);
        click(&builder, "SpeedButton1");
        if (c.message.isEmpty())
            EXPECT_TRUE(script.shown().isEmpty());
        else
            expectMessage(c.message);
    }
    // The builder is shared by the three cases, so the single row is the 255-character one and the
    // two refused values added nothing.
    EXPECT_EQ(builder.conditions().rows().size(), 1);
}

TEST_P(SearchLimitsWindow, AConditionNameTooLongToStoreIsRefused)
{
    showActive(find.get());
    // A valid condition comes first, so that the refusals below can only concern the name.
    pick(find.get(), "ComboBox1", u"姓名"_s);
    pick(find.get(), "ComboBox2", u"="_s);
    child<QComboBox>(find.get(), "ComboBox10")->setEditText(u"李明"_s);
    click(find.get(), "Button1");
    const auto saved = [&] { return db().scalar(u"select count(*) from [综合查询条件]"_s).toInt(); };

    // The answer is queued before the click, because the name is asked for while the click is
    // being handled.
    script.answerText(QString(51, QChar(0x540D)));
    click(find.get(), "BitBtn4");
    // Two prompts are shown: the question for the name and then the refusal.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.last().text, u"【条件名称】的内容超过 50 个字符，不能保存！"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(saved(), 0);

    script.clear();
    // The NUL is in the middle, so cutting the ends of the name would not remove it.
    script.answerText(u"李"_s + kNul + u"明"_s);
    click(find.get(), "BitBtn4");
    EXPECT_EQ(script.last().text, u"【条件名称】含有不能保存的控制字符！"_s);
    EXPECT_EQ(saved(), 0);

    // Exactly 50 characters, outside the BMP, are stored as typed.
    script.clear();
    script.answerText(kNonBmp.repeated(50));
    click(find.get(), "BitBtn4");
    EXPECT_EQ(script.last().text, u"查询条件保存成功！"_s);
    // The refused names stored nothing, so this is the only row, and reading it back shows that
    // all 100 UTF-16 units were kept.
    EXPECT_EQ(db().scalar(u"select [条件名称] from [综合查询条件]"_s).toString(), kNonBmp.repeated(50));
}

} // namespace
