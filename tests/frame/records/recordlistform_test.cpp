// The record list and edit windows as an operator drives them.
#include "modules.h"

#include "refusal.h"

#include "frame/frame_fixture.h"
#include "frame/dialogs/drDlg.h"
#include "frame/records/recordactions.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/scopedrecordservices.h"
#include "frame/records/listtoolbars.h"
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Each test starts from a seeded database and a record list opened over it. Prompts go to the
// scripted prompt, which hands back the queued answers and keeps what was shown. The windows that
// would pick employees, dates or queries are replaced by functions set in
// RecordServices::current(). A test therefore queues its answers and sets its hooks before the
// call that needs them, then checks the list, the table and the shown texts separately, since the
// list holds part of the table.
class ListFormTest : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        // The departments probe the edge of the scope 总公司\生产部. E1 and E4 are in it, E2 is in a
        // workshop below it, and E3 is in a sibling whose name merely begins with the same
        // characters. After showAllRows() the list is E1, E2, E4 at rows 0, 1, 2, and the row
        // numbers used in the tests rest on that order. E4's name also carries a quote.
        const char *const rows[][3] = {{"E1", "张三", "总公司\\生产部"}, {"E2", "李四", "总公司\\生产部\\一车间"},
                                       {"E3", "王五", "总公司\\生产部二"}, {"E4", "O'Neil", "总公司\\生产部"}};
        for (const auto &r : rows)
            db().exec(u"insert into [培训管理] ([员工编号],[员工姓名],[所属部门],[培训课程]) values (?,?,?,'安全')"_s,
                      {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
        // All seeded rows take the course 安全. 消防 exists as a course without rows, so filtering by
        // it gives an empty list, and rows added by a test can be found by it.
        db().exec(u"insert into [培训课程] ([培训课程]) values ('安全')"_s);
        db().exec(u"insert into [培训课程] ([培训课程]) values ('消防')"_s);
        // The registry comes first because the form is built on its context.
        windows = std::make_unique<WindowRegistry>(dm);
        form = std::make_unique<RecordListForm>(windows->context(), trainingModule(), u"TfrmPeiXun"_s);
        form->openList(u"select * from [培训管理] where "_s + u"[所属部门] like '总公司\\生产部%' order by [员工编号]"_s);
    }
    void TearDown() override
    {
        // Reverse order of creation: the form goes while the registry whose context it was given
        // still exists, and both go before the base fixture tears down.
        form.reset();
        windows.reset();
        DataModuleTest::TearDown();
    }
    // Reads the form's own record set in its current order, so it shows what the operator sees and
    // not what the table holds.
    QStringList listed()
    {
        QStringList out;
        for (int r = 0; r < form->recordSet().recordCount(); ++r)
            out << form->recordSet().valueAt(r, u"员工编号"_s).toString();
        return out;
    }
    // Counts the whole table, including E3, which the scoped list leaves out. It starts at 4 where
    // the scoped list has 3.
    int rowCount() { return db().scalar(u"select count(*) from [培训管理]"_s).toInt(); }

    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<RecordListForm> form;
    ScopedRecordServices services;
    ScriptedPrompt script;
};
// The suite runs once per database engine; engine() tells a test which one it is on.
KORVAN_ENGINES(ListFormTest);

TEST_P(ListFormTest, ModesShowTheirToolbars)
{
    form->setListMode(ListMode::lmManage);
    // isHidden() is asked instead of isVisible() because the form is not shown in this test, and a
    // child of an unshown window is not visible whatever its own setting.
    EXPECT_FALSE(form->findChild<QWidget *>(u"Image1"_s)->isHidden());
    EXPECT_TRUE(form->findChild<QWidget *>(u"Panel1"_s)->isHidden());
    form->setListMode(ListMode::lmReport);
    EXPECT_TRUE(form->findChild<QWidget *>(u"Image1"_s)->isHidden());
    EXPECT_FALSE(form->findChild<QWidget *>(u"Panel1"_s)->isHidden());
    // A double click in report mode edits nothing.
    form->editRecord();
    EXPECT_EQ(form->recordSet().state(), RecordSet::State::Browse);
    // Print and export from the reduced toolbar need the print right.
    dm.op.rightPrint = false;
    // The right was withdrawn after the form was built, so the click handlers have to look it up
    // when they run.
    form->findChild<QToolButton *>(u"printButton2"_s)->click();
    EXPECT_EQ(script.last().text, u"没有操作权限！"_s);
    form->findChild<QToolButton *>(u"exportButton2"_s)->click();
    // One refusal for print and one for export. As the script has not been cleared, the count also
    // proves that the mode changes and the double click above showed no prompt.
    EXPECT_EQ(script.shown().size(), 2);
}

