// The training plan window TfrmPxjh as an operator drives it, and the plan
// rules it calls, on both engines: the checked save, renaming with the
// participants, adding picked employees once, the deletes in one transaction,
// the participants following the current plan, the Enter walk through the
// boxes, the prints and the export.
#include "affairs/affairs_fixture.h"
#include "affairs/training/planwindow.h"
#include "affairs/training/trainingplans.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/records/refusal.h"
#include "platform/db/recordset.h"
#include "platform/ui/datagrid.h"
#include "support/tablerows.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

namespace {

using S = QString;

const S kEditing = S("当前培训计划正在编辑状态，请先按【保存计划】或【取消保存】！");

struct Employee {
    const char *number;
    const char *name;
    const char *department;
};

const Employee kZhang{"1001", "张三", "总公司\\生产部"};
const Employee kLi{"1002", "李四", "总公司\\生产部\\一车间"};
const Employee kWang{"1003", "王五", "总公司\\销售部"};

class TrainingPlanWindow : public AffairsWindowTest {
protected:
    void prepare() override
    {
        signInOn(QDate(2024, 3, 15));
        // 张三 has no job columns in the archive; the others have.
        db().exec(S("insert into [人事档案] ([编号],[姓名],[所属部门]) values ('1001','张三','总公司\\生产部')"));
        for (const Employee &e : {kLi, kWang})
            db().exec(S("insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]) "
                        "values (?,?,?,'工人','技术员','钳工','三级',?)"),
                      {S::fromUtf8(e.number), S::fromUtf8(e.name), S::fromUtf8(e.department),
                       S("11010119900101") + S::fromUtf8(e.number)});
        pickedColumns = {S("所属部门"), S("职务"), S("职称"), S("工种"), S("等级"), S("身份证号")};
        for (const auto &[table, items] : {std::pair{"培训课程", QStringList{S("安全生产"), S("质量管理")}},
                                           std::pair{"培训类型", QStringList{S("内部培训"), S("外部培训")}},
                                           std::pair{"培训形式", QStringList{S("脱产"), S("在岗")}}}) {
            for (const S &item : items)
                db().exec(S("insert into [%1] ([%1]) values (?)").arg(S::fromUtf8(table)), {item});
        }
        RecordServices &s = RecordServices::current();
        s.pickEmployees = [this] {
            ++pickerShown;
            return pickAccepted;
        };
        s.pickDepartment = [] { return std::optional<S>(S("总公司\\生产部")); };
        s.pickDate = [](const QVariant &) { return std::optional<S>(S("2024-04-01")); };
        s.printReport = [this](RecordSet &rows, const S &name, const DataGrid *, const S &) {
            printed << S("%1:%2").arg(name).arg(rows.isOpen() ? rows.recordCount() : -1);
        };
        s.designReport = [this](RecordSet &rows, const S &name, const DataGrid *, const S &) {
            printed << S("design %1:%2").arg(name).arg(rows.isOpen() ? rows.recordCount() : -1);
        };
        windows = std::make_unique<WindowRegistry>(dm);
        registerTrainingPlans(*windows);
        window = windows->as<TfrmPxjh>(S("TfrmPxjh"));
        ASSERT_NE(window, nullptr);
    }

