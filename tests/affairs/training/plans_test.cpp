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
#include "support/otherworkstation.h"
#include "support/tablerows.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Drives the plan window with its prompts answered by a script and its picker, dates and reports
// replaced by stubs. prepare() signs in, fills the archive and the dictionaries, installs the
// stubs and then fetches the window. A test puts its plans and participants straight into the
// tables and calls show() after that, so the window lists them. It then clicks and types, and
// compares what the window shows with the rows read back from the database. The tests that need a
// second operator open another connection, and some call the plan rules directly, without the
// window.
const QString kEditing = u"当前培训计划正在编辑状态，请先按【保存计划】或【取消保存】！"_s;

// Plain UTF-8 text, converted with fromUtf8 where it is used. The number goes into 编号 of the
// archive and into 员工编号 of a participant row.
struct Employee {
    const char *number;
    const char *name;
    const char *department;
};

// The doubled backslash is one separator in the stored text. The other two departments lie below
// this one, 总公司\生产部.
const Employee kZhang{"1001", "张三", "总公司\\生产部"};
const Employee kLi{"1002", "李四", "总公司\\生产部\\一车间"};
const Employee kWang{"1003", "王五", "总公司\\生产部\\二车间"};

// The window under test, the helpers that read and drive it, and what the stubs recorded. Rows are
// written behind the window by the insert helpers and read back by the rows helpers, so a check
// does not depend on what the window believes it saved.
class TrainingPlanWindow : public AffairsWindowTest {
protected:
    // The window comes last, after the sign-in, the dictionary rows and the stubs, so all of them
    // are in place by the time it exists.
    void prepare() override
    {
        // The tests rely on this date: a new plan starts with 2024-03-15 in its start box, and the
        // saved rows are compared with it.
        signInOn(QDate(2024, 3, 15));
        // 张三 has no job columns in the archive; the others have.
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values ('1001','张三','总公司\\生产部')"_s);
        // The identity number is the prefix followed by the employee number: 11010119900101 and
        // 1002 give 110101199001011002, the value the picked employees are checked against.
        for (const Employee &e : {kLi, kWang})
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]) "
                        "values (?,?,?,'工人','技术员','钳工','三级',?)"_s,
                      {QString::fromUtf8(e.number), QString::fromUtf8(e.name), QString::fromUtf8(e.department),
                       u"11010119900101"_s + QString::fromUtf8(e.number)});
        // These six columns, with number and name, are the ones PickedEmployeesJoinAPlanOnce
        // compares in the participant rows.
        pickedColumns = {u"所属部门"_s, u"职务"_s, u"职称"_s, u"工种"_s, u"等级"_s, u"身份证号"_s};
        // Each dictionary table has a column of its own name, so the one argument fills both
        // places of %1. The order of the items matters: the tests expect the combos to list them
        // as inserted, 在岗 being item 1 of 培训形式.
        for (const auto &[table, items] : {std::pair{"培训课程", QStringList{u"安全生产"_s, u"质量管理"_s}},
                                           std::pair{"培训类型", QStringList{u"内部培训"_s, u"外部培训"_s}},
                                           std::pair{"培训形式", QStringList{u"脱产"_s, u"在岗"_s}}}) {
            for (const QString &item : items)
                db().exec(u"insert into [%1] ([%1]) values (?)"_s.arg(QString::fromUtf8(table)), {item});
        }
        // The stubs capture the fixture and look at its members when they are called, so a test
        // can change pickAccepted between two clicks.
        RecordServices &s = RecordServices::current();
        // This stub chooses nobody. It counts the call and says whether the dialog was accepted;
        // who was picked is set up beforehand by the test with pick().
        s.pickEmployees = [this] {
            ++pickerShown;
            return pickAccepted;
        };
        s.pickDepartment = [] { return std::optional<QString>(u"总公司\\生产部"_s); };
        // The date passed in is ignored. 2024-04-01 lies after the sign-in date, so picked as the
        // end of a new plan it passes the check against the start.
        s.pickDate = [](const QVariant &) { return std::optional<QString>(u"2024-04-01"_s); };
        // Logs the report name and its row count, such as pcjh:2. A record set that is not open
        // gives -1, which keeps it apart from an open one without rows.
        s.printReport = [this](RecordSet &rows, const QString &name, const DataGrid *, const QString &) {
            printed << u"%1:%2"_s.arg(name).arg(rows.isOpen() ? rows.recordCount() : -1);
        };
        // The prefix keeps designing a report apart from printing it, as both go into the same
        // list in the order they were called.
        s.designReport = [this](RecordSet &rows, const QString &name, const DataGrid *, const QString &) {
            printed << u"design %1:%2"_s.arg(name).arg(rows.isOpen() ? rows.recordCount() : -1);
        };
        windows = std::make_unique<WindowRegistry>(dm);
        registerTrainingPlans(*windows);
        window = windows->as<TfrmPxjh>(u"TfrmPxjh"_s);
        ASSERT_NE(window, nullptr);
    }

    // Goes past the checks of the window. The hours are fixed at 8 and the start date is left out,
    // which is why later checks find 8 and <null> in such a plan.
    void insertPlan(const QString &name, const QString &department = u"总公司\\人事部"_s)
    {
        db().exec(u"insert into [培训计划] ([培训计划],[主办部门],[授课时数]) values (?,?,8)"_s, {name, department});
    }
    // 所属计划 holds the plan's name, so a rename has to rewrite these rows or they would belong to no
    // plan. The job columns stay null.
    void insertParticipant(const QString &plan, const Employee &e)
    {
        db().exec(u"insert into [培训计划人员] ([所属计划],[员工编号],[员工姓名],[所属部门]) values (?,?,?,?)"_s,
                  {plan, QString::fromUtf8(e.number), QString::fromUtf8(e.name), QString::fromUtf8(e.department)});
    }
    // The window has to be active because expectFocus() asks QApplication::focusWidget(), which
    // gives null while no window of the program has the focus.
    void show() { showActive(window); }
    QLineEdit *line(const char *name) { return child<QLineEdit>(window, name); }
    QComboBox *combo(const char *name) { return child<QComboBox>(window, name); }
    // Chooses an item of a combo as the operator does.
    void choose(const char *name, const QString &item)
    {
        QComboBox *box = combo(name);
        ASSERT_NE(box, nullptr);
        // findText gives -1 for an item the combo does not hold. The index is then -1 as well, and
        // the check below names the missing item.
        box->setCurrentIndex(box->findText(item));
        ASSERT_GE(box->currentIndex(), 0) << item.toStdString();
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand for the window to react as it would to the operator.
        Q_EMIT box->activated(box->currentIndex());
    }
    // Moves the window's own record set instead of clicking in the list. An ASSERT in a helper
    // like this leaves just the helper; the test itself goes on.
    void selectPlan(const QString &name) { ASSERT_TRUE(window->plans().locate(u"培训计划"_s, name)) << name.toStdString(); }
    // The numbers the participant list shows, or "<closed>".
    QStringList participantsShown()
    {
        // Closed and empty are different results. A new plan, or no plan at all, gives <closed>; a
        // stored plan without participants gives an empty list.
        RecordSet &rs = window->participants();
        if (!rs.isOpen())
            return {u"<closed>"_s};
        QStringList out;
        for (int row = 0; row < rs.recordCount(); ++row)
            out << rs.valueAt(row, u"员工编号"_s).toString();
        return out;
    }
    // Ordering by 编号 last settles the order of rows that share plan and employee, so a duplicate
    // would show up at a fixed place.
    QStringList participantRows(const QStringList &columns = {u"所属计划"_s, u"员工编号"_s, u"员工姓名"_s})
    {
        return tableRows(db(), u"培训计划人员"_s, columns, u"order by [所属计划],[员工编号],[编号]"_s);
    }
    // Ordering by sid instead of the name lets a renamed plan keep its place: P, R becomes Q, R.
    QStringList planRows(const QStringList &columns = {u"培训计划"_s})
    {
        return tableRows(db(), u"培训计划"_s, columns, u"order by [sid]"_s);
    }
    // Looks at the last prompt only. Earlier ones stay in the script until clear(), so a test that
    // must prove a new prompt appeared clears it before the click.
    void expectShown(ScriptedPrompt::Kind kind, const QString &text, const QString &caption, Prompt::Icon icon)
    {
        ASSERT_FALSE(script.shown().isEmpty()) << text.toStdString();
        EXPECT_EQ(script.last().kind, kind);
        EXPECT_EQ(script.last().text, text);
        EXPECT_EQ(script.last().caption, caption);
        EXPECT_EQ(script.last().icon, icon);
    }
    // For a combo the focus may be on the combo itself or on the line edit inside it; either one
    // counts.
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
    insertPlan(u"春季安全培训"_s);
    insertPlan(u"质量月"_s);
    // 李四 is inserted before 张三 on purpose: the list must show 1001, 1002, which the order of
    // insertion would not give.
    insertParticipant(u"春季安全培训"_s, kLi);
    insertParticipant(u"春季安全培训"_s, kZhang);
    insertParticipant(u"质量月"_s, kWang);
    show();
    EXPECT_EQ(window->windowTitle(), u"培训计划管理"_s);
    EXPECT_EQ(window->size(), QSize(800, 600));
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));

    QStringList captions;
    QHBoxLayout *bar = qobject_cast<QHBoxLayout *>(child<QWidget>(window, "Panel1")->layout());
    ASSERT_NE(bar, nullptr);
    // A layout item may be a gap without a widget, which is skipped. A widget that is not a button
    // is a separator and is noted as a bar, so its place among the buttons is checked too.
    for (int i = 0; i < bar->count(); ++i) {
        if (auto *b = qobject_cast<QToolButton *>(bar->itemAt(i)->widget()))
            captions << b->text();
        else if (bar->itemAt(i)->widget())
            captions << u"|"_s;
    }
    EXPECT_EQ(captions, (QStringList{u"添加计划"_s, u"修改计划"_s, u"删除计划"_s, u"全部计划"_s, u"打印培训计划"_s,
                                     u"打印培训人员"_s, u"报表设计"_s, u"导出数据"_s, u"|"_s, u"保存计划"_s, u"取消保存"_s,
                                     u"关闭窗口"_s}));
    EXPECT_EQ(child<QToolButton>(window, "SpeedButton9")->toolTip(), u"保存所进行的操作"_s);

    DataGrid *plans = window->planGrid();
    EXPECT_EQ(plans->width(), 249);
    EXPECT_TRUE(plans->isReadOnly());
    EXPECT_EQ(plans->columnTitle(0), u"序号"_s);
    EXPECT_EQ(plans->columnWidth(0), 40);
    QStringList titles;
    // Column 0 is the row number, so the data columns run from 1 up to and including size().
    for (int c = 1; c <= plans->columns().size(); ++c)
        titles << plans->columnTitle(c);
    EXPECT_EQ(titles, (QStringList{u"培训计划"_s, u"培训课程"_s, u"主办部门"_s, u"培训机构"_s, u"培训形式"_s, u"培训类型"_s,
                                   u"培训地址"_s, u"授课教师"_s, u"授课时数"_s, u"计划费用"_s, u"起始时间"_s, u"结束时间"_s,
                                   u"参加人数"_s, u"培训对象"_s, u"备注"_s}));
    EXPECT_EQ(plans->columnWidth(1), 250);
    // The footer under the plan name counts the plans. The next check reads row 1, the second one
    // as rows count from 0, whose number cell shows 2.
    EXPECT_EQ(plans->footerText(1), u"2"_s);
    EXPECT_EQ(plans->cellText(1, 0), u"2"_s);

    // The dictionaries fill the three combos; the name box has the focus.
    QStringList courses;
    for (int i = 0; i < combo("DBComboBox1")->count(); ++i)
        courses << combo("DBComboBox1")->itemText(i);
    EXPECT_EQ(courses, (QStringList{u"安全生产"_s, u"质量管理"_s}));
    EXPECT_EQ(combo("DBComboBox3")->itemText(1), u"在岗"_s);
    expectFocus(line("DBEdit1"));
    EXPECT_EQ(line("DBEdit1")->text(), u"春季安全培训"_s);
    EXPECT_EQ(line("DBEdit2")->text(), u"总公司\\人事部"_s);

    // The participants follow the current plan, in number order.
    DataGrid *people = window->participantGrid();
    EXPECT_EQ(participantsShown(), (QStringList{u"1001"_s, u"1002"_s}));
    EXPECT_EQ(people->columnTitle(1), u"员工编号"_s);
    EXPECT_EQ(people->footerText(1), u"合计"_s);
    EXPECT_EQ(people->footerText(2), u"2"_s);
    EXPECT_EQ(people->columnTitle(3), u"所属部门"_s);
    selectPlan(u"质量月"_s);
    EXPECT_EQ(participantsShown(), QStringList{u"1003"_s});
    // A new plan has none yet; cancelled, the list is back on the current plan.
    click(window, "SpeedButton1");
    EXPECT_EQ(participantsShown(), QStringList{u"<closed>"_s});
    click(window, "SpeedButton10");
    EXPECT_FALSE(window->plans().isEditing());
    EXPECT_EQ(participantsShown(), QStringList{u"1003"_s});

    // The prints: the plans, the current plan's participants, and the designs.
    click(window, "SpeedButton5");
    click(window, "SpeedButton6");
    auto *design = child<QMenu>(window, "PopupMenu1");
    for (const char *item : {"N1", "N2"})
        child<QAction>(design, item)->trigger();
    EXPECT_EQ(child<QAction>(design, "N2")->text(), u"设计参加培训人员名单报表"_s);
    // The row counts tell which set was printed: two plans exist, while the current plan 质量月 has
    // the single participant 1003.
    EXPECT_EQ(printed, (QStringList{u"pcjh:2"_s, u"pcjhry:1"_s, u"design pcjh:2"_s, u"design pcjhry:1"_s}));

    // No plan left: no participant list.
    db().exec(u"delete from [培训计划]"_s);
    // The plans were deleted behind the window, so it has to read them again. The participant rows
    // are still in their table, hence the closed list comes from there being no current plan.
    click(window, "SpeedButton4");
    EXPECT_EQ(window->plans().recordCount(), 0);
    EXPECT_EQ(participantsShown(), QStringList{u"<closed>"_s});
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u" / "_s).toStdString();
}

