// The operator's scope is decided at the write, at every door. A clerk of
// 总公司\生产部 picks or opens A001 of 生产部; before he saves, another
// workstation moves A001 to 总公司\销售部. Every save, delete, batch, import
// and run that would write about A001 then refuses in Chinese naming him,
// writes nothing anywhere, and the window keeps what was typed.
#include "app/programwindows.h"

#include "archive/renshiManDlg.h"
#include "affairs/contracts/contractactions.h"
#include "affairs/contracts/contractrenewal.h"
#include "affairs/training/planadd.h"
#include "affairs/training/trainingplans.h"
#include "affairs/transfers/staffmoves.h"
#include "attendance/attendancequery.h"
#include "frame/daoru/daoru.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/query/picklist.h"
#include "frame/query/sheetquery.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/rightcolumns.h"
#include "frame/scope.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/workbook/workbookreader.h"
#include "salary/payroll/salarycopy.h"
#include "salary/payroll/salarysheet.h"
#include "salary/setup/salarymonths.h"
#include "support/recordlistinput.h"
#include "support/scopedrecordservices.h"
#include "support/tablerows.h"
#include "support/workbookzip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kProduction = u"总公司\\生产部"_s;
const QString kSales = u"总公司\\销售部"_s;
// What every refusal of the moved employee says, and whom it names.
const QString kOutside = u"不在您的管理范围内"_s;
const QString kMovedOne = u"A001 叶外（总公司\\销售部）"_s;
// What the operator types into the edit window before the save.
const QString kTyped = u"键入的内容"_s;

class ScopeAtWrite : public DataModuleTest {
protected:
    void prepare() override
    {
        insertDepartmentPaths(db(), {kProduction, kSales});
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[基本工资]) values "
                    "('A001','叶外',?,'工人',3000),('A002','甲乙',?,'工人',3100)"_s,
                  {kProduction, kProduction});
        signInToProduction();
        grantAllRights();
        windows = std::make_unique<WindowRegistry>(dm);
        registerProgramWindows(*windows);
        RecordServices::current().pickEmployees = [this] {
            RecordListInput::pickEmployees(db(), {u"A001"_s});
            return true;
        };
        db().exec(u"insert into [物品管理] ([物品编号],[物品名称],[单价],[数量],[计算库存]) values ('W1','笔',2,100,'是')"_s);
        other = testDb().connectAgain();
    }
    void TearDown() override
    {
        windows.reset();
        other.reset();
        DataModuleTest::TearDown();
    }

    // The operator types `value` into `column` of A001's row in the list
    // window `window` (the archive window's own rows for 人事档案) and
    // leaves the row; A001 is moved away in between.
    void typeIntoList(const QString &window, const QString &table, const QString &column, const QVariant &value)
    {
        RecordSet *rows = nullptr;
        const QString sql = u"select * from [%1] where [%2]='A001'"_s.arg(table, table == u"人事档案"_s ? u"编号"_s : u"员工编号"_s);
        if (auto *archive = windows->as<TfrmRenShiMan>(window)) {
            rows = &archive->ADOQuery1();
            rows->open(sql);
        } else {
            auto *list = windows->as<RecordListForm>(window);
            list->setListMode(ListMode::lmManage);
            list->openList(sql);
            rows = &list->recordSet();
        }
        rows->setValue(column, value);
        rows->post();
    }

    // Another workstation moves A001 out of the clerk's scope.
    void moveAway() { other->exec(u"update [人事档案] set [所属部门]=? where [编号]='A001'"_s, {kSales}); }

    // Every row of every table the doors write, the pick list and the
    // history log left out.
    QStringList everything()
    {
        QStringList out;
        for (const QString &table : db().tables()) {
            if (table == u"选择员工"_s || table == u"历史记录"_s)
                continue;
            for (const QString &row : tableRows(db(), table, db().columns(table), u"order by 1"_s))
                out << table + u": "_s + row;
        }
        out.sort();
        return out;
    }

    // The message that refused the save: it says the scope and names A001.
    void expectRefusedNamingA001()
    {
        bool named = false;
        for (const QString &text : script.texts())
            named = named || (text.contains(kOutside) && text.contains(u"A001"_s));
        EXPECT_TRUE(named) << script.texts().join(u" / "_s).toStdString();
    }

    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<Db> other;
    ScopedRecordServices services;
    ScriptedPrompt script;
};
KORVAN_ENGINES(ScopeAtWrite);

