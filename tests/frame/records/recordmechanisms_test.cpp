// The module mechanisms of the record windows, driven as an operator drives
// them over the transfer module that uses them all.
#include "modules.h"

#include "refusal.h"

#include "frame/frame_fixture.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/scopedrecordservices.h"
#include "frame/records/listtoolbars.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Every test starts with three employees present both in the archive and in the operator's
// selection, so a batch add has three rows to make and the save hook has archive rows to change.
// Printing, designing and the module button only append to the lists at the end of the class,
// which the tests compare afterwards.
class MechanismsTest : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        // Number, name, department, position, pay. 1002 sits one level deeper than the others and
        // no two pays or positions agree, so a batch that copied one employee's values to
        // everybody would be caught.
        const char *const staff[][5] = {{"1001", "张三", "总公司\\生产部", "工人", "3000"},
                                        {"1002", "李四", "总公司\\生产部\\一车间", "组长", "3500"},
                                        {"1003", "王五", "总公司\\生产部", "主管", "4000"}};
        for (const auto &e : staff) {
            // The archive calls the employee number 编号 while the selection below calls it 员工编号;
            // the same five values go into both, in the same order. The pay is bound as a number,
            // not as text.
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[基本工资]) values (?,?,?,?,?)"_s,
                      {QString::fromUtf8(e[0]), QString::fromUtf8(e[1]), QString::fromUtf8(e[2]), QString::fromUtf8(e[3]),
                       QString::fromUtf8(e[4]).toDouble()});
            db().exec(u"insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[职务],[基本工资],[操作员]) "
                                     "values (?,?,?,?,?,'admin')"_s,
                      {QString::fromUtf8(e[0]), QString::fromUtf8(e[1]), QString::fromUtf8(e[2]), QString::fromUtf8(e[3]),
                       QString::fromUtf8(e[4]).toDouble()});
        }
        db().exec(u"insert into [职务] ([职务]) values ('主管')"_s);
        db().exec(u"insert into [调动类型] ([调动类型]) values ('调岗')"_s);
        insertDepartmentPaths(db(), {u"总公司\\销售部"_s});
        windows = std::make_unique<WindowRegistry>(dm);
        // Agrees without showing anything, so addRecord goes straight on to the edit window with
        // the three selected employees.
        RecordServices::current().pickEmployees = [] { return true; };
        // Keeps the state of the rows at the moment of printing as well as the report's name.
        // Looking at the state after the click would not tell whether the report itself ran on a
        // posted row.
        RecordServices::current().printReport = [this](RecordSet &rows, const QString &name, const DataGrid *, const QString &) {
            printed << name;
            statesAtPrint << rows.state();
        };
        RecordServices::current().designReport = [this](RecordSet &, const QString &name, const DataGrid *, const QString &) {
            designed << name;
        };
        // The form is built over the registry's context, so the registry has to exist first. The
        // handler notes which list it was run for, letting a test compare the pointer with the
        // form's own.
        form = std::make_unique<RecordListForm>(windows->context(), tickedTransferModule([this](RecordListForm &list) {
                                                    handlerRuns.append(&list);
                                                }),
                                                u"TfrmDiaoDong"_s);
        // The transfer table holds no rows at this point. A test that inserts some afterwards has
        // to call showAllRows before the list shows them.
        form->openList(u"select * from [员工调动] order by [员工编号]"_s);
    }
    void TearDown() override
    {
        // Form before registry, the reverse of their making, and both before the base class cleans
        // up. Left to the destructors they would live on until after the base TearDown had run.
        form.reset();
        windows.reset();
        DataModuleTest::TearDown();
    }

    // An unknown object name gives null, and the tests click the result at once, so the names have
    // to match those the toolbars give their buttons.
    QToolButton *button(const char *name) { return form->findChild<QToolButton *>(QString::fromUtf8(name)); }
    // The edit window can be reached before its first showing, so a test may look up its boxes
    // ahead of the call that opens it.
    RecordEditForm &edit() { return *form->editForm(); }
    QCheckBox *tick(const char *name) { return edit().findChild<QCheckBox *>(QString::fromUtf8(name)); }
    template <typename W> W *box(const char *name) { return edit().findChild<W *>(QString::fromUtf8(name)); }
    // Types into a line edit as the operator does, replacing what it shows.
    void typeInto(const char *name, const QString &text)
    {
        // An ASSERT in a helper leaves only the helper, not the test that called it; the test goes
        // on with its next line.
        auto *line = box<QLineEdit>(name);
        ASSERT_NE(line, nullptr) << name;
        line->selectAll();
        // The whole text arrives as one key press over the selection, so 5000 typed over 3000
        // leaves 5000. Unlike setText this raises textEdited, as real typing does. An empty text
        // cannot be typed, so a space takes the place of the selection first.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.isEmpty() ? u" "_s : text);
        QCoreApplication::sendEvent(line, &press);
        if (text.isEmpty()) {
            // Removes the space again, which leaves the box empty by way of the keyboard.
            QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QCoreApplication::sendEvent(line, &back);
        }
        // A disabled or read-only box ignores key presses, so this fails when the tick that
        // enables the box has been left out.
        ASSERT_EQ(line->text(), text);
    }
    // The click runs the save to its end, prompts included, before it returns. Answers therefore
    // have to be scripted before it, and results can be checked right after it.
    void clickSave() { edit().findChild<QPushButton *>(u"BitBtn1"_s)->click(); }
    int transfers() { return db().scalar(u"select count(*) from [员工调动]"_s).toInt(); }
    // A column name cannot be bound as a parameter, so it is put into the statement's text; the
    // employee number is bound. The value comes back as text, so pays are turned into numbers
    // before they are compared.
    QString archive(const char *employee, const char *column)
    {
        return db()
            .scalar(u"select [%1] from [人事档案] where [编号]=?"_s.arg(QString::fromUtf8(column)),
                    {QString::fromUtf8(employee)})
            .toString();
    }
    // Writes the row straight into the table, past the edit window and its save hook, so the
    // archive stays as it was. The old department is the same for each employee, also for 1002,
    // whose archive names a deeper one.
    void addTransfer(const char *employee, const char *newDep)
    {
        db().exec(u"insert into [员工调动] ([员工编号],[员工姓名],[所属部门],[原部门],[新部门],[调动类型]) "
                                 "values (?,'x','总公司\\生产部','总公司\\生产部',?,'调岗')"_s,
                  {QString::fromUtf8(employee), QString::fromUtf8(newDep)});
    }

    std::unique_ptr<WindowRegistry> windows;
    std::unique_ptr<RecordListForm> form;
    ScopedRecordServices services;
    // Takes the place of the message boxes: answers are given before the click that asks, and what
    // was shown is read afterwards. Clearing it between steps lets a count of one mean that the
    // last step alone spoke.
    ScriptedPrompt script;
    QStringList printed;
    QStringList designed;
    // Runs parallel to the printed names: one state for each print, in the same order.
    QList<RecordSet::State> statesAtPrint;
    QList<RecordListForm *> handlerRuns;
};
KORVAN_ENGINES(MechanismsTest);

