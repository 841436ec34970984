// The history pages of the record form as an operator drives them: the
// employee's rows of each page, adding and changing rows through the owning
// module's edit form, deleting with the summary rebuilt, and the export.
#include "support/shippedkinds.h"
#include "recordform_fixture.h"

#include "archive/historymodules.h"
#include "archive/historysummary.h"
#include "frame/dm.h"
#include "frame/records/modules.h"
#include "frame/records/recordeditform.h"
#include "affairs/certificates/certificatemodule.h"
#include "affairs/insurance/insurancemodule.h"
#include "affairs/transfers/transfermodule.h"
#include "frame/records/recordlistform.h"
#include "platform/text/gbk.h"
#include "platform/ui/datagrid.h"

#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Drives the record form's history pages through their buttons and checks the grid, the prompts
// and the database rows. RecordFormPages adds to the RecordForm fixture the row inserters and the
// page, grid and typing helpers that the tests share. One grid serves the pages, so a test shows a
// page before it reads the grid. A module's edit form opens and closes within the button press, so
// what to do in it is queued with whenShown before the click, and so are the answers for the
// scripted prompt.
QString pageText(const char *text)
{
    return QString::fromUtf8(text);
}

// Only the history modules are registered for every test. Pages such as 合同信息 or 调动记录 have no
// module unless a test registers one, and some tests count on that.
class RecordFormPages : public RecordForm {
protected:
    void prepare() override
    {
        // Has to come first: it creates the registry that the next line fills.
        RecordForm::prepare();
        registerHistoryModules(*windows);
    }

    // Employees 1001 张三 and 1002 李四 in 生产部, the form on 1001.
    RecordSet &twoEmployees()
    {
        // Both rows are in before the archive is opened, so the form can move on from 1001 to
        // 1002.
        insertEmployee(u"1001"_s, u"张三"_s);
        insertEmployee(u"1002"_s, u"李四"_s);
        RecordSet &rs = openArchive();
        showOn(rs);
        return rs;
    }
    // A social relation; returns its [编号].
    qint64 addRelation(const QString &employee, const QString &member, const QString &relation)
    {
        // Name and department are the same whatever employee is passed: only [员工编号] ties the row
        // to one.
        db().exec(u"insert into [社会关系] ([员工编号],[员工姓名],[所属部门],[成员姓名],[与本人关系],[备注]) "
                                 "values (?,?,?,?,?,?)"_s,
                  {employee, u"张三"_s, u"总公司\\生产部"_s, member, relation, u"注"_s});
        // The largest key is that of the row just inserted as long as keys rise and nothing else
        // inserts in between.
        return db().scalar(u"select max([编号]) from [社会关系]"_s).toLongLong();
    }
    // The contract number is the same in each row, so two contracts of one employee are told apart
    // by their key alone.
    void addContract(const QString &employee)
    {
        db().exec(u"insert into [合同管理] ([员工编号],[员工姓名],[合同编号]) values (?,?,?)"_s,
                  {employee, u"张三"_s, u"HT-1"_s});
    }
    int count(const QString &table)
    {
        // A table name cannot be a bound value, so it goes into the statement text; the callers
        // pass names written in the tests.
        return db().scalar(u"select count(*) from [%1]"_s.arg(table)).toInt();
    }
    // Reads the text column [社会关系] of the archive, which shares its name with the table the rows
    // themselves are in.
    QString summary(const QString &employee)
    {
        return db().scalar(u"select [社会关系] from [人事档案] where [编号]=?"_s, {employee}).toString();
    }

    // Finds the tab by its title, so the tests do not depend on the order of the tabs. Choosing
    // the tab that is already current emits no change signal in Qt, so a test that wants the page
    // read again goes to another page first.
    void showPage(const char *title)
    {
        for (int i = 0; i < form->pages()->count(); ++i) {
            if (form->pages()->tabText(i) == pageText(title)) {
                form->pages()->setCurrentIndex(i);
                return;
            }
        }
        ADD_FAILURE() << "no page " << title;
    }
    // Hides the two-argument click that the base fixture calls, so presses in other windows are
    // written out with QTest::mouseClick.
    void click(const char *button) { QTest::mouseClick(child<QPushButton>(form, button), Qt::LeftButton); }
    DataGrid *grid() const { return form->subRecordGrid(); }
    // The grid's cell of a row (0-based) in the column of `field`.
    QPoint cellAt(int row, const char *field) const
    {
        // visualRect answers in viewport coordinates, which is why the click helpers send their
        // events to viewport() and not to the view.
        QTableView *view = grid()->view();
        return view->visualRect(view->model()->index(row, grid()->columnOf(pageText(field)))).center();
    }
    void clickRow(int row) { QTest::mouseClick(grid()->view()->viewport(), Qt::LeftButton, {}, cellAt(row, "员工编号")); }
    void doubleClickRow(int row)
    {
        // The plain click comes first, so the row is already current when the double click
        // arrives.
        QTest::mouseClick(grid()->view()->viewport(), Qt::LeftButton, {}, cellAt(row, "员工编号"));
        QTest::mouseDClick(grid()->view()->viewport(), Qt::LeftButton, {}, cellAt(row, "员工编号"));
    }
    // Gives the texts as the grid shows them, one for each row in grid order; the number of rows
    // comes from the record set behind it.
    QStringList column(const char *field) const
    {
        QStringList out;
        for (int r = 0; r < grid()->recordSet()->recordCount(); ++r)
            out << grid()->cellText(r, grid()->columnOf(pageText(field)));
        return out;
    }
    // Asking for a window also builds it if need be, so the tests that check isCreated() do not
    // call this.
    RecordListForm *list(const char *window) { return windows->as<RecordListForm>(pageText(window)); }
    // Types into a box of a module's edit form, as the operator does.
    void fillBox(RecordListForm *owner, const char *field, const QString &text)
    {
        // Three ways in: a line edit is overtyped, an editable combo box is typed into through its
        // inner line edit, and a column without a box is set in the module's row.
        QWidget *box = owner->editForm()->fieldWidget(pageText(field));
        if (auto *line = qobject_cast<QLineEdit *>(box)) {
            line->setFocus();
            line->selectAll();
            typeText(line, text);
        } else if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->isEditable()) {
            combo->lineEdit()->selectAll();
            typeText(combo->lineEdit(), text);
        } else {
            // A failed ASSERT leaves only this helper; the test that called it runs on.
            ASSERT_EQ(box, nullptr) << field << ": a box this test cannot type into";
            // The module's form has no box for the column yet: the value goes
            // into its row directly.
            owner->recordSet().setValue(pageText(field), text);
        }
    }
    void typeCombo(const char *field, const QString &text)
    {
        // For editable combo boxes only, since others have no lineEdit().
        QComboBox *box = combo(field);
        box->lineEdit()->selectAll();
        typeText(box->lineEdit(), text);
    }
    // Null when no popup is open, and also when the open popup is not a menu.
    QMenu *openPopup() const { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }
};
KORVAN_ENGINES(RecordFormPages);