TEST_P(ListFormTest, ShowAllAndFiltersStayInTheScope)
{
    form->showAllRows();
    EXPECT_EQ(listed().size(), 3) << "总公司\\生产部二 is outside the scope";
    EXPECT_FALSE(listed().contains(u"E3"_s));
    form->show();
    auto *categories = form->findChild<QTreeWidget *>(u"TreeView2"_s);
    ASSERT_EQ(categories->topLevelItemCount(), 3);
    QTreeWidgetItem *course = categories->topLevelItem(0);
    ASSERT_EQ(course->childCount(), 2);
    form->trees().filterCat(course->child(1)); // 消防
    EXPECT_TRUE(listed().isEmpty());
    form->trees().filterCat(course); // a top node changes nothing
    EXPECT_TRUE(listed().isEmpty());
    // A new category replaces the former one. If the two were combined, 消防 and 安全 together would
    // leave nothing; instead the three scoped rows return, and E3 stays out although its course is
    // 安全 too.
    form->trees().filterCat(course->child(0));
    EXPECT_EQ(listed().size(), 3);

    auto *departments = form->findChild<QTreeWidget *>(u"TreeView1"_s);
    ASSERT_GT(departments->topLevelItemCount(), 0);
    // Without a node there is no department to check against the operator's scope, so the filter
    // refuses with a prompt.
    form->trees().filterDep(nullptr);
    EXPECT_EQ(script.last().text, u"无权操作！"_s);
    form->trees().filterDep(departments->topLevelItem(0)); // the root: the whole scope in key order
    EXPECT_EQ(listed(), (QStringList{u"E1"_s, u"E2"_s, u"E4"_s}));
}

TEST_P(ListFormTest, DeleteMarkedNeedsTwoMarksAndAYes)
{
    form->showAllRows();
    form->grid()->markRow(0);
    form->deleteMarked();
    EXPECT_EQ(script.last().text, u"请按住【shift】键用鼠标选中多条记录！"_s);
    // The mark on row 0 survived the refusal, so this second mark makes two: E1 and E4.
    form->grid()->markRow(2);
    script.answer(Prompt::Answer::No);
    form->deleteMarked();
    EXPECT_EQ(script.last().text, u"是否确定删除所选择的记录？"_s);
    EXPECT_EQ(script.last().caption, u"删除"_s);
    EXPECT_EQ(rowCount(), 4);
    script.answer(Prompt::Answer::Yes);
    // Nothing is marked again after the No, so this call depends on the marks having been kept.
    form->deleteMarked();
    // Of four rows E1 and E4 are gone. E2 and E3 remain in the table, but E3 is outside the scope,
    // which leaves one row in the list.
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(form->recordSet().recordCount(), 1);
}

// Runs the same marked delete against two kinds of failure. A row is named in the message when the
// database refused that row; a lost connection gets the general text. In both cases the delete is
// all or nothing, and the marks stay.
TEST_P(ListFormTest, AMarkedDeleteThatFailsIsToldInChineseNamingOnlyARefusedRow)
{
    struct Case {
        const char *what;
        bool connectionLost; // else a refusal of E4's delete
        const char *first;   // the first line of the error
    };
    // The 2 in the first message counts within the marked rows, not within the list: E4 is the
    // third row listed but the second one marked.
    const Case cases[] = {
        {"a refused row", false, "批量删除在第 2 条记录（员工编号：E4）处失败，所选记录都没有删除。"},
        // The row being deleted when the server went is not to blame.
        {"a lost connection", true, "批量删除失败，所选记录都没有删除。"},
    };
    form->showAllRows();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.connectionLost && engine() != Engine::Postgres)
            continue; // only a server connection can be lost
        // The refusal hangs on the table's delete event and fires for rows meeting the condition,
        // which reads the old row because a delete has no new one. The 300 characters of the first
        // case make the detail long enough to be cut.
        std::unique_ptr<DbRefusal> refusal;
        if (!c.connectionLost)
            refusal = std::make_unique<DbRefusal>(db(), u"培训管理"_s, u"delete"_s,
                                                  u"old.\"员工编号\"='E4'"_s, QString(300, QLatin1Char('x')));
        else
            // The server process ends while the second row is being deleted.
            refusal = std::make_unique<DbRefusal>(db(), u"培训管理"_s, u"delete"_s,
                                                  u"old.\"员工编号\"='E4' and pg_terminate_backend(pg_backend_pid())"_s,
                                                  u"never said"_s);
        script.clear();
        // A failed delete leaves its marks in place, as checked below, so the second case has to
        // drop those of the first before setting its own.
        form->grid()->clearMarks();
        form->grid()->markRow(0); // E1
        form->grid()->markRow(2); // E4
        script.answer(Prompt::Answer::Yes);
        form->deleteMarked();
        // The question and the error, nothing more. A further prompt per row or per failure would
        // show up here.
        ASSERT_EQ(script.shown().size(), 2) << script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(script.last().caption, u"错误"_s);
        const QStringList lines = script.last().text.split(QLatin1Char('\n'));
        EXPECT_EQ(lines.value(0), QString::fromUtf8(c.first)) << script.last().text.toStdString();
        EXPECT_TRUE(lines.last().startsWith(u"数据库信息："_s)) << script.last().text.toStdString();
        // The prefix 数据库信息： is 6 characters long. The rest of the line, with the ellipsis that
        // ends a cut text, has to fit in kReadableDetailLength.
        EXPECT_LE(lines.last().size(), 6 + kReadableDetailLength);
        if (!c.connectionLost) {
            EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << "the long text is cut";
        }
        // E1 was deleted before E4 failed, so a count of 4 means its delete was rolled back. In
        // the lost connection case the query also shows that the database can be reached again.
        EXPECT_EQ(rowCount(), 4);
        EXPECT_EQ(form->grid()->markedBookmarks().size(), 2) << "the same rows stay marked for another try";
        // Lifted after the checks, so that the next case meets its own refusal alone.
        refusal->lift();
    }
}

