// The personal-history lists (社会关系, 工作经历, 学习经历, 奖励处分) and title
// evaluation as an operator drives them: the summaries they keep in the
// archive, their required fields, deletes, the continue variant, the reward
// grid's colours, their toolbars and the navigator entries.
#include "frame/frame_fixture.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/records/refusal.h"

#include "archive/historymodules.h"
#include "archive/historysummary.h"
#include "archive/renshiNavigator.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/scope.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/scopedrecordservices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the history lists and title evaluation. A test typically picks employees with pick,
// opens a list with open, and works its edit form inside whenShown, which has to be armed before
// the call that shows the form. Outcomes are then read back from the database with memo and count,
// so the expectations cover what was stored as well as what the window shows.
class HistoryModules : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        // Both rights start out granted so that tests reach the modules without refusals; the
        // navigator test takes rightRsMan away again to provoke one.
        dm.op.rightRsMan = true;
        dm.op.rightZcpd = true;
        // The three departments are chosen for the scope: 1001 sits in 生产部 itself, 1002 in a
        // workshop below it, and 1003 in 生产部二, a sibling whose name merely begins with the same
        // text. A scope check by bare text prefix would wrongly let 1003 in, which the navigator
        // test would notice.
        const char *const people[][3] = {{"1001", "王小明", "总公司\\生产部"},
                                         {"1002", "李雷", "总公司\\生产部\\一车间"},
                                         {"1003", "赵六", "总公司\\生产部二"}};
        for (const auto &p : people)
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,?)"_s,
                      {QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2])});
        const int root = rootDepartmentId(db());
        // The id is kept because 一车间 must hang below 生产部; with root as its parent the tree would
        // no longer agree with the path stored for employee 1002.
        const int production = insertDepartment(db(), root, u"生产部"_s, 1);
        insertDepartment(db(), production, u"一车间"_s, 1);
        insertDepartment(db(), root, u"生产部二"_s, 2);
        // Emptied before the single insert so that tests can count on exactly one political status
        // in the combo box, whatever the table held before.
        db().exec(u"delete from [政治面貌]"_s);
        db().exec(u"insert into [政治面貌] ([政治面貌]) values ('党员')"_s);
        // Answers as if the operator had confirmed the employee picker. Who was picked comes from
        // the rows that pick writes to 选择员工, so a test has to call pick before it adds a record.
        RecordServices::current().pickEmployees = [] { return true; };
        // Answers as a cancelled date dialog and only counts the request, so a test can tell from
        // datesPicked whether a click on a date edit went through the dialog at all.
        RecordServices::current().pickDate = [this](const QVariant &) -> std::optional<QString> {
            ++datesPicked;
            return std::nullopt;
        };
        // Built last, over the dm that sign-in has filled. Both registrations are needed: the
        // tests ask this one registry for archive pages by name, and those pages use the frame's
        // windows as well.
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerArchivePages(*windows);
    }
    void TearDown() override
    {
        // The registry refers to dm, so its windows go before the base class tears down. Left to
        // the member's destructor they would outlive that step, because the fixture object is
        // destroyed only after TearDown returns.
        windows.reset();
        DataModuleTest::TearDown();
    }

    // A module's list over the operator's scope, as its navigator entry opens it.
    RecordListForm *open(const char *name, const char *table)
    {
        auto *list = windows->as<RecordListForm>(QString::fromUtf8(name));
        list->setListMode(ListMode::lmManage);
        // whereDep supplies the whole where clause, so nothing but the order may follow it. Rows
        // of the same employee share the sort key, so their order among themselves is not fixed by
        // this statement.
        list->openList(u"select * from [%1] "_s.arg(QString::fromUtf8(table)) + whereDep(dm.op.depRight)
                       + u" order by [员工编号]"_s);
        return list;
    }
    // Employees picked in the employee picker, in this order.
    void pick(const QStringList &numbers)
    {
        // The old selection is removed first, so each call replaces the picks instead of adding to
        // them. The rows go in one at a time to keep the caller's order, which matters where only
        // the first picked employee is used. Name and department are copied from the archive; a
        // number that is not there adds no row.
        db().exec(u"delete from [选择员工]"_s);
        for (const QString &no : numbers)
            db().exec(u"insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[操作员]) "
                                     "select [编号],[姓名],[所属部门],'admin' from [人事档案] where [编号]=?"_s,
                      {no});
    }
    QVariant memo(const QString &table, const QString &number)
    {
        // Each summary lives in an archive column that bears the name of its module's table, so
        // one name serves both memo and count. A column name cannot be a bound parameter and is
        // put into the text instead. The QVariant is returned as it is because tests distinguish
        // Null from an empty text.
        return db().scalar(u"select [%1] from [人事档案] where [编号]=?"_s.arg(table), {number});
    }
    int count(const QString &table)
    {
        // Counts the whole table without the operator's scope, so a row stored for the wrong
        // employee shows up too.
        return db().scalar(u"select count(*) from [%1]"_s.arg(table)).toInt();
    }
    static void type(RecordEditForm *edit, const char *objectName, const QString &text)
    {
        QWidget *w = edit->findChild<QWidget *>(QString::fromLatin1(objectName));
        // A failed assertion here leaves only this helper; the calling test runs on and reports
        // its own failures afterwards.
        ASSERT_NE(w, nullptr) << objectName;
        if (auto *combo = qobject_cast<QComboBox *>(w))
            w = combo->lineEdit();
        typeInto(qobject_cast<QLineEdit *>(w), text);
    }
    // Adds one social relation through the list's 添加 for the first picked employee.
    void addRelation(RecordListForm *list, const QString &name, const QString &relation)
    {
        RecordEditForm *edit = list->editForm();
        whenShown(edit, [&] {
            type(edit, "DBEdit4", name);
            type(edit, "DBComboBox1", relation);
            click(edit, "BitBtn2");
        });
        list->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
    }

    std::unique_ptr<WindowRegistry> windows;
    ScopedRecordServices services;
    ScriptedPrompt script;
    // Raised by the pickDate function that prepare installs; tests compare it before and after a
    // click on a date edit.
    int datesPicked = 0;
};
KORVAN_ENGINES(HistoryModules);