// A value a required box takes whatever it holds.
void fillRequired(RecordEditForm &edit, const EditSpec &spec)
{
    for (const EditField &f : spec.fields) {
        QWidget *w = edit.fieldWidget(f.field);
        if (!w || f.readOnly)
            continue;
        auto *line = qobject_cast<QLineEdit *>(w);
        const bool empty = line ? line->text().trimmed().isEmpty() : false;
        if (f.requiredMessage.isEmpty() && !(empty && f.kind == EditField::Kind::Number))
            continue;
        if (line) {
            if (!line->text().trimmed().isEmpty())
                continue;
            const bool date = f.kind == EditField::Kind::Date || f.kind == EditField::Kind::TypedDate
                || f.kind == EditField::Kind::PickedDate;
            typeInto(line, date ? u"2024-05-06"_s
                               : f.kind == EditField::Kind::Number ? u"1"_s
                               : f.kind == EditField::Kind::Department ? kProduction
                                                                       : u"甲"_s);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->currentText().trimmed().isEmpty()) {
                if (combo->count() > 1)
                    combo->setCurrentIndex(1);
                else if (combo->isEditable())
                    combo->setEditText(u"甲"_s);
            }
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
            if (memo->toPlainText().isEmpty())
                memo->setPlainText(u"甲"_s);
        }
    }
}

// The first free text box of the window, where the operator types kTyped.
QLineEdit *typedBox(RecordEditForm &edit, const EditSpec &spec)
{
    for (const EditField &f : spec.fields) {
        auto *line = qobject_cast<QLineEdit *>(edit.fieldWidget(f.field));
        if (line && !f.readOnly && !line->isReadOnly() && line->isEnabled() && f.kind == EditField::Kind::Text
            && f.requiredMessage.isEmpty())
            return line;
    }
    return nullptr;
}

// A module list of the employee's rows and how its rows are added.
struct ModuleDoor {
    const char *window;
    const char *table;
    // Columns a stored row of A001 needs beyond its number, name and department.
    const char *extraColumns = "";
    const char *extraValues = "";
    // What the module's window needs typed beyond its required boxes.
    std::function<void(RecordEditForm &)> fill = {};
    // The list holds rows of former employees, whose own department
    // decides: only its add writes about an employee of the archive.
    bool addOnly = false;
};

// An issue or return names an item of the list: here W1, in stock.
void item(RecordEditForm &edit)
{
    typeInto(edit.findChild<QLineEdit *>(u"DBEdit4"_s), u"W1"_s);
    typeInto(edit.findChild<QLineEdit *>(u"DBEdit5"_s), u"笔"_s);
}

// A transfer changes at least one thing: here the base pay.
void newPay(RecordEditForm &edit)
{
    if (!edit.tickBox(u"新基本工资"_s)->isChecked())
        edit.tickBox(u"新基本工资"_s)->click();
    typeInto(edit.findChild<QLineEdit *>(u"DBEdit6"_s), u"4000"_s);
    edit.findChild<QComboBox *>(u"DBComboBox2"_s)->setEditText(u"晋升"_s);
}