TEST_P(RecordFormPages, PagesListTheEmployeesRowsWithoutKeyAndNote)
{
    dm.oddRowColor = 0x0000FF;
    addRelation(u"1001"_s, u"王芳"_s, u"妻子"_s);
    addRelation(u"1001"_s, u"张强"_s, u"儿子"_s);
    // The row of 1002 must stay off the page while 1001 is shown, and be the only one after the
    // move to 1002.
    addRelation(u"1002"_s, u"李明"_s, u"父亲"_s);
    addContract(u"1001"_s);
    twoEmployees();

    showPage("社会关系");
    EXPECT_TRUE(form->subRecordPanel()->isVisible());
    EXPECT_TRUE(form->subRecordPanel()->isEnabled());
    EXPECT_EQ(column("成员姓名"), (QStringList{u"王芳"_s, u"张强"_s}));
    for (const char *hidden : {"编号", "备注"}) {
        const int c = grid()->columnOf(pageText(hidden));
        // The key and the note are columns of the grid that are merely hidden. The key has to be
        // there: other tests read it from the current row to know which record they act on.
        ASSERT_GT(c, 0) << hidden;
        EXPECT_FALSE(grid()->isColumnVisible(c)) << hidden;
    }
    for (const char *shown : {"员工编号", "员工姓名", "所属部门", "成员姓名", "与本人关系"})
        EXPECT_TRUE(grid()->isColumnVisible(grid()->columnOf(pageText(shown)))) << shown;
    EXPECT_TRUE(grid()->isReadOnly());
    const int member = grid()->columnOf(u"成员姓名"_s);
    // Rows are counted from 1 for the stripes, so grid row 0 is the first odd one and row 1 keeps
    // another background.
    EXPECT_EQ(grid()->cellBackground(0, member), winColor(0x0000FF)) << "odd rows striped";
    EXPECT_NE(grid()->cellBackground(1, member), winColor(0x0000FF));

    showPage("合同信息");
    EXPECT_EQ(column("合同编号"), QStringList{u"HT-1"_s});
    showPage("工作经历");
    EXPECT_EQ(grid()->recordSet()->recordCount(), 0);

    // The navigation buttons read the page again for the next employee.
    showPage("社会关系");
    click("nextButton");
    EXPECT_EQ(edit("编号")->text(), u"1002"_s);
    EXPECT_EQ(column("成员姓名"), QStringList{u"李明"_s});

    // The résumé page has no rows of its own, so the panel with the grid goes away.
    showPage("个人简历");
    EXPECT_FALSE(form->subRecordPanel()->isVisible());
}

TEST_P(RecordFormPages, ModifyDeleteAndExportDoNothingOnAnEmptyPage)
{
    twoEmployees();
    // A marker text no rebuild would produce: if it is still there at the end, the delete button
    // did not touch the summary.
    db().exec(u"update [人事档案] set [社会关系]='旧的摘要'"_s);
    for (const char *title : {"社会关系", "合同信息"}) {
        showPage(title);
        ASSERT_EQ(grid()->recordSet()->recordCount(), 0) << title;
        click("editSubButton");
        click("deleteSubButton");
        click("exportSubButton");
        EXPECT_EQ(openPopup(), nullptr) << title;
        // Called directly as well, because the button opens no menu here and the export would
        // otherwise not be reached.
        form->exportSubRecords(ExportFormat::Text);
        EXPECT_TRUE(script.shown().isEmpty()) << title;
    }
    EXPECT_FALSE(windows->isCreated(u"TfrmShgx"_s));
    EXPECT_EQ(summary(u"1001"_s), u"旧的摘要"_s);
}