// Ends each summary line, the last one included, so a summary of two rows reads line, return,
// line, return. It is a lone carriage return, and a line feed added to it would break the
// comparisons below.
const QString kCR = u"\r"_s;

// Follows one employee's summary through two adds in a single showing of the form, a delete that
// leaves one row, and a delete that leaves none, comparing the whole stored text after each stage.
TEST_P(HistoryModules, SocialRelationsKeepTheSummaryLineByLine)
{
    pick({u"1001"_s});
    RecordListForm *list = open("TfrmShgx", "社会关系");
    RecordEditForm *edit = list->editForm();
    EXPECT_EQ(edit->objectName(), u"TfrmAddShgx"_s);
    // Starts as true so that the later expectation holds only if whenShown has actually reported
    // the form as closed by the final save.
    bool stillOpen = true;
    whenShown(edit, [&] {
        EXPECT_EQ(edit->windowTitle(), u"添加社会关系"_s);
        EXPECT_EQ(edit->findChild<QLineEdit *>(u"DBEdit1"_s)->text(), u"1001"_s);
        EXPECT_EQ(edit->findChild<QLineEdit *>(u"DBEdit3"_s)->text(), u"总公司\\生产部"_s);
        auto *status = edit->findChild<QComboBox *>(u"DBComboBox2"_s);
        // One entry, since prepare left a single status in the dictionary. The insert further down
        // raises this to two at the next showing.
        ASSERT_EQ(status->count(), 1);
        EXPECT_EQ(status->itemText(0), u"党员"_s);
        EXPECT_EQ(edit->findChild<QComboBox *>(u"DBComboBox1"_s)->count(), 11);
        type(edit, "DBEdit4", u"张三"_s);
        type(edit, "DBComboBox1", u"父亲"_s);
        type(edit, "DBDateTimeEditEh1", u"1960-01-02"_s);
        type(edit, "DBEdit5", u"单位A"_s);
        type(edit, "DBComboBox2", u"党员"_s);
        // This value appears nowhere in the expected summary, so the comparison also pins that the
        // field is left out of the text.
        type(edit, "DBEdit7", u"13900000000"_s);
        click(edit, "BitBtn1"); // 保存继续: the next relation of the same employee
        // Insert state after saving means the first row has been posted and a fresh one begun. The
        // employee fields are filled again while the member name is blank, so 李四 can be typed
        // without picking 王小明 a second time.
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(edit->findChild<QLineEdit *>(u"DBEdit2"_s)->text(), u"王小明"_s);
        EXPECT_EQ(edit->findChild<QLineEdit *>(u"DBEdit4"_s)->text(), QString());
        EXPECT_EQ(edit->windowTitle(), u"添加社会关系"_s);
        type(edit, "DBEdit4", u"李四"_s);
        type(edit, "DBComboBox1", u"母亲"_s);
        click(edit, "BitBtn2");
    }, &stillOpen);
    list->findChild<QToolButton *>(u"SpeedButton1"_s)->click();
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(count(u"社会关系"_s), 2);
    // The second line shows the rule for missing values: label and separator stay and only the
    // value is empty, as in 出生日期：， for 李四, who was entered with just a name and a relation.
    EXPECT_EQ(memo(u"社会关系"_s, u"1001"_s).toString(),
              u"张三：父亲，出生日期：1960-01-02，工作单位：单位A，政治面貌：党员"_s + kCR
                  + u"李四：母亲，出生日期：，工作单位：，政治面貌："_s + kCR);

    // The political statuses are read again at the next show.
    db().exec(u"insert into [政治面貌] ([政治面貌]) values ('团员')"_s);
    whenShown(edit, [&] { EXPECT_EQ(edit->findChild<QComboBox *>(u"DBComboBox2"_s)->count(), 2); });
    list->editRecord();

    // Deleting rebuilds; the last delete leaves an empty text, not Null.
    list->recordSet().locate(u"成员姓名"_s, u"李四"_s);
    // The answer is queued before the click because the confirmation is asked and answered within
    // it.
    script.answer(Prompt::Answer::Yes);
    list->findChild<QToolButton *>(u"SpeedButton3"_s)->click();
    EXPECT_EQ(script.last().text, u"是否确定删除当前关系记录？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(memo(u"社会关系"_s, u"1001"_s).toString(),
              u"张三：父亲，出生日期：1960-01-02，工作单位：单位A，政治面貌：党员"_s + kCR);
    // Only 张三 is left, so he is the current row and needs no locate. This delete calls the method
    // directly, where the previous one went through the toolbar button.
    script.answer(Prompt::Answer::Yes);
    list->deleteOne();
    const QVariant last = memo(u"社会关系"_s, u"1001"_s);
    // The text alone cannot settle this, because a Null also converts to an empty string; isNull
    // tells a rebuilt empty summary from one that was never written.
    EXPECT_FALSE(last.isNull());
    EXPECT_EQ(last.toString(), QString());
}