    void insertPlan(const S &name, const S &department = S("总公司\\人事部"))
    {
        db().exec(S("insert into [培训计划] ([培训计划],[主办部门],[授课时数]) values (?,?,8)"), {name, department});
    }
    void insertParticipant(const S &plan, const Employee &e)
    {
        db().exec(S("insert into [培训计划人员] ([所属计划],[员工编号],[员工姓名],[所属部门]) values (?,?,?,?)"),
                  {plan, S::fromUtf8(e.number), S::fromUtf8(e.name), S::fromUtf8(e.department)});
    }
    void show() { showActive(window); }
    QLineEdit *line(const char *name) { return child<QLineEdit>(window, name); }
    QComboBox *combo(const char *name) { return child<QComboBox>(window, name); }
    // Chooses an item of a combo as the operator does.
    void choose(const char *name, const S &item)
    {
        QComboBox *box = combo(name);
        ASSERT_NE(box, nullptr);
        box->setCurrentIndex(box->findText(item));
        ASSERT_GE(box->currentIndex(), 0) << item.toStdString();
        Q_EMIT box->activated(box->currentIndex());
    }
    void selectPlan(const S &name) { ASSERT_TRUE(window->plans().locate(S("培训计划"), name)) << name.toStdString(); }
    // The numbers the participant list shows, or "<closed>".
    QStringList participantsShown()
    {
        RecordSet &rs = window->participants();
        if (!rs.isOpen())
            return {S("<closed>")};
        QStringList out;
        for (int row = 0; row < rs.recordCount(); ++row)
            out << rs.valueAt(row, S("员工编号")).toString();
        return out;
    }
    QStringList participantRows(const QStringList &columns = {S("所属计划"), S("员工编号"), S("员工姓名")})
    {
        return tableRows(db(), S("培训计划人员"), columns, S("order by [所属计划],[员工编号],[编号]"));
    }
    QStringList planRows(const QStringList &columns = {S("培训计划")})
    {
        return tableRows(db(), S("培训计划"), columns, S("order by [sid]"));
    }
    void expectShown(ScriptedPrompt::Kind kind, const S &text, const S &caption, Prompt::Icon icon)
    {
        ASSERT_FALSE(script.shown().isEmpty()) << text.toStdString();
        EXPECT_EQ(script.last().kind, kind);
        EXPECT_EQ(script.last().text, text);
        EXPECT_EQ(script.last().caption, caption);
        EXPECT_EQ(script.last().icon, icon);
    }
    void expectFocus(QWidget *box)
    {
        QWidget *focus = QApplication::focusWidget();
        auto *asCombo = qobject_cast<QComboBox *>(box);
        EXPECT_TRUE(focus == box || (asCombo && focus == asCombo->lineEdit()))
            << "focus on " << (focus ? focus->objectName().toStdString() : std::string("nothing")) << ", not "
            << box->objectName().toStdString();
    }