TEST_P(RecordFormPages, AddNeedsNumberNameAndDepartmentFirst)
{
    struct Case {
        QString number, name;
        bool department;
        const char *message;
        const char *focused;
    };
    // Each case fails one check and passes those before it, in the order number, name, department.
    // Blanks alone count as empty, as the second and third cases show.
    const Case cases[] = {
        {QString(), u"张三"_s, true, "请输入员工编号！", "编号"},
        {u"   "_s, u"张三"_s, true, "请输入员工编号！", "编号"},
        {u"A01"_s, u" "_s, true, "请输入员工姓名！", "姓名"},
        {u"A01"_s, u"张三"_s, false, "请选择所属部门！", "所属部门"},
    };
    for (const Case &c : cases) {
        RecordSet &rs = adding();
        showOn(rs);
        type("编号", c.number);
        type("姓名", c.name);
        // Set in the record set directly, which spares the department picker; without it the
        // column stays empty and the last check refuses.
        if (c.department)
            rs.setValue(u"所属部门"_s, u"总公司\\生产部"_s);
        showPage("社会关系");
        script.clear();
        click("addSubButton");
        ASSERT_EQ(script.shown().size(), 1) << c.message;
        EXPECT_EQ(script.last().text, pageText(c.message));
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        // The test had gone to 社会关系, so index 0 shows that the refusal brought the form back to
        // its first page.
        EXPECT_EQ(form->pages()->currentIndex(), 0) << c.message;
        EXPECT_FALSE(form->subRecordPanel()->isVisible()) << c.message;
        // focusWidget() gives the form's own focus child, which does not depend on the window
        // being active.
        EXPECT_EQ(form->focusWidget(), field(c.focused)) << c.message;
        EXPECT_FALSE(windows->isCreated(u"TfrmShgx"_s)) << "no edit form";
        EXPECT_EQ(count(u"社会关系"_s), 0);
        // The same form is bound and shown again in the next round, so it is closed here.
        form->hide();
    }
}

// While the typed 编号 is another employee's number in the archive, no page
// adds a row under it, whether a new employee is added or a stored one's
// number was changed in the box: the refusal names the other employee, the
// form goes to 编号 and nothing is written. The form's own number and a
// free one pass to the module's edit form.
TEST_P(RecordFormPages, NoPageAddsARowUnderAnotherEmployeesNumber)
{
    insertEmployee(u"1001"_s, u"张三"_s);
    insertEmployee(u"1002"_s, u"李四"_s);
    addRelation(u"1002"_s, u"李明"_s, u"父亲"_s);
    const QString taken = u"员工编号【1002】已经是员工【李四】的编号，不能在这里添加、修改或删除其记录！请重新输入员工编号。"_s;
    struct Case {
        bool adding; // else the form on 1001
        QString number;
        const char *page;
        bool refused;
    };
    // The last two cases are the counterpart: the form's own number and one nobody has must not be
    // refused.
    const Case cases[] = {
        {true, u"1002"_s, "社会关系", true},   {true, u"1002"_s, "合同信息", true},
        {false, u"1002"_s, "社会关系", true},  {false, u"1002"_s, "合同信息", true},
        {false, u"1001"_s, "社会关系", false}, {true, u"A01"_s, "社会关系", false},
    };
    RecordListForm *shgx = list("TfrmShgx");
    ASSERT_NE(shgx, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE((c.number + QLatin1Char(' ') + pageText(c.page)).toStdString());
        RecordSet &rs = c.adding ? adding() : openArchive();
        showOn(rs);
        type("编号", c.number);
        if (c.adding) {
            type("姓名", u"Fake"_s);
            rs.setValue(u"所属部门"_s, u"总公司\\生产部"_s);
        }
        showPage(c.page);
        // Holds in each case: 1001 and A01 have no relations, and 1002 has one that must not
        // appear here.
        EXPECT_EQ(grid()->recordSet()->recordCount(), 0) << "李四's rows are not shown under his number";
        script.clear();
        bool seen = false;
        if (!c.refused) {
            // Only the cases that pass open the edit form. It is left with BitBtn3, its cancel
            // button, so that they write nothing either.
            whenShown(shgx->editForm(), [&] {
                seen = true;
                QTest::mouseClick(child<QPushButton>(shgx->editForm(), "BitBtn3"), Qt::LeftButton);
            });
        }
        click("addSubButton");
        if (c.refused) {
            ASSERT_EQ(script.shown().size(), 1);
            EXPECT_EQ(script.last().text, taken);
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            EXPECT_EQ(form->pages()->currentIndex(), 0);
            EXPECT_EQ(form->focusWidget(), field("编号"));
        } else {
            EXPECT_TRUE(seen) << "the module's edit form opens";
            EXPECT_TRUE(script.shown().isEmpty());
        }
        // The one relation is 李四's own row from the start of the test.
        EXPECT_EQ(count(u"社会关系"_s), 1);
        EXPECT_EQ(count(u"合同管理"_s), 0);
        form->hide();
        // An insert or edit may still be pending on the archive row; it is dropped before the next
        // case opens the archive.
        if (rs.isEditing())
            rs.cancel();
    }
}