// Covers two awkward inputs at once. With both dates missing the line still begins with the bare ～
// that would stand between them, and the company's apostrophe must reach the archive unchanged,
// which a statement with the text pasted in unescaped would not manage. The closing comma belongs
// to a last field that was left empty.
TEST_P(HistoryModules, AWorkRowWithoutDatesAndAQuoteInItsCompany)
{
    pick({u"1002"_s});
    RecordListForm *list = open("TfrmGzJl", "工作经历");
    RecordEditForm *edit = list->editForm();
    whenShown(edit, [&] {
        type(edit, "DBEdit4", u"O'Neil Ltd"_s);
        type(edit, "DBEdit5", u"技术员"_s);
        click(edit, "BitBtn2");
    });
    list->addRecord();
    EXPECT_EQ(memo(u"工作经历"_s, u"1002"_s).toString(),
              u"～，O'Neil Ltd，技术员，"_s + kCR);
}

// Row and summary must be stored together or not at all. The test makes only the archive update
// fail, then checks that the relation row is absent after a failed add and still present after a
// failed delete.
TEST_P(HistoryModules, ASummaryThatCannotBeWrittenLeavesTheRowUnsaved)
{
    pick({u"1001"_s});
    RecordListForm *list = open("TfrmShgx", "社会关系");
    RecordEditForm *edit = list->editForm();
    // Refuses updates of 人事档案 under the condition 1=1, which holds for any row. Inserts into 社会关系
    // are not covered, so the failure comes from the summary write and not from the row itself.
    DbRefusal refusal(db(), u"人事档案"_s, u"update"_s, u"1=1"_s,
                      u"archive locked"_s);
    whenShown(edit, [&] {
        type(edit, "DBEdit4", u"张三"_s);
        type(edit, "DBComboBox1", u"父亲"_s);
        click(edit, "BitBtn2");
        EXPECT_TRUE(script.last().text.contains(u"archive locked"_s)) << script.last().text.toStdString();
        EXPECT_TRUE(edit->isVisible());
        // The form stays up in Insert state with the typed values intact, which is what makes the
        // retry below possible.
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(count(u"社会关系"_s), 0) << "the row goes with its summary";
        // With the refusal gone, the same button is pressed without typing anything again. The
        // count of one afterwards proves both that the values survived and that the failed attempt
        // left no second row behind.
        refusal.lift();
        click(edit, "BitBtn2");
    });
    list->addRecord();
    EXPECT_EQ(count(u"社会关系"_s), 1);
    EXPECT_EQ(memo(u"社会关系"_s, u"1001"_s).toString(),
              u"张三：父亲，出生日期：，工作单位：，政治面貌："_s + kCR);

    // A delete whose summary cannot be written keeps the row too.
    DbRefusal again(db(), u"人事档案"_s, u"update"_s, u"1=1"_s,
                    u"archive locked"_s);
    // The operator confirms the delete, so the prompt checked next is the error that follows the
    // confirmation.
    script.answer(Prompt::Answer::Yes);
    list->deleteOne();
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(count(u"社会关系"_s), 1);
    // The open list is checked besides the table: it must not drop a row that the database still
    // holds.
    EXPECT_EQ(list->recordSet().recordCount(), 1);
}