    TempProgramFolder folder;
    TfrmPxjh *window = nullptr;
    bool pickAccepted = true;
    int pickerShown = 0;
    QStringList printed;
};
KORVAN_ENGINES(TrainingPlanWindow);

TEST_P(TrainingPlanWindow, ShowsEveryPlanAndTheParticipantsOfTheCurrentOne)
{
    insertPlan(S("春季安全培训"));
    insertPlan(S("质量月"));
    insertParticipant(S("春季安全培训"), kLi);
    insertParticipant(S("春季安全培训"), kZhang);
    insertParticipant(S("质量月"), kWang);
    show();
    EXPECT_EQ(window->windowTitle(), S("培训计划管理"));
    EXPECT_EQ(window->size(), QSize(800, 600));
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));

    QStringList captions;
    QHBoxLayout *bar = qobject_cast<QHBoxLayout *>(child<QWidget>(window, "Panel1")->layout());
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < bar->count(); ++i) {
        if (auto *b = qobject_cast<QToolButton *>(bar->itemAt(i)->widget()))
            captions << b->text();
        else if (bar->itemAt(i)->widget())
            captions << S("|");
    }
    EXPECT_EQ(captions, (QStringList{S("添加计划"), S("修改计划"), S("删除计划"), S("全部计划"), S("打印培训计划"),
                                     S("打印培训人员"), S("报表设计"), S("导出数据"), S("|"), S("保存计划"), S("取消保存"),
                                     S("关闭窗口")}));
    EXPECT_EQ(child<QToolButton>(window, "SpeedButton9")->toolTip(), S("保存所进行的操作"));

    DataGrid *plans = window->planGrid();
    EXPECT_EQ(plans->width(), 249);
    EXPECT_TRUE(plans->isReadOnly());
    EXPECT_EQ(plans->columnTitle(0), S("序号"));
    EXPECT_EQ(plans->columnWidth(0), 40);
    QStringList titles;
    for (int c = 1; c <= plans->columns().size(); ++c)
        titles << plans->columnTitle(c);
    EXPECT_EQ(titles, (QStringList{S("培训计划"), S("培训课程"), S("主办部门"), S("培训机构"), S("培训形式"), S("培训类型"),
                                   S("培训地址"), S("授课教师"), S("授课时数"), S("计划费用"), S("起始时间"), S("结束时间"),
                                   S("参加人数"), S("培训对象"), S("备注")}));
    EXPECT_EQ(plans->columnWidth(1), 250);
    EXPECT_EQ(plans->footerText(1), S("2"));
    EXPECT_EQ(plans->cellText(1, 0), S("2"));

    // The dictionaries fill the three combos; the name box has the focus.
    QStringList courses;
    for (int i = 0; i < combo("DBComboBox1")->count(); ++i)
        courses << combo("DBComboBox1")->itemText(i);
    EXPECT_EQ(courses, (QStringList{S("安全生产"), S("质量管理")}));
    EXPECT_EQ(combo("DBComboBox3")->itemText(1), S("在岗"));
    expectFocus(line("DBEdit1"));
    EXPECT_EQ(line("DBEdit1")->text(), S("春季安全培训"));
    EXPECT_EQ(line("DBEdit2")->text(), S("总公司\\人事部"));

    // The participants follow the current plan, in number order.
    DataGrid *people = window->participantGrid();
    EXPECT_EQ(participantsShown(), (QStringList{S("1001"), S("1002")}));
    EXPECT_EQ(people->columnTitle(1), S("员工编号"));
    EXPECT_EQ(people->footerText(1), S("合计"));
    EXPECT_EQ(people->footerText(2), S("2"));
    EXPECT_EQ(people->columnTitle(3), S("所属部门"));
    selectPlan(S("质量月"));
    EXPECT_EQ(participantsShown(), QStringList{S("1003")});
    // A new plan has none yet; cancelled, the list is back on the current plan.
    click(window, "SpeedButton1");
    EXPECT_EQ(participantsShown(), QStringList{S("<closed>")});
    click(window, "SpeedButton10");
    EXPECT_FALSE(window->plans().isEditing());
    EXPECT_EQ(participantsShown(), QStringList{S("1003")});

    // The prints: the plans, the current plan's participants, and the designs.
    click(window, "SpeedButton5");
    click(window, "SpeedButton6");
    auto *design = child<QMenu>(window, "PopupMenu1");
    for (const char *item : {"N1", "N2"})
        child<QAction>(design, item)->trigger();
    EXPECT_EQ(child<QAction>(design, "N2")->text(), S("设计参加培训人员名单报表"));
    EXPECT_EQ(printed, (QStringList{S("pcjh:2"), S("pcjhry:1"), S("design pcjh:2"), S("design pcjhry:1")}));

    // No plan left: no participant list.
    db().exec(S("delete from [培训计划]"));
    click(window, "SpeedButton4");
    EXPECT_EQ(window->plans().recordCount(), 0);
    EXPECT_EQ(participantsShown(), QStringList{S("<closed>")});
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(S(" / ")).toStdString();
}