TEST_P(MechanismsTest, ColumnsCarryTheirTextColourAndWeight)
{
    addTransfer("1001", "总公司\\销售部");
    form->showAllRows();
    // Columns are looked up by field name, so the test does not depend on their positions. The
    // rows come from the single transfer added above, hence row 0 throughout.
    RecordSetModel *model = form->grid()->model();
    const int newDep = form->grid()->columnOf(u"新部门"_s);
    const int newPay = form->grid()->columnOf(u"新基本工资"_s);
    const int oldDep = form->grid()->columnOf(u"原部门"_s);
    // The model tells colour and weight through the standard Qt roles, which the view asks for
    // when it paints a cell.
    EXPECT_EQ(model->data(model->index(0, newDep), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_TRUE(model->data(model->index(0, newDep), Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(model->data(model->index(0, newPay), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(model->foreground(0, newPay), QColor(Qt::red));
    // An invalid value, not black or a normal font, is the answer for a column without a style of
    // its own; the view then falls back to its defaults.
    EXPECT_FALSE(model->data(model->index(0, oldDep), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model->data(model->index(0, oldDep), Qt::FontRole).isValid());
    // A module rule's text colour still wins over the column's.
    form->grid()->addColorRule([](const RecordSet &, int) { return RowStyle{std::nullopt, QColor(Qt::green)}; });
    EXPECT_EQ(model->data(model->index(0, newDep), Qt::ForegroundRole).value<QColor>(), QColor(Qt::green));
}

TEST_P(MechanismsTest, FullToolbarPrintsEachReportAtOnceAndKeepsAPendingEdit)
{
    addTransfer("1001", "总公司\\销售部");
    form->setListMode(ListMode::lmManage);
    form->showAllRows();
    // Puts the row into edit with a remark that is in no table yet. The prints that follow must
    // neither post nor cancel it.
    form->recordSet().setValue(u"备注"_s, u"未保存"_s);
    button("printButton")->click();
    button("noticeButton")->click();
    EXPECT_EQ(printed, (QStringList{u"diaodong"_s, u"diaodongDan"_s}));
    // Edit at both prints shows that the rows were handed over as they stood, with the change
    // still pending.
    EXPECT_EQ(statesAtPrint, (QList<RecordSet::State>{RecordSet::State::Edit, RecordSet::State::Edit}));
    EXPECT_EQ(form->recordSet().value(u"备注"_s).toString(), u"未保存"_s);
    EXPECT_TRUE(script.shown().isEmpty()) << "the full toolbar tests no right";

    // The design menu holds the design items; the print menu every print, then every design.
    auto *designMenu = form->findChild<QMenu *>(u"PopupMenu4"_s);
    ASSERT_NE(designMenu, nullptr);
    QStringList captions;
    for (QAction *a : designMenu->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{u"设计调动报表"_s, u"设计调动单"_s}));
    // The design button opens its menu and runs nothing by itself; a design starts only with one
    // of the items.
    button("designButton")->click();
    EXPECT_TRUE(designMenu->isVisible());
    // trigger() runs the action without a click in the menu, so the menu stays open and is hidden
    // by hand afterwards.
    designMenu->findChild<QAction *>(u"designNoticeItem"_s)->trigger();
    designMenu->hide();
    EXPECT_EQ(designed, QStringList{u"diaodongDan"_s});
    captions.clear();
    for (QAction *a : form->findChild<QMenu *>(u"PopupMenu2"_s)->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{u"打印报表"_s, u"打印调动单"_s, u"设计调动报表"_s,
                                     u"设计调动单"_s}));

    button("moduleButton")->click();
    // Compared with the size first, because first() on an empty list is not allowed.
    ASSERT_EQ(handlerRuns.size(), 1);
    EXPECT_EQ(handlerRuns.first(), form.get());
}

TEST_P(MechanismsTest, ReducedToolbarIsTheModulesAndGuardsItsPrints)
{
    // In report mode the toolbar has buttons of its own, with a 2 at the end of their object
    // names; those are the ones that ask for the print right.
    form->setListMode(ListMode::lmReport);
    QStringList order;
    for (QToolButton *b : form->findChild<QWidget *>(u"Panel1"_s)->findChildren<QToolButton *>())
        order << b->text();
    EXPECT_EQ(order, (QStringList{u"隐藏部门"_s, u"调动查询"_s, u"全部记录"_s,
                                  u"报表打印"_s, u"打印调动单"_s, u"导出数据"_s,
                                  u"模块按钮"_s, u"关闭窗口"_s}));
    // Without the print right each guarded button refuses and does nothing.
    dm.op.rightPrint = false;
    for (const char *name : {"printButton2", "noticeButton2", "exportButton2", "moduleButton2"}) {
        // Cleared for each button, so that exactly one message afterwards is this button's own
        // refusal and not one left from the button before.
        script.clear();
        button(name)->click();
        ASSERT_EQ(script.shown().size(), 1) << name;
        EXPECT_EQ(script.last().text, u"没有操作权限！"_s) << name;
    }
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(handlerRuns.isEmpty());
    // The same buttons are tried again with the right given back. Without this a button that was
    // simply not connected would also have printed nothing.
    dm.op.rightPrint = true;
    script.clear();
    button("noticeButton2")->click();
    button("moduleButton2")->click();
    EXPECT_EQ(printed, QStringList{u"diaodongDan"_s});
    EXPECT_EQ(handlerRuns.size(), 1);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(MechanismsTest, GridMenuOnlyInManageMode)
{
    addTransfer("1001", "总公司\\销售部");
    addTransfer("1002", "总公司\\销售部");
    form->showAllRows();
    form->show();
    QTableView *view = form->grid()->view();
    // The grid's menu belongs to manage mode, so the mode is set before the menu is asked for.
    form->setListMode(ListMode::lmManage);
    QMenu *menu = form->toolbars().gridMenu();
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction *a : menu->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{u"添加调动"_s, u"修改调动"_s, u"删除调动"_s,
                                     u"打印报表"_s, u"打印调动单"_s}));
    // A right click on the rows pops it.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), view->viewport()->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(view->viewport(), &click);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    // The items are found by object name and triggered directly. This one gives the same report as
    // the toolbar's notice button, and prints it without opening anything further.
    menu->findChild<QAction *>(u"N5"_s)->trigger();
    EXPECT_EQ(printed, QStringList{u"diaodongDan"_s});
    // 删除调动 is the toolbar's single delete.
    script.answer(Prompt::Answer::Yes);
    menu->findChild<QAction *>(u"N3"_s)->trigger();
    EXPECT_EQ(script.last().text, u"是否确定删除当前调动记录？"_s);
    EXPECT_EQ(transfers(), 1);

    // In the other two modes the toolbars report no menu and the view's policy is not the custom
    // one, so the same right click does nothing. The old menu object still exists, which is why
    // its visibility can be checked through the pointer kept above.
    for (ListMode mode : {ListMode::lmReport, ListMode::lmQuery}) {
        form->setListMode(mode);
        EXPECT_EQ(form->toolbars().gridMenu(), nullptr);
        EXPECT_NE(view->contextMenuPolicy(), Qt::CustomContextMenu);
        QCoreApplication::sendEvent(view->viewport(), &click);
        EXPECT_FALSE(menu->isVisible());
    }
    form->setListMode(ListMode::lmManage);
    // Back in manage mode the very same menu object is handed out again, so its actions and object
    // names are still those found earlier.
    EXPECT_EQ(form->toolbars().gridMenu(), menu);
}

TEST_P(MechanismsTest, TickBoxesStartUntickedAtEveryShowingAndEnableTheirBoxes)
{
    addTransfer("1001", "总公司\\销售部");
    form->setListMode(ListMode::lmManage);
    form->showAllRows();
    int picks = 0;
    // Counts its calls and returns a department that differs from the row's, so both the call and
    // its effect on the box can be seen.
    RecordServices::current().pickDepartment = [&]() -> std::optional<QString> {
        ++picks;
        return u"总公司\\财务部"_s;
    };
    // The second round is the real test: the first leaves 新部门 ticked, and the window must open
    // without that tick.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        // editRecord blocks in the window's own event loop, so the checks are queued to run inside
        // it. The captures by reference hold because the call does not return before the window is
        // closed.
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(edit().windowTitle(), u"单个修改员工调动"_s);
            EXPECT_FALSE(edit().findChild<QStackedWidget *>()->isVisible()) << "the read-only fields show the employee";
            for (const char *t : {"CheckBox3", "CheckBox1", "CheckBox2"})
                EXPECT_FALSE(tick(t)->isChecked()) << t;
            EXPECT_FALSE(box<QLineEdit>("DBEdit7")->isEnabled());
            EXPECT_FALSE(box<QComboBox>("DBComboBox1")->isEnabled());
            EXPECT_FALSE(box<QLineEdit>("DBEdit6")->isEnabled());
            EXPECT_EQ(tick("CheckBox3")->text(), u"新部门"_s);
            EXPECT_EQ(tick("CheckBox2")->text(), u"新工资"_s);
            // Read-only boxes show the row, tinted, and take no typing.
            auto *number = box<QLineEdit>("DBEdit1");
            EXPECT_EQ(number->text(), u"1001"_s);
            EXPECT_TRUE(number->isReadOnly());
            EXPECT_TRUE(number->styleSheet().contains(winColor(13106424).name(), Qt::CaseInsensitive));
            // 选择部门 does nothing while 新部门 is unticked.
            auto *choose = edit().findChild<QPushButton *>(u"SpeedButton1"_s);
            EXPECT_EQ(choose->toolTip(), u"选择部门"_s);
            choose->click();
            // One pick is made in each round, after this point. So the count is still 0 in the
            // first round and 1 in the second, and this click has added nothing.
            EXPECT_EQ(picks, opening);
            // Also in the second round this is the stored department: the one picked in the first
            // round went away with the cancel.
            EXPECT_EQ(box<QLineEdit>("DBEdit7")->text(), u"总公司\\销售部"_s);
            tick("CheckBox3")->click();
            tick("CheckBox2")->click();
            EXPECT_TRUE(box<QLineEdit>("DBEdit7")->isEnabled());
            EXPECT_TRUE(box<QLineEdit>("DBEdit6")->isEnabled());
            EXPECT_TRUE(edit().isTicked(u"新部门"_s));
            // The ticks are told by field name, not by caption: the box labelled 新工资 stands for
            // 新基本工资.
            EXPECT_EQ(edit().editState().ticked, (QStringList{u"新部门"_s, u"新基本工资"_s}));
            choose->click();
            EXPECT_EQ(picks, opening + 1);
            EXPECT_EQ(box<QLineEdit>("DBEdit7")->text(), u"总公司\\财务部"_s);
            tick("CheckBox2")->click();
            EXPECT_FALSE(box<QLineEdit>("DBEdit6")->isEnabled());
            // Ends the window's loop, and with it the blocking editRecord call; the row's changes
            // are dropped.
            edit().cancelEdit();
        });
        form->editRecord();
    }
    EXPECT_EQ(db().scalar(u"select [新部门] from [员工调动]"_s).toString(), u"总公司\\销售部"_s);
}

// One refusal of the save: what the operator sets, what is shown and where the focus goes.
struct Check {
    const char *name;
    // Takes the base fixture, because the fixture with the public helpers is declared only further
    // down. The table's lambdas cast back to it.
    std::function<void(MechanismsTest &)> set;
    QString message;
    const char *focus; // objectName, or empty
};

// Makes the protected helpers of the base callable from the lambdas in the table, which reach the
// fixture through a reference and may not use protected members that way.
class MechanismChecksTest : public MechanismsTest {
public:
    void tickBox(const char *name) { tick(name)->click(); }
    void type(const char *name, const QString &text) { typeInto(name, text); }
    // Sets the text of the combo box without choosing an entry, so an empty or unlisted type could
    // be given too.
    void chooseType(const QString &text) { box<QComboBox>("DBComboBox2")->setEditText(text); }
};
// Parameterised tests are set up for each fixture class by itself, so the derived one needs its
// own line.
KORVAN_ENGINES(MechanismChecksTest);

TEST_P(MechanismChecksTest, ChecksRunInOrderAndARefusedSaveKeepsTheWindow)
{
    using T = MechanismChecksTest;
    // The order of the checks shows in what each row leaves undone. The first rows leave the
    // transfer type empty as well, yet the message is about the tick or the ticked box, so those
    // checks come before the one on the type. The type is asked for alone only in the last row,
    // where the pay is valid.
    const std::vector<Check> checks = {
        {"nothing ticked", [](MechanismsTest &) {}, u"请至少选择一项变动！"_s, ""},
        {"new department empty", [](MechanismsTest &t) { static_cast<T &>(t).tickBox("CheckBox3"); },
         u"新部门必须填写！"_s, "DBEdit7"},
        {"new position empty", [](MechanismsTest &t) { static_cast<T &>(t).tickBox("CheckBox1"); },
         u"新职务必须填写！"_s, "DBComboBox1"},
        {"new pay empty",
         [](MechanismsTest &t) {
             static_cast<T &>(t).tickBox("CheckBox2");
             // Emptied by hand, so that the row does not depend on what the box shows after the
             // tick.
             static_cast<T &>(t).type("DBEdit6", QString());
         },
         u"新工资必须填写！"_s, "DBEdit6"},
        {"new pay no number",
         [](MechanismsTest &t) {
             static_cast<T &>(t).tickBox("CheckBox2");
             // Not empty, so it passes the required check and is stopped by the one for numbers.
             // The type is filled in, leaving the pay as the only thing to refuse.
             static_cast<T &>(t).type("DBEdit6", u"12abc"_s);
             static_cast<T &>(t).chooseType(u"调岗"_s);
         },
         u"【新基本工资】必须输入数字！"_s, "DBEdit6"},
        {"no transfer type",
         [](MechanismsTest &t) {
             static_cast<T &>(t).tickBox("CheckBox2");
             static_cast<T &>(t).type("DBEdit6", u"5000"_s);
         },
         u"调动类型必须填写！"_s, "DBComboBox2"},
    };
    for (const Check &check : checks) {
        SCOPED_TRACE(check.name);
        script.clear();
        // The expectations live in a queued lambda. If it did not run, they would all be skipped
        // without a failure; the flag, checked after addRecord, rules that out.
        bool driven = false;
        QTimer::singleShot(0, [&] {
            check.set(*this);
            const QStringList tickedBefore = edit().editState().ticked;
            clickSave();
            // Exactly one message: the first check that fails ends the save, before any later
            // check and before the question.
            ASSERT_EQ(script.shown().size(), 1) << script.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(script.last().text, check.message);
            EXPECT_EQ(script.last().caption, u"提示"_s);
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            // An empty string means that the table makes no statement about the focus for this
            // refusal.
            if (*check.focus) {
                EXPECT_EQ(edit().focusWidget(), edit().findChild<QWidget *>(QString::fromUtf8(check.focus)));
            }
            EXPECT_TRUE(edit().isVisible());
            EXPECT_EQ(edit().editState().ticked, tickedBefore);
            // The pending new row is still there, so the operator can correct the box and save
            // again.
            EXPECT_EQ(form->recordSet().state(), RecordSet::State::Insert);
            driven = true;
            edit().cancelEdit();
        });
        form->addRecord();
        EXPECT_TRUE(driven);
        EXPECT_EQ(transfers(), 0);
    }

    // No to the module's question: nothing written, the window stays, no batch question.
    script.clear();
    QTimer::singleShot(0, [&] {
        tickBox("CheckBox2");
        type("DBEdit6", u"5000"_s);
        chooseType(u"调岗"_s);
        // The last prompt before writing is the module's question, reached only because tick, pay
        // and type are now all in order.
        script.answer(Prompt::Answer::No);
        clickSave();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, u"是否确定进行当前操作？"_s);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Question);
        EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
        EXPECT_TRUE(edit().isVisible());
        EXPECT_TRUE(edit().isTicked(u"新基本工资"_s));
        edit().cancelEdit();
    });
    form->addRecord();
    EXPECT_EQ(transfers(), 0);
    // The archive is looked at as well as the transfers, since the save hook would have raised
    // this pay to 5000.
    EXPECT_EQ(archive("1001", "基本工资").toDouble(), 3000.0);
}