TEST_P(TrainingPlanWindow, ASaveIsCheckedBeforeAnythingIsWritten)
{
    insertPlan(u"已有计划"_s);
    show();
    struct Case {
        const char *name;
        const char *hours;
        const char *cost;
        const char *headcount;
        const char *message; // the refusal, or nullptr for 保存成功！
        const char *focus;
    };
    // Each row gets the earlier boxes right so that the next check is the one to refuse. Blanks
    // around a value do not count: three blanks are an empty name, a padded 已有计划 is taken, and a
    // padded 12 is stored as 12.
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
    const QStringList columns = {u"培训计划"_s, u"授课时数"_s, u"计划费用"_s, u"参加人数"_s, u"起始时间"_s};
    // Taken once before the loop. A refused case must leave exactly these rows, and the accepted
    // case, the last one, adds its own after them.
    const QStringList before = planRows(columns);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the count of one prompt further down would include those of the cases
        // before.
        script.clear();
        click(window, "SpeedButton1");
        ASSERT_EQ(window->plans().state(), RecordSet::State::Insert);
        // A second 添加计划 while one is typed adds nothing.
        click(window, "SpeedButton1");
        // One stored plan and the one being typed. A third row would mean the second click had
        // added another.
        EXPECT_EQ(window->plans().recordCount(), 2);
        EXPECT_EQ(line("DBDateTimeEditEh1")->text(), u"2024-03-15"_s);
        expectFocus(line("DBEdit1"));
        typeInto(line("DBEdit1"), QString::fromUtf8(c.name));
        typeInto(line("DBEdit6"), QString::fromUtf8(c.hours));
        typeInto(line("DBEdit7"), QString::fromUtf8(c.cost));
        typeInto(line("DBEdit8"), QString::fromUtf8(c.headcount));
        click(window, "SpeedButton9");
        if (c.message) {
            expectShown(ScriptedPrompt::Kind::Message, QString::fromUtf8(c.message), u"提示"_s, Prompt::Icon::Exclamation);
            EXPECT_EQ(script.shown().size(), 1);
            expectFocus(line(c.focus));
            EXPECT_TRUE(window->plans().isEditing()) << "the plan stays as typed";
            EXPECT_EQ(line("DBEdit1")->text(), QString::fromUtf8(c.name));
            EXPECT_EQ(planRows(columns), before) << "nothing written";
            // Ends the insert. With the plan still being typed, 添加计划 of the next case would add
            // nothing and the old text would remain.
            click(window, "SpeedButton10");
            continue;
        }
        expectShown(ScriptedPrompt::Kind::Message, u"保存成功！"_s, u"提示"_s, Prompt::Icon::Information);
        EXPECT_FALSE(window->plans().isEditing());
        // The new plan comes last by sid. Its start date was not typed; it is the sign-in date
        // that a new plan begins with.
        EXPECT_EQ(planRows(columns), before + QStringList{u"新计划|12|3000.5|20|2024-03-15"_s});
    }
    // A stored plan edited is checked the same way.
    selectPlan(u"已有计划"_s);
    script.clear();
    click(window, "SpeedButton2");
    expectFocus(line("DBEdit1"));
    typeInto(line("DBEdit6"), u"1..2"_s);
    click(window, "SpeedButton9");
    expectShown(ScriptedPrompt::Kind::Message, u"【授课时数】必须输入数字！"_s, u"提示"_s, Prompt::Icon::Exclamation);
    EXPECT_EQ(planRows({u"培训计划"_s, u"授课时数"_s}), (QStringList{u"已有计划|8"_s, u"新计划|12"_s}));
    // A plan ending before it starts.
    typeInto(line("DBEdit6"), u"8"_s);
    // The end is just one day before the start. The hours were put back to 8 first, so that the
    // refusal comes from the dates.
    typeInto(line("DBDateTimeEditEh1"), u"2024-05-01"_s);
    typeInto(line("DBDateTimeEditEh2"), u"2024-04-30"_s);
    script.clear();
    click(window, "SpeedButton9");
    expectShown(ScriptedPrompt::Kind::Message, u"【结束时间】不能早于【起始时间】！"_s, u"提示"_s, Prompt::Icon::Exclamation);
    expectFocus(line("DBDateTimeEditEh2"));
    EXPECT_TRUE(window->plans().isEditing()) << "the plan stays as typed";
    // 已有计划 was inserted without a start date, so <null> shows that the typed 2024-05-01 did not
    // reach the table.
    EXPECT_EQ(planRows({u"培训计划"_s, u"起始时间"_s}), (QStringList{u"已有计划|<null>"_s, u"新计划|2024-03-15"_s}));
}