// A row a page lists is neither changed nor deleted once the 编号 box holds
// another employee's number: the refusal names him and no question is asked.
TEST_P(RecordFormPages, NoPageChangesOrDeletesARowUnderAnotherEmployeesNumber)
{
    const qint64 own = addRelation(u"1001"_s, u"王芳"_s, u"妻子"_s);
    twoEmployees();
    const QString taken = u"员工编号【1002】已经是员工【李四】的编号，不能在这里添加、修改或删除其记录！请重新输入员工编号。"_s;
    RecordListForm *shgx = list("TfrmShgx");
    for (const char *button : {"editSubButton", "deleteSubButton"}) {
        SCOPED_TRACE(button);
        // The page lists 张三's row; then his number is changed in the box.
        edit("编号")->setText(u"1001"_s);
        showPage("社会关系");
        ASSERT_EQ(grid()->recordSet()->recordCount(), 1);
        // Changing the text does not leave the page, so the grid still lists the row read under
        // 1001 while the box holds 1002.
        edit("编号")->setText(u"1002"_s);
        script.clear();
        // With a Yes waiting, a question asked by mistake would let the delete through, and the
        // row count at the end would show it.
        script.answer(Prompt::Answer::Yes);
        click(button);
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, taken);
        EXPECT_EQ(form->focusWidget(), field("编号"));
        EXPECT_FALSE(shgx && shgx->recordSet().isEditing());
    }
    EXPECT_EQ(db().scalar(u"select count(*) from [社会关系] where [编号]=?"_s, {own}).toInt(), 1);
    EXPECT_EQ(db().scalar(u"select [员工编号] from [社会关系] where [编号]=?"_s, {own}).toString(), u"1001"_s);
}

TEST_P(RecordFormPages, AddOnSocialRelationsUsesTheModulesEditFormForThisEmployee)
{
    // A new employee not saved yet: the row takes the identity as typed.
    RecordSet &rs = adding();
    showOn(rs);
    type("编号", u"A01"_s);
    // The quote in the name has to come through the insert unharmed; the stored row is compared
    // with the same text below.
    type("姓名", u"O'Neil"_s);
    rs.setValue(u"所属部门"_s, u"总公司\\销售部"_s);
    showPage("社会关系");

    RecordListForm *shgx = list("TfrmShgx");
    ASSERT_NE(shgx, nullptr);
    bool seen = false;
    whenShown(shgx->editForm(), [&] {
        seen = true;
        RecordSet &row = shgx->recordSet();
        EXPECT_EQ(shgx->editForm()->windowTitle(), u"添加社会关系"_s);
        EXPECT_EQ(shgx->editForm()->view(), RecordEditForm::View::Identity);
        EXPECT_EQ(row.state(), RecordSet::State::Insert);
        // The module's list is not loaded for an add: the new row is the only one in its record
        // set.
        EXPECT_EQ(row.recordCount(), 1) << "appended to an empty list";
        EXPECT_EQ(row.value(u"员工编号"_s).toString(), u"A01"_s);
        EXPECT_EQ(row.value(u"员工姓名"_s).toString(), u"O'Neil"_s);
        EXPECT_EQ(row.value(u"所属部门"_s).toString(), u"总公司\\销售部"_s);
        fillBox(shgx, "成员姓名", u"王芳"_s);
        fillBox(shgx, "与本人关系", u"妻子"_s);
        // BitBtn2 stores the row and closes the edit form, as the checks after the click confirm.
        QTest::mouseClick(child<QPushButton>(shgx->editForm(), "BitBtn2"), Qt::LeftButton);
    });
    click("addSubButton");
    ASSERT_TRUE(seen);
    EXPECT_FALSE(shgx->editForm()->isVisible());
    const Rows rows = db().query(u"select [员工编号],[员工姓名],[所属部门],[成员姓名],[与本人关系] from [社会关系]"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.data.at(0), (QVariantList{u"A01"_s, u"O'Neil"_s, u"总公司\\销售部"_s,
                                             u"王芳"_s, u"妻子"_s}));
    EXPECT_EQ(column("成员姓名"), QStringList{u"王芳"_s}) << "the page is read again";
    EXPECT_EQ(employeeCount(), 0) << "the employee is not saved by it";
    // The history row is already stored while the employee is still an unsaved insert, so saving
    // one must not post the other.
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);

    // Cancelled, nothing is written and the page stays as it was.
    whenShown(shgx->editForm(), [&] {
        fillBox(shgx, "成员姓名", u"张强"_s);
        QTest::mouseClick(child<QPushButton>(shgx->editForm(), "BitBtn3"), Qt::LeftButton);
    });
    click("addSubButton");
    EXPECT_EQ(count(u"社会关系"_s), 1);
    EXPECT_EQ(column("成员姓名"), QStringList{u"王芳"_s});
    EXPECT_FALSE(shgx->recordSet().isEditing());
}