TEST_P(TrainingPlanWindow, ASaveIsCheckedBeforeAnythingIsWritten)
{
    insertPlan(S("已有计划"));
    show();
    struct Case {
        const char *name;
        const char *hours;
        const char *cost;
        const char *headcount;
        const char *message; // the refusal, or nullptr for 保存成功！
        const char *focus;
    };
    const Case cases[] = {
        {"", "", "", "", "计划名称必须填写！", "DBEdit1"},
        {"   ", "8", "", "", "计划名称必须填写！", "DBEdit1"},
        {"已有计划", "", "", "", "培训计划名称已经存在！", "DBEdit1"},
        {" 已有计划 ", "8", "100", "10", "培训计划名称已经存在！", "DBEdit1"},
        {"新计划", "1..2", "", "", "【授课时数】必须输入数字！", "DBEdit6"},
        {"新计划", "8", "abc", "", "【计划费用】必须输入数字！", "DBEdit7"},
        {"新计划", "8", "100", "1..2", "【参加人数】必须输入数字！", "DBEdit8"},
        {"新计划", " 12 ", "3000.5", "20", nullptr, nullptr},
    };
    const QStringList columns = {S("培训计划"), S("授课时数"), S("计划费用"), S("参加人数"), S("起始时间")};
    const QStringList before = planRows(columns);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clear();
        click(window, "SpeedButton1");
        ASSERT_EQ(window->plans().state(), RecordSet::State::Insert);
        // A second 添加计划 while one is typed adds nothing.
        click(window, "SpeedButton1");
        EXPECT_EQ(window->plans().recordCount(), 2);
        EXPECT_EQ(line("DBDateTimeEditEh1")->text(), S("2024-03-15"));
        expectFocus(line("DBEdit1"));
        typeInto(line("DBEdit1"), S::fromUtf8(c.name));
        typeInto(line("DBEdit6"), S::fromUtf8(c.hours));
        typeInto(line("DBEdit7"), S::fromUtf8(c.cost));
        typeInto(line("DBEdit8"), S::fromUtf8(c.headcount));
        click(window, "SpeedButton9");
        if (c.message) {
            expectShown(ScriptedPrompt::Kind::Message, S::fromUtf8(c.message), S("提示"), Prompt::Icon::Exclamation);
            EXPECT_EQ(script.shown().size(), 1);
            expectFocus(line(c.focus));
            EXPECT_TRUE(window->plans().isEditing()) << "the plan stays as typed";
            EXPECT_EQ(line("DBEdit1")->text(), S::fromUtf8(c.name));
            EXPECT_EQ(planRows(columns), before) << "nothing written";
            click(window, "SpeedButton10");
            continue;
        }
        expectShown(ScriptedPrompt::Kind::Message, S("保存成功！"), S("提示"), Prompt::Icon::Information);
        EXPECT_FALSE(window->plans().isEditing());
        EXPECT_EQ(planRows(columns), before + QStringList{S("新计划|12|3000.5|20|2024-03-15")});
    }
    // A stored plan edited is checked the same way.
    selectPlan(S("已有计划"));
    script.clear();
    click(window, "SpeedButton2");
    expectFocus(line("DBEdit1"));
    typeInto(line("DBEdit6"), S("1..2"));
    click(window, "SpeedButton9");
    expectShown(ScriptedPrompt::Kind::Message, S("【授课时数】必须输入数字！"), S("提示"), Prompt::Icon::Exclamation);
    EXPECT_EQ(planRows({S("培训计划"), S("授课时数")}), (QStringList{S("已有计划|8"), S("新计划|12")}));
    // A plan ending before it starts.
    typeInto(line("DBEdit6"), S("8"));
    typeInto(line("DBDateTimeEditEh1"), S("2024-05-01"));
    typeInto(line("DBDateTimeEditEh2"), S("2024-04-30"));
    script.clear();
    click(window, "SpeedButton9");
    expectShown(ScriptedPrompt::Kind::Message, S("【结束时间】不能早于【起始时间】！"), S("提示"), Prompt::Icon::Exclamation);
    expectFocus(line("DBDateTimeEditEh2"));
    EXPECT_TRUE(window->plans().isEditing()) << "the plan stays as typed";
    EXPECT_EQ(planRows({S("培训计划"), S("起始时间")}), (QStringList{S("已有计划|<null>"), S("新计划|2024-03-15")}));
}

TEST_P(TrainingPlanWindow, RenamingAPlanTakesItsParticipantsAlongInTheSameSave)
{
    insertPlan(S("P"));
    insertPlan(S("R"));
    insertParticipant(S("P"), kZhang);
    insertParticipant(S("P"), kLi);
    insertParticipant(S("R"), kWang);
    show();
    selectPlan(S("P"));
    click(window, "SpeedButton2");
    typeInto(line("DBEdit1"), S("Q"));
    click(window, "SpeedButton9");
    expectShown(ScriptedPrompt::Kind::Message, S("保存成功！"), S("提示"), Prompt::Icon::Information);
    EXPECT_EQ(planRows(), (QStringList{S("Q"), S("R")}));
    EXPECT_EQ(participantRows(), (QStringList{S("Q|1001|张三"), S("Q|1002|李四"), S("R|1003|王五")}));
    EXPECT_EQ(line("DBEdit1")->text(), S("Q"));
    EXPECT_EQ(participantsShown(), (QStringList{S("1001"), S("1002")}));

    // A second plan cannot take the name.
    selectPlan(S("R"));
    click(window, "SpeedButton2");
    typeInto(line("DBEdit1"), S("Q"));
    click(window, "SpeedButton9");
    expectShown(ScriptedPrompt::Kind::Message, S("培训计划名称已经存在！"), S("提示"), Prompt::Icon::Exclamation);
    click(window, "SpeedButton10");
    EXPECT_EQ(line("DBEdit1")->text(), S("R"));
    EXPECT_EQ(participantsShown(), QStringList{S("1003")});

    // When the participants cannot follow, the plan keeps its old name too,
    // and the window keeps the new name typed.
    DbRefusal refusal(db(), S("培训计划人员"), S("update"), S("1=1"), S("participants locked"));
    click(window, "SpeedButton2");
    typeInto(line("DBEdit1"), S("S"));
    click(window, "SpeedButton9");
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_EQ(script.last().caption, S("错误"));
    EXPECT_TRUE(script.last().text.contains(S("participants locked"))) << script.last().text.toStdString();
    EXPECT_EQ(planRows(), (QStringList{S("Q"), S("R")}));
    EXPECT_EQ(participantRows(), (QStringList{S("Q|1001|张三"), S("Q|1002|李四"), S("R|1003|王五")}));
    EXPECT_EQ(window->plans().state(), RecordSet::State::Edit);
    EXPECT_EQ(line("DBEdit1")->text(), S("S"));
}

