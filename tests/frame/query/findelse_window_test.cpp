// The module and recruitment builders and the simple find, offscreen on
// both engines.
#include "query_fixture.h"
#include "window_helpers.h"

#include "frame/query/findElseDlg.h"
#include "frame/query/findEasyDlg.h"

#include "platform/ui/scriptedprompt.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace {

const QStringList kTrainingText{QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("所属部门"),
                                QStringLiteral("主办部门"), QStringLiteral("培训结果")};

class ModuleWindows : public QueryTest {
protected:
    void prepare() override
    {
        insertTraining(db(), QStringLiteral("0001"), QStringLiteral("李明"), QStringLiteral("公司\\销售部"), QStringLiteral("公司\\人事部"));
        insertTraining(db(), QStringLiteral("0003"), QStringLiteral("李红"), QStringLiteral("公司"), QStringLiteral("公司\\人事部\\培训组"));
        insertTraining(db(), QStringLiteral("0005"), QStringLiteral("张伟"), QStringLiteral("公司\\销售部"));
        insertTraining(db(), QStringLiteral("0008"), QStringLiteral("李雷"), QStringLiteral("公司二\\销售部"));
        insertTraining(db(), QStringLiteral("0009"), QStringLiteral("O'Neil"), QStringLiteral("公司\\销售部二"));
        login(QStringLiteral("公司"), QStringLiteral("公司"));
        elseWindow = std::make_unique<TfrmFindElse>(dm);
        elseWindow->prepare(QStringLiteral("培训管理_高级查询"), kTrainingText,
                            {QStringLiteral("培训费用"), QStringLiteral("授课时数")},
                            {QStringLiteral("起始时间"), QStringLiteral("结束时间")});
    }
    void TearDown() override
    {
        elseWindow.reset();
        DbTest::TearDown();
    }

    void textCondition(QWidget *w, const QString &field, const QString &op, const QString &value, const QString &join = cond::kAnd)
    {
        pick(w, "ComboBox1", field);
        pick(w, "ComboBox2", op);
        child<QComboBox>(w, "ComboBox10")->setEditText(value);
        pick(w, "ComboBox4", join);
        click(w, "SpeedButton1");
    }
    QStringList trainingNumbers(const QString &where)
    {
        return firstColumn(db(), QStringLiteral("select [员工编号] from [培训管理] ") + where);
    }

    ScriptedPrompt script;
    std::unique_ptr<TfrmFindElse> elseWindow;
};

} // namespace

TEST_P(ModuleWindows, NamesLikeLiInsideTheCompany)
{
    // Must show: 员工姓名 模糊匹配 李 with scope 公司, on both engines.
    TfrmFindElse *w = elseWindow.get();
    showActive(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("培训管理_高级查询"));
    EXPECT_EQ(child<QComboBox>(w, "ComboBox11")->count(), 9);
    textCondition(w, QStringLiteral("员工姓名"), cond::kLike, QStringLiteral("李"));
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(child<QComboBox>(w, "ComboBox10")->currentText().isEmpty());
    EXPECT_TRUE(child<QComboBox>(w, "ComboBox1")->hasFocus());
    click(w, "BitBtn1");
    ASSERT_TRUE(w->isOk);
    const QString scope = QStringLiteral("([所属部门]='公司' or left([所属部门],3)='公司\\')");
    EXPECT_EQ(w->whereStr, QStringLiteral("where ([员工姓名] like '%李%') and ") + scope);
    EXPECT_TRUE(w->whereStr.endsWith(scope));
    EXPECT_EQ(trainingNumbers(w->whereStr + QStringLiteral(" order by [员工编号]")),
              (QStringList{QStringLiteral("0001"), QStringLiteral("0003")}));
}

