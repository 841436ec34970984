// Resignations and re-hires as an operator drives them: 添加离职 over the
// picked employees, 添加复职 over one leaver from the picker, the number
// question of a re-hire, the lists' archive titles, the navigator's entries
// and the reminder centre's counts of the day.
#include "admin/reminders.h"
#include "affairs/affairs_fixture.h"
#include "affairs/transfers/selLzygDlg.h"
#include "affairs/transfers/staffmoves.h"
#include "archive/numbering.h"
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
#include "support/otherworkstation.h"
#include "support/tablerows.h"
#include "frame/records/listtoolbars.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Resigns and re-hires employees through the windows and checks that their rows move whole between
// 人事档案, 员工离职 and 员工复职. prepare() files two employees with contracts and insurance; resign() and
// rehire() then set up the window steps first and click the list's add button last, since the
// click blocks until the windows close. fill() and saveRehire() do the typing and saving inside
// those steps, with answers to questions queued in script beforehand. Where the resignation is not
// itself under test, StaffMoves::resign creates the leaver directly. Most tests compare a snapshot
// taken before the move with the tables after it.
const QString kLeaverDep = u"总公司\\生产部"_s;
// The last day of a month, so the day after it falls in June; the reminder test uses both days.
const QDate kToday(2024, 5, 31);

// What a resignation's window is filled with.
struct Resignation {
    // The defaults make a complete resignation that can be saved, so a test names just the fields
    // it changes, as in {.kind = u" "_s}.
    QString kind = u"辞职"_s;
    QString date = u"2024-05-31"_s;
    QString remark = u"R"_s;
    // Ticks CheckBox1, which turns the employee's contracts from 生效 to 解除.
    bool endContracts = true;
    // Ticks CheckBox2, which turns the insurance from 投保中 to 退保中.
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
            // The length is passed explicitly. The zero byte and the 0xff added next would be lost
            // or changed if the photo were ever copied as text, and the employee number makes the
            // two photos differ.
            QByteArray photo("\x89PNG\r\n\x1a\n", 8);
            photo.append('\0').append(no).append(char(0xff));
            // The doubled quote is SQL for a single one, so the stored value is O'Neil. Together
            // with the decimals, the date and the bytes it exercises the kinds of value a move has
            // to carry over unchanged.
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[基本工资],[出生日期],[文本项目3],[数字项目2],"
                        "[Image]) values (?,?,?,'工人',3000.5,'1994-02-03','O''Neil',2.25,?)"_s,
                      {QString::fromLatin1(no), QString::fromUtf8(name), kLeaverDep, photo});
            db().exec(u"insert into [合同管理] ([员工编号],[员工姓名],[合同状态],[是否转正]) values (?,?,'生效','是')"_s,
                      {QString::fromLatin1(no), QString::fromUtf8(name)});
            db().exec(u"insert into [保险管理] ([员工编号],[员工姓名],[保险状态]) values (?,?,'投保中')"_s,
                      {QString::fromLatin1(no), QString::fromUtf8(name)});
        }
        // Shares number 1001 but not the name. It has to stay 生效 throughout, which shows that
        // contracts are matched on number and name together.
        db().exec(u"insert into [合同管理] ([员工编号],[员工姓名],[合同状态],[是否转正]) values ('1001','别人','生效','是')"_s);
        for (const char *kind : {"辞职", "辞退"})
            db().exec(u"insert into [离职类型] ([离职类型]) values (?)"_s, {QString::fromUtf8(kind)});
        db().exec(u"insert into [复职类型] ([复职类型]) values ('返聘')"_s);
        registerWindows();
    }

    RecordListForm *resignations() { return manageList("TfrmLiZhi", u"员工离职"_s); }
    RecordListForm *rehires() { return manageList("TfrmFuZhi", u"员工复职"_s); }
    TfrmSelLzyg *picker() { return windows->as<TfrmSelLzyg>(u"TfrmSelLzyg"_s); }

    void pick(const QStringList &numbers)
    {
        // Empties the previous pick, so a second call in the same test does not add to the first.
        db().exec(u"delete from [选择员工]"_s);
        // The name stored here is 员工1001, not the archive's 张三. Contracts filed under 张三 are still
        // found, so the name used for the match cannot be taken from this table.
        for (const QString &n : numbers)
            db().exec(u"insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[操作员]) values (?,?,?,'admin')"_s,
                      {n, u"员工"_s + n, kLeaverDep});
    }
    // 添加离职 for the picked employees; `act` runs in the shown window, which
    // is cancelled afterwards when it is still open. Whether it was is returned.
    bool resign(const QStringList &numbers, const std::function<void(RecordEditForm &)> &act)
    {
        // The pick must be in the table before the window opens, because the window works on the
        // picked employees.
        pick(numbers);
        RecordListForm *list = resignations();
        bool stillOpen = false;
        // stillOpen is written while the window is up, so it means nothing until the click below
        // has returned.
        whenShown(list->editForm(), [&] { act(*list->editForm()); }, &stillOpen);
        list->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
        return stillOpen;
    }
    // Fills the new resignation's boxes and saves, answering its question.
    void fill(RecordEditForm &edit, const Resignation &r, std::optional<Prompt::Answer> answer = Prompt::Answer::Yes)
    {
        edit.findChild<QComboBox *>(u"ComboBox1"_s)->setEditText(r.kind);
        edit.findChild<QLineEdit *>(u"DateTimePicker1"_s)->setText(r.date);
        edit.findChild<QPlainTextEdit *>(u"Memo1"_s)->setPlainText(r.remark);
        edit.plainTick(u"CheckBox1"_s)->setChecked(r.endContracts);
        edit.plainTick(u"CheckBox2"_s)->setChecked(r.endInsurance);
        // No answer is queued for input that is refused before the question is asked; an unused
        // one would be left for a later prompt.
        if (answer)
            script.answer(*answer);
        edit.findChild<QPushButton *>(u"BitBtn1"_s)->click();
    }
    // 添加复职: the picker's search text and row, then `act` in the re-hire window.
    void rehire(const QString &search, int row, const std::function<void(RecordEditForm &)> &act)
    {
        RecordListForm *list = rehires();
        // Two windows follow one another after the click, first the picker and then the re-hire
        // window, so both sets of steps are in place before it.
        whenShown(picker(), [&] {
            picker()->findChild<QLineEdit *>(u"Edit1"_s)->setText(search);
            // Rows count from 1. A failed assertion leaves just these steps, so the picker's
            // choice is then never confirmed.
            ASSERT_TRUE(picker()->ADOQuery1().setRecNo(row));
            picker()->findChild<QAbstractButton *>(u"SpeedButton7"_s)->click();
        });
        whenShown(list->editForm(), [&] { act(*list->editForm()); });
        list->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
    }
    void saveRehire(RecordEditForm &edit, const QString &kind = u"返聘"_s)
    {
        // Queues no answer itself: a caller that expects the confirmation has to queue it first,
        // and one that passes an empty kind is refused before any question.
        edit.findChild<QComboBox *>(u"DBComboBox1"_s)->setEditText(kind);
        edit.findChild<QPushButton *>(u"BitBtn1"_s)->click();
    }

    // Every row of a table over the given columns, as text, ordered by number.
    QStringList rowsOf(const QString &table, const QStringList &columns, const QString &order = u"[编号]"_s)
    {
        // Tables without a 编号 column, such as 合同管理, need their own order passed in.
        return tableRows(db(), table, columns, u"order by "_s + order);
    }
    // The archive's columns but its row keys.
    QStringList archiveColumns()
    {
        QStringList out = db().columns(u"人事档案"_s);
        // The row keys belong to the table a row sits in, so they are left out when a row is
        // compared across a move.
        out.removeIf([](const QString &c) { return c.compare(u"sid"_s, Qt::CaseInsensitive) == 0 || c.compare(u"id"_s, Qt::CaseInsensitive) == 0; });
        return out;
    }
    QStringList states(const char *table, const char *column)
    {
        // The name is the second sort key because 1001 has two contracts, whose order would
        // otherwise be open.
        return rowsOf(QString::fromUtf8(table), {u"员工编号"_s, u"员工姓名"_s, QString::fromUtf8(column)}, u"[员工编号],[员工姓名]"_s);
    }
    int count(const char *sql) { return db().scalar(QString::fromUtf8(sql)).toInt(); }
};
KORVAN_ENGINES(LeaverWindows);

