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

namespace {

const QString kNonBmp = QString::fromUcs4(U"\U00020000"); // 𠀀
const QString kNul = QString(QChar(0));

// A table of values for one text column of 50 characters.
struct SearchCase {
    const char *name;
    QString value;
    QString message; // empty: accepted
};

QList<SearchCase> nameCases(const QString &field)
{
    const QString tooLong = QStringLiteral("【%1】的查询内容超过 50 个字符，不能查询！").arg(field);
    const QString control = QStringLiteral("【%1】的查询内容含有控制字符，不能查询！").arg(field);
    return {
        {"51 characters", QString(51, QChar(0x674E)), tooLong},
        {"a million characters", QString(1000000, QLatin1Char('x')), tooLong},
        {"a NUL", QStringLiteral("李") + kNul, control},
        {"a tab", QStringLiteral("李\t明"), control},
        {"50 characters outside the BMP", kNonBmp.repeated(50), QString()},
    };
}

TEST(SearchLimits, ConditionRowsRefuseTextsTheirColumnCannotHold)
{
    const QString path = QStringLiteral("公司\\") + QString(252, QChar(0x90E8));
    const struct {
        const char *name;
        CondInput input;
        QString message;
    } cases[] = {
        {"a name of 51 characters", {QStringLiteral("姓名"), QStringLiteral("姓名"), QStringLiteral("="), QString(51, QLatin1Char('x')), {}, cond::kAnd},
         QStringLiteral("【姓名】的查询内容超过 50 个字符，不能查询！")},
        {"the field named as the operator chose it", {QStringLiteral("员工名字"), QStringLiteral("员工姓名"), cond::kLike, QString(51, QLatin1Char('x')), {}, cond::kAnd},
         QStringLiteral("【员工名字】的查询内容超过 50 个字符，不能查询！")},
        {"a path of 256 characters", {QStringLiteral("所属部门"), QStringLiteral("所属部门"), QStringLiteral("="), path + QStringLiteral("x"), {}, cond::kAnd},
         QStringLiteral("【所属部门】的查询内容超过 255 个字符，不能查询！")},
        {"a path of 255 characters and blanks", {QStringLiteral("所属部门"), QStringLiteral("所属部门"), QStringLiteral("="), QStringLiteral(" ") + path + QStringLiteral(" "), {}, cond::kAnd},
         QString()},
        {"a column the schema does not know", {QStringLiteral("其他"), QStringLiteral("其他"), QStringLiteral("="), QString(256, QLatin1Char('x')), {}, cond::kAnd},
         QStringLiteral("【其他】的查询内容超过 255 个字符，不能查询！")},
        {"a NUL", {QStringLiteral("姓名"), QStringLiteral("姓名"), QStringLiteral("="), QStringLiteral("a") + kNul, {}, cond::kAnd},
         QStringLiteral("【姓名】的查询内容含有控制字符，不能查询！")},
        {"50 characters outside the BMP", {QStringLiteral("姓名"), QStringLiteral("姓名"), QStringLiteral("="), kNonBmp.repeated(50), {}, cond::kAnd},
         QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ConditionList list;
        const std::optional<Refusal> refused = list.add(FieldKind::Text, c.input);
        if (c.message.isEmpty()) {
            EXPECT_EQ(refused, std::nullopt);
            EXPECT_EQ(list.rows().size(), 1);
        } else {
            ASSERT_TRUE(refused.has_value());
            EXPECT_EQ(refused->message, c.message);
            EXPECT_EQ(refused->focus, Refusal::Focus::Value);
            EXPECT_TRUE(list.isEmpty());
        }
    }
}

class SearchLimitsWindow : public ArchiveBuilderTest {
protected:
    void expectMessage(const QString &message)
    {
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, message);
        EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    }

    TempProgramFolder folder;
    ScriptedPrompt script;
};
KORVAN_ENGINES(SearchLimitsWindow);

TEST_P(SearchLimitsWindow, TheSimpleFindKeepsItsBoxOpenWithTheText)
{
    for (const SearchCase &c : nameCases(QStringLiteral("姓名"))) {
        SCOPED_TRACE(c.name);
        script.clear();
        TfrmfindEasy easy;
        showActive(&easy);
        pick(&easy, "ComboBox1", QStringLiteral("姓名"));
        auto *value = child<QLineEdit>(&easy, "Edit1");
        value->setMaxLength(2000000); // as pasted, whatever the box's own limit
        value->setText(c.value);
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
    pick(&easy, "ComboBox1", QStringLiteral("编号"));
    child<QLineEdit>(&easy, "Edit1")->setText(QString(51, QLatin1Char('0')));
    click(&easy, "BitBtn1");
    expectMessage(QStringLiteral("【编号】的查询内容超过 50 个字符，不能查询！"));
}

TEST_P(SearchLimitsWindow, ThePickerSearchLeavesTheFoundListAsItWas)
{
    TfrmSelYg picker(dm, *find);
    showActive(&picker);
    auto *search = child<QLineEdit>(&picker, "Edit1");
    search->setMaxLength(2000000);
    search->setText(QStringLiteral("李"));
    const int found = picker.ADOQuery4().recordCount();
    ASSERT_EQ(found, 2) << "李明 and 李红 of the scope";
    ASSERT_TRUE(script.shown().isEmpty());
    for (const SearchCase &c : nameCases(QStringLiteral("编号姓名查找"))) {
        SCOPED_TRACE(c.name);
        search->setText(QStringLiteral("李"));
        script.clear();
        search->setText(c.value);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(script.shown().isEmpty());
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
    for (const SearchCase &c : nameCases(QStringLiteral("姓名"))) {
        SCOPED_TRACE(c.name);
        script.clear();
        pick(find.get(), "ComboBox1", QStringLiteral("姓名"));
        pick(find.get(), "ComboBox2", QStringLiteral("="));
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
        EXPECT_EQ(rows->topLevelItemCount(), 0);
        EXPECT_TRUE(child<QPlainTextEdit>(find.get(), "Memo1")->toPlainText().isEmpty());
        EXPECT_TRUE(value->hasFocus());
        EXPECT_EQ(value->currentText(), c.value);
    }
}

TEST_P(SearchLimitsWindow, TheModuleBuilderMeasuresTheModulesColumn)
{
    TfrmFindElse builder(dm);
    builder.prepare(QStringLiteral("培训管理_高级查询"), {QStringLiteral("员工姓名"), QStringLiteral("培训地址")}, {}, {});
    showActive(&builder);
    const struct {
        const char *field;
        QString value;
        QString message;
    } cases[] = {
        {"员工姓名", QString(51, QLatin1Char('x')), QStringLiteral("【员工姓名】的查询内容超过 50 个字符，不能查询！")},
        {"培训地址", QString(255, QLatin1Char('x')), QString()},
        {"培训地址", QString(256, QLatin1Char('x')), QStringLiteral("【培训地址】的查询内容超过 255 个字符，不能查询！")},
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
    EXPECT_EQ(builder.conditions().rows().size(), 1);
}

TEST_P(SearchLimitsWindow, AConditionNameTooLongToStoreIsRefused)
{
    showActive(find.get());
    pick(find.get(), "ComboBox1", QStringLiteral("姓名"));
    pick(find.get(), "ComboBox2", QStringLiteral("="));
    child<QComboBox>(find.get(), "ComboBox10")->setEditText(QStringLiteral("李明"));
    click(find.get(), "Button1");
    const auto saved = [&] { return db().scalar(QStringLiteral("select count(*) from [综合查询条件]")).toInt(); };

    script.answerText(QString(51, QChar(0x540D)));
    click(find.get(), "BitBtn4");
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.last().text, QStringLiteral("【条件名称】的内容超过 50 个字符，不能保存！"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(saved(), 0);

    script.clear();
    script.answerText(QStringLiteral("李") + kNul + QStringLiteral("明"));
    click(find.get(), "BitBtn4");
    EXPECT_EQ(script.last().text, QStringLiteral("【条件名称】含有不能保存的控制字符！"));
    EXPECT_EQ(saved(), 0);

    // Exactly 50 characters, outside the BMP, are stored as typed.
    script.clear();
    script.answerText(kNonBmp.repeated(50));
    click(find.get(), "BitBtn4");
    EXPECT_EQ(script.last().text, QStringLiteral("查询条件保存成功！"));
    EXPECT_EQ(db().scalar(QStringLiteral("select [条件名称] from [综合查询条件]")).toString(), kNonBmp.repeated(50));
}

} // namespace