TEST_P(MechanismsTest, RequiredChecksComeBeforeTheModulesCheck)
{
    RecordModule module = tickedTransferModule({});
    // The last field of the edit window, the remark, becomes required. Nothing is ticked either,
    // so the module's check would refuse too; only the message set here may appear.
    module.edit.fields.last().requiredMessage = u"备注必须填写！"_s;
    RecordListForm list(windows->context(), module, u"TfrmRequired"_s);
    list.openList(u"select * from [员工调动]"_s);
    QTimer::singleShot(0, [&] {
        list.editForm()->findChild<QPushButton *>(u"BitBtn1"_s)->click();
        // Compares the whole list of texts, so a second message from the module's own check would
        // fail it.
        EXPECT_EQ(script.texts(), QStringList{u"备注必须填写！"_s});
        list.editForm()->cancelEdit();
    });
    list.addRecord();
}

TEST_P(MechanismsTest, BatchAddSetsMappedColumnsPerEmployeeAndTheHookSeesTheTicks)
{
    QList<QStringList> tickedAtHook;
    RecordModule module = tickedTransferModule({});
    // The module's own hook is copied before its place is taken. Calling module.afterWrite from
    // within the new lambda would call the lambda itself, without end.
    const AfterWrite move = module.afterWrite;
    module.afterWrite = [&](Db &db, const WrittenRow &row) {
        tickedAtHook << row.ticked;
        move(db, row);
    };
    RecordListForm list(windows->context(), module, u"TfrmBatch"_s);
    list.openList(u"select * from [员工调动] order by [员工编号]"_s);
    RecordEditForm *add = list.editForm();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(add->windowTitle(), u"添加员工调动"_s);
        EXPECT_TRUE(add->findChild<QStackedWidget *>()->isVisible());
        auto *picked = add->findChild<DataGrid *>(u"DBGridEh1"_s);
        QStringList titles;
        // The grid counts its columns from 1, so the loop runs up to and including the size.
        for (int c = 1; c <= picked->columns().size(); ++c)
            titles << picked->columnTitle(c);
        EXPECT_EQ(titles, (QStringList{u"编号"_s, u"姓名"_s, u"原部门"_s,
                                       u"原职务"_s, u"基本工资"_s}));
        EXPECT_EQ(picked->footerText(1), u"合计"_s);
        add->tickBox(u"新部门"_s)->click();
        add->tickBox(u"新职务"_s)->click();
        // The department goes in through the record set, as a value of the pending row; the
        // position and type are set in their boxes.
        list.recordSet().setValue(u"新部门"_s, u"总公司\\销售部"_s);
        add->findChild<QComboBox *>(u"DBComboBox1"_s)->setEditText(u"主管"_s);
        add->findChild<QComboBox *>(u"DBComboBox2"_s)->setEditText(u"调岗"_s);
        add->findChild<QPlainTextEdit *>(u"DBMemo1"_s)->setPlainText(u"批量"_s);
        script.answer(Prompt::Answer::Yes);
        add->findChild<QPushButton *>(u"BitBtn1"_s)->click();
    });
    list.addRecord();
    // One question and one success message for the whole batch, not one for each employee.
    EXPECT_EQ(script.texts(), (QStringList{u"是否确定进行当前操作？"_s, u"员工调动成功！"_s}));
    const Rows rows = db().query(u"select * from [员工调动] order by [员工编号]"_s);
    ASSERT_EQ(rows.size(), 3);
    const char *const own[][4] = {{"1001", "总公司\\生产部", "工人", "3000"},
                                  {"1002", "总公司\\生产部\\一车间", "组长", "3500"},
                                  {"1003", "总公司\\生产部", "主管", "4000"}};
    // Old department, position and pay must be each employee's own, while the new values are the
    // same in the three rows. For 1002 that is 一车间, 组长 and 3500 beside the shared 销售部 and 主管.
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rows.value(r, u"员工编号"_s).toString(), QString::fromUtf8(own[r][0]));
        EXPECT_EQ(rows.value(r, u"原部门"_s).toString(), QString::fromUtf8(own[r][1]));
        EXPECT_EQ(rows.value(r, u"原职务"_s).toString(), QString::fromUtf8(own[r][2]));
        EXPECT_DOUBLE_EQ(rows.value(r, u"原基本工资"_s).toDouble(), QString::fromUtf8(own[r][3]).toDouble());
        EXPECT_EQ(rows.value(r, u"新部门"_s).toString(), u"总公司\\销售部"_s);
        EXPECT_EQ(rows.value(r, u"所属部门"_s).toString(), u"总公司\\销售部"_s);
        EXPECT_EQ(rows.value(r, u"新职务"_s).toString(), u"主管"_s);
        EXPECT_EQ(rows.value(r, u"调动类型"_s).toString(), u"调岗"_s);
        EXPECT_EQ(rows.value(r, u"备注"_s).toString(), u"批量"_s);
        EXPECT_EQ(archive(own[r][0], "所属部门"), u"总公司\\销售部"_s);
        EXPECT_EQ(archive(own[r][0], "职务"), u"主管"_s);
        // 新工资 was not ticked, so the archive keeps the old pay: 3500 for 1002, for example.
        EXPECT_DOUBLE_EQ(archive(own[r][0], "基本工资").toDouble(), QString::fromUtf8(own[r][3]).toDouble());
    }
    // The hook ran once for each written row, and each time it was given the ticks by field name,
    // in the same order.
    ASSERT_EQ(tickedAtHook.size(), 3);
    for (const QStringList &t : tickedAtHook)
        EXPECT_EQ(t, (QStringList{u"新部门"_s, u"新职务"_s}));
}