TEST_P(RecordFormPages, ModifyReadsTheRowByItsKeyAndKeepsThePosition)
{
    addRelation(u"1001"_s, u"王芳"_s, u"妻子"_s);
    // The middle one of three rows is changed, so that falling back to the first or the last row
    // after the read would be noticed.
    const qint64 second = addRelation(u"1001"_s, u"张强"_s, u"儿子"_s);
    addRelation(u"1001"_s, u"张丽"_s, u"女儿"_s);
    twoEmployees();
    showPage("社会关系");
    ASSERT_EQ(grid()->recordSet()->recordCount(), 3);

    // A double click on the second row changes that row.
    RecordListForm *shgx = list("TfrmShgx");
    bool seen = false;
    whenShown(shgx->editForm(), [&] {
        seen = true;
        RecordSet &row = shgx->recordSet();
        EXPECT_EQ(shgx->editForm()->windowTitle(), u"修改社会关系"_s);
        EXPECT_EQ(shgx->editForm()->view(), RecordEditForm::View::Identity);
        // The module's record set holds the one row fetched by its key, not the page's three.
        ASSERT_EQ(row.recordCount(), 1);
        EXPECT_EQ(row.state(), RecordSet::State::Edit);
        EXPECT_EQ(row.value(u"编号"_s).toLongLong(), second);
        fillBox(shgx, "与本人关系", u"长子"_s);
        QTest::mouseClick(child<QPushButton>(shgx->editForm(), "BitBtn2"), Qt::LeftButton);
    });
    doubleClickRow(1);
    ASSERT_TRUE(seen);
    EXPECT_EQ(db().scalar(u"select [与本人关系] from [社会关系] where [编号]=?"_s, {second}).toString(),
              u"长子"_s);
    EXPECT_EQ(column("与本人关系"), (QStringList{u"妻子"_s, u"长子"_s, u"女儿"_s}))
        << "read again";
    // recNo counts from 1 and the view's rows from 0, so 2 here and 1 below are the same row.
    EXPECT_EQ(form->subRecords().recNo(), 2);
    EXPECT_EQ(form->subRecords().value(u"编号"_s).toLongLong(), second);
    EXPECT_EQ(grid()->view()->currentIndex().row(), 1);

    // 修改 on the third row, cancelled: nothing changes, the row stays current.
    clickRow(2);
    whenShown(shgx->editForm(), [&] {
        fillBox(shgx, "与本人关系", u"侄女"_s);
        QTest::mouseClick(child<QPushButton>(shgx->editForm(), "BitBtn3"), Qt::LeftButton);
    });
    click("editSubButton");
    // The typed value was dropped with the cancelled edit, so the grid keeps the stored one.
    EXPECT_EQ(column("与本人关系").at(2), u"女儿"_s);
    EXPECT_EQ(form->subRecords().recNo(), 3);
    EXPECT_FALSE(shgx->recordSet().isEditing());
}

TEST_P(RecordFormPages, DeleteAsksAndRebuildsTheSummaryWhateverTheAnswer)
{
    struct Case {
        const char *page;
        const char *table;
        Prompt::Answer answer;
        int rowsLeft;
        bool summaryRebuilt;
    };
    // Only 社会关系 has a summary among these pages. It is rebuilt even when the answer is No, while
    // the contract page leaves it alone.
    const Case cases[] = {
        {"社会关系", "社会关系", Prompt::Answer::No, 2, true},
        {"社会关系", "社会关系", Prompt::Answer::Yes, 1, true},
        {"合同信息", "合同管理", Prompt::Answer::No, 2, false},
        {"合同信息", "合同管理", Prompt::Answer::Yes, 1, false},
    };
    twoEmployees();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.page) + (c.answer == Prompt::Answer::Yes ? " Yes" : " No"));
        // The employees are shared by the cases, so each one starts from two fresh rows in both
        // tables and an outdated summary.
        db().exec(u"delete from [社会关系]"_s);
        db().exec(u"delete from [合同管理]"_s);
        addRelation(u"1001"_s, u"王芳"_s, u"妻子"_s);
        addRelation(u"1001"_s, u"张强"_s, u"儿子"_s);
        addContract(u"1001"_s);
        addContract(u"1001"_s);
        db().exec(u"update [人事档案] set [社会关系]='旧的摘要'"_s);
        // The previous case may have left the same page open; going to another one first makes the
        // page read the fresh rows.
        showPage("员工基本信息");
        showPage(c.page);
        clickRow(1);
        // The key is taken before the delete, since afterwards the current row is another one.
        const qint64 chosen = form->subRecords().value(u"编号"_s).toLongLong();

        script.clear();
        script.answer(c.answer);
        click("deleteSubButton");
        ASSERT_EQ(script.shown().size(), 1) << script.texts().join(u" / "_s).toStdString();
        EXPECT_EQ(script.last().text, u"是否确定删除当前记录？"_s);
        EXPECT_EQ(script.last().caption, u"删除确认"_s);
        EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(count(pageText(c.table)), c.rowsLeft);
        EXPECT_EQ(grid()->recordSet()->recordCount(), c.rowsLeft);
        // The count alone would not tell which row went, so the chosen key is looked up as well.
        const bool chosenGone =
            db().scalar(u"select count(*) from [%1] where [编号]=?"_s.arg(pageText(c.table)), {chosen}).toInt() == 0;
        EXPECT_EQ(chosenGone, c.answer == Prompt::Answer::Yes);
        if (c.summaryRebuilt) {
            // The expected text is built from the rows that are left, so it is two relations after
            // No and one after Yes.
            EXPECT_EQ(summary(u"1001"_s), HistorySummary::text(db(), pageText(c.table), u"1001"_s));
            EXPECT_NE(summary(u"1001"_s), u"旧的摘要"_s);
        } else {
            EXPECT_EQ(summary(u"1001"_s), u"旧的摘要"_s);
        }
    }
}

