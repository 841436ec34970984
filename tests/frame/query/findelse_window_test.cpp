// The module and recruitment builders and the simple find, offscreen on
// both engines.
#include "query_fixture.h"
#include "window_helpers.h"

#include "frame/query/findElseDlg.h"
#include "frame/query/findEasyDlg.h"

#include "platform/ui/scriptedprompt.h"

#include <QLineEdit>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Drives the module query builder, the recruitment builder and the simple find through their named
// widgets, then runs the text they build against the seeded tables. A test shows a window, fills
// its boxes, presses a button, and reads isOk and the finished condition string. That string is
// checked as text where the exact form matters, and by the rows it selects. The fixture supplies
// the logged-in operator, whose department becomes the scope clause of the module builder, and a
// scripted prompt that records the messages shown.
const QStringList kTrainingText{u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s,
                                u"主办部门"_s, u"培训结果"_s};

class ModuleWindows : public QueryTest {
protected:
    // The rows sit around two name boundaries. 0008 belongs to 公司二, which begins with the letters
    // of the scope 公司 but lies outside it; 0009 belongs to 公司\销售部二, inside the company but not
    // under 公司\销售部. A bare prefix comparison would take both wrongly.
    void prepare() override
    {
        insertTraining(db(), u"0001"_s, u"李明"_s, u"公司\\销售部"_s, u"公司\\人事部"_s);
        insertTraining(db(), u"0003"_s, u"李红"_s, u"公司"_s, u"公司\\人事部\\培训组"_s);
        insertTraining(db(), u"0005"_s, u"张伟"_s, u"公司\\销售部"_s);
        insertTraining(db(), u"0008"_s, u"李雷"_s, u"公司二\\销售部"_s);
        insertTraining(db(), u"0009"_s, u"O'Neil"_s, u"公司\\销售部二"_s);
        login(u"公司"_s, u"公司"_s);
        elseWindow = std::make_unique<TfrmFindElse>(dm);
        elseWindow->prepare(u"培训管理_高级查询"_s, kTrainingText,
                            {u"培训费用"_s, u"授课时数"_s},
                            {u"起始时间"_s, u"结束时间"_s});
    }
    void TearDown() override
    {
        // The window was built on dm, so it is destroyed before the base teardown runs; as a plain
        // member it would live until the fixture's destructor.
        elseWindow.reset();
        DbTest::TearDown();
    }

    // The field has to be picked before the value is set, because picking a field can change the
    // value box: a department field fills it from the picker.
    void textCondition(QWidget *w, const QString &field, const QString &op, const QString &value, const QString &join = cond::kAnd)
    {
        pick(w, "ComboBox1", field);
        pick(w, "ComboBox2", op);
        child<QComboBox>(w, "ComboBox10")->setEditText(value);
        pick(w, "ComboBox4", join);
        click(w, "SpeedButton1");
    }
    // SQL promises no row order by itself, so callers that compare several numbers append an order
    // by to the condition.
    QStringList trainingNumbers(const QString &where)
    {
        return firstColumn(db(), u"select [员工编号] from [培训管理] "_s + where);
    }

    ScriptedPrompt script;
    std::unique_ptr<TfrmFindElse> elseWindow;
};

TEST_P(ModuleWindows, NamesLikeLiInsideTheCompany)
{
    // Must show: 员工姓名 模糊匹配 李 with scope 公司, on both engines.
    TfrmFindElse *w = elseWindow.get();
    showActive(w);
    EXPECT_EQ(w->windowTitle(), u"培训管理_高级查询"_s);
    // The sort list holds the text, number and date fields together: 5 + 2 + 2 = 9.
    EXPECT_EQ(child<QComboBox>(w, "ComboBox11")->count(), 9);
    textCondition(w, u"员工姓名"_s, cond::kLike, u"李"_s);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
    // A successful add empties the value box and returns the focus to the field list, ready for
    // the next condition.
    EXPECT_TRUE(child<QComboBox>(w, "ComboBox10")->currentText().isEmpty());
    EXPECT_TRUE(child<QComboBox>(w, "ComboBox1")->hasFocus());
    click(w, "BitBtn1");
    ASSERT_TRUE(w->isOk);
    const QString scope = u"([所属部门]='公司' or left([所属部门],3)='公司\\')"_s;
    EXPECT_EQ(w->whereStr, u"where ([员工姓名] like '%李%') and "_s + scope);
    EXPECT_TRUE(w->whereStr.endsWith(scope));
    EXPECT_EQ(trainingNumbers(w->whereStr + u" order by [员工编号]"_s),
              (QStringList{u"0001"_s, u"0003"_s}));
}