TEST_P(LeaverWindows, ResigningMovesThePickedEmployeesWithTheirWholeArchiveRow)
{
    const QStringList columns = archiveColumns();
    // Taken before the move, to be compared with the leavers' table over the same columns.
    const QStringList archive = rowsOf(u"人事档案"_s, columns);
    // The expectations inside the steps prove nothing if the window never appears; this flag shows
    // that they ran.
    bool checked = false;
    resign({u"1001"_s, u"1002"_s}, [&](RecordEditForm &edit) {
        EXPECT_EQ(edit.windowTitle(), u"添加员工离职"_s);
        // A new resignation uses plain boxes of its own; the DB ones listed next are for editing
        // an existing row and must stay hidden.
        for (const char *shown : {"ComboBox1", "DateTimePicker1", "Memo1", "CheckBox1", "CheckBox2"})
            EXPECT_TRUE(edit.findChild<QWidget *>(QString::fromLatin1(shown))->isVisibleTo(&edit)) << shown;
        for (const char *hidden : {"DBComboBox1", "DBDateTimeEditEh1", "DBMemo1", "DBEdit1"})
            EXPECT_FALSE(edit.findChild<QWidget *>(QString::fromLatin1(hidden))->isVisibleTo(&edit)) << hidden;
        // The date starts as the sign-in day.
        EXPECT_EQ(edit.findChild<QLineEdit *>(u"DateTimePicker1"_s)->text(), u"2024-05-31"_s);
        EXPECT_EQ(edit.picked().recordCount(), 2);
        fill(edit, {});
        checked = true;
    });
    ASSERT_TRUE(checked);
    EXPECT_EQ(script.last().text, u"操作成功！"_s);
    EXPECT_EQ(count("select count(*) from [人事档案]"), 0);
    EXPECT_EQ(rowsOf(u"员工离职"_s, columns), archive) << "every archive column, the photo's bytes included";
    EXPECT_EQ(rowsOf(u"员工离职"_s, {u"编号"_s, u"离职类型"_s, u"离职时间"_s, u"备注"_s}),
              (QStringList{u"1001|辞职|2024-05-31|R"_s, u"1002|辞职|2024-05-31|R"_s}));
    // Both picked employees' contracts end, while the one filed under 别人 with the same number is
    // left alone.
    EXPECT_EQ(states("合同管理", "合同状态"), (QStringList{u"1001|别人|生效"_s, u"1001|张三|解除"_s, u"1002|李四|解除"_s}));
    EXPECT_EQ(states("保险管理", "保险状态"), (QStringList{u"1001|张三|退保中"_s, u"1002|李四|退保中"_s}));
    EXPECT_EQ(resignations()->recordSet().recordCount(), 2) << "the list shows the new leavers";
}