TEST_P(ModuleWindows, DepartmentColumnsAndTheWholeComparedOnes)
{
    TfrmFindElse *w = elseWindow.get();
    int asked = 0;
    w->pickDepartment = [&]() -> std::optional<QString> {
        ++asked;
        return asked == 1 ? QStringLiteral("公司\\销售部") : QStringLiteral("公司\\人事部");
    };
    showActive(w);
    // 所属部门 covers the department and below it, not 公司\销售部二.
    pick(w, "ComboBox1", QStringLiteral("所属部门"));
    EXPECT_EQ(child<QComboBox>(w, "ComboBox10")->currentText(), QStringLiteral("公司\\销售部"));
    click(w, "SpeedButton1");
    click(w, "BitBtn1");
    ASSERT_TRUE(w->isOk);
    EXPECT_EQ(trainingNumbers(w->whereStr + QStringLiteral(" order by [员工编号]")),
              (QStringList{QStringLiteral("0001"), QStringLiteral("0005")}));

    // 主办部门 offers the picker too but compares the whole column.
    showActive(w);
    pick(w, "ComboBox1", QStringLiteral("主办部门"));
    EXPECT_EQ(asked, 2);
    click(w, "SpeedButton1");
    click(w, "BitBtn1");
    ASSERT_TRUE(w->isOk);
    EXPECT_EQ(trainingNumbers(w->whereStr), QStringList{QStringLiteral("0001")});
}

TEST_P(ModuleWindows, RefusalsAndResults)
{
    TfrmFindElse *w = elseWindow.get();
    w->whereStr = QStringLiteral("where old");
    showActive(w);
    EXPECT_EQ(w->whereStr, QStringLiteral("where old")) << "not cleared at the showing";
    // Sort entries alone are refused.
    pick(w, "ComboBox11", QStringLiteral("培训费用"));
    click(w, "SpeedButton6");
    click(w, "BitBtn1");
    EXPECT_EQ(script.last().text, QStringLiteral("查询条件不能为空！"));
    EXPECT_FALSE(w->isOk);
    EXPECT_TRUE(w->isVisible());
    // A number that is not one is refused before it reaches the SQL.
    pick(w, "ComboBox3", QStringLiteral("培训费用"));
    child<QLineEdit>(w, "Edit2")->setText(QStringLiteral("1.2.3"));
    click(w, "SpeedButton2");
    EXPECT_EQ(script.last().text, QStringLiteral("【培训费用】的查询内容必须是数字！"));
    child<QLineEdit>(w, "Edit2")->setText(QStringLiteral("50"));
    pick(w, "ComboBox5", QStringLiteral(">"));
    QTest::keyClick(child<QLineEdit>(w, "Edit2"), Qt::Key_Return);
    EXPECT_TRUE(child<QLineEdit>(w, "Edit2")->text().isEmpty());
    EXPECT_EQ(child<QTreeWidget>(w, "ListView1")->topLevelItemCount(), 1);
    click(w, "BitBtn1");
    ASSERT_TRUE(w->isOk);
    EXPECT_EQ(w->whereStr, QStringLiteral("where ([培训费用]>50) and ([所属部门]='公司' or left([所属部门],3)='公司\\') order by [培训费用]"));
    EXPECT_EQ(trainingNumbers(w->whereStr).size(), 4);

    // Values with a quote work.
    showActive(w);
    textCondition(w, QStringLiteral("员工姓名"), QStringLiteral("="), QStringLiteral("O'Neil"));
    click(w, "BitBtn1");
    ASSERT_TRUE(w->isOk);
    EXPECT_EQ(trainingNumbers(w->whereStr), QStringList{QStringLiteral("0009")});
}