TEST_P(MechanismsTest, AFailedHookUndoesTheWholeBatchAndKeepsTheWindow)
{
    // Refuses the archive update for 1002 only. The hook has then already raised the pay of 1001,
    // which is what makes the undoing visible.
    DbRefusal refusal(db(), u"人事档案"_s, u"update"_s, u"new.\"编号\"='1002'"_s,
                      u"refused 1002"_s);
    bool driven = false;
    QTimer::singleShot(0, [&] {
        tick("CheckBox2")->click();
        typeInto("DBEdit6", u"5000"_s);
        box<QComboBox>("DBComboBox2")->setEditText(u"调岗"_s);
        box<QPlainTextEdit>("DBMemo1")->setPlainText(u"加薪"_s);
        script.answer(Prompt::Answer::Yes);
        clickSave();
        EXPECT_TRUE(script.last().text.contains(u"refused 1002"_s)) << script.last().text.toStdString();
        EXPECT_EQ(script.last().caption, u"错误"_s);
        EXPECT_TRUE(edit().isVisible());
        EXPECT_EQ(transfers(), 0);
        EXPECT_DOUBLE_EQ(archive("1001", "基本工资").toDouble(), 3000.0) << "the first employee's hook is undone";
        // The window is as it was: ticks, boxes, the pending row, the picks.
        EXPECT_TRUE(edit().isTicked(u"新基本工资"_s));
        EXPECT_EQ(box<QLineEdit>("DBEdit6")->text(), u"5000"_s);
        EXPECT_EQ(box<QPlainTextEdit>("DBMemo1")->toPlainText(), u"加薪"_s);
        EXPECT_EQ(form->recordSet().state(), RecordSet::State::Insert);
        // The list holds the pending row and none of the rows the failed batch had written on the
        // way.
        EXPECT_EQ(form->recordSet().recordCount(), 1);
        EXPECT_EQ(edit().picked().recordCount(), 3);
        // With the refusal gone, the same window saves on a second click without anything being
        // typed or picked again.
        refusal.lift();
        script.answer(Prompt::Answer::Yes);
        clickSave();
        EXPECT_EQ(script.last().text, u"员工调动成功！"_s);
        driven = true;
    });
    form->addRecord();
    EXPECT_TRUE(driven);
    EXPECT_EQ(transfers(), 3);
    for (const char *e : {"1001", "1002", "1003"}) {
        EXPECT_DOUBLE_EQ(archive(e, "基本工资").toDouble(), 5000.0) << e;
        EXPECT_EQ(db().scalar(u"select [所属部门] from [员工调动] where [员工编号]=?"_s, {QString::fromUtf8(e)})
                      .toString(),
                  archive(e, "所属部门"))
            << "without 新部门 the row keeps the employee's department";
    }
}