TEST_P(LeaverWindows, UntickedBoxesLeaveContractsAndInsuranceAndTheTicksKeepTheirState)
{
    resign({u"1001"_s}, [&](RecordEditForm &edit) { fill(edit, {.endContracts = false, .endInsurance = false}); });
    EXPECT_EQ(count("select count(*) from [员工离职]"), 1);
    EXPECT_EQ(states("合同管理", "合同状态"), (QStringList{u"1001|别人|生效"_s, u"1001|张三|生效"_s, u"1002|李四|生效"_s}));
    EXPECT_EQ(states("保险管理", "保险状态"), (QStringList{u"1001|张三|投保中"_s, u"1002|李四|投保中"_s}));
    // The boxes stay as the operator left them while the program runs.
    bool unticked = false;
    // Saves nothing; it opens a second new resignation to see how the boxes start out. The flag
    // begins as false, so the test also fails if the window is not shown.
    resign({u"1002"_s}, [&](RecordEditForm &edit) {
        unticked = !edit.plainTick(u"CheckBox1"_s)->isChecked() && !edit.plainTick(u"CheckBox2"_s)->isChecked();
    });
    EXPECT_TRUE(unticked);
}

TEST_P(LeaverWindows, ARefusedResignationWritesNothingAndKeepsTheWindow)
{
    const QStringList before = rowsOf(u"人事档案"_s, archiveColumns());
    struct Case {
        QString name;
        QStringList picked;
        Resignation input;
        std::optional<Prompt::Answer> answer;
        QString message;
    };
    // A single space counts as an empty kind, and 2024-02-30 is no date because that February has
    // 29 days; both are refused before the question. In the last case 1001 could resign, but 1009
    // is not in the archive, so the whole pick is held back.
    const QList<Case> cases = {
        {u"empty kind"_s, {u"1001"_s}, {.kind = u" "_s}, std::nullopt, u"离职类型必须填写！"_s},
        {u"no date"_s, {u"1001"_s}, {.date = u"2024-02-30"_s}, std::nullopt, u"离职时间不是有效的日期！"_s},
        {u"answered No"_s, {u"1001"_s}, {}, Prompt::Answer::No, u"是否确定进行员工离职操作？"_s},
        // Named, with the offer to take him out of the pick (not answered Yes).
        {u"already resigned"_s, {u"1001"_s, u"1009"_s}, {}, Prompt::Answer::Yes,
         u"以下员工已不在人事档案中，不能办理离职：1009\n\n是否从选择的员工中去掉以上员工？去掉后再次保存即保存其余员工。"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        script.clear();
        // True means that the window was still open after the save, leaving the operator free to
        // correct the input.
        EXPECT_TRUE(resign(c.picked, [&](RecordEditForm &edit) { fill(edit, c.input, c.answer); }));
        // Stops here if nothing was shown, since last() below needs a prompt.
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.last().text, c.message);
        EXPECT_EQ(count("select count(*) from [员工离职]"), 0);
        EXPECT_EQ(rowsOf(u"人事档案"_s, archiveColumns()), before);
    }
    // The database refusing the first employee's contracts, after the
    // employee was copied and deleted: the whole resignation is undone.
    DbRefusal refusal(db(), u"合同管理"_s, u"update"_s, u"new.\"员工编号\"='1001'"_s, u"合同表拒绝修改"_s);
    script.clear();
    // 1001 is refused at the contract step, so 1002 must stay in the archive as well.
    EXPECT_TRUE(resign({u"1001"_s, u"1002"_s}, [&](RecordEditForm &edit) { fill(edit, {}); }));
    // Looks for the database's text inside the message, which may carry other wording around it.
    EXPECT_TRUE(script.last().text.contains(u"合同表拒绝修改"_s)) << script.last().text.toStdString();
    EXPECT_EQ(count("select count(*) from [员工离职]"), 0);
    EXPECT_EQ(rowsOf(u"人事档案"_s, archiveColumns()), before);
    EXPECT_EQ(states("合同管理", "合同状态"), (QStringList{u"1001|别人|生效"_s, u"1001|张三|生效"_s, u"1002|李四|生效"_s}));
}

