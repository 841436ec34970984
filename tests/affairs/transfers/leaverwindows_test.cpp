// Resignations and re-hires as an operator drives them: 添加离职 over the
// picked employees, 添加复职 over one leaver from the picker, the number
// question of a re-hire, the lists' archive titles, the navigator's entries
// and the reminder centre's counts of the day.
#include "admin/reminders.h"
#include "affairs/affairs_fixture.h"
#include "affairs/transfers/selLzygDlg.h"
#include "affairs/transfers/staffmoves.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/records/refusal.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/datetext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/tablerows.h"
#include "frame/records/listtoolbars.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using S = QString;

const S kDep = S("总公司\\生产部");
const QDate kToday(2024, 5, 31);

// What a resignation's window is filled with.
struct Resignation {
    S kind = S("辞职");
    S date = S("2024-05-31");
    S remark = S("R");
    bool endContracts = true;
    bool endInsurance = true;
};

// 1001 张三 and 1002 李四 in the archive with a photo and values of several
// kinds, each with a contract and an insurance row; 1001 also has a contract
// filed under another name.
class LeaverWindows : public AffairsWindowTest {
protected:
    void prepare() override
    {
        signInOn(kToday);
        for (const auto &[no, name] : {std::pair{"1001", "张三"}, std::pair{"1002", "李四"}}) {
            QByteArray photo("\x89PNG\r\n\x1a\n", 8);
            photo.append('\0').append(no).append(char(0xff));
            db().exec(S("insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[基本工资],[出生日期],[文本项目3],[数字项目2],"
                        "[Image]) values (?,?,?,'工人',3000.5,'1994-02-03','O''Neil',2.25,?)"),
                      {S::fromLatin1(no), S::fromUtf8(name), kDep, photo});
            db().exec(S("insert into [合同管理] ([员工编号],[员工姓名],[合同状态],[是否转正]) values (?,?,'生效','是')"),
                      {S::fromLatin1(no), S::fromUtf8(name)});
            db().exec(S("insert into [保险管理] ([员工编号],[员工姓名],[保险状态]) values (?,?,'投保中')"),
                      {S::fromLatin1(no), S::fromUtf8(name)});
        }
        db().exec(S("insert into [合同管理] ([员工编号],[员工姓名],[合同状态],[是否转正]) values ('1001','别人','生效','是')"));
        for (const char *kind : {"辞职", "辞退"})
            db().exec(S("insert into [离职类型] ([离职类型]) values (?)"), {S::fromUtf8(kind)});
        db().exec(S("insert into [复职类型] ([复职类型]) values ('返聘')"));
        registerWindows();
    }

    RecordListForm *resignations() { return manageList("TfrmLiZhi", S("员工离职")); }
    RecordListForm *rehires() { return manageList("TfrmFuZhi", S("员工复职")); }
    TfrmSelLzyg *picker() { return windows->as<TfrmSelLzyg>(S("TfrmSelLzyg")); }