TEST_P(ModuleWindows, RecruitmentConditionsHaveNoScope)
{
    db().exec(QStringLiteral("insert into [招聘计划] ([招聘计划],[计划状态],[招聘人数],[开始日期]) values ('甲','审批通过',3,'2024-01-01')"));
    db().exec(QStringLiteral("insert into [招聘计划] ([招聘计划],[计划状态],[招聘人数],[开始日期]) values ('乙','审批通过',5,'2024-03-01')"));
    db().exec(QStringLiteral("insert into [招聘计划] ([招聘计划],[计划状态],[招聘人数],[开始日期]) values ('丙','等待审批',9,'2024-02-01')"));
    login(QStringLiteral("无"), QStringLiteral("无"));
    TfrmfindZp zp(dm);
    zp.prepare(QStringLiteral("招聘计划_高级查询"), {QStringLiteral("招聘计划"), QStringLiteral("计划状态")},
               {QStringLiteral("招聘人数")}, {QStringLiteral("开始日期")});
    showActive(&zp);
    EXPECT_EQ(zp.windowTitle(), QStringLiteral("招聘计划_高级查询"));
    pick(&zp, "ComboBox1", QStringLiteral("计划状态"));
    EXPECT_EQ(child<QComboBox>(&zp, "ComboBox10")->count(), 6);
    textCondition(&zp, QStringLiteral("计划状态"), QStringLiteral("="), QStringLiteral("审批通过"));
    pick(&zp, "ComboBox3", QStringLiteral("招聘人数"));
    pick(&zp, "ComboBox5", QStringLiteral(">="));
    child<QLineEdit>(&zp, "Edit2")->setText(QStringLiteral("3"));
    click(&zp, "SpeedButton2");
    pick(&zp, "ComboBox11", QStringLiteral("开始日期"));
    pick(&zp, "ComboBox12", QStringLiteral("降序"));
    click(&zp, "SpeedButton6");
    QTest::keyClick(&zp, Qt::Key_F3);
    ASSERT_TRUE(zp.isOk);
    EXPECT_EQ(zp.condStr, QStringLiteral("([计划状态]='审批通过' and [招聘人数]>=3) order by [开始日期] desc"));
    EXPECT_EQ(zp.condition, QStringLiteral("([计划状态]='审批通过' and [招聘人数]>=3)"));
    // No scope, although this operator has none.
    EXPECT_EQ(firstColumn(db(), QStringLiteral("select [招聘计划] from [招聘计划] where ") + zp.condStr),
              (QStringList{QStringLiteral("乙"), QStringLiteral("甲")}));
}

TEST_P(ModuleWindows, SimpleFind)
{
    insertTraining(db(), QStringLiteral("0007"), QStringLiteral("O'Hara"), QStringLiteral("公司\\销售部"));
    TfrmfindEasy easy;
    showActive(&easy);
    EXPECT_EQ(easy.windowTitle(), QStringLiteral("简单查询"));
    EXPECT_TRUE(child<QComboBox>(&easy, "ComboBox1")->hasFocus());
    click(&easy, "BitBtn1");
    EXPECT_EQ(script.last().text, QStringLiteral("请选择查询字段！"));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    pick(&easy, "ComboBox1", QStringLiteral("姓名"));
    EXPECT_TRUE(child<QLineEdit>(&easy, "Edit1")->hasFocus());
    child<QLineEdit>(&easy, "Edit1")->setText(QStringLiteral("  "));
    click(&easy, "BitBtn1");
    EXPECT_EQ(script.last().text, QStringLiteral("请输入查询内容！"));
    EXPECT_FALSE(easy.isOk);
    EXPECT_TRUE(easy.isVisible());

    // A name containing a quote, typed and accepted with Enter.
    child<QLineEdit>(&easy, "Edit1")->clear();
    QTest::keyClicks(child<QLineEdit>(&easy, "Edit1"), QStringLiteral("O'"));
    QTest::keyClick(child<QLineEdit>(&easy, "Edit1"), Qt::Key_Return);
    ASSERT_TRUE(easy.isOk);
    EXPECT_EQ(easy.value(), QStringLiteral("O'"));
    EXPECT_EQ(trainingNumbers(easy.whereStr(QStringLiteral("公司"), EasyColumns::Module) + QStringLiteral(" order by [员工编号]")),
              (QStringList{QStringLiteral("0007"), QStringLiteral("0009")}));

    // Shown again: the last choice, and isOk is not reset.
    showActive(&easy);
    EXPECT_TRUE(easy.isOk);
    EXPECT_EQ(child<QComboBox>(&easy, "ComboBox1")->currentText(), QStringLiteral("姓名"));
    EXPECT_EQ(child<QLineEdit>(&easy, "Edit1")->text(), QStringLiteral("O'"));
    pick(&easy, "ComboBox1", QStringLiteral("编号"));
    child<QLineEdit>(&easy, "Edit1")->setText(QStringLiteral("0005"));
    click(&easy, "BitBtn1");
    EXPECT_EQ(trainingNumbers(easy.whereStr(QStringLiteral("公司"), EasyColumns::Module)), QStringList{QStringLiteral("0005")});

    showActive(&easy);
    click(&easy, "BitBtn2");
    EXPECT_FALSE(easy.isOk);
    EXPECT_FALSE(easy.isVisible());
}

KORVAN_ENGINES(ModuleWindows);