// Plan R with 王五 stands beside the renamed plan to show that the save moves the participants of P
// and no others.
TEST_P(TrainingPlanWindow, RenamingAPlanTakesItsParticipantsAlongInTheSameSave)
{
    insertPlan(u"P"_s);
    insertPlan(u"R"_s);
    insertParticipant(u"P"_s, kZhang);
    insertParticipant(u"P"_s, kLi);
    insertParticipant(u"R"_s, kWang);
    show();
    selectPlan(u"P"_s);
    click(window, "SpeedButton2");
    typeInto(line("DBEdit1"), u"Q"_s);
    click(window, "SpeedButton9");
    expectShown(ScriptedPrompt::Kind::Message, u"保存成功！"_s, u"提示"_s, Prompt::Icon::Information);
    EXPECT_EQ(planRows(), (QStringList{u"Q"_s, u"R"_s}));
    EXPECT_EQ(participantRows(), (QStringList{u"Q|1001|张三"_s, u"Q|1002|李四"_s, u"R|1003|王五"_s}));
    EXPECT_EQ(line("DBEdit1")->text(), u"Q"_s);
    EXPECT_EQ(participantsShown(), (QStringList{u"1001"_s, u"1002"_s}));

    // A second plan cannot take the name.
    selectPlan(u"R"_s);
    click(window, "SpeedButton2");
    typeInto(line("DBEdit1"), u"Q"_s);
    click(window, "SpeedButton9");
    expectShown(ScriptedPrompt::Kind::Message, u"培训计划名称已经存在！"_s, u"提示"_s, Prompt::Icon::Exclamation);
    // Cancelling brings back the stored name, and with it the participants of R, not those of Q
    // whose name had been typed.
    click(window, "SpeedButton10");
    EXPECT_EQ(line("DBEdit1")->text(), u"R"_s);
    EXPECT_EQ(participantsShown(), QStringList{u"1003"_s});

    // When the participants cannot follow, the plan keeps its old name too,
    // and the window keeps the new name typed.
    DbRefusal refusal(db(), u"培训计划人员"_s, u"update"_s, u"1=1"_s, u"participants locked"_s);
    // The refusal covers updates of the participant table only, with 1=1 matching any row. The
    // plan row itself could still be written, so the checks below show whether both changes stand
    // or fall together.
    click(window, "SpeedButton2");
    typeInto(line("DBEdit1"), u"S"_s);
    click(window, "SpeedButton9");
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_EQ(script.last().caption, u"错误"_s);
    // The database may put its own words around the text of the refusal, so the message is
    // searched for it and not compared as a whole.
    EXPECT_TRUE(script.last().text.contains(u"participants locked"_s)) << script.last().text.toStdString();
    EXPECT_EQ(planRows(), (QStringList{u"Q"_s, u"R"_s}));
    EXPECT_EQ(participantRows(), (QStringList{u"Q|1001|张三"_s, u"Q|1002|李四"_s, u"R|1003|王五"_s}));
    // Still in edit, so the operator can save again or cancel without typing the name anew.
    EXPECT_EQ(window->plans().state(), RecordSet::State::Edit);
    EXPECT_EQ(line("DBEdit1")->text(), u"S"_s);
}