TEST_P(RecordFormPages, ADatabaseErrorIsShownAndTheFormGoesOn)
{
    addRelation(u"1001"_s, u"王芳"_s, u"妻子"_s);
    twoEmployees();
    showPage("社会关系");
    ASSERT_EQ(grid()->recordSet()->recordCount(), 1);
    // Checks the newest prompt only, so the script is cleared before each further action;
    // otherwise an earlier error could satisfy the check.
    const auto expectError = [&](const char *what) {
        ASSERT_FALSE(script.shown().isEmpty()) << what;
        EXPECT_EQ(script.last().caption, u"错误"_s) << what;
        EXPECT_EQ(script.last().icon, Prompt::Icon::Error) << what;
        EXPECT_FALSE(script.last().text.isEmpty()) << what;
        EXPECT_TRUE(form->isVisible()) << what;
    };

    // The summary cannot be written: the row is not deleted either.
    db().exec(u"alter table [人事档案] rename to [人事档案旧]"_s);
    // The answer is queued because the question comes before the failing write: the error has to
    // follow a confirmed delete.
    script.answer(Prompt::Answer::Yes);
    click("deleteSubButton");
    expectError("delete and summary");
    EXPECT_EQ(count(u"社会关系"_s), 1);
    EXPECT_EQ(column("成员姓名"), QStringList{u"王芳"_s});
    db().exec(u"alter table [人事档案旧] rename to [人事档案]"_s);

    // The archive table has its name back by now, so the missing [社会关系] is the only cause of the
    // errors that follow.
    db().exec(u"drop table [社会关系]"_s);
    script.clear();
    click("addSubButton");
    expectError("add");
    EXPECT_FALSE(list("TfrmShgx")->editForm()->isVisible());
    EXPECT_FALSE(list("TfrmShgx")->recordSet().isEditing());

    script.clear();
    click("editSubButton");
    expectError("modify");

    script.clear();
    // Leaving the page and coming back forces a new read, which fails on the missing table.
    showPage("员工基本信息");
    showPage("社会关系");
    expectError("page");
    // After a failed read the page is empty and does not go on showing the row it had.
    EXPECT_EQ(grid()->recordSet()->recordCount(), 0);
}

TEST_P(RecordFormPages, AffairsPagesWithoutTheirModuleSayNotAvailable)
{
    addContract(u"1001"_s);
    twoEmployees();
    for (const char *title : {"合同信息", "调动记录", "考核记录"}) {
        showPage(title);
        script.clear();
        click("addSubButton");
        ASSERT_EQ(script.shown().size(), 1) << title;
        // The message names the page by its tab title, not by the table or the window.
        EXPECT_EQ(script.last().text, u"【%1】功能暂未提供！"_s.arg(pageText(title)));
    }
    showPage("合同信息");
    script.clear();
    click("editSubButton");
    EXPECT_EQ(script.texts(), QStringList{u"【合同信息】功能暂未提供！"_s});
    // The contract stored at the start is still the only one: neither the add nor the change
    // reached the table.
    EXPECT_EQ(count(u"合同管理"_s), 1);
    EXPECT_EQ(count(u"员工调动"_s), 0);
    EXPECT_EQ(count(u"考核管理"_s), 0);
}