const ModuleDoor kModules[] = {
    {"TfrmDiaoDong", "员工调动", "", "", newPay},
    {"TfrmHeTong", "合同管理", ",[合同状态],[是否转正]", ",'生效','是'"},
    {"TfrmPeiXun", "培训管理"},
    {"TfrmJiangCheng", "奖惩管理"},
    {"TfrmKaohe", "考核管理"},
    {"TfrmZhengZhao", "证照管理"},
    {"TfrmBaoXian", "保险管理", ",[保险状态]", ",'投保中'"},
    {"TfrmZcpd", "职称评定"},
    {"TfrmShgx", "社会关系"},
    {"TfrmGzJl", "工作经历"},
    {"TfrmXxjl", "学习经历"},
    {"TfrmJlcf", "奖励处分"},
    {"TfrmWupinLy", "物品领用", ",[物品编号]", ",'W1'", item},
    {"TfrmWupinLyGh", "物品领用归还", ",[物品编号]", ",'W1'", item},
    {"TfrmKaoqinRc", "考勤信息"},
    {"TfrmLiZhi", "员工离职", "", "", {}, true},
};

// 添加 for a picked employee, 单个修改 and 单个删除 of his row, in every
// module list: the save or delete after the move refuses naming him, writes
// nothing, and the edit window stays open with what was typed.
TEST_P(ScopeAtWrite, EveryModuleListRefusesAnEmployeeWhoLeftTheScopeAtTheSave)
{
    for (const ModuleDoor &door : kModules) {
        SCOPED_TRACE(door.window);
        const QString table = QString::fromUtf8(door.table);
        db().exec(u"delete from [%1]"_s.arg(table));
        db().exec(u"update [人事档案] set [所属部门]=? where [编号]='A001'"_s, {kProduction});
        auto *list = windows->as<RecordListForm>(QString::fromUtf8(door.window));
        ASSERT_NE(list, nullptr);
        const EditSpec &spec = list->module().edit;

        // The edit window `open` shows: the operator types, A001 is moved
        // away, the save refuses naming him, writes nothing and keeps the
        // window with what was typed.
        const auto refusedSave = [&](const std::function<void()> &open) {
            bool shown = false;
            whenShown(list->editForm(), [&] {
                RecordEditForm &edit = *list->editForm();
                fillRequired(edit, spec);
                if (door.fill)
                    door.fill(edit);
                QLineEdit *box = typedBox(edit, spec);
                if (box)
                    typeInto(box, kTyped);
                moveAway();
                const QStringList before = everything();
                script.clear();
                for (int i = 0; i < 4; ++i)
                    script.answer(Prompt::Answer::Yes);
                edit.saveExit();
                expectRefusedNamingA001();
                EXPECT_TRUE(edit.isVisible()) << "the window stays open";
                if (box) {
                    EXPECT_EQ(box->text(), kTyped);
                }
                EXPECT_EQ(everything(), before);
                shown = true;
                for (int i = 0; i < 4; ++i)
                    script.answer(Prompt::Answer::Yes);
                edit.cancelEdit();
            });
            open();
            EXPECT_TRUE(shown);
        };

        // 添加 for A001, picked while he was in the scope.
        list->setListMode(ListMode::lmManage);
        list->openList(u"select * from [%1] order by [编号]"_s.arg(table));
        refusedSave([&] { list->addRecord(); });
        if (door.addOnly)
            continue;

        // 单个修改 and 单个删除 of his row, read while he was in the scope.
        db().exec(u"update [人事档案] set [所属部门]=? where [编号]='A001'"_s, {kProduction});
        db().exec(u"insert into [%1] ([员工编号],[员工姓名],[所属部门]%2) values ('A001','叶外',?%3)"_s.arg(
                      table, QString::fromUtf8(door.extraColumns), QString::fromUtf8(door.extraValues)),
                  {kProduction});
        list->openList(u"select * from [%1] order by [编号]"_s.arg(table));
        ASSERT_EQ(list->recordSet().recordCount(), 1);
        refusedSave([&] { list->editRecord(); });

        db().exec(u"update [人事档案] set [所属部门]=? where [编号]='A001'"_s, {kProduction});
        list->openList(u"select * from [%1] order by [编号]"_s.arg(table));
        moveAway();
        const QStringList before = everything();
        script.clear();
        script.answer(Prompt::Answer::Yes);
        list->deleteOne();
        expectRefusedNamingA001();
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(list->recordSet().recordCount(), 1) << "the row stays listed";
    }
}