// Another workstation renames plan P to Q (its participants following),
// changes its institution and adds a participant after this window listed
// the plans. Renaming P here to R takes every participant from Q along and
// keeps the institution; deleting the plan after another rename deletes the
// participants it holds then. Nothing is left under a name no plan holds.
TEST_P(TrainingPlanWindow, ARenameSavedMeanwhileOnAnotherWorkstationIsFollowed)
{
    insertPlan(u"P"_s);
    insertParticipant(u"P"_s, kZhang);
    show();
    selectPlan(u"P"_s);
    // A connection of its own: what it writes reaches the tables while the window still holds the
    // rows it listed earlier.
    std::unique_ptr<Db> other = testDb().connectAgain();
    // Renames through the same savePlan rule the program uses, so the participants follow there as
    // well. It opens a fresh record set each time and therefore finds the plan under its latest
    // name.
    const auto renameThere = [&](const QString &from, const QString &to) {
        RecordSet theirs(*other);
        TrainingPlans::openPlans(theirs);
        ASSERT_TRUE(theirs.locate(u"培训计划"_s, from));
        theirs.setValue(u"培训计划"_s, to);
        theirs.setValue(u"培训机构"_s, u"职校"_s);
        ASSERT_EQ(TrainingPlans::savePlan(theirs).outcome, TrainingPlans::PlanSave::Outcome::Saved);
    };
    renameThere(u"P"_s, u"Q"_s);
    other->exec(u"insert into [培训计划人员] ([所属计划],[员工编号],[员工姓名]) values ('Q','1002','李四')"_s);

    // The window still shows P here, though the table already says Q. The edit starts from that
    // outdated row.
    click(window, "SpeedButton2");
    typeInto(line("DBEdit1"), u"R"_s);
    click(window, "SpeedButton9");
    expectShown(ScriptedPrompt::Kind::Message, u"保存成功！"_s, u"提示"_s, Prompt::Icon::Information);
    // 职校 was saved by the other workstation after this window had read the plan. A save that wrote
    // back all the columns as listed would have blanked it.
    EXPECT_EQ(planRows({u"培训计划"_s, u"培训机构"_s}), QStringList{u"R|职校"_s});
    // 李四 was filed under Q, a name this window did not show. Updating just the rows under P would
    // have moved nobody.
    EXPECT_EQ(participantRows(), (QStringList{u"R|1001|张三"_s, u"R|1002|李四"_s}));

    // The same situation for a delete: the window lists R while the plan and its two participants
    // are now stored under S.
    renameThere(u"R"_s, u"S"_s);
    script.answer(Prompt::Answer::Yes);
    click(window, "SpeedButton3");
    EXPECT_EQ(planRows(), QStringList());
    EXPECT_EQ(participantRows(), QStringList());
}