TEST_P(ListFormTest, DeleteOneAsks)
{
    form->showAllRows();
    script.answer(Prompt::Answer::Yes);
    // Works on the current row and needs no marks, unlike deleteMarked().
    form->deleteOne();
    EXPECT_EQ(script.last().text, u"是否确定删除当前培训记录？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(rowCount(), 3);
}

TEST_P(ListFormTest, BatchAddForThreePickedEmployees)
{
    // Each employee goes into the personnel table and into 选择员工 under the operator admin. The
    // second table holds the picks that the edit window loads.
    for (const char *no : {"P1", "P2", "P3"}) {
        const QVariantList employee = {QString::fromUtf8(no), u"员工"_s + QString::fromUtf8(no)};
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,'总公司\\生产部')"_s, employee);
        db().exec(u"insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[操作员]) values (?,?,'总公司\\生产部','admin')"_s,
                  employee);
    }
    // Stands in for the picking window and reports that the operator accepted; the picks
    // themselves are the rows inserted above.
    RecordServices::current().pickEmployees = [] { return true; };
    RecordEditForm *edit = form->editForm();
    int step = 0;
    // The edit window is modal: drive it once it shows.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit->windowTitle(), u"添加单个人员培训"_s);
        EXPECT_EQ(edit->view(), RecordEditForm::View::Picked);
        EXPECT_EQ(edit->picked().recordCount(), 3);
        // The course is required.
        edit->saveBatch();
        EXPECT_EQ(script.last().text, u"培训课程必须填写！"_s);
        auto *course = qobject_cast<QComboBox *>(edit->fieldWidget(u"培训课程"_s));
        course->setEditText(u"消防"_s);
        script.answer(Prompt::Answer::No);
        // A No leaves the window open with its values, so the same save can be repeated with a Yes
        // without filling in the course again.
        edit->saveBatch();
        EXPECT_EQ(script.last().text, u"是否确定进行批量添加？"_s);
        EXPECT_EQ(rowCount(), 4);
        script.answer(Prompt::Answer::Yes);
        edit->saveBatch();
        // Set last, so that the check after addRecord() proves the window opened and the steps ran
        // to the end.
        step = 1;
    });
    form->addRecord();
    EXPECT_EQ(step, 1);
    EXPECT_EQ(script.last().text, u"保存成功！"_s);
    const Rows added = db().query(u"select * from [培训管理] where [培训课程]='消防' order by [编号]"_s);
    // One row per picked employee. Ordered by 编号 they come in the order of the picks, so index 2
    // is P3.
    ASSERT_EQ(added.size(), 3);
    EXPECT_EQ(added.value(2, u"员工编号"_s).toString(), u"P3"_s);
    EXPECT_DOUBLE_EQ(added.value(2, u"培训费用"_s).toDouble(), 0.0);
}

TEST_P(ListFormTest, CancelRemovesTheAppendedRow)
{
    RecordServices::current().pickEmployees = [] { return true; };
    QTimer::singleShot(0, [&] { form->editForm()->cancelEdit(); });
    // Taken before addRecord(), which appends a pending row. After the cancel the count has to be
    // back at this value and the record set out of its insert state.
    const int before = form->recordSet().recordCount();
    form->addRecord();
    EXPECT_EQ(form->recordSet().recordCount(), before);
    EXPECT_EQ(form->recordSet().state(), RecordSet::State::Browse);
}

TEST_P(ListFormTest, SimpleFindByNameWithAQuote)
{
    RecordListForm transfers(windows->context(), bareTransferModule(), u"TfrmDiaoDong"_s);
    db().exec(u"insert into [员工调动] ([员工编号],[员工姓名],[所属部门]) values ('E9','O''Neil','总公司\\生产部')"_s);
    // The same name in another department. A search by name alone would find two rows; the
    // expected single row shows that the scope is applied to a find as well.
    db().exec(u"insert into [员工调动] ([员工编号],[员工姓名],[所属部门]) values ('E8','O''Neil','总公司\\销售部')"_s);
    // The hook returns the field to search and the text. The text is part of a name and contains a
    // quote, which would end the SQL literal early if it were pasted in as it stands.
    RecordServices::current().easyFind = [] { return std::make_pair(u"姓名"_s, u"O'N"_s); };
    transfers.easyQuery();
    ASSERT_EQ(transfers.recordSet().recordCount(), 1);
    EXPECT_EQ(transfers.recordSet().value(u"员工编号"_s).toString(), u"E9"_s);
}