TEST_P(MechanismsTest, BatchModifyRunsTheHookForEveryListedRowWithItsOwnValues)
{
    // The two rows carry different new departments, so a hook fed with the values of one row for
    // both would leave one archive entry wrong.
    addTransfer("1001", "总公司\\销售部");
    addTransfer("1002", "总公司\\财务部");
    form->showAllRows();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().view(), RecordEditForm::View::Batch);
        // Ticked but not filled in: each row keeps its own new department and the hook applies
        // that one. The type set next is shared and replaces 调岗 in both rows.
        tick("CheckBox3")->click();
        box<QComboBox>("DBComboBox2")->setEditText(u"晋升"_s);
        script.answer(Prompt::Answer::Yes);
        clickSave();
    });
    form->batchEdit();
    EXPECT_EQ(script.last().text, u"员工调动成功！"_s);
    EXPECT_EQ(archive("1001", "所属部门"), u"总公司\\销售部"_s);
    EXPECT_EQ(archive("1002", "所属部门"), u"总公司\\财务部"_s);
    EXPECT_EQ(archive("1003", "所属部门"), u"总公司\\生产部"_s) << "not in the list";
    const Rows rows = db().query(u"select * from [员工调动] order by [员工编号]"_s);
    ASSERT_EQ(rows.size(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(rows.value(r, u"调动类型"_s).toString(), u"晋升"_s);
        // With 新部门 ticked, the row's own department follows its new one, row by row.
        EXPECT_EQ(rows.value(r, u"所属部门"_s), rows.value(r, u"新部门"_s));
    }
}

} // namespace