TEST_P(HistoryModules, RequiredFieldsPostNothing)
{
    pick({u"1001"_s});
    // One way to miss a required field. fill enters some other value, so the record is not blank
    // when it is refused; focused names the control that must receive the focus afterwards.
    struct Case {
        const char *window;
        const char *table;
        std::function<void(RecordEditForm *)> fill;
        QString message;
        QString focused;
    };
    // 社会关系 appears twice because its two required fields share one message: only the focus tells
    // which was missing. With the relation filled it goes to DBEdit4, with the name filled to
    // DBComboBox1.
    const std::vector<Case> cases = {
        {"TfrmShgx", "社会关系", [](RecordEditForm *e) { type(e, "DBComboBox1", u"父亲"_s); },
         u"成员姓名和与本人关系必须填写！"_s, u"DBEdit4"_s},
        {"TfrmShgx", "社会关系", [](RecordEditForm *e) { type(e, "DBEdit4", u"张三"_s); },
         u"成员姓名和与本人关系必须填写！"_s, u"DBComboBox1"_s},
        {"TfrmGzJl", "工作经历", [](RecordEditForm *e) { type(e, "DBEdit5", u"技术员"_s); },
         u"工作单位必须填写！"_s, u"DBEdit4"_s},
        {"TfrmXxjl", "学习经历", [](RecordEditForm *e) { type(e, "DBEdit7", u"数学"_s); },
         u"学校名称必须填写！"_s, u"DBEdit4"_s},
        {"TfrmJlcf", "奖励处分", [](RecordEditForm *e) { type(e, "DBEdit6", u"迟到"_s); },
         u"奖惩类型必须填写！"_s, u"DBEdit4"_s},
        {"TfrmZcpd", "职称评定", [](RecordEditForm *e) { type(e, "DBComboBox2", u"考试"_s); },
         u"取得职称必须填写！"_s, u"DBComboBox1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " " + c.focused.toStdString());
        RecordListForm *list = open(c.window, c.table);
        RecordEditForm *edit = list->editForm();
        whenShown(edit, [&] {
            c.fill(edit);
            // Saving and save-and-continue must both refuse. Since a refusal leaves the form open
            // in Insert state, the second button can be tried in the same showing.
            for (const char *button : {"BitBtn2", "BitBtn1"}) {
                // Earlier prompts are dropped so that the size of one counts just the prompt
                // caused by this click.
                script.clear();
                click(edit, button);
                ASSERT_EQ(script.shown().size(), 1);
                EXPECT_EQ(script.last().text, c.message);
                EXPECT_EQ(script.last().caption, u"提示"_s);
                EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
                // If the focus sits in the line edit inside a combo box, the name to compare is
                // that of the box, so the check climbs one level to the parent.
                QWidget *focus = edit->focusWidget();
                if (focus && qobject_cast<QComboBox *>(focus->parentWidget()))
                    focus = focus->parentWidget();
                ASSERT_NE(focus, nullptr);
                EXPECT_EQ(focus->objectName(), c.focused);
                EXPECT_TRUE(edit->isVisible());
                EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
            }
            // Cancelling ends the pending insert. The Browse state expected after addRecord
            // depends on it, and so does the next case, which may open the same list again.
            click(edit, "BitBtn3");
        });
        list->addRecord();
        EXPECT_EQ(count(QString::fromUtf8(c.table)), 0);
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Browse);
    }
    // Null is the telling value here: a rebuild over no rows would have left an empty text, as
    // deleting the last relation does.
    EXPECT_TRUE(memo(u"社会关系"_s, u"1001"_s).isNull()) << "no summary written";
}