TEST_P(ListFormTest, QueryNarrowsTheList)
{
    RecordServices::current().advancedQuery = [](const QueryFields &fields, const QString &title) -> std::optional<QString> {
        EXPECT_EQ(title, u"培训管理_高级查询"_s);
        EXPECT_EQ(fields.all().size(), 22);
        return u"where ([员工姓名] like '%李%') and ([所属部门]='总公司\\生产部' or left([所属部门],8)='总公司\\生产部\\')"_s;
    };
    form->elseQuery();
    // E2 is the one row with 李 in the name, and it qualifies through the left() half of the clause
    // because its department is 总公司\生产部\一车间.
    EXPECT_EQ(listed(), QStringList{u"E2"_s});
}

TEST_P(ListFormTest, ToggleTheDepartmentTree)
{
    // isVisible() below is true only for a widget whose window is shown, so the form must be on
    // screen first.
    form->show();
    auto *trees = form->findChild<QWidget *>(u"PageControl1"_s);
    auto *toggle = form->findChild<QToolButton *>(u"toggleTreeButton"_s);
    form->trees().toggleShown();
    EXPECT_FALSE(trees->isVisible());
    EXPECT_EQ(toggle->text(), u"显示部门"_s);
    // The button of the other toolbar works on the same state: it brings the trees back and
    // changes the text of the first button too. The text names what the next click does.
    form->findChild<QToolButton *>(u"toggleTreeButton2"_s)->click();
    EXPECT_TRUE(trees->isVisible());
    EXPECT_EQ(toggle->text(), u"隐藏部门"_s);
}

} // namespace