TEST_P(TrainingPlanWindow, PickedEmployeesJoinAPlanOnce)
{
    insertPlan(S("P"));
    insertPlan(S("R"));
    insertParticipant(S("P"), kZhang);
    show();
    selectPlan(S("P"));

    // Not while a plan is being typed.
    click(window, "SpeedButton2");
    for (const char *button : {"SpeedButton13", "SpeedButton14", "SpeedButton15"}) {
        script.clear();
        click(window, button);
        expectShown(ScriptedPrompt::Kind::Message, kEditing, S("提示"), Prompt::Icon::Exclamation);
    }
    EXPECT_EQ(pickerShown, 0);
    click(window, "SpeedButton10");

    // A declined picker adds nobody.
    pick({S("1002")});
    pickAccepted = false;
    click(window, "SpeedButton13");
    EXPECT_EQ(pickerShown, 1);
    EXPECT_EQ(participantRows(), QStringList{S("P|1001|张三")});

    // One row per employee, whether the plan held them already or they were
    // picked twice; another operator's pick stays out.
    pickAccepted = true;
    pick({S("1003"), S("1001"), S("1002"), S("1003")});
    db().exec(S("insert into [选择员工] ([员工编号],[员工姓名],[操作员]) values ('1009','赵九','clerk')"));
    script.clear();
    click(window, "SpeedButton13");
    const QStringList all = {S("所属计划"), S("员工编号"), S("员工姓名"), S("所属部门"), S("职务"), S("职称"),
                             S("工种"), S("等级"), S("身份证号")};
    const QStringList expected = {S("P|1001|张三|总公司\\生产部|<null>|<null>|<null>|<null>|<null>"),
                                  S("P|1002|李四|总公司\\生产部\\一车间|工人|技术员|钳工|三级|110101199001011002"),
                                  S("P|1003|王五|总公司\\销售部|工人|技术员|钳工|三级|110101199001011003")};
    EXPECT_EQ(participantRows(all), expected);
    EXPECT_EQ(participantsShown(), (QStringList{S("1001"), S("1002"), S("1003")}));
    EXPECT_EQ(window->participantGrid()->footerText(2), S("3"));
    click(window, "SpeedButton13");
    EXPECT_EQ(participantRows(all), expected);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(S(" / ")).toStdString();

    // The same employees join another plan on their own.
    selectPlan(S("R"));
    EXPECT_EQ(participantsShown(), QStringList());
    EXPECT_EQ(TrainingPlans::addParticipants(db(), S("R"), S("admin")), 3);
    EXPECT_EQ(TrainingPlans::addParticipants(db(), S("R"), S("admin")), 0);
    EXPECT_EQ(participantRows().size(), 6);
}