// Title evaluation accepts typed dates and checks them on saving, whereas the work history's date
// edit asks the date dialog. The shared counter datesPicked shows the difference: it stays at 0
// after the first click and reaches 1 after the second.
TEST_P(HistoryModules, TitleEvaluationTypesItsDatesAndReadsItsTitlesFromTheDictionary)
{
    db().exec(u"insert into [职称] ([职称]) values ('工程师')"_s);
    db().exec(u"insert into [职称] ([职称]) values ('高级工程师')"_s);
    db().exec(u"insert into [取得方式] ([取得方式]) values ('评审')"_s);
    db().exec(u"update [人事档案] set [社会关系]='原样' where [编号]='1001'"_s);
    pick({u"1001"_s});
    RecordListForm *list = open("TfrmZcpd", "职称评定");
    RecordEditForm *edit = list->editForm();
    whenShown(edit, [&] {
        EXPECT_EQ(edit->windowTitle(), u"添加职称评定"_s);
        // The two titles inserted above fill both DBComboBox1 and DBComboBox3, while the single
        // 取得方式 entry fills DBComboBox2.
        EXPECT_EQ(edit->findChild<QComboBox *>(u"DBComboBox1"_s)->count(), 2);
        EXPECT_EQ(edit->findChild<QComboBox *>(u"DBComboBox3"_s)->count(), 2);
        EXPECT_EQ(edit->findChild<QComboBox *>(u"DBComboBox2"_s)->count(), 1);
        auto *obtained = edit->findChild<QLineEdit *>(u"DBDateTimeEditEh1"_s);
        QTest::mouseClick(obtained, Qt::LeftButton);
        EXPECT_EQ(datesPicked, 0) << "a typed date opens no dialog";
        type(edit, "DBComboBox1", u"工程师"_s);
        // Well formed but impossible, as February 2023 has 28 days. The refusal names the field
        // and stores nothing, and the form stays open so that the date can be corrected to
        // 2023-02-28 and saved.
        type(edit, "DBDateTimeEditEh1", u"2023-02-30"_s);
        click(edit, "BitBtn2");
        EXPECT_EQ(script.last().text, u"【取得时间】不是正确的日期！"_s);
        EXPECT_EQ(count(u"职称评定"_s), 0);
        type(edit, "DBDateTimeEditEh1", u"2023-02-28"_s);
        type(edit, "DBDateTimeEditEh2", u"2026-03-01"_s);
        click(edit, "BitBtn2");
    });
    list->addRecord();
    const Rows rows = db().query(u"select * from [职称评定]"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"取得职称"_s).toString(), u"工程师"_s);
    EXPECT_EQ(rows.value(0, u"取得时间"_s).toString(), u"2023-02-28"_s);
    EXPECT_EQ(rows.value(0, u"下次申报时间"_s).toString(), u"2026-03-01"_s);

    // The date edits of the history modules go through the date dialog.
    RecordListForm *work = open("TfrmGzJl", "工作经历");
    whenShown(work->editForm(), [&] {
        QTest::mouseClick(work->editForm()->findChild<QLineEdit *>(u"DBDateTimeEditEh2"_s), Qt::LeftButton);
        EXPECT_EQ(datesPicked, 1);
    });
    work->addRecord();
}

// Runs a batch delete in a module that keeps a summary and in one that does not. The first must
// rewrite the archive text from the rows that are left; the second must not change any archive
// column.
TEST_P(HistoryModules, DeleteMarkedRebuildsTheSummaryOfWhatRemains)
{
    for (const char *unit : {"甲", "乙", "丙", "丁"})
        db().exec(u"insert into [工作经历] ([员工编号],[员工姓名],[所属部门],[工作单位]) values "
                                 "('1001','王小明','总公司\\生产部',?)"_s,
                  {QString::fromUtf8(unit)});
    db().exec(u"insert into [职称评定] ([员工编号],[员工姓名],[所属部门],[取得职称]) values "
                             "('1001','王小明','总公司\\生产部','工程师'),('1001','王小明','总公司\\生产部','技师')"_s);
    // A recognisable old text, so that the later comparison passes only if the delete has really
    // replaced it.
    db().exec(u"update [人事档案] set [工作经历]='原样' where [编号]='1001'"_s);
    RecordListForm *list = open("TfrmGzJl", "工作经历");
    // A single marked row is not enough for a batch delete: the operator gets a hint, no
    // confirmation is answered, and all four rows stay.
    list->grid()->markRow(0);
    list->deleteMarked();
    EXPECT_EQ(script.last().text, u"请按住【shift】键用鼠标选中多条记录！"_s);
    EXPECT_EQ(count(u"工作经历"_s), 4);
    // Rows 0, 2 and 3 stand for 甲, 丙 and 丁, which leaves 乙 as the survivor. Skipping row 1 shows
    // that the marks are followed and not a continuous range.
    for (int r : {0, 2, 3})
        list->grid()->markRow(r);
    script.answer(Prompt::Answer::Yes);
    list->findChild<QToolButton *>(u"SpeedButton16"_s)->click();
    EXPECT_EQ(count(u"工作经历"_s), 1);
    // Compares the stored text with one computed afresh from the remaining rows. The literal in
    // the next check is still needed, as a fault in the formatting itself would change both sides
    // here alike.
    EXPECT_EQ(memo(u"工作经历"_s, u"1001"_s).toString(),
              HistorySummary::text(db(), u"工作经历"_s, u"1001"_s));
    EXPECT_EQ(memo(u"工作经历"_s, u"1001"_s).toString(), u"～，乙，，"_s + kCR);

    // Title evaluation keeps no summary: its deletes leave the archive alone.
    const Rows before = db().query(u"select * from [人事档案] order by [编号]"_s);
    RecordListForm *titles = open("TfrmZcpd", "职称评定");
    titles->grid()->markRow(0);
    titles->grid()->markRow(1);
    script.answer(Prompt::Answer::Yes);
    titles->deleteMarked();
    EXPECT_EQ(count(u"职称评定"_s), 0);
    // Compares all columns of all employees with the copy taken before the delete; the same order
    // by on both sides keeps the rows comparable.
    EXPECT_EQ(db().query(u"select * from [人事档案] order by [编号]"_s).data, before.data);
}