namespace {

TEST_P(ListFormTest, DatePickedIntoABoxThatCannotBeTyped)
{
    form->showAllRows();
    RecordServices::current().pickDate = [](const QVariant &) -> std::optional<QString> { return u"2024-02-29"_s; };
    QTimer::singleShot(0, [&] {
        RecordEditForm *edit = form->editForm();
        auto *end = qobject_cast<QLineEdit *>(edit->fieldWidget(u"结束时间"_s));
        ASSERT_NE(end, nullptr);
        EXPECT_TRUE(end->isReadOnly());
        // The box is read-only, so a click, which calls the date hook, is the way to fill it.
        // mouseClick() delivers the event directly, and the text can be checked on the next line.
        QTest::mouseClick(end, Qt::LeftButton);
        EXPECT_EQ(end->text(), u"2024-02-29"_s);
        edit->saveBatch();
    });
    form->editRecord();
    // Read by number E1 because editRecord() edits the current row, which is the first one after
    // showAllRows().
    EXPECT_EQ(db().scalar(u"select [结束时间] from [培训管理] where [员工编号]='E1'"_s).toString(),
              u"2024-02-29"_s);
}

TEST_P(ListFormTest, SaveAndContinueStartsTheNextRow)
{
    RecordModule items = trainingModule();
    // Set on a copy of the module, so the other tests keep the plain edit window.
    items.edit.continueVariant = true;
    RecordListForm list(windows->context(), items, u"TfrmContinue"_s);
    list.openList(u"select * from [培训管理] where [编号]=0"_s);
    // The row is appended by hand because prepare() and exec() are called directly below, without
    // addRecord() and its employee picking.
    list.recordSet().append();
    QTimer::singleShot(0, [&] {
        RecordEditForm *edit = list.editForm();
        auto *course = qobject_cast<QComboBox *>(edit->fieldWidget(u"培训课程"_s));
        course->setEditText(u"消防"_s);
        edit->findChild<QPushButton *>(u"BitBtn1"_s)->click(); // 保存继续
        // The first save must leave a fresh row pending, with the course box emptied, so that the
        // second save inserts another row and does not overwrite the first.
        EXPECT_EQ(list.recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(course->currentText(), QString());
        course->setEditText(u"安全"_s);
        edit->findChild<QPushButton *>(u"BitBtn2"_s)->click(); // 保存退出
    });
    list.editForm()->prepare(RecordEditForm::View::Identity, u"添加"_s);
    list.editForm()->exec();
    // The four seeded rows have 安全; the window adds one row with 消防 and one with 安全, which makes
    // six.
    EXPECT_EQ(db().scalar(u"select count(*) from [培训管理] where [培训课程] in ('消防','安全')"_s).toInt(), 4 + 2);
}

} // namespace

namespace {

TEST_P(ListFormTest, PrintCancelsAPendingEditAndPrintsTheTemplate)
{
    form->showAllRows();
    QString printed;
    // The state is checked inside the hook, at the moment the report receives the rows. Checking
    // after print() returned would not show what was printed.
    RecordServices::current().printReport = [&](RecordSet &rows, const QString &name, const DataGrid *grid, const QString &) {
        EXPECT_EQ(rows.state(), RecordSet::State::Browse);
        EXPECT_NE(grid, nullptr);
        printed = name;
    };
    // Leaves an unsaved change in the current row without posting it.
    form->recordSet().setValue(u"培训结果"_s, u"未保存"_s);
    form->toolbars().print(0);
    EXPECT_EQ(printed, u"peixun"_s);
    // Posting the change would also have ended in the browse state; that no row holds the value
    // shows it was dropped.
    EXPECT_TRUE(db().scalar(u"select count(*) from [培训管理] where [培训结果]='未保存'"_s).toInt() == 0);
}

} // namespace

namespace {

// What the edit window's module boxes show, by field.
QMap<QString, QString> boxTexts(const RecordEditForm &edit)
{
    // Reads the widgets and not the record set, so a value typed but not yet taken over by the row
    // is seen too. A field widget may be a container, in which case its inner line edit is read.
    // Fields without a readable box are left out of the map.
    QMap<QString, QString> out;
    for (const EditField &f : trainingModule().edit.fields) {
        QWidget *w = edit.fieldWidget(f.field);
        if (auto *line = qobject_cast<QLineEdit *>(w))
            out.insert(f.field, line->text());
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            out.insert(f.field, combo->currentText());
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            out.insert(f.field, memo->toPlainText());
        else if (auto *inner = w ? w->findChild<QLineEdit *>() : nullptr)
            out.insert(f.field, inner->text());
    }
    return out;
}

// Types into a box as the operator does, replacing what it shows.
void typeInto(RecordEditForm &edit, const QString &field, const QString &text)
{
    auto *box = qobject_cast<QLineEdit *>(edit.fieldWidget(field));
    ASSERT_NE(box, nullptr) << field.toStdString();
    // With everything selected, the key press replaces the old text instead of adding to it.
    box->selectAll();
    // One key press carrying the whole text, so that Chinese text types too.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    // A key event takes the path of real typing, so the box emits textEdited, which setText() does
    // not. sendEvent() returns after the event has been handled.
    QCoreApplication::sendEvent(box, &press);
    // Fails if the box itself turned the text away. That matters for 12o, which has to get into
    // the box in order to be refused at the save.
    ASSERT_EQ(box->text(), text);
}

// How a save is refused, and how the operator or the site mends it.
struct Refusal {
    const char *name;
    std::function<void(RecordEditForm &)> refuse;
    // Has to undo what refuse did, so that the next save of the same window goes through.
    std::function<void(RecordEditForm &)> mend;
    QString message; // the message shown, or a part of the database's one
    // The box it is shown in: a typed value the row cannot hold is a 提示,
    // as the window's own checks are; a refusal of the database an 错误.
    QString caption;
    // A typed value is refused before the batch question is asked.
    bool beforeQuestion = false;
};

// Adds a before-and-after comparison around a refused save. A test makes the save fail in one of
// the ways from refusals(), lets expectRefused() prove that table, boxes and list are unchanged,
// then mends the cause and calls expectSaved() on the same open window.
class RefusedSaveTest : public ListFormTest {
protected:
    // Whole rows in key order, outside the scope as well, so that two calls can be compared with
    // ==.
    QList<QVariantList> table() { return db().query(u"select * from [培训管理] order by [编号]"_s).data; }

    // A refusal through the money box, or through the database refusing the
    // rows of one employee.
    std::vector<Refusal> refusals(const QString &refusedEmployee, const QString &event)
    {
        // The first case types the letter o for a zero and fails on the window's own check. The
        // second fails in the database, for one employee and for the given event, insert or
        // update. Its condition reads the new row, which both events have.
        return {
            {"number", [](RecordEditForm &edit) { typeInto(edit, u"培训费用"_s, u"12o"_s); },
             [](RecordEditForm &edit) { typeInto(edit, u"培训费用"_s, u"120"_s); },
             u"【培训费用】必须输入数字！"_s, u"提示"_s, true},
            {"database",
             [this, refusedEmployee, event](RecordEditForm &) {
                 // The refusal is created when the case runs, not when the list of cases is built;
                 // otherwise it would already disturb the number case. It is a member because mend
                 // has to lift what refuse created.
                 trigger.emplace(db(), u"培训管理"_s, event,
                                 u"new.\"员工编号\"='%1'"_s.arg(refusedEmployee),
                                 u"refused %1"_s.arg(refusedEmployee));
             },
             [this](RecordEditForm &) { trigger->lift(); }, u"refused "_s + refusedEmployee, u"错误"_s},
        };
    }

    // Clicks 保存 once the refusal is mended: it says so and the window closes.
    void expectSaved(RecordEditForm &edit)
    {
        script.answer(Prompt::Answer::Yes);
        edit.findChild<QPushButton *>(u"BitBtn1"_s)->click();
        EXPECT_EQ(script.last().text, u"保存成功！"_s);
        // A window that stays open after saving has to be closed here, or the modal call that
        // opened it would not return.
        if (edit.isVisible())
            edit.cancelEdit();
    }