    void pick(const QStringList &numbers)
    {
        db().exec(S("delete from [选择员工]"));
        for (const S &n : numbers)
            db().exec(S("insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[操作员]) values (?,?,?,'admin')"),
                      {n, S("员工") + n, kDep});
    }
    // 添加离职 for the picked employees; `act` runs in the shown window, which
    // is cancelled afterwards when it is still open. Whether it was is returned.
    bool resign(const QStringList &numbers, const std::function<void(RecordEditForm &)> &act)
    {
        pick(numbers);
        RecordListForm *list = resignations();
        bool stillOpen = false;
        whenShown(list->editForm(), [&] { act(*list->editForm()); }, &stillOpen);
        list->findChild<QToolButton *>(S("SpeedButton1"))->click();
        return stillOpen;
    }
    // Fills the new resignation's boxes and saves, answering its question.
    void fill(RecordEditForm &edit, const Resignation &r, std::optional<Prompt::Answer> answer = Prompt::Answer::Yes)
    {
        edit.findChild<QComboBox *>(S("ComboBox1"))->setEditText(r.kind);
        edit.findChild<QLineEdit *>(S("DateTimePicker1"))->setText(r.date);
        edit.findChild<QPlainTextEdit *>(S("Memo1"))->setPlainText(r.remark);
        edit.plainTick(S("CheckBox1"))->setChecked(r.endContracts);
        edit.plainTick(S("CheckBox2"))->setChecked(r.endInsurance);
        if (answer)
            script.answer(*answer);
        edit.findChild<QPushButton *>(S("BitBtn1"))->click();
    }
    // 添加复职: the picker's search text and row, then `act` in the re-hire window.
    void rehire(const S &search, int row, const std::function<void(RecordEditForm &)> &act)
    {
        RecordListForm *list = rehires();
        whenShown(picker(), [&] {
            picker()->findChild<QLineEdit *>(S("Edit1"))->setText(search);
            ASSERT_TRUE(picker()->ADOQuery1().setRecNo(row));
            picker()->findChild<QAbstractButton *>(S("SpeedButton7"))->click();
        });
        whenShown(list->editForm(), [&] { act(*list->editForm()); });
        list->findChild<QToolButton *>(S("SpeedButton1"))->click();
    }
    void saveRehire(RecordEditForm &edit, const S &kind = S("返聘"))
    {
        edit.findChild<QComboBox *>(S("DBComboBox1"))->setEditText(kind);
        edit.findChild<QPushButton *>(S("BitBtn1"))->click();
    }

    // Every row of a table over the given columns, as text, ordered by number.
    QStringList rowsOf(const S &table, const QStringList &columns, const S &order = S("[编号]"))
    {
        return tableRows(db(), table, columns, S("order by ") + order);
    }
    // The archive's columns but its row keys.
    QStringList archiveColumns()
    {
        QStringList out = db().columns(S("人事档案"));
        out.removeIf([](const S &c) { return c.compare(S("sid"), Qt::CaseInsensitive) == 0 || c.compare(S("id"), Qt::CaseInsensitive) == 0; });
        return out;
    }
    QStringList states(const char *table, const char *column)
    {
        return rowsOf(S::fromUtf8(table), {S("员工编号"), S("员工姓名"), S::fromUtf8(column)}, S("[员工编号],[员工姓名]"));
    }
    int count(const char *sql) { return db().scalar(S::fromUtf8(sql)).toInt(); }
};
KORVAN_ENGINES(LeaverWindows);

TEST_P(LeaverWindows, ResigningMovesThePickedEmployeesWithTheirWholeArchiveRow)
{
    const QStringList columns = archiveColumns();
    const QStringList archive = rowsOf(S("人事档案"), columns);
    bool checked = false;
    resign({S("1001"), S("1002")}, [&](RecordEditForm &edit) {
        EXPECT_EQ(edit.windowTitle(), S("添加员工离职"));
        for (const char *shown : {"ComboBox1", "DateTimePicker1", "Memo1", "CheckBox1", "CheckBox2"})
            EXPECT_TRUE(edit.findChild<QWidget *>(S::fromLatin1(shown))->isVisibleTo(&edit)) << shown;
        for (const char *hidden : {"DBComboBox1", "DBDateTimeEditEh1", "DBMemo1", "DBEdit1"})
            EXPECT_FALSE(edit.findChild<QWidget *>(S::fromLatin1(hidden))->isVisibleTo(&edit)) << hidden;
        EXPECT_EQ(edit.findChild<QLineEdit *>(S("DateTimePicker1"))->text(), S("2024-05-31"));
        EXPECT_EQ(edit.picked().recordCount(), 2);
        fill(edit, {});
        checked = true;
    });
    ASSERT_TRUE(checked);
    EXPECT_EQ(script.last().text, S("操作成功！"));
    EXPECT_EQ(count("select count(*) from [人事档案]"), 0);
    EXPECT_EQ(rowsOf(S("员工离职"), columns), archive) << "every archive column, the photo's bytes included";
    EXPECT_EQ(rowsOf(S("员工离职"), {S("编号"), S("离职类型"), S("离职时间"), S("备注")}),
              (QStringList{S("1001|辞职|2024-05-31|R"), S("1002|辞职|2024-05-31|R")}));
    EXPECT_EQ(states("合同管理", "合同状态"), (QStringList{S("1001|别人|生效"), S("1001|张三|解除"), S("1002|李四|解除")}));
    EXPECT_EQ(states("保险管理", "保险状态"), (QStringList{S("1001|张三|退保中"), S("1002|李四|退保中")}));
    EXPECT_EQ(resignations()->recordSet().recordCount(), 2) << "the list shows the new leavers";
}