// The database refusing a resignation or a re-hire: the operator reads the
// action (and the employee) in Chinese first, the database's first line
// after it; nothing is moved and the window stays open with what was typed.
TEST_P(LeaverWindows, AMoveTheDatabaseRefusesIsToldInChineseAndTheWindowKeepsWhatWasTyped)
{
    // Makes 1001 a leaver for the re-hire case and keeps 1002 in the archive for the resignation
    // case. The two false values leave contracts and insurance as they are.
    StaffMoves::resign(db(), u"总公司"_s, {u"1001"_s}, {u"辞职"_s, u"2024-05-01"_s, u"R"_s, false, false});
    const QStringList archive = rowsOf(u"人事档案"_s, archiveColumns());
    const QStringList leavers = rowsOf(u"员工离职"_s, {u"编号"_s, u"离职类型"_s, u"离职时间"_s});
    struct Case {
        const char *what;
        const char *table; // the table whose insert the database refuses
        const char *sentence;
    };
    // Each case refuses the insert into the table its move writes to: the leavers' table for a
    // resignation, the archive for a re-hire.
    const Case cases[] = {
        {"a resignation", "员工离职", "办理员工离职失败，没有保存任何内容。"},
        {"a re-hire", "人事档案", "办理员工复职（编号：1001）失败，没有保存任何内容。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The condition 1=1 holds for any row, so no insert into the table can succeed while this
        // is in force.
        DbRefusal refusal(db(), QString::fromUtf8(c.table), u"insert"_s, u"1=1"_s, u"refused by test"_s);
        script.clear();
        bool open = false;
        QStringList typed;
        // The two windows keep kind and remark in differently named widgets, so the names are
        // passed in.
        const auto boxes = [](RecordEditForm &edit, const char *kind, const char *remark) {
            return QStringList{edit.findChild<QComboBox *>(QString::fromLatin1(kind))->currentText(),
                               edit.findChild<QPlainTextEdit *>(QString::fromLatin1(remark))->toPlainText()};
        };
        // Wrapped in QByteArray to compare the text; two plain char pointers would be compared by
        // address.
        if (QByteArray(c.table) == "员工离职") {
            open = resign({u"1002"_s}, [&](RecordEditForm &edit) {
                fill(edit, {.kind = u"辞退"_s, .remark = u"调往外地"_s});
                // Read after the save was refused, so it shows what is left in the boxes and not
                // merely what was typed.
                typed = boxes(edit, "ComboBox1", "Memo1");
            });
            EXPECT_EQ(typed, (QStringList{u"辞退"_s, u"调往外地"_s}));
        } else {
            rehire(u"1001"_s, 1, [&](RecordEditForm &edit) {
                edit.findChild<QPlainTextEdit *>(u"DBMemo1"_s)->setPlainText(u"返聘三年"_s);
                script.answer(Prompt::Answer::Yes);
                saveRehire(edit);
                typed = boxes(edit, "DBComboBox1", "DBMemo1");
                // Noted inside the steps because rehire(), unlike resign(), does not report
                // whether the window stayed open.
                open = edit.isVisible();
            });
            EXPECT_EQ(typed, (QStringList{u"返聘"_s, u"返聘三年"_s}));
        }
        EXPECT_TRUE(open) << "the window stays open";
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.last().caption, u"错误"_s);
        // The message is checked by its ends: the Chinese sentence on the first line, the
        // database's own text on the last.
        const QStringList lines = script.last().text.split(QLatin1Char('\n'));
        EXPECT_EQ(lines.first(), QString::fromUtf8(c.sentence)) << script.last().text.toStdString();
        EXPECT_TRUE(lines.last().startsWith(u"数据库信息："_s)) << script.last().text.toStdString();
        EXPECT_TRUE(lines.last().contains(u"refused by test"_s)) << script.last().text.toStdString();
        // Both tables equal their snapshots and no re-hire is filed, so a refused insert leaves no
        // half of the move behind.
        EXPECT_EQ(rowsOf(u"人事档案"_s, archiveColumns()), archive);
        EXPECT_EQ(rowsOf(u"员工离职"_s, {u"编号"_s, u"离职类型"_s, u"离职时间"_s}), leavers);
        EXPECT_EQ(count("select count(*) from [员工复职]"), 0);
        // Ends this case's refusal, so the next case meets its own alone.
        refusal.lift();
    }
}

TEST_P(LeaverWindows, EditingAResignationPostsTheRowAndRerunsTheTickedStatements)
{
    // Resigned without ending contracts or insurance, so both are still in their first state and
    // any change below comes from the edit.
    StaffMoves::resign(db(), u"总公司"_s, {u"1001"_s}, {u"辞职"_s, u"2024-05-01"_s, u"R"_s, false, false});
    RecordListForm *list = resignations();
    ASSERT_EQ(list->recordSet().recordCount(), 1);
    bool checked = false;
    whenShown(list->editForm(), [&] {
        RecordEditForm &edit = *list->editForm();
        EXPECT_EQ(edit.windowTitle(), u"修改离职信息"_s);
        // The boxes bound to the row take the place of the plain ones that a new resignation
        // shows.
        for (const char *shown : {"DBComboBox1", "DBDateTimeEditEh1", "DBMemo1", "DBEdit1"})
            EXPECT_TRUE(edit.findChild<QWidget *>(QString::fromLatin1(shown))->isVisibleTo(&edit)) << shown;
        EXPECT_FALSE(edit.findChild<QWidget *>(u"ComboBox1"_s)->isVisibleTo(&edit));
        EXPECT_EQ(edit.findChild<QLineEdit *>(u"DBEdit1"_s)->text(), u"1001"_s);
        edit.findChild<QComboBox *>(u"DBComboBox1"_s)->setEditText(u"辞退"_s);
        // One box is ticked and the other not, so the checks can tell the two statements apart.
        edit.plainTick(u"CheckBox1"_s)->setChecked(true);
        edit.plainTick(u"CheckBox2"_s)->setChecked(false);
        edit.findChild<QPushButton *>(u"BitBtn1"_s)->click();
        checked = true;
    });
    list->findChild<QToolButton *>(u"SpeedButton2"_s)->click();
    ASSERT_TRUE(checked);
    EXPECT_EQ(script.texts(), QStringList{u"操作成功！"_s}) << "an edit asks nothing";
    // The kind changes from 辞职 to 辞退, while the date that was not touched stays at 2024-05-01.
    EXPECT_EQ(rowsOf(u"员工离职"_s, {u"编号"_s, u"离职类型"_s, u"离职时间"_s}), QStringList{u"1001|辞退|2024-05-01"_s});
    EXPECT_EQ(states("合同管理", "合同状态"), (QStringList{u"1001|别人|生效"_s, u"1001|张三|解除"_s, u"1002|李四|生效"_s}));
    EXPECT_EQ(states("保险管理", "保险状态"), (QStringList{u"1001|张三|投保中"_s, u"1002|李四|投保中"_s}));
    // The one row is 1002, who never resigned.
    EXPECT_EQ(count("select count(*) from [人事档案]"), 1) << "no archive row is touched";
}