    // Clicks 保存 once more with the answer `answer` to its question (none
    // when no question comes), and checks that nothing changed: the table,
    // the boxes, the pending row.
    void expectRefused(RecordEditForm &edit, std::optional<Prompt::Answer> answer, const QString &shown,
                       const QString &caption)
    {
        // Everything is recorded before the click, including the unsaved values in the list's rows
        // and the bookmark of the pending one. A partly undone save would differ in at least one
        // of these.
        RecordSet &rs = form->recordSet();
        const QList<QVariantList> stored = table();
        const QMap<QString, QString> boxes = boxTexts(edit);
        const RecordSet::State state = rs.state();
        const RecordSet::Bookmark pending = rs.bookmark();
        QList<QVariantList> listRows;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QVariantList row;
            for (const QString &f : rs.fieldNames())
                row << rs.valueAt(r, f);
            listRows << row;
        }
        if (answer)
            script.answer(*answer);
        // Clears the prompts of earlier steps so that the count below belongs to this click. The
        // answer queued just above has to outlast the clearing.
        script.clear();
        edit.findChild<QPushButton *>(u"BitBtn1"_s)->click();
        // The question, and after a Yes what refused the save.
        ASSERT_EQ(script.shown().size(), answer == Prompt::Answer::Yes ? 2 : 1) << script.texts().join(u"|"_s).toStdString();
        EXPECT_TRUE(script.last().text.contains(shown)) << script.last().text.toStdString();
        EXPECT_EQ(script.last().caption, caption);
        EXPECT_TRUE(edit.isVisible());
        EXPECT_EQ(table(), stored) << "nothing written";
        EXPECT_EQ(boxTexts(edit), boxes);
        EXPECT_EQ(rs.state(), state);
        EXPECT_EQ(rs.bookmark(), pending);
        // Stops before the loop if rows were lost or added, since the loop indexes both lists by
        // the same row number.
        ASSERT_EQ(rs.recordCount(), listRows.size());
        for (int r = 0; r < rs.recordCount(); ++r) {
            for (int c = 0; c < rs.fieldNames().size(); ++c)
                EXPECT_EQ(rs.valueAt(r, c), listRows.at(r).at(c)) << r << " " << rs.fieldNames().at(c).toStdString();
        }
    }

    std::optional<DbRefusal> trigger;
};
// GoogleTest instantiates parameterized suites per fixture class, so the derived fixture needs its
// own line although its base has one.
KORVAN_ENGINES(RefusedSaveTest);

TEST_P(RefusedSaveTest, ARefusedBatchAddKeepsTheWindowAndTheNextSaveAddsThePickedEmployees)
{
    for (const char *no : {"P1", "P2", "P3"}) {
        const QVariantList employee = {QString::fromUtf8(no), u"员工"_s + QString::fromUtf8(no)};
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,'总公司\\生产部')"_s, employee);
        db().exec(u"insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[操作员]) values (?,?,'总公司\\生产部','admin')"_s,
                  employee);
    }
    RecordServices::current().pickEmployees = [] { return true; };
    const QStringList pickedNumbers = {u"P1"_s, u"P2"_s, u"P3"_s};
    // P2 is the middle one of three picks: P1 is written before the refusal and has to be undone,
    // and P3 is not reached.
    for (const Refusal &refusal : refusals(u"P2"_s, u"insert"_s)) {
        SCOPED_TRACE(refusal.name);
        const QList<QVariantList> before = table();
        RecordEditForm *edit = form->editForm();
        QTimer::singleShot(0, [&] {
            qobject_cast<QComboBox *>(edit->fieldWidget(u"培训课程"_s))->setEditText(u"消防"_s);
            typeInto(*edit, u"培训结果"_s, u"合格"_s);
            typeInto(*edit, u"培训费用"_s, u"120"_s);
            refusal.refuse(*edit);
            if (refusal.beforeQuestion) {
                expectRefused(*edit, std::nullopt, refusal.message, refusal.caption);
            } else {
                // Declining the question must leave things as untouched as a refusal does, so both
                // are tried on the same window, the No first.
                expectRefused(*edit, Prompt::Answer::No, u"是否确定进行批量添加？"_s, u"批量添加"_s);
                expectRefused(*edit, Prompt::Answer::Yes, refusal.message, refusal.caption);
            }
            EXPECT_EQ(form->recordSet().state(), RecordSet::State::Insert);
            EXPECT_FALSE(form->recordSet().locate(u"员工编号"_s, u"P1"_s))
                << "rows written before the refusal are gone from the list too";
            // The picked employees are still there, in the window's grid.
            auto *pickedGrid = edit->findChild<DataGrid *>(u"DBGridEh1"_s);
            // The grid must still be attached to the picked rows after the failed save, because
            // the next save adds one row for each of them.
            EXPECT_EQ(pickedGrid->recordSet(), &edit->picked());
            EXPECT_EQ(pickedGrid->model()->rowCount(), 3);
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(edit->picked().valueAt(r, u"员工编号"_s).toString(), pickedNumbers.at(r));

            refusal.mend(*edit);
            expectSaved(*edit);
        });
        form->addRecord();
        const Rows after = db().query(u"select * from [培训管理] order by [编号]"_s);
        ASSERT_EQ(after.size(), before.size() + 3);
        // The new rows come last in key order, so the leading part of the result can be compared
        // with the earlier table as a whole.
        EXPECT_EQ(after.data.mid(0, before.size()), before) << "every stored row unchanged";
        for (int i = 0; i < 3; ++i) {
            const qsizetype r = before.size() + i;
            EXPECT_EQ(after.value(r, u"员工编号"_s).toString(), pickedNumbers.at(i));
            EXPECT_EQ(after.value(r, u"培训课程"_s).toString(), u"消防"_s);
            EXPECT_EQ(after.value(r, u"培训结果"_s).toString(), u"合格"_s);
            EXPECT_DOUBLE_EQ(after.value(r, u"培训费用"_s).toDouble(), 120.0);
        }
        // Removes the rows this case added; the seeded ones have 安全 and stay. The list is then
        // reloaded, as it would still hold the deleted rows.
        db().exec(u"delete from [培训管理] where [培训课程]='消防'"_s);
        form->showAllRows();
    }
}