TEST_P(LeaverWindows, UntickedBoxesLeaveContractsAndInsuranceAndTheTicksKeepTheirState)
{
    resign({S("1001")}, [&](RecordEditForm &edit) { fill(edit, {.endContracts = false, .endInsurance = false}); });
    EXPECT_EQ(count("select count(*) from [员工离职]"), 1);
    EXPECT_EQ(states("合同管理", "合同状态"), (QStringList{S("1001|别人|生效"), S("1001|张三|生效"), S("1002|李四|生效")}));
    EXPECT_EQ(states("保险管理", "保险状态"), (QStringList{S("1001|张三|投保中"), S("1002|李四|投保中")}));
    // The boxes stay as the operator left them while the program runs.
    bool unticked = false;
    resign({S("1002")}, [&](RecordEditForm &edit) {
        unticked = !edit.plainTick(S("CheckBox1"))->isChecked() && !edit.plainTick(S("CheckBox2"))->isChecked();
    });
    EXPECT_TRUE(unticked);
}

TEST_P(LeaverWindows, ARefusedResignationWritesNothingAndKeepsTheWindow)
{
    const QStringList before = rowsOf(S("人事档案"), archiveColumns());
    struct Case {
        S name;
        QStringList picked;
        Resignation input;
        std::optional<Prompt::Answer> answer;
        S message;
    };
    const QList<Case> cases = {
        {S("empty kind"), {S("1001")}, {.kind = S(" ")}, std::nullopt, S("离职类型必须填写！")},
        {S("no date"), {S("1001")}, {.date = S("2024-02-30")}, std::nullopt, S("离职时间不是有效的日期！")},
        {S("answered No"), {S("1001")}, {}, Prompt::Answer::No, S("是否确定进行员工离职操作？")},
        {S("already resigned"), {S("1001"), S("1009")}, {}, Prompt::Answer::Yes,
         S("以下员工已不在人事档案中，不能办理离职：1009")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        script.clear();
        EXPECT_TRUE(resign(c.picked, [&](RecordEditForm &edit) { fill(edit, c.input, c.answer); }));
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.last().text, c.message);
        EXPECT_EQ(count("select count(*) from [员工离职]"), 0);
        EXPECT_EQ(rowsOf(S("人事档案"), archiveColumns()), before);
    }
    // The database refusing the first employee's contracts, after the
    // employee was copied and deleted: the whole resignation is undone.
    DbRefusal refusal(db(), S("合同管理"), S("update"), S("new.\"员工编号\"='1001'"), S("合同表拒绝修改"));
    script.clear();
    EXPECT_TRUE(resign({S("1001"), S("1002")}, [&](RecordEditForm &edit) { fill(edit, {}); }));
    EXPECT_TRUE(script.last().text.contains(S("合同表拒绝修改"))) << script.last().text.toStdString();
    EXPECT_EQ(count("select count(*) from [员工离职]"), 0);
    EXPECT_EQ(rowsOf(S("人事档案"), archiveColumns()), before);
    EXPECT_EQ(states("合同管理", "合同状态"), (QStringList{S("1001|别人|生效"), S("1001|张三|生效"), S("1002|李四|生效")}));
}