// Two workstations save one plan name at once, the other's save right before
// this one writes: it waits for this save, then finds the name taken and is
// refused as its window says. A new plan and a rename alike; one plan ends
// with the name.
TEST_P(TrainingPlanWindow, TwoWorkstationsNeverBothSaveOneName)
{
    // The two flags choose how each side comes to the name. 旧甲 is the plan this workstation
    // renames and 旧乙 the other's, so they do not compete for one row.
    const struct {
        const char *what;
        bool ourRename;   // else this workstation adds the plan
        bool theirRename; // else the other adds one
    } cases[] = {
        {"two new plans", false, false},
        {"a rename and a new plan", true, false},
        {"a new plan and a rename", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(u"delete from [培训计划]"_s);
        insertPlan(u"旧甲"_s);
        insertPlan(u"旧乙"_s);
        // Plan 旧甲 renamed to `name`, or a new plan of that name, on `rows`.
        const auto typeName = [](RecordSet &rows, bool rename, const QString &from, const QString &name) {
            // Both sides open the plans for themselves and only type here; nothing is written
            // until savePlan.
            TrainingPlans::openPlans(rows);
            if (rename)
                ASSERT_TRUE(rows.locate(u"培训计划"_s, from));
            else
                TrainingPlans::appendPlan(rows);
            rows.setValue(u"培训计划"_s, name);
        };
        // Opened and typed before the other one starts, so this record set cannot know of the
        // other's plan.
        RecordSet ours(db());
        typeName(ours, c.ourRename, u"旧甲"_s, u"新计划"_s);
        // Empty until the other's save has returned, so it is read only after join().
        std::optional<TrainingPlans::PlanSave> theirs;
        {
            OtherWorkstationAt meanwhile(testDb(), OtherWorkstationAt::firstWrite(), [&](Db &other) {
                RecordSet rows(other);
                // The other types the name with a blank at its end. It must still count as the
                // same name, which is also why the count below trims.
                typeName(rows, c.theirRename, u"旧乙"_s, u"新计划 "_s);
                theirs = TrainingPlans::savePlan(rows);
            });
            // This save has to succeed. Its first write is the moment at which the other's save is
            // started.
            EXPECT_EQ(TrainingPlans::savePlan(ours).outcome, TrainingPlans::PlanSave::Outcome::Saved);
            ASSERT_TRUE(meanwhile.reached());
            EXPECT_TRUE(meanwhile.waited());
            EXPECT_EQ(meanwhile.join(), std::nullopt);
        }
        ASSERT_TRUE(theirs.has_value());
        EXPECT_EQ(theirs->outcome, TrainingPlans::PlanSave::Outcome::Refused);
        EXPECT_EQ(theirs->message, u"培训计划名称已经存在！"_s);
        EXPECT_EQ(theirs->field, u"培训计划"_s);
        // Counts the trimmed name, so a second plan stored with the trailing blank would be found
        // as well.
        EXPECT_EQ(db().scalar(u"select count(*) from [培训计划] where trim([培训计划])='新计划'"_s).toInt(), 1);
    }
}

// The picked employees join the plan by the name the window listed: a plan
// renamed or deleted since refuses them, and nobody is filed under a name no
// plan holds.
TEST_P(TrainingPlanWindow, EmployeesAreNotAddedToAPlanRenamedMeanwhile)
{
    insertPlan(u"P"_s);
    show();
    selectPlan(u"P"_s);
    pick({u"1001"_s});
    std::unique_ptr<Db> other = testDb().connectAgain();
    // Changes the table directly. P has no participants yet, so nothing has to follow, and the
    // window goes on showing P.
    other->exec(u"update [培训计划] set [培训计划]='Q' where [培训计划]='P'"_s);
    script.clear();
    click(window, "SpeedButton13");
    expectShown(ScriptedPrompt::Kind::Message, u"培训计划【P】已不存在（已被改名或删除），没有加入任何人员。"_s, u"提示"_s,
                Prompt::Icon::Exclamation);
    // The whole table is checked, so a row filed under either P or Q would be noticed.
    EXPECT_EQ(participantRows(), QStringList());
}

TEST_P(TrainingPlanWindow, PickedEmployeesJoinAPlanOnce)
{
    insertPlan(u"P"_s);
    insertPlan(u"R"_s);
    insertParticipant(u"P"_s, kZhang);
    show();
    selectPlan(u"P"_s);

    // Not while a plan is being typed.
    click(window, "SpeedButton2");
    // The script is cleared for each button, so each must show the refusal itself and cannot pass
    // on the prompt of the one before.
    for (const char *button : {"SpeedButton13", "SpeedButton14", "SpeedButton15"}) {
        script.clear();
        click(window, button);
        expectShown(ScriptedPrompt::Kind::Message, kEditing, u"提示"_s, Prompt::Icon::Exclamation);
    }
    // The refusal comes before the picker opens, so the operator does not choose people in vain.
    EXPECT_EQ(pickerShown, 0);
    click(window, "SpeedButton10");

    // A declined picker adds nobody.
    pick({u"1002"_s});
    pickAccepted = false;
    click(window, "SpeedButton13");
    // The dialog did open and 1002 stood ready as picked, so it is the declined answer that keeps
    // the table as it was.
    EXPECT_EQ(pickerShown, 1);
    EXPECT_EQ(participantRows(), QStringList{u"P|1001|张三"_s});

    // One row per employee, whether the plan held them already or they were
    // picked twice; another operator's pick stays out.
    pickAccepted = true;
    // Four picks but two new rows: 1003 is picked twice and 1001 is in the plan already, which
    // leaves 1002 and 1003 to add.
    pick({u"1003"_s, u"1001"_s, u"1002"_s, u"1003"_s});
    db().exec(u"insert into [选择员工] ([员工编号],[员工姓名],[操作员]) values ('1009','赵九','clerk')"_s);
    script.clear();
    click(window, "SpeedButton13");
    const QStringList all = {u"所属计划"_s, u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"职务"_s, u"职称"_s,
                             u"工种"_s, u"等级"_s, u"身份证号"_s};
    // 1009 does not appear, being stored as the pick of the operator clerk. 张三 keeps the row he
    // had, with its job columns null.
    const QStringList expected = {u"P|1001|张三|总公司\\生产部|<null>|<null>|<null>|<null>|<null>"_s,
                                  u"P|1002|李四|总公司\\生产部\\一车间|工人|技术员|钳工|三级|110101199001011002"_s,
                                  u"P|1003|王五|总公司\\生产部\\二车间|工人|技术员|钳工|三级|110101199001011003"_s};
    EXPECT_EQ(participantRows(all), expected);
    EXPECT_EQ(participantsShown(), (QStringList{u"1001"_s, u"1002"_s, u"1003"_s}));
    EXPECT_EQ(window->participantGrid()->footerText(2), u"3"_s);
    // The picks are still stored after the first click, so this offers the same people again and
    // must change nothing.
    click(window, "SpeedButton13");
    EXPECT_EQ(participantRows(all), expected);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u" / "_s).toStdString();

    // The same employees join another plan on their own.
    selectPlan(u"R"_s);
    EXPECT_EQ(participantsShown(), QStringList());
    // Calls the rule without the window. The four stored picks give 3 rows, as being in P does not
    // keep anyone out of R; the second call finds all three there and adds 0. P and R then hold 6
    // rows together.
    EXPECT_EQ(TrainingPlans::addParticipants(db(), u"总公司"_s, u"R"_s, u"admin"_s), 3);
    EXPECT_EQ(TrainingPlans::addParticipants(db(), u"总公司"_s, u"R"_s, u"admin"_s), 0);
    EXPECT_EQ(participantRows().size(), 6);
}