// In the first half nobody is picked, so the employee of the continued record can only come from
// the row just modified. The second half picks three employees out of number order to show that
// the first picked counts, not the lowest number.
TEST_P(HistoryModules, SaveContinueAfterModifyAndAddForTheFirstPicked)
{
    db().exec(u"insert into [学习经历] ([员工编号],[员工姓名],[所属部门],[学校名称]) values "
                             "('1002','李雷','总公司\\生产部\\一车间','一中')"_s);
    RecordListForm *list = open("TfrmXxjl", "学习经历");
    RecordEditForm *edit = list->editForm();
    whenShown(edit, [&] {
        EXPECT_EQ(edit->windowTitle(), u"修改学习经历"_s);
        type(edit, "DBEdit4", u"二中"_s);
        click(edit, "BitBtn1");
        // The change to 二中 has been posted and a new record begun, with employee and department
        // carried over. The title still says 修改 because it belongs to the showing, not to the
        // state of the record.
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(list->recordSet().value(u"员工编号"_s).toString(), u"1002"_s);
        EXPECT_EQ(list->recordSet().value(u"所属部门"_s).toString(), u"总公司\\生产部\\一车间"_s);
        EXPECT_EQ(edit->windowTitle(), u"修改学习经历"_s);
        type(edit, "DBEdit4", u"不要的"_s);
        EXPECT_EQ(edit->findChild<QPushButton *>(u"BitBtn3"_s)->text(), u"取消关闭"_s);
        click(edit, "BitBtn3");
    });
    list->findChild<QToolButton *>(u"SpeedButton2"_s)->click();
    const Rows rows = db().query(u"select [学校名称] from [学习经历]"_s);
    ASSERT_EQ(rows.size(), 1) << "取消关闭 discards only the new row";
    EXPECT_EQ(rows.value(0, u"学校名称"_s).toString(), u"二中"_s);
    EXPECT_EQ(memo(u"学习经历"_s, u"1002"_s).toString(), u"～，二中，，"_s + kCR);

    // With three employees picked, 添加 adds for the first of them only.
    pick({u"1002"_s, u"1001"_s, u"1003"_s});
    whenShown(edit, [&] {
        EXPECT_EQ(edit->view(), RecordEditForm::View::Identity);
        EXPECT_EQ(edit->findChild<QLineEdit *>(u"DBEdit1"_s)->text(), u"1002"_s);
        type(edit, "DBEdit4", u"三中"_s);
        click(edit, "BitBtn2");
    });
    list->addRecord();
    // Two rows for 1002 and two in the whole table together show that neither 1001 nor 1003
    // received one.
    EXPECT_EQ(db().scalar(u"select count(*) from [学习经历] where [员工编号]='1002'"_s).toInt(), 2);
    EXPECT_EQ(count(u"学习经历"_s), 2);
    EXPECT_TRUE(script.texts().filter(u"批量"_s).isEmpty()) << "no batch question";
}