TEST_P(LeaverWindows, EditingAResignationPostsTheRowAndRerunsTheTickedStatements)
{
    StaffMoves::resign(db(), {S("1001")}, {S("辞职"), S("2024-05-01"), S("R"), false, false});
    RecordListForm *list = resignations();
    ASSERT_EQ(list->recordSet().recordCount(), 1);
    bool checked = false;
    whenShown(list->editForm(), [&] {
        RecordEditForm &edit = *list->editForm();
        EXPECT_EQ(edit.windowTitle(), S("修改离职信息"));
        for (const char *shown : {"DBComboBox1", "DBDateTimeEditEh1", "DBMemo1", "DBEdit1"})
            EXPECT_TRUE(edit.findChild<QWidget *>(S::fromLatin1(shown))->isVisibleTo(&edit)) << shown;
        EXPECT_FALSE(edit.findChild<QWidget *>(S("ComboBox1"))->isVisibleTo(&edit));
        EXPECT_EQ(edit.findChild<QLineEdit *>(S("DBEdit1"))->text(), S("1001"));
        edit.findChild<QComboBox *>(S("DBComboBox1"))->setEditText(S("辞退"));
        edit.plainTick(S("CheckBox1"))->setChecked(true);
        edit.plainTick(S("CheckBox2"))->setChecked(false);
        edit.findChild<QPushButton *>(S("BitBtn1"))->click();
        checked = true;
    });
    list->findChild<QToolButton *>(S("SpeedButton2"))->click();
    ASSERT_TRUE(checked);
    EXPECT_EQ(script.texts(), QStringList{S("操作成功！")}) << "an edit asks nothing";
    EXPECT_EQ(rowsOf(S("员工离职"), {S("编号"), S("离职类型"), S("离职时间")}), QStringList{S("1001|辞退|2024-05-01")});
    EXPECT_EQ(states("合同管理", "合同状态"), (QStringList{S("1001|别人|生效"), S("1001|张三|解除"), S("1002|李四|生效")}));
    EXPECT_EQ(states("保险管理", "保险状态"), (QStringList{S("1001|张三|投保中"), S("1002|李四|投保中")}));
    EXPECT_EQ(count("select count(*) from [人事档案]"), 1) << "no archive row is touched";
}

TEST_P(LeaverWindows, ReHiringMovesTheLeaverBackAndFilesTheReHire)
{
    const QStringList shared = archiveColumns();
    const QStringList archive = rowsOf(S("人事档案"), shared);
    StaffMoves::resign(db(), {S("1001")}, {S("辞职"), S("2024-05-01"), S("R"), true, true});
    bool checked = false;
    rehire(S("1001"), 1, [&](RecordEditForm &edit) {
        EXPECT_EQ(edit.windowTitle(), S("添加员工复职"));
        EXPECT_EQ(edit.findChild<QLineEdit *>(S("DBEdit1"))->text(), S("1001"));
        EXPECT_EQ(edit.findChild<QLineEdit *>(S("DBDateTimeEditEh1"))->text(), S("2024-05-31"));
        EXPECT_EQ(edit.findChild<QPlainTextEdit *>(S("DBMemo1"))->toPlainText(), S()) << "the remark is the re-hire's own";
        EXPECT_EQ(edit.focusWidget(), edit.findChild<QComboBox *>(S("DBComboBox1")));
        // The kind is required.
        saveRehire(edit, S(""));
        EXPECT_EQ(script.last().text, S("复职类型必须填写！"));
        script.answer(Prompt::Answer::Yes);
        saveRehire(edit);
        checked = true;
    });
    ASSERT_TRUE(checked);
    EXPECT_EQ(script.last().text, S("操作成功！"));
    EXPECT_EQ(rowsOf(S("人事档案"), shared), archive) << "the archive row as it was before the resignation";
    EXPECT_EQ(count("select count(*) from [员工离职]"), 0);
    EXPECT_EQ(rowsOf(S("员工复职"), {S("编号"), S("姓名"), S("离职类型"), S("离职时间"), S("复职类型"), S("复职时间"), S("备注")}),
              QStringList{S("1001|张三|辞职|2024-05-01|返聘|2024-05-31|<null>")});
    EXPECT_EQ(rowsOf(S("员工复职"), {S("Image")}), rowsOf(S("人事档案"), {S("Image")}).mid(0, 1));
    EXPECT_EQ(states("合同管理", "合同状态"), (QStringList{S("1001|别人|生效"), S("1001|张三|生效"), S("1002|李四|生效")}));
    EXPECT_EQ(states("保险管理", "保险状态"), (QStringList{S("1001|张三|投保中"), S("1002|李四|投保中")}));
    EXPECT_EQ(rehires()->recordSet().recordCount(), 1);
}