TEST_P(TrainingPlanWindow, DeletingAPlanTakesItsParticipantsDeletingAllKeepsThePlan)
{
    insertPlan(u"P"_s);
    insertPlan(u"R"_s);
    insertParticipant(u"P"_s, kZhang);
    insertParticipant(u"P"_s, kLi);
    insertParticipant(u"R"_s, kWang);
    show();
    selectPlan(u"P"_s);

    // 删除人员: the current participant.
    click(window, "SpeedButton14");
    // No answer was queued, and the question then ends as a No, which the row count below
    // confirms.
    expectShown(ScriptedPrompt::Kind::Question, u"是否确定删除当前培训人员？"_s, u"删除确认"_s, Prompt::Icon::Exclamation);
    EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(participantRows().size(), 3) << "No deletes nothing";
    // Queued before the click, since the question is asked and answered while the click is still
    // running.
    script.answer(Prompt::Answer::Yes);
    click(window, "SpeedButton14");
    EXPECT_EQ(participantRows(), (QStringList{u"P|1002|李四"_s, u"R|1003|王五"_s}));
    EXPECT_EQ(participantsShown(), QStringList{u"1002"_s});

    // 删除全部: the plan's participants, the plan stays.
    insertParticipant(u"P"_s, kZhang);
    // 张三 has just been put back behind the window. Deleting all must take this row too, along with
    // the one listed before.
    click(window, "SpeedButton15");
    expectShown(ScriptedPrompt::Kind::Question, u"是否确定删除培训计划【P】的全部培训人员？"_s, u"删除确认"_s,
                Prompt::Icon::Exclamation);
    EXPECT_EQ(participantRows().size(), 3);
    script.answer(Prompt::Answer::Yes);
    click(window, "SpeedButton15");
    EXPECT_EQ(participantRows(), QStringList{u"R|1003|王五"_s});
    EXPECT_EQ(planRows(), (QStringList{u"P"_s, u"R"_s}));
    EXPECT_EQ(participantsShown(), QStringList());

    // 删除计划: the plan with its participants; a pending edit goes first.
    selectPlan(u"R"_s);
    click(window, "SpeedButton2");
    typeInto(line("DBEdit1"), u"改名"_s);
    click(window, "SpeedButton3");
    expectShown(ScriptedPrompt::Kind::Question, u"是否确定删除培训计划？"_s, u"删除确认"_s, Prompt::Icon::Exclamation);
    // The edit is dropped although the question was answered with No: the box shows R again and 改名
    // is lost, while the plan itself stays.
    EXPECT_FALSE(window->plans().isEditing());
    EXPECT_EQ(line("DBEdit1")->text(), u"R"_s);
    EXPECT_EQ(planRows(), (QStringList{u"P"_s, u"R"_s}));
    script.answer(Prompt::Answer::Yes);
    click(window, "SpeedButton3");
    EXPECT_EQ(planRows(), QStringList{u"P"_s});
    EXPECT_EQ(participantRows(), QStringList());
    EXPECT_EQ(window->plans().recordCount(), 1);
    // With R gone the remaining plan becomes the current one, and the boxes follow it.
    EXPECT_EQ(line("DBEdit1")->text(), u"P"_s);
}