TEST_P(RefusedSaveTest, ARefusedBatchModifyKeepsTheOperatorsValuesAndTheList)
{
    // E5 is in another department and E3 in the sibling one. Both must come through unchanged,
    // which catches a batch update that reaches past the list.
    db().exec(u"insert into [培训管理] ([员工编号],[员工姓名],[所属部门],[培训课程]) values ('E5','赵六','总公司\\销售部','安全')"_s);
    for (const Refusal &refusal : refusals(u"E2"_s, u"update"_s)) {
        SCOPED_TRACE(refusal.name);
        // The first case ended with a successful save, so its values are reset; otherwise the
        // second case could pass on what the first one wrote.
        db().exec(u"update [培训管理] set [培训结果]=null, [培训费用]=0"_s);
        form->showAllRows(); // E1, E2 and E4: the rows the batch changes
        const QList<QVariantList> before = table();
        RecordEditForm *edit = form->editForm();
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(edit->view(), RecordEditForm::View::Batch);
            typeInto(*edit, u"培训结果"_s, u"合格"_s);
            typeInto(*edit, u"培训费用"_s, u"120"_s);
            refusal.refuse(*edit);
            if (refusal.beforeQuestion) {
                expectRefused(*edit, std::nullopt, refusal.message, refusal.caption);
            } else {
                expectRefused(*edit, Prompt::Answer::No, u"是否确定进行批量修改？"_s, u"批量修改"_s);
                expectRefused(*edit, Prompt::Answer::Yes, refusal.message, refusal.caption);
            }
            // The typed value is still in the pending row, so the operator can save again without
            // retyping it.
            EXPECT_EQ(form->recordSet().state(), RecordSet::State::Edit);
            EXPECT_EQ(form->recordSet().value(u"培训结果"_s).toString(), u"合格"_s);

            refusal.mend(*edit);
            expectSaved(*edit);
        });
        form->batchEdit();
        const Rows rows = db().query(u"select * from [培训管理] order by [编号]"_s);
        ASSERT_EQ(rows.size(), before.size());
        for (int i = 0; i < rows.size(); ++i) {
            const QString no = rows.value(i, u"员工编号"_s).toString();
            if (no == u"E3"_s || no == u"E5"_s) {
                EXPECT_EQ(rows.data.at(i), before.at(i)) << no.toStdString() << " is not in the list";
                continue;
            }
            EXPECT_EQ(rows.value(i, u"培训结果"_s).toString(), u"合格"_s) << no.toStdString();
            EXPECT_DOUBLE_EQ(rows.value(i, u"培训费用"_s).toDouble(), 120.0) << no.toStdString();
            // The course was not touched in the window, so the batch must leave it as it was.
            EXPECT_EQ(rows.value(i, u"培训课程"_s).toString(), u"安全"_s) << no.toStdString();
        }
    }
}