TEST_P(ModuleWindows, DepartmentColumnsAndTheWholeComparedOnes)
{
    TfrmFindElse *w = elseWindow.get();
    int asked = 0;
    // Replaces the department dialog. The counter gives the second pick a different answer and
    // also proves that the dialog was asked once per pick.
    w->pickDepartment = [&]() -> std::optional<QString> {
        ++asked;
        return asked == 1 ? u"公司\\销售部"_s : u"公司\\人事部"_s;
    };
    showActive(w);
    // 所属部门 covers the department and below it, not 公司\销售部二.
    pick(w, "ComboBox1", u"所属部门"_s);
    EXPECT_EQ(child<QComboBox>(w, "ComboBox10")->currentText(), u"公司\\销售部"_s);
    click(w, "SpeedButton1");
    click(w, "BitBtn1");
    ASSERT_TRUE(w->isOk);
    EXPECT_EQ(trainingNumbers(w->whereStr + u" order by [员工编号]"_s),
              (QStringList{u"0001"_s, u"0005"_s}));

    // 主办部门 offers the picker too but compares the whole column.
    showActive(w);
    pick(w, "ComboBox1", u"主办部门"_s);
    EXPECT_EQ(asked, 2);
    click(w, "SpeedButton1");
    click(w, "BitBtn1");
    ASSERT_TRUE(w->isOk);
    // 0003 was hosted by 公司\人事部\培训组; it would appear here too if this column were compared with
    // its subdepartments.
    EXPECT_EQ(trainingNumbers(w->whereStr), QStringList{u"0001"_s});
}

TEST_P(ModuleWindows, RefusalsAndResults)
{
    TfrmFindElse *w = elseWindow.get();
    w->whereStr = u"where old"_s;
    showActive(w);
    EXPECT_EQ(w->whereStr, u"where old"_s) << "not cleared at the showing";
    // Sort entries alone are refused.
    pick(w, "ComboBox11", u"培训费用"_s);
    click(w, "SpeedButton6");
    click(w, "BitBtn1");
    EXPECT_EQ(script.last().text, u"查询条件不能为空！"_s);
    // A refused accept keeps the window open, so the sort entry stays and shows up in the order by
    // further down.
    EXPECT_FALSE(w->isOk);
    EXPECT_TRUE(w->isVisible());
    // A number that is not one is refused before it reaches the SQL.
    pick(w, "ComboBox3", u"培训费用"_s);
    child<QLineEdit>(w, "Edit2")->setText(u"1.2.3"_s);
    click(w, "SpeedButton2");
    EXPECT_EQ(script.last().text, u"【培训费用】的查询内容必须是数字！"_s);
    child<QLineEdit>(w, "Edit2")->setText(u"50"_s);
    pick(w, "ComboBox5", u">"_s);
    // Enter in the number box adds the condition just as SpeedButton2 does.
    QTest::keyClick(child<QLineEdit>(w, "Edit2"), Qt::Key_Return);
    EXPECT_TRUE(child<QLineEdit>(w, "Edit2")->text().isEmpty());
    // One row, not two: the refused 1.2.3 left nothing behind.
    EXPECT_EQ(child<QTreeWidget>(w, "ListView1")->topLevelItemCount(), 1);
    click(w, "BitBtn1");
    ASSERT_TRUE(w->isOk);
    EXPECT_EQ(w->whereStr, u"where ([培训费用]>50) and ([所属部门]='公司' or left([所属部门],3)='公司\\') order by [培训费用]"_s);
    // Four of the five seeded rows; 0008 is outside the company.
    EXPECT_EQ(trainingNumbers(w->whereStr).size(), 4);

    // Values with a quote work.
    showActive(w);
    textCondition(w, u"员工姓名"_s, u"="_s, u"O'Neil"_s);
    click(w, "BitBtn1");
    ASSERT_TRUE(w->isOk);
    EXPECT_EQ(trainingNumbers(w->whereStr), QStringList{u"0009"_s});
}