TEST_P(TrainingPlanWindow, DeletingAPlanTakesItsParticipantsDeletingAllKeepsThePlan)
{
    insertPlan(S("P"));
    insertPlan(S("R"));
    insertParticipant(S("P"), kZhang);
    insertParticipant(S("P"), kLi);
    insertParticipant(S("R"), kWang);
    show();
    selectPlan(S("P"));

    // 删除人员: the current participant.
    click(window, "SpeedButton14");
    expectShown(ScriptedPrompt::Kind::Question, S("是否确定删除当前培训人员？"), S("删除确认"), Prompt::Icon::Exclamation);
    EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(participantRows().size(), 3) << "No deletes nothing";
    script.answer(Prompt::Answer::Yes);
    click(window, "SpeedButton14");
    EXPECT_EQ(participantRows(), (QStringList{S("P|1002|李四"), S("R|1003|王五")}));
    EXPECT_EQ(participantsShown(), QStringList{S("1002")});

    // 删除全部: the plan's participants, the plan stays.
    insertParticipant(S("P"), kZhang);
    click(window, "SpeedButton15");
    expectShown(ScriptedPrompt::Kind::Question, S("是否确定删除培训计划【P】的全部培训人员？"), S("删除确认"),
                Prompt::Icon::Exclamation);
    EXPECT_EQ(participantRows().size(), 3);
    script.answer(Prompt::Answer::Yes);
    click(window, "SpeedButton15");
    EXPECT_EQ(participantRows(), QStringList{S("R|1003|王五")});
    EXPECT_EQ(planRows(), (QStringList{S("P"), S("R")}));
    EXPECT_EQ(participantsShown(), QStringList());

    // 删除计划: the plan with its participants; a pending edit goes first.
    selectPlan(S("R"));
    click(window, "SpeedButton2");
    typeInto(line("DBEdit1"), S("改名"));
    click(window, "SpeedButton3");
    expectShown(ScriptedPrompt::Kind::Question, S("是否确定删除培训计划？"), S("删除确认"), Prompt::Icon::Exclamation);
    EXPECT_FALSE(window->plans().isEditing());
    EXPECT_EQ(line("DBEdit1")->text(), S("R"));
    EXPECT_EQ(planRows(), (QStringList{S("P"), S("R")}));
    script.answer(Prompt::Answer::Yes);
    click(window, "SpeedButton3");
    EXPECT_EQ(planRows(), QStringList{S("P")});
    EXPECT_EQ(participantRows(), QStringList());
    EXPECT_EQ(window->plans().recordCount(), 1);
    EXPECT_EQ(line("DBEdit1")->text(), S("P"));
}

TEST_P(TrainingPlanWindow, APlanWhoseParticipantsCannotGoStays)
{
    insertPlan(S("P"));
    insertParticipant(S("P"), kZhang);
    insertParticipant(S("P"), kLi);
    DbRefusal refusal(db(), S("培训计划人员"), S("delete"), S("1=1"), S("participants locked"));
    show();
    script.answer(Prompt::Answer::Yes);
    click(window, "SpeedButton3");
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_EQ(script.last().caption, S("错误"));
    EXPECT_EQ(planRows(), QStringList{S("P")});
    EXPECT_EQ(participantRows().size(), 2);
    EXPECT_EQ(window->plans().recordCount(), 1);
    EXPECT_EQ(line("DBEdit1")->text(), S("P"));
    EXPECT_EQ(participantsShown(), (QStringList{S("1001"), S("1002")}));

    // The rule alone: the same, all or nothing.
    RecordSet plans(db());
    TrainingPlans::openPlans(plans);
    EXPECT_THROW(TrainingPlans::deletePlan(plans), DbError);
    EXPECT_EQ(plans.recordCount(), 1);
    refusal.lift();
    TrainingPlans::deletePlan(plans);
    EXPECT_EQ(plans.recordCount(), 0);
    EXPECT_EQ(planRows(), QStringList());
    EXPECT_EQ(participantRows(), QStringList());
}