TEST_P(LeaverWindows, CancellingANewReHireAndEditingOneMoveNothing)
{
    StaffMoves::resign(db(), {S("1001")}, {S("辞职"), S("2024-05-01"), S("R"), true, true});
    const QStringList leavers = rowsOf(S("员工离职"), db().columns(S("员工离职")));
    rehire(S("1001"), 1, [&](RecordEditForm &edit) { edit.findChild<QPushButton *>(S("BitBtn3"))->click(); });
    EXPECT_EQ(count("select count(*) from [员工复职]"), 0);
    EXPECT_EQ(rowsOf(S("员工离职"), db().columns(S("员工离职"))), leavers);
    EXPECT_EQ(count("select count(*) from [人事档案]"), 1);
    EXPECT_EQ(rehires()->recordSet().recordCount(), 0);

    // An existing re-hire: no question, no move; the ticked restore runs again.
    db().exec(S("insert into [员工复职] ([编号],[姓名],[复职类型],[复职时间]) values ('1001','张三','返聘','2024-05-02')"));
    RecordListForm *list = rehires();
    whenShown(list->editForm(), [&] {
        RecordEditForm &edit = *list->editForm();
        EXPECT_EQ(edit.windowTitle(), S("修改复职记录"));
        edit.plainTick(S("CheckBox1"))->setChecked(true);
        edit.plainTick(S("CheckBox2"))->setChecked(false);
        edit.findChild<QPlainTextEdit *>(S("DBMemo1"))->setPlainText(S("补记"));
        edit.findChild<QPushButton *>(S("BitBtn1"))->click();
    });
    list->editRecord();
    EXPECT_EQ(script.texts(), QStringList{S("操作成功！")});
    EXPECT_EQ(rowsOf(S("员工复职"), {S("编号"), S("备注")}), QStringList{S("1001|补记")});
    EXPECT_EQ(rowsOf(S("员工离职"), db().columns(S("员工离职"))), leavers);
    EXPECT_EQ(states("合同管理", "合同状态"), (QStringList{S("1001|别人|生效"), S("1001|张三|生效"), S("1002|李四|生效")}));
    EXPECT_EQ(states("保险管理", "保险状态"), (QStringList{S("1001|张三|退保中"), S("1002|李四|投保中")}));
}

TEST_P(LeaverWindows, OfTwoLeaversSharingANumberThePickedOneComesBack)
{
    db().exec(S("insert into [员工离职] ([编号],[姓名],[所属部门],[离职类型]) values "
                "('1005','王五','总公司\\生产部','辞职'),('1005','王五','总公司\\生产部','辞退')"));
    picker()->ADOQuery1(); // created before the list opens it
    rehire(S("1005"), 2, [&](RecordEditForm &edit) {
        script.answer(Prompt::Answer::Yes);
        saveRehire(edit);
    });
    EXPECT_EQ(script.last().text, S("操作成功！"));
    const QStringList left = rowsOf(S("员工离职"), {S("编号"), S("离职类型")});
    ASSERT_EQ(left.size(), 1);
    const QStringList back = rowsOf(S("员工复职"), {S("编号"), S("离职类型")});
    ASSERT_EQ(back.size(), 1);
    EXPECT_NE(left.first(), back.first()) << "the other leaver row stays";
    EXPECT_EQ(count("select count(*) from [人事档案] where [编号]='1005'"), 1);
}