// A door that writes about the employees it is handed, run on A001 moved
// away since he was picked or listed.
struct RefusingDoor {
    const char *name;
    std::function<void()> prepare;
    std::function<void()> run;
};

// The doors of the write layer the windows call with the operator's scope.
// Each refuses A001 in Chinese, naming him, and writes nothing at all.
TEST_P(ScopeAtWrite, EveryWriteRefusesAnEmployeeWhoLeftTheScopeNamingHimAndWritesNothing)
{
    const auto picked = [this]() { RecordListInput::pickEmployees(db(), {u"A001"_s}); };
    const auto contract = [this]() {
        db().exec(u"insert into [合同管理] ([员工编号],[员工姓名],[所属部门],[合同状态],[是否转正],[签约时间],"
                      "[试用生效时间],[试用到期时间],[试用期限]) values ('A001','叶外',?,'试用','否','2024-01-01',"
                      "'2024-01-01','2024-06-30',6)"_s,
                    {kProduction});
    };
    const auto contractKey = [this]() {
        return db().scalar(u"select [编号] from [合同管理] where [员工编号]='A001'"_s).toLongLong();
    };
    const auto plan = [this]() {
        db().exec(u"insert into [培训计划] ([培训计划]) values ('P')"_s);
        db().exec(u"insert into [培训计划人员] ([所属计划],[员工编号],[员工姓名],[所属部门]) values ('P','A001','叶外',?)"_s,
                    {kProduction});
    };
    const auto salarySet = [this]() {
        db().exec(u"insert into [工资帐套] ([工资帐套]) values ('甲')"_s);
    };
    const RefusingDoor doors[] = {
        {"离职", picked,
         [this]() {
             StaffMoves::resign(db(), dm.op.depRight, {u"A001"_s}, {u"辞职"_s, u"2024-05-06"_s, {}, true, true});
         }},
        {"员工转正", contract,
         [&]() { Contracts::confirmContract(db(), dm.op.depRight, contractKey(), QDate(2024, 5, 6)); }},
        {"全部转正", contract,
         [this]() {
             Contracts::confirmAll(db(), dm.op.depRight, u"where [合同状态]='试用'"_s, {}, QDate(2024, 5, 6));
         }},
        {"解除合同", contract, [&]() { Contracts::terminateContract(db(), dm.op.depRight, contractKey()); }},
        {"转为试用",
         [&]() {
             contract();
             db().exec(u"update [合同管理] set [合同状态]='生效',[是否转正]='是' where [员工编号]='A001'"_s);
         },
         [&]() { Contracts::probationContract(db(), dm.op.depRight, contractKey()); }},
        {"恢复合同",
         [&]() {
             contract();
             db().exec(u"update [合同管理] set [合同状态]='解除' where [员工编号]='A001'"_s);
         },
         [&]() { Contracts::restoreContract(db(), dm.op.depRight, contractKey()); }},
        {"合同续签", contract,
         [&]() {
             Contracts::renew(db(), dm.op.depRight, contractKey(),
                              {u"2024-06-30"_s, u"2024-07-01"_s, u"2024-12-31"_s, u"6"_s, {}});
         }},
        {"培训计划添加人员",
         [&]() {
             picked();
             db().exec(u"insert into [培训计划] ([培训计划]) values ('P')"_s);
         },
         [this]() { TrainingPlans::addParticipants(db(), dm.op.depRight, u"P"_s, u"admin"_s); }},
        {"添加培训计划中的人员", plan,
         [this]() {
             PlanAdd::addParticipants(db(), dm.op.depRight,
                                      {u"P"_s, u"P"_s, {}, {}, u"2024-05-06"_s, u"2024-05-07"_s, {}, {}});
         }},
        {"工资帐套添加人员",
         [&]() {
             picked();
             salarySet();
         },
         [this]() { SalaryMembers::addPicked(db(), dm.op.depRight, u"甲"_s, u"admin"_s); }},
        {"考勤表的单元格",
         [this]() {
             db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[员工姓名],[所属部门],[考勤1],[锁定]) "
                         "values ('2024-05','A001','叶外',?,1,false)"_s,
                       {kProduction});
         },
         [this]() { typeIntoList(u"TfrmKaoQin"_s, u"考勤管理"_s, u"考勤1"_s, 2); }},
        {"工资表的单元格",
         [this]() {
             db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[工资1],[锁定]) "
                         "values ('甲','2024-05','A001','叶外',?,1,false)"_s,
                       {kProduction});
         },
         [this]() { typeIntoList(u"TfrmGongzi"_s, u"工资管理"_s, u"工资1"_s, 2); }},
        {"修改员工档案", []() {}, [this]() { typeIntoList(u"TfrmRenShiMan"_s, u"人事档案"_s, u"职务"_s, u"组长"_s); }},
        {"删除员工档案", []() {},
         [this]() {
             auto *archive = windows->as<TfrmRenShiMan>(u"TfrmRenShiMan"_s);
             archive->ADOQuery1().open(u"select * from [人事档案] where [编号]='A001'"_s);
             archive->ADOQuery1().deleteCurrent();
         }},
        {"银行账号",
         []() {},
         [this]() {
             auto *list = windows->as<RecordListForm>(u"TfrmSetygZh"_s);
             list->setListMode(ListMode::lmManage);
             list->openList(u"select [编号],[姓名],[所属部门],[银行账号] from [人事档案] where [编号]='A001'"_s);
             moveAway();
             list->recordSet().setValue(u"银行账号"_s, u"6222"_s);
             list->recordSet().post();
         }},
    };
    for (const RefusingDoor &door : doors) {
        SCOPED_TRACE(door.name);
        db().exec(u"update [人事档案] set [所属部门]=? where [编号]='A001'"_s, {kProduction});
        door.prepare();
        moveAway();
        const QStringList before = everything();
        try {
            door.run();
            ADD_FAILURE() << "the write went through";
        } catch (const RowRefused &e) {
            EXPECT_TRUE(e.message().contains(kOutside)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(kMovedOne)) << e.message().toStdString();
        }
        EXPECT_EQ(everything(), before);
    }
}