TEST_P(LeaverWindows, ReHiringMovesTheLeaverBackAndFilesTheReHire)
{
    const QStringList shared = archiveColumns();
    const QStringList archive = rowsOf(u"人事档案"_s, shared);
    // Contracts and insurance are ended here, so the re-hire has something to restore.
    StaffMoves::resign(db(), u"总公司"_s, {u"1001"_s}, {u"辞职"_s, u"2024-05-01"_s, u"R"_s, true, true});
    bool checked = false;
    rehire(u"1001"_s, 1, [&](RecordEditForm &edit) {
        EXPECT_EQ(edit.windowTitle(), u"添加员工复职"_s);
        EXPECT_EQ(edit.findChild<QLineEdit *>(u"DBEdit1"_s)->text(), u"1001"_s);
        EXPECT_EQ(edit.findChild<QLineEdit *>(u"DBDateTimeEditEh1"_s)->text(), u"2024-05-31"_s);
        // The leaver's row carries the remark R, which must not be taken over into the new record.
        EXPECT_EQ(edit.findChild<QPlainTextEdit *>(u"DBMemo1"_s)->toPlainText(), QString()) << "the remark is the re-hire's own";
        EXPECT_EQ(edit.focusWidget(), edit.findChild<QComboBox *>(u"DBComboBox1"_s));
        // The kind is required.
        saveRehire(edit, u""_s);
        // The kind is checked before the confirmation, which is why the answer is queued after
        // this attempt.
        EXPECT_EQ(script.last().text, u"复职类型必须填写！"_s);
        script.answer(Prompt::Answer::Yes);
        saveRehire(edit);
        checked = true;
    });
    ASSERT_TRUE(checked);
    EXPECT_EQ(script.last().text, u"操作成功！"_s);
    EXPECT_EQ(rowsOf(u"人事档案"_s, shared), archive) << "the archive row as it was before the resignation";
    EXPECT_EQ(count("select count(*) from [员工离职]"), 0);
    // The leaving kind and date are kept beside the new ones. The remark was left empty and is
    // stored as null.
    EXPECT_EQ(rowsOf(u"员工复职"_s, {u"编号"_s, u"姓名"_s, u"离职类型"_s, u"离职时间"_s, u"复职类型"_s, u"复职时间"_s, u"备注"_s}),
              QStringList{u"1001|张三|辞职|2024-05-01|返聘|2024-05-31|<null>"_s});
    // The archive also holds 1002, so just its first row, that of 1001, is compared.
    EXPECT_EQ(rowsOf(u"员工复职"_s, {u"Image"_s}), rowsOf(u"人事档案"_s, {u"Image"_s}).mid(0, 1));
    // The test touched neither box, so a new re-hire restores the contracts and the insurance
    // without being asked to.
    EXPECT_EQ(states("合同管理", "合同状态"), (QStringList{u"1001|别人|生效"_s, u"1001|张三|生效"_s, u"1002|李四|生效"_s}));
    EXPECT_EQ(states("保险管理", "保险状态"), (QStringList{u"1001|张三|投保中"_s, u"1002|李四|投保中"_s}));
    EXPECT_EQ(rehires()->recordSet().recordCount(), 1);
}

TEST_P(LeaverWindows, CancellingANewReHireAndEditingOneMoveNothing)
{
    StaffMoves::resign(db(), u"总公司"_s, {u"1001"_s}, {u"辞职"_s, u"2024-05-01"_s, u"R"_s, true, true});
    // Taken over all columns, row keys included, so a leaver deleted and written again would show
    // up as a difference.
    const QStringList leavers = rowsOf(u"员工离职"_s, db().columns(u"员工离职"_s));
    rehire(u"1001"_s, 1, [&](RecordEditForm &edit) { edit.findChild<QPushButton *>(u"BitBtn3"_s)->click(); });
    EXPECT_EQ(count("select count(*) from [员工复职]"), 0);
    EXPECT_EQ(rowsOf(u"员工离职"_s, db().columns(u"员工离职"_s)), leavers);
    // Just 1002: the cancelled re-hire did not bring 1001 back.
    EXPECT_EQ(count("select count(*) from [人事档案]"), 1);
    EXPECT_EQ(rehires()->recordSet().recordCount(), 0);

    // An existing re-hire: no question, no move; the ticked restore runs again.
    db().exec(u"insert into [员工复职] ([编号],[姓名],[复职类型],[复职时间]) values ('1001','张三','返聘','2024-05-02')"_s);
    RecordListForm *list = rehires();
    whenShown(list->editForm(), [&] {
        RecordEditForm &edit = *list->editForm();
        EXPECT_EQ(edit.windowTitle(), u"修改复职记录"_s);
        // The contract box is ticked and the insurance box is not, so at the end the contract of
        // 1001 is 生效 while its insurance is still 退保中.
        edit.plainTick(u"CheckBox1"_s)->setChecked(true);
        edit.plainTick(u"CheckBox2"_s)->setChecked(false);
        edit.findChild<QPlainTextEdit *>(u"DBMemo1"_s)->setPlainText(u"补记"_s);
        edit.findChild<QPushButton *>(u"BitBtn1"_s)->click();
    });
    list->editRecord();
    // One message and no question: editing asks for no confirmation, unlike a new re-hire.
    EXPECT_EQ(script.texts(), QStringList{u"操作成功！"_s});
    EXPECT_EQ(rowsOf(u"员工复职"_s, {u"编号"_s, u"备注"_s}), QStringList{u"1001|补记"_s});
    // The leaver with the same number stays where he is, because editing a re-hire does not repeat
    // the move.
    EXPECT_EQ(rowsOf(u"员工离职"_s, db().columns(u"员工离职"_s)), leavers);
    EXPECT_EQ(states("合同管理", "合同状态"), (QStringList{u"1001|别人|生效"_s, u"1001|张三|生效"_s, u"1002|李四|生效"_s}));
    EXPECT_EQ(states("保险管理", "保险状态"), (QStringList{u"1001|张三|退保中"_s, u"1002|李四|投保中"_s}));
}