TEST_P(RecordFormPages, AddOnAnAffairsPageTakesTheJobColumnsAndThePageDefaults)
{
    // The pages look for their module under the window's name, so registering these two names is
    // what makes their add button work in this test.
    windows->add(u"TfrmPeiXun"_s, [](ShellContext &ctx) {
        return new RecordListForm(ctx, trainingModule(), u"TfrmPeiXun"_s);
    });
    windows->add(u"TfrmDiaoDong"_s, [](ShellContext &ctx) {
        return new RecordListForm(ctx, bareTransferModule(), u"TfrmDiaoDong"_s);
    });
    insertEmployee(u"1001"_s, u"张三"_s);
    // The stored 职务 differs from the one typed below, so the result shows which was taken. The
    // salary is never typed and has to come from the archive row.
    db().exec(u"update [人事档案] set [基本工资]=4200,[职务]='职员'"_s);
    RecordSet &rs = openArchive();
    showOn(rs);
    // What the form shows as typed, not yet saved, is what the row takes.
    typeCombo("职务", u"主管"_s);
    typeCombo("职称", u"工程师"_s);
    typeCombo("工种", u"电工"_s);
    typeCombo("等级", u"二级"_s);
    type("身份证号", u"110101199003071234"_s);

    struct Case {
        const char *page;
        const char *window;
        const char *table;
        const char *caption;
        // With an empty string the fill step below is skipped, as for the transfer page.
        const char *required; // a box the module insists on, or ""
        // Numbers are given as doubles and everything else as text, because the comparison further
        // down goes by the type of the expected value.
        QList<std::pair<const char *, QVariant>> stored;
    };
    // The same identity lands in different columns: a training row takes 所属部门 and 职务, a transfer
    // row takes them as 原部门 and 原职务. The dates are the fixed clock's day, 2024-05-06.
    const QList<Case> cases = {
        {"培训记录", "TfrmPeiXun", "培训管理", "添加单个人员培训", "培训课程",
         {{"员工编号", pageText("1001")}, {"员工姓名", pageText("张三")}, {"所属部门", pageText("总公司\\生产部")},
          {"职务", pageText("主管")}, {"职称", pageText("工程师")}, {"工种", pageText("电工")}, {"等级", pageText("二级")},
          {"身份证号", pageText("110101199003071234")}, {"培训费用", 0.0}, {"授课时数", 0.0},
          {"起始时间", pageText("2024-05-06")}, {"结束时间", pageText("2024-05-06")}}},
        {"调动记录", "TfrmDiaoDong", "员工调动", "添加员工调动", "",
         {{"员工编号", pageText("1001")}, {"员工姓名", pageText("张三")}, {"原部门", pageText("总公司\\生产部")}, {"原职务", pageText("主管")},
          {"原基本工资", 4200.0}, {"新基本工资", 0.0}, {"调动时间", pageText("2024-05-06")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        showPage(c.page);
        RecordListForm *owner = list(c.window);
        ASSERT_NE(owner, nullptr);
        bool seen = false;
        whenShown(owner->editForm(), [&] {
            seen = true;
            EXPECT_EQ(owner->editForm()->windowTitle(), pageText(c.caption));
            EXPECT_EQ(owner->editForm()->view(), RecordEditForm::View::Identity) << "no picked employees, no batch panel";
            if (*c.required)
                fillBox(owner, c.required, u"安全生产"_s);
            script.clear();
            // BitBtn1 saves and reports it, so the script is cleared just before to leave that one
            // message.
            QTest::mouseClick(child<QPushButton>(owner->editForm(), "BitBtn1"), Qt::LeftButton);
            EXPECT_EQ(script.texts(), QStringList{u"保存成功！"_s});
        });
        click("addSubButton");
        ASSERT_TRUE(seen);
        const Rows rows = db().query(u"select * from [%1]"_s.arg(pageText(c.table)));
        ASSERT_EQ(rows.size(), 1);
        for (const auto &[fieldName, expected] : c.stored) {
            const QVariant value = rows.value(0, pageText(fieldName));
            if (expected.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(value.toDouble(), expected.toDouble()) << fieldName;
            else
                EXPECT_EQ(value.toString(), expected.toString()) << fieldName;
        }
        EXPECT_EQ(grid()->recordSet()->recordCount(), 1) << "the page is read again";
    }
    // 主管 went into the history rows, yet the archive still holds 职员, because the form's own edit
    // was not posted.
    EXPECT_EQ(db().scalar(u"select [职务] from [人事档案]"_s).toString(), u"职员"_s)
        << "the employee itself is not saved";
}

// The record form's 保险记录 page adds a policy for the employee shown, with
// the insurance window's defaults and rules.
TEST_P(RecordFormPages, AnInsuranceAddedFromTheFormIsInForce)
{
    registerInsurance(*windows);
    // Cleared first, so that the kind inserted next is the one the box finds under 医疗保险.
    clearShippedKinds(db());
    db().exec(u"insert into [保险类型] ([保险类型],[保险周期],[保险基数],[个人支付比例],[个人支付金额],"
                             "[单位支付比例],[单位支付金额]) values ('医疗保险',1,3000,8,0,20,5.5)"_s);
    twoEmployees();
    showPage("保险记录");
    RecordListForm *owner = list("TfrmBaoXian");
    ASSERT_NE(owner, nullptr);
    bool seen = false;
    whenShown(owner->editForm(), [&] {
        seen = true;
        RecordEditForm *edit = owner->editForm();
        EXPECT_EQ(edit->windowTitle(), u"添加保险"_s);
        EXPECT_EQ(child<QLineEdit>(edit, "DBEdit5")->text(), u"0"_s);
        // The term starts on the fixed clock's day and ends one year later, before any kind has
        // been chosen.
        EXPECT_EQ(child<QLineEdit>(edit, "DBDateTimeEditEh2")->text(), u"2024-05-06"_s);
        EXPECT_EQ(child<QLineEdit>(edit, "DBDateTimeEditEh3")->text(), u"2025-05-06"_s);
        auto *type = child<QComboBox>(edit, "DBComboBox1");
        type->setCurrentIndex(type->findText(u"医疗保险"_s));
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it to have the kind's amounts taken over.
        Q_EMIT type->activated(type->currentIndex());
        script.clear();
        QTest::mouseClick(child<QPushButton>(edit, "BitBtn1"), Qt::LeftButton);
        EXPECT_EQ(script.texts(), QStringList{u"操作成功！"_s});
    });
    click("addSubButton");
    ASSERT_TRUE(seen);
    const Rows rows = db().query(u"select [员工编号],[保险类型],[个人支付金额],[单位支付金额],[保险状态],[所属月份] "
                                                "from [保险管理]"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"员工编号"_s).toString(), u"1001"_s);
    // 8 percent of the base 3000 plus the fixed 0 makes 240; for the employer 20 percent of 3000
    // is 600, plus 5.5 makes 605.5.
    EXPECT_DOUBLE_EQ(rows.value(0, u"个人支付金额"_s).toDouble(), 240);
    EXPECT_DOUBLE_EQ(rows.value(0, u"单位支付金额"_s).toDouble(), 605.5);
    EXPECT_EQ(rows.value(0, u"保险状态"_s).toString(), u"投保中"_s);
    // The month of the start date, 2024-05-06, cut to year and month.
    EXPECT_EQ(rows.value(0, u"所属月份"_s).toString(), u"2024-05"_s);
    EXPECT_EQ(grid()->recordSet()->recordCount(), 1) << "the page is read again";
}

// The record form's 证照资料 page adds a certificate for the employee shown.
TEST_P(RecordFormPages, ACertificateAddedFromTheFormTakesTheTypesTerm)
{
    registerCertificates(*windows);
    // A kind without a term; its [有无期限] has to turn up in the certificate although the test never
    // types it.
    db().exec(u"insert into [证照类型] ([证照类型],[有无期限]) values ('学位证','无期限')"_s);
    twoEmployees();
    showPage("证照资料");
    RecordListForm *owner = list("TfrmZhengZhao");
    ASSERT_NE(owner, nullptr);
    bool seen = false;
    whenShown(owner->editForm(), [&] {
        seen = true;
        RecordEditForm *edit = owner->editForm();
        EXPECT_EQ(edit->windowTitle(), u"添加证照"_s);
        EXPECT_EQ(child<QLineEdit>(edit, "DBDateTimeEditEh1")->text(), u"2024-05-06"_s);
        auto *type = child<QComboBox>(edit, "DBComboBox1");
        type->setCurrentIndex(type->findText(u"学位证"_s));
        // Emitted by hand for the same reason as on the insurance page: setting the index alone is
        // not a user's choice.
        Q_EMIT type->activated(type->currentIndex());
        script.clear();
        QTest::mouseClick(child<QPushButton>(edit, "BitBtn1"), Qt::LeftButton);
        EXPECT_EQ(script.texts(), QStringList{u"保存成功！"_s});
    });
    click("addSubButton");
    ASSERT_TRUE(seen);
    const Rows rows = db().query(u"select [员工编号],[证照类型],[有无期限],[取证日期],[证照期限] from [证照管理]"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"员工编号"_s).toString(), u"1001"_s);
    EXPECT_EQ(rows.value(0, u"有无期限"_s).toString(), u"无期限"_s);
    EXPECT_EQ(rows.value(0, u"取证日期"_s).toString(), u"2024-05-06"_s);
    // toInt() gives 0 for a Null as well, so either counts as no term.
    EXPECT_EQ(rows.value(0, u"证照期限"_s).toInt(), 0);
}

// The record form's 调动记录 page opens the program's transfer window: a row
// added with only 新职务 ticked is filed under the employee's department, so
// the scope's transfer list shows it.
TEST_P(RecordFormPages, ATransferAddedFromTheFormStaysInTheScope)
{
    registerTransfers(*windows);
    db().exec(u"insert into [职务] ([职务]) values ('主管')"_s);
    db().exec(u"insert into [调动类型] ([调动类型]) values ('调岗')"_s);
    twoEmployees();
    showPage("调动记录");
    RecordListForm *owner = list("TfrmDiaoDong");
    ASSERT_NE(owner, nullptr);
    bool seen = false;
    whenShown(owner->editForm(), [&] {
        seen = true;
        RecordEditForm *edit = owner->editForm();
        EXPECT_EQ(edit->windowTitle(), u"添加员工调动"_s);
        // The tick decides whether a new value takes part in the transfer; it starts off and is
        // set before the box is filled.
        EXPECT_FALSE(edit->tickBox(u"新职务"_s)->isChecked());
        edit->tickBox(u"新职务"_s)->click();
        child<QComboBox>(edit, "DBComboBox1")->setEditText(u"主管"_s);
        child<QComboBox>(edit, "DBComboBox2")->setEditText(u"调岗"_s);
        script.clear();
        // Saving asks first here, so the Yes must be waiting; the two texts checked below are that
        // question and the report of success.
        script.answer(Prompt::Answer::Yes);
        QTest::mouseClick(child<QPushButton>(edit, "BitBtn1"), Qt::LeftButton);
        EXPECT_EQ(script.texts(), (QStringList{u"是否确定进行当前操作？"_s, u"员工调动成功！"_s}));
    });
    click("addSubButton");
    ASSERT_TRUE(seen);
    const Rows rows = db().query(u"select [所属部门],[原部门],[新职务] from [员工调动]"_s);
    ASSERT_EQ(rows.size(), 1);
    // No new department was ticked, so the row is filed under the one the employee already has.
    EXPECT_EQ(rows.value(0, u"所属部门"_s).toString(), u"总公司\\生产部"_s);
    EXPECT_EQ(rows.value(0, u"新职务"_s).toString(), u"主管"_s);
    // Unlike the bare module used earlier, this one also writes the new 职务 to the employee's
    // archive row.
    EXPECT_EQ(db().scalar(u"select [职务] from [人事档案] where [编号]='1001'"_s).toString(), u"主管"_s);
    // The window held only the added row; its full list is loaded to see that the scope's own
    // filter lets the row through.
    owner->showAllRows();
    EXPECT_EQ(owner->recordSet().recordCount(), 1) << "the scope's list shows the row";
}

TEST_P(RecordFormPages, ExportOffersTheFourFormatsAndWritesTheGridAsShown)
{
    addRelation(u"1001"_s, u"王芳"_s, u"妻子"_s);
    addRelation(u"1001"_s, u"张强"_s, u"儿子"_s);
    twoEmployees();
    showPage("社会关系");
    click("exportSubButton");
    // The click returns with the menu still open, so its entries can be read and triggered from
    // here.
    QMenu *menu = openPopup();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction *a : menu->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{u"导出数据到Excel"_s, u"导出数据到Word"_s,
                                  u"导出数据到文本文件(.txt)"_s, u"导出数据到网页文件(.htm)"_s}));

    const QString target = folder.path(u"社会关系.txt"_s);
    // Answers are used in the order the export asks: first the file name, then whether to open the
    // file.
    script.answerText(target);
    script.answer(Prompt::Answer::No); // not opened afterwards
    // Entry 2 is the text file. Triggering the action does not close the menu, so it is hidden by
    // hand afterwards.
    menu->actions().at(2)->trigger();
    menu->hide();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is GBK text with CRLF line ends. Empty parts are skipped so that a final line end
    // adds no line: one title line and two rows make three.
    const QStringList lines = Gbk::decode(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    const QStringList titles = lines.at(0).split(QLatin1Char('\t'));
    EXPECT_TRUE(titles.contains(u"成员姓名"_s));
    // The columns hidden in the grid are left out of the file too.
    EXPECT_FALSE(titles.contains(u"编号"_s));
    EXPECT_FALSE(titles.contains(u"备注"_s));
    EXPECT_TRUE(lines.at(1).contains(u"王芳"_s));
    EXPECT_TRUE(lines.at(2).contains(u"张强"_s));
}

} // namespace