// A re-hire is decided by the leaver row's department as it is at the save.
TEST_P(ScopeAtWrite, ALeaverOfAnotherDepartmentIsNotReHired)
{
    db().exec(u"insert into [员工离职] ([编号],[姓名],[所属部门],[离职类型]) values ('L001','离开',?,'辞职')"_s, {kProduction});
    const qint64 leaver = db().scalar(u"select [id] from [员工离职] where [编号]='L001'"_s).toLongLong();
    other->exec(u"update [员工离职] set [所属部门]=? where [编号]='L001'"_s, {kSales});
    const QStringList before = everything();
    try {
        StaffMoves::rehire(db(), dm.op.depRight, leaver, {u"复职"_s, u"2024-05-06"_s, {}, true, true, {}});
        ADD_FAILURE() << "the re-hire went through";
    } catch (const RowRefused &e) {
        EXPECT_TRUE(e.message().contains(u"L001 离开（总公司\\销售部）"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(everything(), before);
}

// The month-wide doors over many rows pass A001 by, moved away since the
// month was filled, and write the others: 批量修改 of both sheets, 读取数据
// of the salary sheet and 人事刷新 of both sheets.
TEST_P(ScopeAtWrite, MonthWideWritesPassByAnEmployeeWhoLeftTheScope)
{
    const QString month = u"2024-05"_s;
    db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[员工姓名],[所属部门],[考勤1],[锁定]) values "
                "(?,'A001','叶外',?,1,false),(?,'A002','甲乙',?,1,false)"_s,
              {month, kProduction, month, kProduction});
    db().exec(u"insert into [工资帐套] ([工资帐套]) values ('甲')"_s);
    db().exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) values "
                "('甲','A001','叶外',?),('甲','A002','甲乙',?)"_s,
              {kProduction, kProduction});
    for (const QString &m : {u"2024-04"_s, month}) {
        db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[工资1],[锁定]) values "
                    "('甲',?,'A001','叶外',?,?,false),('甲',?,'A002','甲乙',?,?,false)"_s,
                  {m, kProduction, m == month ? 1 : 500, m, kProduction, m == month ? 1 : 500});
    }
    moveAway();
    const auto cell = [&](const QString &table, const QString &column, const QString &number) {
        return db().scalar(u"select [%1] from [%2] where [员工编号]=? and [所属月份]=?"_s.arg(column, table), {number, month})
            .toDouble();
    };

    db().exec(u"insert into [考勤项目] ([序号],[考勤项目],[是否显示],[项目类型]) values (1,'事假',?,'平时录入项目')"_s, {true});
    SheetAssignments attendance(attendanceQuerySpec());
    ASSERT_FALSE(attendance.add(u"事假"_s, u"考勤1"_s, u"9"_s).has_value());
    SheetBatch::modifyAll(db(), attendanceQuerySpec(), attendance.rows(), dm.op.depRight);
    EXPECT_EQ(cell(u"考勤管理"_s, u"考勤1"_s, u"A002"_s), 9);
    EXPECT_EQ(cell(u"考勤管理"_s, u"考勤1"_s, u"A001"_s), 1);

    SalaryCopy::fromMonth(db(), dm.op.depRight, u"甲"_s, u"2024-04"_s, month, {u"工资1"_s});
    EXPECT_EQ(cell(u"工资管理"_s, u"工资1"_s, u"A002"_s), 500);
    EXPECT_EQ(cell(u"工资管理"_s, u"工资1"_s, u"A001"_s), 1);

    // 人事刷新: neither taken out of the month nor added to it.
    db().exec(u"delete from [工资帐套员工]"_s);
    SalarySheet::removeLeavers(db(), dm.op.depRight, u"甲"_s, month);
    EXPECT_EQ(tableRows(db(), u"工资管理"_s, {u"员工编号"_s}, u"where [所属月份]='2024-05'"_s), QStringList{u"A001"_s});
    db().exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名]) values ('甲','A001','叶外'),('甲','A002','甲乙')"_s);
    db().exec(u"delete from [工资管理] where [所属月份]='2024-05'"_s);
    SalarySheet::addJoiners(db(), dm.op.depRight, u"甲"_s, month);
    EXPECT_EQ(tableRows(db(), u"工资管理"_s, {u"员工编号"_s}, u"where [所属月份]='2024-05'"_s), QStringList{u"A002"_s});
}

} // namespace

namespace {

// The check reads any number of employees in one statement, on the local
// file as on the server: a batch of thousands is held and decided at once,
// and only those outside the scope are named.
TEST_P(ScopeAtWrite, TheCheckTakesABatchOfThousandsAtOnce)
{
    QStringList numbers;
    {
        Transaction tx(db());
        for (int n = 0; n < 5000; ++n) {
            numbers << u"B%1"_s.arg(n, 5, 10, QLatin1Char('0'));
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,'某人',?)"_s, {numbers.last(), kProduction});
        }
        tx.commit();
    }
    {
        Transaction tx(db());
        EXPECT_NO_THROW(requireEmployeesInScope(db(), dm.op.depRight, numbers));
        tx.commit();
    }
    other->exec(u"update [人事档案] set [所属部门]=? where [编号] in ('B01234','B04999')"_s, {kSales});
    Transaction tx(db());
    try {
        requireEmployeesInScope(db(), dm.op.depRight, numbers);
        ADD_FAILURE() << "two of them left the scope";
    } catch (const RowRefused &e) {
        EXPECT_EQ(e.message(), u"以下员工不在您的管理范围内，不能保存：B01234 某人（总公司\\销售部）、B04999 某人（总公司\\销售部）"_s);
    }
}

} // namespace