TEST_P(LeaverWindows, OfTwoLeaversSharingANumberThePickedOneComesBack)
{
    // The rows agree in number, name and department and differ in the leaving kind, so the kind is
    // what tells them apart below.
    db().exec(u"insert into [员工离职] ([编号],[姓名],[所属部门],[离职类型]) values "
                "('1005','王五','总公司\\生产部','辞职'),('1005','王五','总公司\\生产部','辞退')"_s);
    picker()->ADOQuery1(); // created before the list opens it
    rehire(u"1005"_s, 2, [&](RecordEditForm &edit) {
        script.answer(Prompt::Answer::Yes);
        saveRehire(edit);
    });
    EXPECT_EQ(script.last().text, u"操作成功！"_s);
    const QStringList left = rowsOf(u"员工离职"_s, {u"编号"_s, u"离职类型"_s});
    ASSERT_EQ(left.size(), 1);
    const QStringList back = rowsOf(u"员工复职"_s, {u"编号"_s, u"离职类型"_s});
    ASSERT_EQ(back.size(), 1);
    // The inserts do not settle which kind sits on row 2, so the test compares the row left behind
    // with the one filed instead of naming a kind.
    EXPECT_NE(left.first(), back.first()) << "the other leaver row stays";
    EXPECT_EQ(count("select count(*) from [人事档案] where [编号]='1005'"), 1);
}

TEST_P(LeaverWindows, ATakenNumberIsReplacedByATypedOrAnAutomaticOne)
{
    // With a width of 4 and a counter of 7, the next automatic number is 0007 and the counter
    // moves on to 8.
    db().exec(u"update [系统信息] set [编号宽度]=4,[编号值]=7,[前置字符]='',[后置字符]=''"_s);
    struct Case {
        QString name;
        Prompt::Answer answer; // to the number question
        QStringList typed;     // the numbers typed in turn; a null text cancels
        QStringList refusals;  // what the typed numbers were refused with
        QString archiveNumber;       // empty: nothing written
        int counter;
    };
    // In the first case the empty text and the taken 1002 are refused in turn, then " 2001 " is
    // accepted without its spaces and the counter stays at 7. The second case takes 0007 and moves
    // the counter to 8. In the third a null text, which is not the same as an empty one, cancels.
    const QList<Case> cases = {
        {u"typed"_s, Prompt::Answer::Yes, {u""_s, u"1002"_s, u" 2001 "_s},
         {u"编号不能为空！"_s, u"此编号已经被其他人所使用！"_s}, u"2001"_s, 7},
        {u"automatic"_s, Prompt::Answer::No, {}, {}, u"0007"_s, 8},
        {u"cancelled"_s, Prompt::Answer::Yes, {QString()}, {}, QString(), 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The cases share one database, so each starts by removing what the one before it wrote
        // and setting the counter back to 7.
        db().exec(u"delete from [员工离职]"_s);
        db().exec(u"delete from [员工复职]"_s);
        db().exec(u"delete from [人事档案] where [编号]<>'1001' and [编号]<>'1002'"_s);
        db().exec(u"update [系统信息] set [编号值]=7"_s);
        // The leaver 1001 whose number a new employee took meanwhile.
        db().exec(u"insert into [员工离职] ([编号],[姓名],[所属部门],[离职类型],[离职时间]) values "
                    "('1001','张三旧','总公司\\生产部','辞职','2023-01-02')"_s);
        script.clear();
        bool stillOpen = false;
        rehire(u"1001"_s, 1, [&](RecordEditForm &edit) {
            // Two questions come up in this order: the confirmation of the re-hire, then what to
            // do about the taken number.
            script.answer(Prompt::Answer::Yes);
            script.answer(c.answer);
            for (const QString &typed : c.typed)
                script.answerText(typed);
            saveRehire(edit);
            stillOpen = edit.isVisible();
        });
        // Needed before at(1) and mid(2) below: prompt 0 is the confirmation and prompt 1 the
        // number question.
        ASSERT_GE(script.shown().size(), 2);
        EXPECT_EQ(script.shown().at(1).text, u"此编号已经被其他人所使用！选择【是】手动输入新的编号，选择【否】系统进行自动编号！"_s);
        QStringList refusals;
        for (const auto &shown : script.shown().mid(2)) {
            // The icon separates the refusals from the other prompts that follow, such as the
            // final success message.
            if (shown.icon == Prompt::Icon::Exclamation)
                refusals << shown.text;
        }
        EXPECT_EQ(refusals, c.refusals);
        EXPECT_EQ(db().scalar(u"select [编号值] from [系统信息]"_s).toInt(), c.counter);
        // After a cancelled number nothing has moved: the leaver is still there, no re-hire is
        // filed and the archive holds its two employees.
        if (c.archiveNumber.isEmpty()) {
            EXPECT_TRUE(stillOpen) << "cancelling the number leaves the window open";
            EXPECT_EQ(count("select count(*) from [员工复职]"), 0);
            EXPECT_EQ(count("select count(*) from [员工离职]"), 1);
            EXPECT_EQ(count("select count(*) from [人事档案]"), 2);
            continue;
        }
        EXPECT_FALSE(stillOpen);
        EXPECT_EQ(script.last().text, u"操作成功！"_s);
        // The leaver comes back under the new number, while the employee who now holds 1001 keeps
        // it.
        EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案] where [编号]=?"_s, {c.archiveNumber}).toString(), u"张三旧"_s);
        EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案] where [编号]='1001'"_s).toString(), u"张三"_s);
        // The re-hire record keeps the old number 1001, although the archive row carries the new
        // one.
        EXPECT_EQ(rowsOf(u"员工复职"_s, {u"编号"_s, u"姓名"_s}), QStringList{u"1001|张三旧"_s});
        EXPECT_EQ(count("select count(*) from [员工离职]"), 0);
    }
}