TEST_P(HistoryModules, RewardRowsAreColouredByKind)
{
    // In this order the rows expect: 1 警告 plain, 2 惩罚 penalty, 3 奖励 stripe, 4 奖励 plain, 5 惩罚
    // penalty.
    const char *const kinds[] = {"警告", "惩罚", "奖励", "奖励", "惩罚"};
    for (const char *kind : kinds)
        db().exec(u"insert into [奖励处分] ([员工编号],[员工姓名],[所属部门],[奖惩类型]) values "
                                 "('1001','王小明','总公司\\生产部',?)"_s,
                  {QString::fromUtf8(kind)});
    RecordListForm *list = open("TfrmJlcf", "奖励处分");
    DataGrid *grid = list->grid();
    ASSERT_EQ(grid->model()->rowCount(), 5);
    const int kind = grid->columnOf(u"奖惩类型"_s);
    const QColor plain = QPalette().color(QPalette::Base);
    const QColor penalty(255, 202, 202);
    const QColor stripe = winColor(dm.oddRowColor);
    std::map<QString, int> seen;
    for (int row = 0; row < 5; ++row) {
        const QString value = grid->cellText(row, kind);
        // Rows are numbered from 0 in the grid but striped by their number from 1, so index 0 is
        // row 1 and counts as odd.
        const bool odd = (row + 1) % 2 == 1;
        SCOPED_TRACE(value.toStdString() + " row " + std::to_string(row + 1));
        // The expected colour is worked out from the value shown in the row, not from its position
        // in the insert. A penalty wins on odd and even rows alike, a reward is striped on odd
        // rows only, and other kinds stay plain.
        const QColor expected = value == u"惩罚"_s ? penalty : value == u"奖励"_s && odd ? stripe : plain;
        EXPECT_EQ(grid->cellBackground(row, kind), expected);
        // The first column has its own colour whatever the row's kind, which is why the kind's
        // colour is read at another column.
        EXPECT_EQ(grid->cellBackground(row, 0), winColor(dm.firstColColor));
        // Records which pairs of kind and parity really occurred, so the checks after the loop
        // fail if a different row order left the interesting cases untested.
        ++seen[value + (odd ? u"odd"_s : u"even"_s)];
    }
    EXPECT_TRUE(seen.count(u"警告odd"_s)) << "an unstriped odd row";
    EXPECT_TRUE(seen.count(u"奖励odd"_s) && seen.count(u"奖励even"_s));

    // The other lists stripe their odd rows.
    db().exec(u"insert into [社会关系] ([员工编号],[员工姓名],[所属部门],[成员姓名],[与本人关系]) values "
                             "('1001','王小明','总公司\\生产部','张三','父亲')"_s);
    RecordListForm *relations = open("TfrmShgx", "社会关系");
    // Column 1 is read because column 0 carries the first-column colour and would hide the stripe;
    // row index 0 is an odd row.
    EXPECT_EQ(relations->grid()->cellBackground(0, 1), stripe);
}

TEST_P(HistoryModules, ToolbarsAsDescribed)
{
    struct Case {
        const char *window;
        QStringList captions;
    };
    // The six captions that close all five toolbars. Title evaluation puts 全部记录 between its own
    // five and these.
    const QStringList tail = {u"报表打印"_s, u"报表设计"_s, u"导出数据"_s,
                              u"导入数据"_s, u"隐藏部门"_s, u"关闭窗口"_s};
    auto head = [](const char *add, const char *edit, const char *query) {
        return QStringList{QString::fromUtf8(add), QString::fromUtf8(edit), u"单个删除"_s, u"批量删除"_s,
                           QString::fromUtf8(query)};
    };
    const std::vector<Case> cases = {
        {"TfrmShgx", head("添加关系", "修改关系", "关系查询") + tail},
        {"TfrmGzJl", head("添加经历", "修改经历", "经历查询") + tail},
        {"TfrmXxjl", head("添加经历", "修改经历", "经历查询") + tail},
        {"TfrmJlcf", head("添加奖惩", "修改奖惩", "奖惩查询") + tail},
        {"TfrmZcpd", head("添加评定", "修改信息", "评定查询") + QStringList{u"全部记录"_s} + tail},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        auto *list = windows->as<RecordListForm>(QString::fromUtf8(c.window));
        QStringList captions;
        QStringList names;
        // Only direct children are taken, in the order in which they were added to the bar, so
        // comparing the two lists pins the sequence of the buttons along with their captions.
        for (QToolButton *b : list->findChild<QWidget *>(u"Image1"_s)->findChildren<QToolButton *>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            captions << b->text();
            names << b->objectName();
        }
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(names.first(), u"SpeedButton1"_s);
        EXPECT_TRUE(names.contains(u"SpeedButton10"_s) && names.contains(u"SpeedButton6"_s));
        EXPECT_TRUE(list->grid()->findEnabled());
        EXPECT_EQ(list->findChild<QTabWidget *>(u"PageControl1"_s), nullptr) << "the department tree stands alone";
    }
    auto *work = windows->as<RecordListForm>(u"TfrmGzJl"_s);
    EXPECT_EQ(work->findChild<QToolButton *>(u"SpeedButton3"_s)->toolTip(), u"删除工作经历"_s);
    EXPECT_EQ(work->editForm()->findChild<QPushButton *>(u"BitBtn1"_s)->toolTip(),
              u"保存并继续录入下一个工作经历"_s);
}