TEST_P(TrainingPlanWindow, EnterWalksThroughTheBoxesOfANewPlan)
{
    show();
    click(window, "SpeedButton1");
    typeInto(line("DBEdit1"), S("安全月"));
    QTest::keyClick(line("DBEdit1"), Qt::Key_Return);
    expectFocus(line("DBEdit2"));
    // Enter in 主办部门 asks for the department.
    QTest::keyClick(line("DBEdit2"), Qt::Key_Return);
    EXPECT_EQ(line("DBEdit2")->text(), S("总公司\\生产部"));
    expectFocus(combo("DBComboBox1"));
    choose("DBComboBox1", S("质量管理"));
    expectFocus(line("DBEdit3"));
    typeInto(line("DBEdit3"), S("培训中心"));
    QTest::keyClick(line("DBEdit3"), Qt::Key_Return);
    expectFocus(combo("DBComboBox2"));
    choose("DBComboBox2", S("外部培训"));
    expectFocus(combo("DBComboBox3"));
    choose("DBComboBox3", S("在岗"));
    expectFocus(line("DBEdit4"));
    typeInto(line("DBEdit4"), S("三楼会议室"));
    QTest::keyClick(line("DBEdit4"), Qt::Key_Return);
    expectFocus(line("DBEdit5"));
    typeInto(line("DBEdit5"), S("王老师"));
    QTest::keyClick(line("DBEdit5"), Qt::Key_Return);
    expectFocus(line("DBEdit6"));
    typeInto(line("DBEdit6"), S("16"));
    // The end date from the date dialog.
    QTest::mouseClick(line("DBDateTimeEditEh2"), Qt::LeftButton);
    EXPECT_EQ(line("DBDateTimeEditEh2")->text(), S("2024-04-01"));
    typeInto(line("DBEdit7"), S("800"));
    QTest::keyClick(line("DBEdit7"), Qt::Key_Return);
    expectFocus(line("DBEdit8"));
    typeInto(line("DBEdit8"), S("30"));
    QTest::keyClick(line("DBEdit8"), Qt::Key_Return);
    expectFocus(line("DBEdit9"));
    typeInto(line("DBEdit9"), S("一线员工"));
    QTest::keyClick(line("DBEdit9"), Qt::Key_Return);
    expectFocus(child<QPlainTextEdit>(window, "DBMemo1"));
    typeText(child<QPlainTextEdit>(window, "DBMemo1"), S("每月一次"));
    click(window, "SpeedButton9");
    expectShown(ScriptedPrompt::Kind::Message, S("保存成功！"), S("提示"), Prompt::Icon::Information);
    EXPECT_EQ(planRows({S("培训计划"), S("主办部门"), S("培训课程"), S("培训机构"), S("培训类型"), S("培训形式"),
                        S("培训地址"), S("授课教师"), S("授课时数"), S("起始时间"), S("结束时间"), S("计划费用"),
                        S("参加人数"), S("培训对象"), S("备注")}),
              QStringList{S("安全月|总公司\\生产部|质量管理|培训中心|外部培训|在岗|三楼会议室|王老师|16|2024-03-15|"
                            "2024-04-01|800|30|一线员工|每月一次")});
}

TEST_P(TrainingPlanWindow, LeavingTheBoxesForThePlanListSavesClosingCancels)
{
    insertPlan(S("P"));
    show();
    // Into the list: the new plan is saved.
    click(window, "SpeedButton1");
    typeInto(line("DBEdit1"), S("新计划"));
    window->planGrid()->view()->setFocus(Qt::MouseFocusReason);
    expectShown(ScriptedPrompt::Kind::Message, S("保存成功！"), S("提示"), Prompt::Icon::Information);
    EXPECT_FALSE(window->plans().isEditing());
    EXPECT_EQ(planRows(), (QStringList{S("P"), S("新计划")}));

    // A refused save keeps the plan being typed; a click on the list does
    // not move to another plan, so nothing is stored behind the checks.
    script.clear();
    click(window, "SpeedButton1");
    QTableView *view = window->planGrid()->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_EQ(script.texts(), QStringList{S("计划名称必须填写！")});
    EXPECT_EQ(window->plans().state(), RecordSet::State::Insert);
    expectFocus(line("DBEdit1"));
    EXPECT_EQ(planRows(), (QStringList{S("P"), S("新计划")}));

    // 导出数据 drops a pending edit and exports the plan list.
    click(window, "SpeedButton8");
    EXPECT_FALSE(window->plans().isEditing());
    auto *menu = child<QMenu>(window, "PopupMenu5");
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    const S file = folder.path(S("plans.txt"));
    script.answerText(file);
    menu->actions().at(2)->trigger();
    QFile written(file);
    ASSERT_TRUE(written.exists());

    // Closing the window drops the edit.
    selectPlan(S("P"));
    click(window, "SpeedButton2");
    typeInto(line("DBEdit1"), S("改了"));
    click(window, "SpeedButton11");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->plans().isEditing());
    EXPECT_EQ(planRows(), (QStringList{S("P"), S("新计划")}));
}

} // namespace