// The operator chooses the automatic number for a re-hire while another
// workstation saves a new employee: the number is taken from the counter as
// the re-hire is saved, so both are saved, with two numbers, and the counter
// moved for each.
TEST_P(LeaverWindows, AnAutomaticNumberIsTakenAsTheReHireIsSaved)
{
    db().exec(u"update [系统信息] set [编号宽度]=4,[编号值]=7,[前置字符]='',[后置字符]=''"_s);
    db().exec(u"insert into [员工离职] ([编号],[姓名],[所属部门],[离职类型],[离职时间]) values "
                "('1001','张三旧','总公司\\生产部','辞职','2023-01-02')"_s);
    // Filled in by the other workstation's step and compared with the re-hire's own number at the
    // end.
    QString theirs;
    // Set up before the re-hire begins, so the other workstation takes its number and files its
    // employee in the middle of the save.
    OtherWorkstationAt meanwhile(testDb(), OtherWorkstationAt::firstWrite(), [&](Db &other) {
        theirs = Numbering::takeNum(other);
        other.exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,'新人','总公司\\生产部')"_s, {theirs});
    });
    rehire(u"1001"_s, 1, [&](RecordEditForm &edit) {
        script.answer(Prompt::Answer::Yes);
        script.answer(Prompt::Answer::No); // 系统进行自动编号
        saveRehire(edit);
    });
    // If the other workstation never got its turn, two different numbers would prove nothing.
    ASSERT_TRUE(meanwhile.reached());
    // Waits for the other side and shows that it ended without an error; theirs is read after this
    // point.
    EXPECT_EQ(meanwhile.join(), std::nullopt);
    EXPECT_EQ(script.last().text, u"操作成功！"_s);
    const QString ours = db().scalar(u"select [编号] from [人事档案] where [姓名]='张三旧'"_s).toString();
    // Either side may come first, so the pair is compared as a set. Had both received the same
    // number, the set would hold one entry and the check would fail.
    EXPECT_EQ(QSet<QString>({ours, theirs}), QSet<QString>({u"0007"_s, u"0008"_s}));
    EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案] where [编号]=?"_s, {theirs}).toString(), u"新人"_s);
    // The counter started at 7 and two numbers were taken.
    EXPECT_EQ(db().scalar(u"select [编号值] from [系统信息]"_s).toInt(), 9);
}

TEST_P(LeaverWindows, TheListsFollowTheArchiveTitlesAtEveryShowing)
{
    // The flag is bound as a parameter, so the statement contains no boolean literal.
    db().exec(u"update [人事档案界面] set [标题名]='员工姓名X',[宽度]=120,[是否显示]=? where [列名]='姓名'"_s, {true});
    RecordListForm *list = resignations();
    DataGrid *grid = list->grid();
    whenShown(list, [] {});
    // The titles are applied when the list is shown, so the grid is examined after this call.
    list->showModal();
    const int name = grid->columnOf(u"姓名"_s);
    const int kind = grid->columnOf(u"离职类型"_s);
    // The column numbers are used as indexes below, so the test stops here if either column is not
    // found.
    ASSERT_GT(name, 0);
    ASSERT_GT(kind, 0);
    EXPECT_EQ(grid->columnTitle(name), u"员工姓名X"_s);
    EXPECT_EQ(grid->columnWidth(name), 120);
    EXPECT_TRUE(grid->isColumnVisible(name));
    EXPECT_EQ(grid->columnTitle(kind), u"离职类型"_s) << "a column no row names keeps its design";
    EXPECT_EQ(grid->columnWidth(kind), 80);

    // The same window object is shown again, so the change has to be picked up at the showing and
    // not when the window was created.
    db().exec(u"update [人事档案界面] set [是否显示]=? where [列名]='姓名'"_s, {false});
    whenShown(list, [] {});
    list->showModal();
    EXPECT_FALSE(grid->isColumnVisible(name));
}