TEST_P(RefusedSaveTest, ARefusedSingleSaveUndoesTheDerivedColumns)
{
    RecordModule derived = trainingModule();
    // Fills 备注 from 培训结果 as part of saving. With 合格 typed, the derived text is 合格（派生）.
    derived.edit.derive = [](RecordSet &rs) {
        rs.setValue(u"备注"_s, rs.value(u"培训结果"_s).toString() + u"（派生）"_s);
    };
    RecordListForm list(windows->context(), derived, u"TfrmDerived"_s);
    list.openList(u"select * from [培训管理] where [员工编号]='E1'"_s);
    DbRefusal refusal(db(), u"培训管理"_s, u"update"_s, u"new.\"员工编号\"='E1'"_s,
                      u"refused E1"_s);
    QTimer::singleShot(0, [&] {
        RecordEditForm *edit = list.editForm();
        RecordSet &rs = list.recordSet();
        typeInto(*edit, u"培训结果"_s, u"合格"_s);
        edit->findChild<QPushButton *>(u"BitBtn1"_s)->click();
        EXPECT_TRUE(script.last().text.contains(u"refused E1"_s)) << script.last().text.toStdString();
        EXPECT_EQ(script.last().caption, u"错误"_s);
        EXPECT_EQ(rs.state(), RecordSet::State::Edit);
        EXPECT_EQ(rs.value(u"培训结果"_s).toString(), u"合格"_s);
        // The refused save had already derived 备注. It has to be null again while the typed 培训结果
        // stays, so that changedColumns() reports just what the operator changed.
        EXPECT_TRUE(rs.value(u"备注"_s).isNull()) << "the derived column is as before the save";
        EXPECT_EQ(RecordActions::changedColumns(rs), QStringList{u"培训结果"_s});
        refusal.lift();
        // Saving again derives 备注 anew, and this time it reaches the table together with the typed
        // value.
        edit->findChild<QPushButton *>(u"BitBtn1"_s)->click();
        EXPECT_EQ(script.last().text, u"保存成功！"_s);
        if (edit->isVisible())
            edit->cancelEdit();
    });
    list.editRecord();
    const Rows row = db().query(u"select [培训结果],[备注] from [培训管理] where [员工编号]='E1'"_s);
    EXPECT_EQ(row.value(0, u"培训结果"_s).toString(), u"合格"_s);
    EXPECT_EQ(row.value(0, u"备注"_s).toString(), u"合格（派生）"_s);
}

TEST_P(ListFormTest, DepartmentFilterTellsOutOfScopeFromADatabaseError)
{
    QTreeWidgetItem stray({u"销售部"_s});
    // Two nodes without a permitted department: none at all, and one that belongs to no tree. The
    // cast gives both list elements the same type, which the braced list needs.
    for (QTreeWidgetItem *node : {static_cast<QTreeWidgetItem *>(nullptr), &stray}) {
        form->trees().filterDep(node);
        EXPECT_EQ(script.last().text, u"无权操作！"_s);
        EXPECT_EQ(script.last().caption, u"提示"_s);
    }
    form->show();
    auto *departments = form->findChild<QTreeWidget *>(u"TreeView1"_s);
    ASSERT_GT(departments->topLevelItemCount(), 0);
    // The tree is already filled, so a valid node can be chosen whose query then fails in the
    // database. The message has to carry the database's text, which names the table, and not the
    // out-of-scope one.
    db().execRaw(u"drop table \"培训管理\""_s);
    form->trees().filterDep(departments->topLevelItem(0));
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
    EXPECT_NE(script.last().text, u"无权操作！"_s);
    EXPECT_TRUE(script.last().text.contains(u"培训管理"_s)) << script.last().text.toStdString();
}

TEST_P(ListFormTest, ImportOpensTheImportWindowWithTheModulesCaption)
{
    // No import window is registered here: the list opens one of its own.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        // The list creates the import window itself and the test has no pointer to it, so it is
        // looked up among the application's top-level windows.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dr = qobject_cast<TfrmDr *>(w);
            if (!dr || !dr->isVisible())
                continue;
            opened = true;
            EXPECT_EQ(dr->windowTitle(), u"导入数据_培训管理"_s);
            EXPECT_EQ(dr->tabName(), u"培训管理"_s);
            // Closes the window without importing; until then the click on the import button below
            // does not return.
            dr->findChild<QPushButton *>(u"BitBtn2"_s)->click();
        }
    });
    form->findChild<QToolButton *>(u"importButton"_s)->click();
    // The checks in the timer are skipped when no import window is found, so this flag is what
    // fails the test in that case.
    EXPECT_TRUE(opened);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(rowCount(), 4);
}

} // namespace

namespace {

TEST_P(ListFormTest, ARefusedDeleteMarkedKeepsTheRowsAndTheirMarks)
{
    form->showAllRows();
    form->grid()->markRow(0);
    // Rows 0 and 1 are E1 and E2. E1 is deleted first and has to come back when E2 is refused.
    form->grid()->markRow(1);
    const QList<RecordSet::Bookmark> marks = form->grid()->markedBookmarks();
    DbRefusal refusal(db(), u"培训管理"_s, u"delete"_s, u"old.\"员工编号\"='E2'"_s,
                      u"refused E2"_s);
    script.answer(Prompt::Answer::Yes);
    form->deleteMarked();
    EXPECT_TRUE(script.last().text.contains(u"refused E2"_s)) << script.last().text.toStdString();
    EXPECT_EQ(rowCount(), 4);
    EXPECT_EQ(form->recordSet().recordCount(), 3);
    // Compared with the bookmarks taken before the attempt, so the marks must be on the same rows
    // in the same order, not merely equal in number.
    EXPECT_EQ(form->grid()->markedBookmarks(), marks);
}

} // namespace