TEST_P(LeaverWindows, ATakenNumberIsReplacedByATypedOrAnAutomaticOne)
{
    db().exec(S("update [系统信息] set [编号宽度]=4,[编号值]=7,[前置字符]='',[后置字符]=''"));
    struct Case {
        S name;
        Prompt::Answer answer; // to the number question
        QStringList typed;     // the numbers typed in turn; a null text cancels
        QStringList refusals;  // what the typed numbers were refused with
        S archiveNumber;       // empty: nothing written
        int counter;
    };
    const QList<Case> cases = {
        {S("typed"), Prompt::Answer::Yes, {S(""), S("1002"), S(" 2001 ")},
         {S("编号不能为空！"), S("此编号已经被其他人所使用！")}, S("2001"), 7},
        {S("automatic"), Prompt::Answer::No, {}, {}, S("0007"), 8},
        {S("cancelled"), Prompt::Answer::Yes, {S()}, {}, S(), 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        db().exec(S("delete from [员工离职]"));
        db().exec(S("delete from [员工复职]"));
        db().exec(S("delete from [人事档案] where [编号]<>'1001' and [编号]<>'1002'"));
        db().exec(S("update [系统信息] set [编号值]=7"));
        // The leaver 1001 whose number a new employee took meanwhile.
        db().exec(S("insert into [员工离职] ([编号],[姓名],[所属部门],[离职类型],[离职时间]) values "
                    "('1001','张三旧','总公司\\生产部','辞职','2023-01-02')"));
        script.clear();
        bool stillOpen = false;
        rehire(S("1001"), 1, [&](RecordEditForm &edit) {
            script.answer(Prompt::Answer::Yes);
            script.answer(c.answer);
            for (const S &typed : c.typed)
                script.answerText(typed);
            saveRehire(edit);
            stillOpen = edit.isVisible();
        });
        ASSERT_GE(script.shown().size(), 2);
        EXPECT_EQ(script.shown().at(1).text, S("此编号已经被其他人所使用！选择【是】手动输入新的编号，选择【否】系统进行自动编号！"));
        QStringList refusals;
        for (const auto &shown : script.shown().mid(2)) {
            if (shown.icon == Prompt::Icon::Exclamation)
                refusals << shown.text;
        }
        EXPECT_EQ(refusals, c.refusals);
        EXPECT_EQ(db().scalar(S("select [编号值] from [系统信息]")).toInt(), c.counter);
        if (c.archiveNumber.isEmpty()) {
            EXPECT_TRUE(stillOpen) << "cancelling the number leaves the window open";
            EXPECT_EQ(count("select count(*) from [员工复职]"), 0);
            EXPECT_EQ(count("select count(*) from [员工离职]"), 1);
            EXPECT_EQ(count("select count(*) from [人事档案]"), 2);
            continue;
        }
        EXPECT_FALSE(stillOpen);
        EXPECT_EQ(script.last().text, S("操作成功！"));
        EXPECT_EQ(db().scalar(S("select [姓名] from [人事档案] where [编号]=?"), {c.archiveNumber}).toString(), S("张三旧"));
        EXPECT_EQ(db().scalar(S("select [姓名] from [人事档案] where [编号]='1001'")).toString(), S("张三"));
        EXPECT_EQ(rowsOf(S("员工复职"), {S("编号"), S("姓名")}), QStringList{S("1001|张三旧")});
        EXPECT_EQ(count("select count(*) from [员工离职]"), 0);
    }
}

TEST_P(LeaverWindows, TheListsFollowTheArchiveTitlesAtEveryShowing)
{
    db().exec(S("update [人事档案界面] set [标题名]='员工姓名X',[宽度]=120,[是否显示]=? where [列名]='姓名'"), {true});
    RecordListForm *list = resignations();
    DataGrid *grid = list->grid();
    whenShown(list, [] {});
    list->showModal();
    const int name = grid->columnOf(S("姓名"));
    const int kind = grid->columnOf(S("离职类型"));
    ASSERT_GT(name, 0);
    ASSERT_GT(kind, 0);
    EXPECT_EQ(grid->columnTitle(name), S("员工姓名X"));
    EXPECT_EQ(grid->columnWidth(name), 120);
    EXPECT_TRUE(grid->isColumnVisible(name));
    EXPECT_EQ(grid->columnTitle(kind), S("离职类型")) << "a column no row names keeps its design";
    EXPECT_EQ(grid->columnWidth(kind), 80);

    db().exec(S("update [人事档案界面] set [是否显示]=? where [列名]='姓名'"), {false});
    whenShown(list, [] {});
    list->showModal();
    EXPECT_FALSE(grid->isColumnVisible(name));
}

TEST_P(LeaverWindows, TheNavigatorOpensTheListsByRightAndMode)
{
    auto *page = windows->as<NavigatorPanel>(QStringLiteral("TfrmSundd"));
    dm.op.rightDdFind = true;
    dm.op.rightDdMan = false;
    auto history = [&](const char *line) {
        return db().scalar(S("select count(*) from [历史记录] where [操作内容]=?"), {S::fromUtf8(line)}).toInt();
    };
    // 调动查询 only: the query and report entries open, 员工调动 does not.
    RecordServices::current().advancedQuery = [](const QueryFields &, const QString &) -> std::optional<QString> {
        return S("where 1=1 order by [员工编号]");
    };
    auto *transfers = windows->as<RecordListForm>(S("TfrmDiaoDong"));
    for (const char *entry : {"Image6", "Image10"}) {
        whenShown(transfers, [] {});
        EXPECT_EQ(page->clickEntry(S::fromLatin1(entry)), OpenOutcome::Shown) << entry;
    }
    EXPECT_EQ(page->clickEntry(S("Image1")), OpenOutcome::NoRight);
    EXPECT_EQ(script.last().text, S("您没有操作此功能的权限！"));
    EXPECT_EQ(history("进入【员工调动】"), 0);

    dm.op.rightLzMan = true;
    dm.op.rightLzFind = true;
    dm.op.rightFzMan = true;
    dm.op.rightFzFind = true;
    auto *leavers = windows->as<RecordListForm>(S("TfrmLiZhi"));
    bool managed = false;
    whenShown(leavers, [&] { managed = leavers->toolbars().gridMenu() != nullptr && leavers->windowTitle() == S("员工离职管理"); });
    EXPECT_EQ(page->clickEntry(S("Image4")), OpenOutcome::Shown);
    EXPECT_TRUE(managed);
    EXPECT_EQ(history("进入【员工离职】"), 1);

    QString title;
    RecordServices::current().advancedQuery = [&](const QueryFields &fields, const QString &t) -> std::optional<QString> {
        title = t;
        EXPECT_FALSE(fields.sort.contains(S("备注")));
        return std::nullopt;
    };
    EXPECT_EQ(page->clickEntry(S("Image7")), OpenOutcome::Cancelled);
    EXPECT_EQ(title, S("员工离职_高级查询"));
    EXPECT_FALSE(leavers->isVisible());

    auto *rehired = windows->as<RecordListForm>(S("TfrmFuZhi"));
    whenShown(rehired, [] {});
    EXPECT_EQ(page->clickEntry(S("Image5")), OpenOutcome::Shown);
    bool reduced = false;
    whenShown(rehired, [&] {
        reduced = rehired->toolbars().gridMenu() == nullptr && rehired->windowTitle() == S("员工复职报表")
            && rehired->findChild<QToolButton *>(S("SpeedButton24"))->isVisible()
            && !rehired->findChild<QToolButton *>(S("SpeedButton1"))->isVisible();
    });
    EXPECT_EQ(page->clickEntry(S("Image8")), OpenOutcome::Shown);
    EXPECT_TRUE(reduced);
}

TEST_P(LeaverWindows, TheReminderCentreCountsTodaysResignationAndReHire)
{
    resign({S("1001"), S("1002")}, [&](RecordEditForm &edit) { fill(edit, {}); });
    rehire(S("1002"), 1, [&](RecordEditForm &edit) {
        script.answer(Prompt::Answer::Yes);
        saveRehire(edit);
    });
    QHash<S, S> amounts;
    for (const Reminders::Row &r : Reminders::basicRows(db(), kToday, Reminders::LeadDays::read(db())))
        amounts.insert(r.item, r.amount());
    EXPECT_EQ(amounts.value(S("今日离职人员")), S("1人")) << "1002 came back";
    EXPECT_EQ(amounts.value(S("本月离职人员")), S("1人"));
    EXPECT_EQ(amounts.value(S("今日复职人员")), S("1人"));
    EXPECT_EQ(amounts.value(S("本月复职人员")), S("1人"));
    const auto tomorrow = Reminders::basicRows(db(), kToday.addDays(1), Reminders::LeadDays::read(db()));
    for (const Reminders::Row &r : tomorrow) {
        if (r.item == S("今日离职人员") || r.item == S("今日复职人员")) {
            EXPECT_EQ(r.count, 0) << r.item.toStdString();
        }
    }
}

} // namespace