TEST_P(LeaverWindows, TheNavigatorOpensTheListsByRightAndMode)
{
    auto *page = windows->as<NavigatorPanel>(u"TfrmSundd"_s);
    // The query right without the right to manage; the entries that need the latter must refuse.
    dm.op.rightDdFind = true;
    dm.op.rightDdMan = false;
    // Counts the history lines with exactly this text.
    auto history = [&](const char *line) {
        return db().scalar(u"select count(*) from [历史记录] where [操作内容]=?"_s, {QString::fromUtf8(line)}).toInt();
    };
    // 调动查询 only: the query and report entries open, 员工调动 does not.
    RecordServices::current().advancedQuery = [](const QueryFields &, const QString &) -> std::optional<QString> {
        return u"where 1=1 order by [员工编号]"_s;
    };
    auto *transfers = windows->as<RecordListForm>(u"TfrmDiaoDong"_s);
    for (const char *entry : {"Image6", "Image10"}) {
        whenShown(transfers, [] {});
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(entry)), OpenOutcome::Shown) << entry;
    }
    EXPECT_EQ(page->clickEntry(u"Image1"_s), OpenOutcome::NoRight);
    EXPECT_EQ(script.last().text, u"您没有操作此功能的权限！"_s);
    // A refused entry must not appear in the history as if the list had been opened.
    EXPECT_EQ(history("进入【员工调动】"), 0);

    dm.op.rightLzMan = true;
    dm.op.rightLzFind = true;
    dm.op.rightFzMan = true;
    dm.op.rightFzFind = true;
    auto *leavers = windows->as<RecordListForm>(u"TfrmLiZhi"_s);
    bool managed = false;
    // The window is closed again by the time the click returns, so its menu and title are noted
    // while it is up.
    whenShown(leavers, [&] { managed = leavers->toolbars().gridMenu() != nullptr && leavers->windowTitle() == u"员工离职管理"_s; });
    EXPECT_EQ(page->clickEntry(u"Image4"_s), OpenOutcome::Shown);
    EXPECT_TRUE(managed);
    EXPECT_EQ(history("进入【员工离职】"), 1);

    QString title;
    // Returning nothing stands for a cancelled query. The title and the sort fields offered are
    // examined on the way.
    RecordServices::current().advancedQuery = [&](const QueryFields &fields, const QString &t) -> std::optional<QString> {
        title = t;
        EXPECT_FALSE(fields.sort.contains(u"备注"_s));
        return std::nullopt;
    };
    EXPECT_EQ(page->clickEntry(u"Image7"_s), OpenOutcome::Cancelled);
    EXPECT_EQ(title, u"员工离职_高级查询"_s);
    EXPECT_FALSE(leavers->isVisible());

    auto *rehired = windows->as<RecordListForm>(u"TfrmFuZhi"_s);
    whenShown(rehired, [] {});
    EXPECT_EQ(page->clickEntry(u"Image5"_s), OpenOutcome::Shown);
    bool reduced = false;
    // This is the window that was just opened for managing, so the report mode has to take the
    // grid menu and the add button away again.
    whenShown(rehired, [&] {
        reduced = rehired->toolbars().gridMenu() == nullptr && rehired->windowTitle() == u"员工复职报表"_s
            && rehired->findChild<QToolButton *>(u"SpeedButton24"_s)->isVisible()
            && !rehired->findChild<QToolButton *>(u"SpeedButton1"_s)->isVisible();
    });
    EXPECT_EQ(page->clickEntry(u"Image8"_s), OpenOutcome::Shown);
    EXPECT_TRUE(reduced);
}

TEST_P(LeaverWindows, TheReminderCentreCountsTodaysResignationAndReHire)
{
    // The default date of the resignation is the sign-in day, so both employees count as leavers
    // of today.
    resign({u"1001"_s, u"1002"_s}, [&](RecordEditForm &edit) { fill(edit, {}); });
    rehire(u"1002"_s, 1, [&](RecordEditForm &edit) {
        script.answer(Prompt::Answer::Yes);
        saveRehire(edit);
    });
    QHash<QString, QString> amounts;
    // Keyed by the item's text, so the checks do not depend on the order of the reminder rows.
    for (const Reminders::Row &r : Reminders::basicRows(db(), kToday, Reminders::LeadDays::read(db())))
        amounts.insert(r.item, r.amount());
    // Two resigned and one was re-hired. The re-hire takes its row out of the leavers, so 2 - 1 =
    // 1.
    EXPECT_EQ(amounts.value(u"今日离职人员"_s), u"1人"_s) << "1002 came back";
    EXPECT_EQ(amounts.value(u"本月离职人员"_s), u"1人"_s);
    EXPECT_EQ(amounts.value(u"今日复职人员"_s), u"1人"_s);
    EXPECT_EQ(amounts.value(u"本月复职人员"_s), u"1人"_s);
    // The next day is 2024-06-01, on which nobody resigned or came back.
    const auto tomorrow = Reminders::basicRows(db(), kToday.addDays(1), Reminders::LeadDays::read(db()));
    for (const Reminders::Row &r : tomorrow) {
        // Just the two rows counted by day are checked; the monthly ones are not examined for this
        // date.
        if (r.item == u"今日离职人员"_s || r.item == u"今日复职人员"_s) {
            EXPECT_EQ(r.count, 0) << r.item.toStdString();
        }
    }
}

} // namespace