TEST_P(TrainingPlanWindow, APlanWhoseParticipantsCannotGoStays)
{
    insertPlan(u"P"_s);
    insertParticipant(u"P"_s, kZhang);
    insertParticipant(u"P"_s, kLi);
    DbRefusal refusal(db(), u"培训计划人员"_s, u"delete"_s, u"1=1"_s, u"participants locked"_s);
    // The refusal is already in force, but it concerns deletes only, so the window can still list
    // the plan and its participants.
    show();
    script.answer(Prompt::Answer::Yes);
    click(window, "SpeedButton3");
    ASSERT_FALSE(script.shown().isEmpty());
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(planRows(), QStringList{u"P"_s});
    EXPECT_EQ(participantRows().size(), 2);
    // The list must keep the row as well. Had it been dropped before the database agreed, the
    // window would show a plan less than the table holds.
    EXPECT_EQ(window->plans().recordCount(), 1);
    EXPECT_EQ(line("DBEdit1")->text(), u"P"_s);
    EXPECT_EQ(participantsShown(), (QStringList{u"1001"_s, u"1002"_s}));

    // The rule alone: the same, all or nothing.
    RecordSet plans(db());
    TrainingPlans::openPlans(plans);
    // The rule passes the database error on to its caller, and the record set still holds its row.
    // That is what allows the same set to be used again below.
    EXPECT_THROW(TrainingPlans::deletePlan(plans), DbError);
    EXPECT_EQ(plans.recordCount(), 1);
    // With the refusal gone the same call succeeds, so the failed attempt left nothing behind that
    // would block a retry.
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
    typeInto(line("DBEdit1"), u"安全月"_s);
    QTest::keyClick(line("DBEdit1"), Qt::Key_Return);
    expectFocus(line("DBEdit2"));
    // Enter in 主办部门 asks for the department.
    QTest::keyClick(line("DBEdit2"), Qt::Key_Return);
    EXPECT_EQ(line("DBEdit2")->text(), u"总公司\\生产部"_s);
    expectFocus(combo("DBComboBox1"));
    // Choosing an item moves the focus on by itself; the combos need no Enter here.
    choose("DBComboBox1", u"质量管理"_s);
    expectFocus(line("DBEdit3"));
    typeInto(line("DBEdit3"), u"培训中心"_s);
    QTest::keyClick(line("DBEdit3"), Qt::Key_Return);
    expectFocus(combo("DBComboBox2"));
    choose("DBComboBox2", u"外部培训"_s);
    expectFocus(combo("DBComboBox3"));
    choose("DBComboBox3", u"在岗"_s);
    expectFocus(line("DBEdit4"));
    typeInto(line("DBEdit4"), u"三楼会议室"_s);
    QTest::keyClick(line("DBEdit4"), Qt::Key_Return);
    expectFocus(line("DBEdit5"));
    typeInto(line("DBEdit5"), u"王老师"_s);
    QTest::keyClick(line("DBEdit5"), Qt::Key_Return);
    expectFocus(line("DBEdit6"));
    typeInto(line("DBEdit6"), u"16"_s);
    // The end date from the date dialog.
    QTest::mouseClick(line("DBDateTimeEditEh2"), Qt::LeftButton);
    // The click asks the date stub, which gives 2024-04-01. Nothing was typed into this box.
    EXPECT_EQ(line("DBDateTimeEditEh2")->text(), u"2024-04-01"_s);
    typeInto(line("DBEdit7"), u"800"_s);
    QTest::keyClick(line("DBEdit7"), Qt::Key_Return);
    expectFocus(line("DBEdit8"));
    typeInto(line("DBEdit8"), u"30"_s);
    QTest::keyClick(line("DBEdit8"), Qt::Key_Return);
    expectFocus(line("DBEdit9"));
    typeInto(line("DBEdit9"), u"一线员工"_s);
    QTest::keyClick(line("DBEdit9"), Qt::Key_Return);
    expectFocus(child<QPlainTextEdit>(window, "DBMemo1"));
    typeText(child<QPlainTextEdit>(window, "DBMemo1"), u"每月一次"_s);
    click(window, "SpeedButton9");
    expectShown(ScriptedPrompt::Kind::Message, u"保存成功！"_s, u"提示"_s, Prompt::Icon::Information);
    // The columns stand roughly in the order of the walk, not of the table. The start 2024-03-15
    // was not entered by this test but filled in when the plan was added.
    EXPECT_EQ(planRows({u"培训计划"_s, u"主办部门"_s, u"培训课程"_s, u"培训机构"_s, u"培训类型"_s, u"培训形式"_s,
                        u"培训地址"_s, u"授课教师"_s, u"授课时数"_s, u"起始时间"_s, u"结束时间"_s, u"计划费用"_s,
                        u"参加人数"_s, u"培训对象"_s, u"备注"_s}),
              QStringList{u"安全月|总公司\\生产部|质量管理|培训中心|外部培训|在岗|三楼会议室|王老师|16|2024-03-15|"
                            "2024-04-01|800|30|一线员工|每月一次"_s});
}