TEST_P(ModuleWindows, RecruitmentConditionsHaveNoScope)
{
    db().exec(u"insert into [招聘计划] ([招聘计划],[计划状态],[招聘人数],[开始日期]) values ('甲','审批通过',3,'2024-01-01')"_s);
    db().exec(u"insert into [招聘计划] ([招聘计划],[计划状态],[招聘人数],[开始日期]) values ('乙','审批通过',5,'2024-03-01')"_s);
    // 丙 has the largest headcount, so it passes >=3 and only the status condition keeps it out.
    db().exec(u"insert into [招聘计划] ([招聘计划],[计划状态],[招聘人数],[开始日期]) values ('丙','等待审批',9,'2024-02-01')"_s);
    login(u"无"_s, u"无"_s);
    TfrmfindZp zp(dm);
    zp.prepare(u"招聘计划_高级查询"_s, {u"招聘计划"_s, u"计划状态"_s},
               {u"招聘人数"_s}, {u"开始日期"_s});
    showActive(&zp);
    EXPECT_EQ(zp.windowTitle(), u"招聘计划_高级查询"_s);
    pick(&zp, "ComboBox1", u"计划状态"_s);
    EXPECT_EQ(child<QComboBox>(&zp, "ComboBox10")->count(), 6);
    textCondition(&zp, u"计划状态"_s, u"="_s, u"审批通过"_s);
    pick(&zp, "ComboBox3", u"招聘人数"_s);
    pick(&zp, "ComboBox5", u">="_s);
    child<QLineEdit>(&zp, "Edit2")->setText(u"3"_s);
    click(&zp, "SpeedButton2");
    pick(&zp, "ComboBox11", u"开始日期"_s);
    pick(&zp, "ComboBox12", u"降序"_s);
    click(&zp, "SpeedButton6");
    // F3 accepts the window like its confirm button.
    QTest::keyClick(&zp, Qt::Key_F3);
    ASSERT_TRUE(zp.isOk);
    // condStr carries no leading where, so the query below writes it; condition is the same text
    // without the order by.
    EXPECT_EQ(zp.condStr, u"([计划状态]='审批通过' and [招聘人数]>=3) order by [开始日期] desc"_s);
    EXPECT_EQ(zp.condition, u"([计划状态]='审批通过' and [招聘人数]>=3)"_s);
    // No scope, although this operator has none.
    EXPECT_EQ(firstColumn(db(), u"select [招聘计划] from [招聘计划] where "_s + zp.condStr),
              (QStringList{u"乙"_s, u"甲"_s}));
}

TEST_P(ModuleWindows, SimpleFind)
{
    insertTraining(db(), u"0007"_s, u"O'Hara"_s, u"公司\\销售部"_s);
    TfrmfindEasy easy;
    showActive(&easy);
    EXPECT_EQ(easy.windowTitle(), u"简单查询"_s);
    EXPECT_TRUE(child<QComboBox>(&easy, "ComboBox1")->hasFocus());
    click(&easy, "BitBtn1");
    EXPECT_EQ(script.last().text, u"请选择查询字段！"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    pick(&easy, "ComboBox1", u"姓名"_s);
    EXPECT_TRUE(child<QLineEdit>(&easy, "Edit1")->hasFocus());
    // Blanks alone count as no content.
    child<QLineEdit>(&easy, "Edit1")->setText(u"  "_s);
    click(&easy, "BitBtn1");
    EXPECT_EQ(script.last().text, u"请输入查询内容！"_s);
    EXPECT_FALSE(easy.isOk);
    EXPECT_TRUE(easy.isVisible());

    // A name containing a quote, typed and accepted with Enter.
    child<QLineEdit>(&easy, "Edit1")->clear();
    QTest::keyClicks(child<QLineEdit>(&easy, "Edit1"), u"O'"_s);
    QTest::keyClick(child<QLineEdit>(&easy, "Edit1"), Qt::Key_Return);
    ASSERT_TRUE(easy.isOk);
    EXPECT_EQ(easy.value(), u"O'"_s);
    // Both O'Hara and O'Neil contain the typed O', so the name is matched in part and the quote
    // reaches the SQL as data.
    EXPECT_EQ(trainingNumbers(easy.whereStr(u"公司"_s, EasyColumns::Module) + u" order by [员工编号]"_s),
              (QStringList{u"0007"_s, u"0009"_s}));

    // Shown again: the last choice, and isOk is not reset.
    showActive(&easy);
    EXPECT_TRUE(easy.isOk);
    EXPECT_EQ(child<QComboBox>(&easy, "ComboBox1")->currentText(), u"姓名"_s);
    EXPECT_EQ(child<QLineEdit>(&easy, "Edit1")->text(), u"O'"_s);
    pick(&easy, "ComboBox1", u"编号"_s);
    child<QLineEdit>(&easy, "Edit1")->setText(u"0005"_s);
    click(&easy, "BitBtn1");
    EXPECT_EQ(trainingNumbers(easy.whereStr(u"公司"_s, EasyColumns::Module)), QStringList{u"0005"_s});

    showActive(&easy);
    click(&easy, "BitBtn2");
    // Showing does not reset isOk, so after an earlier accept it is the cancel button that has to
    // clear it.
    EXPECT_FALSE(easy.isOk);
    EXPECT_FALSE(easy.isVisible());
}

// TEST_P bodies run only through an instantiation with parameters; this line provides it for the
// suite.
KORVAN_ENGINES(ModuleWindows);

} // namespace