TEST_P(HistoryModules, QueryPrintAndTreeButtonsActAtOnce)
{
    RecordListForm *relations = open("TfrmShgx", "社会关系");
    // The list has to be on screen, because isVisible is false for a child of a hidden window, and
    // both the menu and the department tree are judged by it below.
    relations->show();
    // 关系查询 drops 简单查询 / 高级查询 under itself.
    relations->findChild<QToolButton *>(u"SpeedButton4"_s)->click();
    auto *menu = relations->findChild<QMenu *>(u"PopupMenu1"_s);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList items;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            items << a->text();
    }
    EXPECT_EQ(items, (QStringList{u"简单查询"_s, u"高级查询"_s}));
    menu->hide();

    // 评定查询 opens the advanced query at once.
    QString asked;
    QueryFields fields;
    // Keeps what the button passes on and answers as a cancelled query, so the list is not
    // reopened and only the title and the offered fields are examined.
    RecordServices::current().advancedQuery = [&](const QueryFields &f, const QString &title) -> std::optional<QString> {
        asked = title;
        fields = f;
        return std::nullopt;
    };
    RecordListForm *titles = open("TfrmZcpd", "职称评定");
    titles->findChild<QToolButton *>(u"SpeedButton4"_s)->click();
    EXPECT_EQ(asked, u"职称评定_高级查询"_s);
    EXPECT_EQ(fields.date, (QStringList{u"取得时间"_s, u"下次申报时间"_s}));
    EXPECT_TRUE(fields.number.isEmpty());

    // 报表打印 and 报表设计 act on the module's template at once.
    QStringList reports;
    // Both report services are replaced by recorders. The prefix print or design in one shared
    // list reveals which service a button called, in what order, and with which template name.
    RecordServices::current().printReport = [&](RecordSet &, const QString &name, const DataGrid *, const QString &) {
        reports << u"print "_s + name;
    };
    RecordServices::current().designReport = [&](RecordSet &, const QString &name, const DataGrid *, const QString &) {
        reports << u"design "_s + name;
    };
    relations->findChild<QToolButton *>(u"SpeedButton10"_s)->click();
    relations->findChild<QToolButton *>(u"SpeedButton6"_s)->click();
    EXPECT_EQ(reports, (QStringList{u"print shgx"_s, u"design shgx"_s}));

    // 隐藏部门 hides the tree and shows it again.
    auto *tree = relations->findChild<QTreeWidget *>(u"TreeView1"_s);
    auto *toggle = relations->findChild<QToolButton *>(u"SpeedButton11"_s);
    EXPECT_TRUE(tree->isVisible());
    toggle->click();
    EXPECT_FALSE(tree->isVisible());
    EXPECT_EQ(toggle->text(), u"显示部门"_s);
    toggle->click();
    EXPECT_TRUE(tree->isVisible());
    EXPECT_EQ(toggle->text(), u"隐藏部门"_s);
    relations->hide();
}

// Goes through the navigator instead of opening lists directly, so it covers what the entry adds:
// the check of the right, the history line and the query limited to the scope.
TEST_P(HistoryModules, NavigatorEntriesNeedTheirRightAndStayInTheScope)
{
    db().exec(u"insert into [社会关系] ([员工编号],[员工姓名],[所属部门],[成员姓名]) values "
                             "('1001','王小明','总公司\\生产部','甲'),('1002','李雷','总公司\\生产部\\一车间','乙'),"
                             "('1003','赵六','总公司\\生产部二','丙')"_s);
    auto *page = windows->as<NavigatorPanel>(u"TfrmRenShi"_s);
    ASSERT_NE(page, nullptr);
    dm.op.rightRsMan = false;
    for (const char *image : {"Image10", "Image9", "Image3", "Image8"}) {
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(image)), OpenOutcome::NoRight) << image;
        EXPECT_EQ(script.last().text, u"您没有操作此功能的权限！"_s);
    }
    // A refused entry must not leave a history line. The empty table is also what lets the later
    // checks read the first line, and count one for 职称评定, without filtering out older ones.
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录]"_s).toInt(), 0);

    dm.op.rightRsMan = true;
    // Fetched from the registry before the click, so that whenShown can be armed on the very
    // window that the entry is going to show.
    auto *list = windows->as<RecordListForm>(u"TfrmShgx"_s);
    QStringList listed;
    whenShown(list, [&] {
        for (int r = 0; r < list->recordSet().recordCount(); ++r)
            listed << list->recordSet().valueAt(r, u"员工编号"_s).toString();
    });
    EXPECT_EQ(page->clickEntry(u"Image10"_s), OpenOutcome::Shown);
    // 1003 is missing although its department path begins with the text of the operator's own; the
    // scope takes 生产部 and what lies below it, not 生产部二.
    EXPECT_EQ(listed, (QStringList{u"1001"_s, u"1002"_s}));
    EXPECT_EQ(list->windowTitle(), u"社会关系"_s);
    EXPECT_EQ(db().scalar(u"select [操作内容] from [历史记录]"_s).toString(), u"进入【社会关系】"_s);

    auto *titles = windows->as<RecordListForm>(u"TfrmZcpd"_s);
    whenShown(titles, [] {});
    EXPECT_EQ(page->clickEntry(u"Image18"_s), OpenOutcome::Shown);
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where [操作内容]='进入【职称评定】'"_s).toInt(), 1);
}

} // namespace