TEST_P(TrainingPlanWindow, LeavingTheBoxesForThePlanListSavesClosingCancels)
{
    insertPlan(u"P"_s);
    show();
    // Into the list: the new plan is saved.
    click(window, "SpeedButton1");
    typeInto(line("DBEdit1"), u"新计划"_s);
    // Moving the focus into the list is enough to start the save; no button is clicked. The reason
    // given is that of a mouse click.
    window->planGrid()->view()->setFocus(Qt::MouseFocusReason);
    expectShown(ScriptedPrompt::Kind::Message, u"保存成功！"_s, u"提示"_s, Prompt::Icon::Information);
    EXPECT_FALSE(window->plans().isEditing());
    EXPECT_EQ(planRows(), (QStringList{u"P"_s, u"新计划"_s}));

    // A refused save keeps the plan being typed; a click on the list does
    // not move to another plan, so nothing is stored behind the checks.
    script.clear();
    click(window, "SpeedButton1");
    QTableView *view = window->planGrid()->view();
    // visualRect is in the coordinates of the viewport, so the click is sent there. It hits the
    // name cell of the first plan, which would move the list to P if the refusal did not hold it
    // back.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
    ASSERT_FALSE(script.shown().isEmpty());
    // Exactly one message: the click takes the focus and aims at another row, yet the operator is
    // told once.
    EXPECT_EQ(script.texts(), QStringList{u"计划名称必须填写！"_s});
    EXPECT_EQ(window->plans().state(), RecordSet::State::Insert);
    expectFocus(line("DBEdit1"));
    EXPECT_EQ(planRows(), (QStringList{u"P"_s, u"新计划"_s}));

    // 导出数据 drops a pending edit and exports the plan list.
    click(window, "SpeedButton8");
    EXPECT_FALSE(window->plans().isEditing());
    auto *menu = child<QMenu>(window, "PopupMenu5");
    EXPECT_TRUE(menu->isVisible());
    // The menu is put away by hand and its third entry triggered directly, with the file name
    // queued beforehand because the export asks for it.
    menu->hide();
    const QString file = folder.path(u"plans.txt"_s);
    script.answerText(file);
    menu->actions().at(2)->trigger();
    QFile written(file);
    ASSERT_TRUE(written.exists());

    // Closing the window drops the edit.
    selectPlan(u"P"_s);
    click(window, "SpeedButton2");
    typeInto(line("DBEdit1"), u"改了"_s);
    click(window, "SpeedButton11");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->plans().isEditing());
    // 改了 is absent from the table: unlike the move into the list, closing does not save what was
    // typed.
    EXPECT_EQ(planRows(), (QStringList{u"P"_s, u"新计划"_s}));
}

} // namespace
