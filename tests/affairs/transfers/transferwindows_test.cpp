// The transfer list and its edit window as an operator drives them: the
// checks, the cascade of each saved row in one change, the toolbars by mode.
#include "affairs/affairs_fixture.h"
#include "affairs/transfers/transfermodule.h"
#include "archive/employeelinks.h"
#include "archive/linkedrows.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/query/findDlg.h"
#include "frame/query/selYgDlg.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/records/refusal.h"
#include "frame/scope.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/gridtexts.h"
#include "support/navigatorplaces.h"
#include "support/tablerows.h"
#include "support/testrelay.h"
#include "frame/records/listtoolbars.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

struct Inputs {
    QString department; // 新部门, ticked when not empty
    QString post;       // 新职务, ticked when not empty
    QString pay;        // 新基本工资, ticked when not empty
    QString kind = u"调岗"_s;
};

class TransferWindows : public AffairsWindowTest {
protected:
    void prepare() override
    {
        signInOn(QDate(2024, 5, 6));
        const char *const staff[][5] = {{"1001", "张三", "总公司\\生产部", "工人", "3000"},
                                        {"1002", "李四", "总公司\\生产部\\一车间", "组长", "3500"},
                                        {"1003", "O'Neil", "总公司\\生产部", "主管", "4000"},
                                        {"1004", "赵六", "总公司\\生产部二", "工人", "3000"}};
        for (const auto &e : staff) {
            const QVariantList values = {QString::fromUtf8(e[0]), QString::fromUtf8(e[1]), QString::fromUtf8(e[2]),
                                         QString::fromUtf8(e[3]), QString::fromUtf8(e[4]).toDouble()};
            db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[基本工资]) values (?,?,?,?,?)"_s,
                      values);
            insertLinkedRows(db(), values.at(0).toString(), values.at(2).toString(), TransferDepartmentTables);
        }
        db().exec(u"insert into [职务] ([职务]) values ('主管')"_s);
        db().exec(u"insert into [调动类型] ([调动类型]) values ('调岗')"_s);
        insertDepartmentPaths(db(), {u"总公司\\销售部"_s});
        pickedColumns = {u"所属部门"_s, u"职务"_s, u"基本工资"_s};
        registerWindows();
        list = manageList("TfrmDiaoDong", u"员工调动"_s, u"[员工编号]"_s);
    }
    // Types into a line edit as the operator does, replacing what it shows.
    static void type(QLineEdit *line, const QString &text)
    {
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(line, &press);
        ASSERT_EQ(line->text(), text);
    }
    // Fills the edit window and saves, answering the question (when it comes) with `answer`.
    void fillAndSave(const Inputs &in, std::optional<Prompt::Answer> answer = Prompt::Answer::Yes)
    {
        RecordEditForm *edit = list->editForm();
        if (!in.department.isEmpty()) {
            edit->tickBox(u"新部门"_s)->click();
            type(edit->findChild<QLineEdit *>(u"DBEdit7"_s), in.department);
        }
        if (!in.post.isEmpty()) {
            edit->tickBox(u"新职务"_s)->click();
            edit->findChild<QComboBox *>(u"DBComboBox1"_s)->setEditText(in.post);
        }
        if (!in.pay.isEmpty()) {
            edit->tickBox(u"新基本工资"_s)->click();
            type(edit->findChild<QLineEdit *>(u"DBEdit6"_s), in.pay);
        }
        edit->findChild<QComboBox *>(u"DBComboBox2"_s)->setEditText(in.kind);
        if (answer)
            script.answer(*answer);
        edit->findChild<QPushButton *>(u"BitBtn1"_s)->click();
    }
    // 添加调动 for the picked employees; `act` runs in the shown edit window.
    void addFor(const QStringList &numbers, const std::function<void()> &act)
    {
        pick(numbers);
        QTimer::singleShot(0, [&] {
            act();
            // 取消 gives the pending row up, as the operator's cancel does.
            if (list->editForm()->isVisible())
                list->editForm()->findChild<QPushButton *>(u"BitBtn3"_s)->click();
        });
        list->addRecord();
    }
    QString value(const QString &table, const QString &column, const QString &employee)
    {
        const QString key = table == u"人事档案"_s ? u"编号"_s : u"员工编号"_s;
        return db().scalar(u"select [%1] from [%2] where [%3]=?"_s.arg(column, table, key), {employee}).toString();
    }
    int transfers() { return db().scalar(u"select count(*) from [员工调动]"_s).toInt(); }

    RecordListForm *list = nullptr;
};
KORVAN_ENGINES(TransferWindows);

TEST_P(TransferWindows, ARefusedSaveWritesNothingAndKeepsTheWindow)
{
    struct Case {
        Inputs inputs;
        QString message;
    };
    const QList<Case> cases = {
        {{}, u"请至少选择一项变动！"_s},
        {{{}, {}, u"12abc"_s}, u"【新工资】必须输入数字！"_s},
        {{u"总公司\\销售部"_s, {}, {}, {}}, u"调动类型必须填写！"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        script.clear();
        bool stillOpen = false;
        addFor({u"1001"_s}, [&] {
            fillAndSave(c.inputs, std::nullopt);
            stillOpen = list->editForm()->isVisible();
        });
        EXPECT_TRUE(stillOpen);
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.shown().first().text, c.message);
        EXPECT_EQ(transfers(), 0);
    }
    // No to the question: nothing written, the window open.
    script.clear();
    bool stillOpen = false;
    addFor({u"1001"_s}, [&] {
        fillAndSave({{}, u"主管"_s, {}}, Prompt::Answer::No);
        stillOpen = list->editForm()->isVisible();
    });
    EXPECT_EQ(script.texts(), QStringList{u"是否确定进行当前操作？"_s});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(transfers(), 0);
    EXPECT_EQ(value(u"人事档案"_s, u"职务"_s, u"1001"_s), u"工人"_s);
}

TEST_P(TransferWindows, EscapeAsksBeforeItDropsWhatWasTyped)
{
    // The type box has no list to close.
    db().exec(u"delete from [调动类型]"_s);
    const struct {
        const char *name;
        QString typed;                // into the type box; empty: nothing typed
        QList<Prompt::Answer> answers; // to the question, one per Escape
        QStringList asked;
    } cases[] = {
        {"nothing typed", QString(), {}, {}},
        {"typed, No then Yes", u"调岗"_s, {Prompt::Answer::No, Prompt::Answer::Yes},
         QStringList(2, u"数据还没有保存，是否确定关闭窗口？"_s)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        script.clear();
        bool openAfterFirst = true;
        QString keptText;
        addFor({u"1001"_s}, [&] {
            RecordEditForm *edit = list->editForm();
            auto *kind = edit->findChild<QComboBox *>(u"DBComboBox2"_s);
            ASSERT_NE(kind, nullptr);
            EXPECT_EQ(kind->count(), 0);
            if (!c.typed.isEmpty())
                type(kind->lineEdit(), c.typed);
            kind->setFocus();
            for (const Prompt::Answer a : c.answers)
                script.answer(a);
            QTest::keyClick(kind, Qt::Key_Escape);
            openAfterFirst = edit->isVisible();
            keptText = kind->currentText();
            if (edit->isVisible())
                QTest::keyClick(kind, Qt::Key_Escape);
            EXPECT_FALSE(edit->isVisible());
        });
        EXPECT_EQ(script.texts(), c.asked);
        if (!c.asked.isEmpty()) {
            EXPECT_EQ(script.shown().first().caption, u"确认"_s);
            EXPECT_TRUE(openAfterFirst) << "No keeps the window";
            EXPECT_EQ(keptText, c.typed) << "and what was typed";
        }
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Browse);
        EXPECT_EQ(transfers(), 0);
    }
}

TEST_P(TransferWindows, DepartmentAndPositionReachEveryLinkedRowOfTheEmployee)
{
    addFor({u"1001"_s}, [&] { fillAndSave({u"总公司\\销售部"_s, u"主管"_s, {}}); });
    EXPECT_EQ(script.last().text, u"员工调动成功！"_s);
    const QString sales = u"总公司\\销售部"_s;
    EXPECT_EQ(value(u"人事档案"_s, u"所属部门"_s, u"1001"_s), sales);
    EXPECT_EQ(value(u"人事档案"_s, u"职务"_s, u"1001"_s), u"主管"_s);
    for (const QString &table : TransferDepartmentTables) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(value(table, u"所属部门"_s, u"1001"_s), sales);
        EXPECT_EQ(value(table, u"所属部门"_s, u"1002"_s), u"总公司\\生产部\\一车间"_s);
        if (JobLinkedTables.contains(table)) {
            EXPECT_EQ(value(table, u"职务"_s, u"1001"_s), u"主管"_s);
            EXPECT_EQ(value(table, u"职务"_s, u"1002"_s), u"旧职务"_s);
        }
    }
    const Rows row = db().query(u"select * from [员工调动]"_s);
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.value(0, u"原部门"_s).toString(), u"总公司\\生产部"_s);
    EXPECT_EQ(row.value(0, u"新部门"_s).toString(), sales);
    EXPECT_EQ(row.value(0, u"所属部门"_s).toString(), sales);
    EXPECT_EQ(row.value(0, u"原职务"_s).toString(), u"工人"_s);
}

TEST_P(TransferWindows, APayChangeTouchesTheArchivePayAlone)
{
    addFor({u"1001"_s}, [&] { fillAndSave({{}, {}, u"5000"_s}); });
    EXPECT_DOUBLE_EQ(db().scalar(u"select [基本工资] from [人事档案] where [编号]='1001'"_s).toDouble(), 5000);
    EXPECT_EQ(value(u"人事档案"_s, u"所属部门"_s, u"1001"_s), u"总公司\\生产部"_s);
    for (const QString &table : TransferDepartmentTables)
        EXPECT_EQ(value(table, u"所属部门"_s, u"1001"_s), u"总公司\\生产部"_s) << table.toStdString();
    const Rows row = db().query(u"select * from [员工调动]"_s);
    ASSERT_EQ(row.size(), 1);
    EXPECT_DOUBLE_EQ(row.value(0, u"原基本工资"_s).toDouble(), 3000);
    EXPECT_EQ(row.value(0, u"所属部门"_s).toString(), u"总公司\\生产部"_s);
}

// A 新部门 typed as a bare name ("销售部") is no department: the employee
// would leave every scope. The save is refused naming the box, nothing moves.
TEST_P(TransferWindows, ATypedDepartmentThatIsNoDepartmentIsRefused)
{
    addFor({u"1001"_s}, [&] {
        fillAndSave({u"销售部"_s, {}, {}});
        EXPECT_TRUE(list->editForm()->isVisible());
        EXPECT_EQ(script.last().text, u"【新部门】“销售部”不是部门设置中的部门，请用【选择部门】选择！"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    });
    EXPECT_EQ(db().scalar(u"select count(*) from [员工调动]"_s).toInt(), 0);
    EXPECT_EQ(db().scalar(u"select [所属部门] from [人事档案] where [编号]='1001'"_s).toString(),
              u"总公司\\生产部"_s);
}

TEST_P(TransferWindows, ABatchAddIsOneChangeThatAFailureUndoesWhole)
{
    // The second employee's cascade fails in one of the linked tables.
    DbRefusal refusal(db(), u"合同管理"_s, u"update"_s, u"new.\"员工编号\"='1002'"_s,
                      u"contracts locked"_s);
    bool stillOpen = false;
    addFor({u"1001"_s, u"1002"_s, u"1003"_s}, [&] {
        fillAndSave({u"总公司\\销售部"_s, u"主管"_s, {}});
        stillOpen = list->editForm()->isVisible();
    });
    EXPECT_TRUE(script.last().text.contains(u"contracts locked"_s)) << script.last().text.toStdString();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(transfers(), 0);
    EXPECT_EQ(value(u"人事档案"_s, u"所属部门"_s, u"1001"_s), u"总公司\\生产部"_s);
    EXPECT_EQ(value(u"学习经历"_s, u"所属部门"_s, u"1001"_s), u"总公司\\生产部"_s);
    EXPECT_EQ(value(u"人事档案"_s, u"职务"_s, u"1001"_s), u"工人"_s);
}

// The workstation reaches the server through a network that fails as the
// transfer's COMMIT travels.
class TransferWindowsOverRelay : public OverRelay<TransferWindows> {};
INSTANTIATE_TEST_SUITE_P(Server, TransferWindowsOverRelay, ::testing::Values(Engine::Postgres), engineName);

// 添加调动 of two picked employees, one change of many rows, whose COMMIT
// loses its answer: never sent, the save fails saying nothing was saved and
// the window stays; not to be known, it says so and the window stays; kept,
// it is a save like any other and says so. What the server holds matches each, and
// nothing is written twice.
TEST_P(TransferWindowsOverRelay, ABatchTransferWhoseCommitLostItsAnswerIsToldAsTheServerKeptIt)
{
    struct LostCommit {
        const char *what;
        TestRelay::When when;
        int transfers;
    };
    const LostCommit cases[] = {
        {"the COMMIT never reached the server", TestRelay::When::BeforeSending, 0},
        {"the server stopped answering", TestRelay::When::Freeze, 0},
        {"the answer lost after the commit", TestRelay::When::AfterAnswer, 2},
    };
    for (const LostCommit &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        bool stillOpen = false;
        addFor({u"1001"_s, u"1002"_s}, [&] {
            relay->cutAt(kCommitBytes, c.when);
            fillAndSave({u"总公司\\销售部"_s, {}, {}});
            relay->thaw();
            stillOpen = list->editForm()->isVisible();
        });
        EXPECT_EQ(relay->cuts(), int(&c - cases) + 1);
        EXPECT_EQ(transfers(), c.transfers);
        EXPECT_EQ(value(u"人事档案"_s, u"所属部门"_s, u"1002"_s),
                  c.transfers ? u"总公司\\销售部"_s : u"总公司\\生产部\\一车间"_s);
        const QStringList shown = script.texts();
        if (c.transfers) {
            EXPECT_FALSE(stillOpen);
            EXPECT_EQ(shown, (QStringList{u"是否确定进行当前操作？"_s, u"员工调动成功！"_s}));
            continue;
        }
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
        const QStringList lines = shown.last().split(QLatin1Char('\n'));
        if (c.when == TestRelay::When::Freeze) {
            EXPECT_EQ(lines.first(), kCommitUnknown);
        } else {
            EXPECT_TRUE(lines.first().endsWith(u"没有保存任何内容。"_s)) << shown.last().toStdString();
            EXPECT_EQ(lines.value(1), u"与数据库服务器的连接已断开；下一次操作会重新连接，请重试。"_s);
        }
    }
    EXPECT_EQ(transfers(), 2);
}

TEST_P(TransferWindows, ABatchAddForThreeSharesTheChangeAndKeepsEachOwnColumns)
{
    addFor({u"1001"_s, u"1002"_s, u"1003"_s},
           [&] { fillAndSave({u"总公司\\销售部"_s, u"主管"_s, u"5000"_s}); });
    const Rows rows = db().query(u"select * from [员工调动] order by [员工编号]"_s);
    ASSERT_EQ(rows.size(), 3);
    const char *const own[][4] = {{"1001", "张三", "总公司\\生产部", "3000"},
                                  {"1002", "李四", "总公司\\生产部\\一车间", "3500"},
                                  {"1003", "O'Neil", "总公司\\生产部", "4000"}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rows.value(r, u"员工姓名"_s).toString(), QString::fromUtf8(own[r][1]));
        EXPECT_EQ(rows.value(r, u"原部门"_s).toString(), QString::fromUtf8(own[r][2]));
        EXPECT_DOUBLE_EQ(rows.value(r, u"原基本工资"_s).toDouble(), QString::fromUtf8(own[r][3]).toDouble());
        EXPECT_EQ(rows.value(r, u"新部门"_s).toString(), u"总公司\\销售部"_s);
        EXPECT_DOUBLE_EQ(rows.value(r, u"新基本工资"_s).toDouble(), 5000);
        EXPECT_EQ(rows.value(r, u"调动类型"_s).toString(), u"调岗"_s);
        EXPECT_EQ(rows.value(r, u"调动时间"_s).toString().left(10), u"2024-05-06"_s);
        EXPECT_EQ(value(u"人事档案"_s, u"职务"_s, QString::fromUtf8(own[r][0])), u"主管"_s);
        EXPECT_DOUBLE_EQ(
            db().scalar(u"select [基本工资] from [人事档案] where [编号]=?"_s, {QString::fromUtf8(own[r][0])}).toDouble(),
            5000);
    }
}

// 添加调动 as the operator goes through it. 1001 and 1002 were picked days
// ago; another workstation has since moved 1001 within the operator's scope
// and raised his pay. The
// picker opened again lists him as he is now; 选中跳转 then shows the
// transfer window with his number, name, former department, post and base
// pay in its read-only boxes and the same in its picked grid, before anything
// is saved; the saved row holds what was shown.
TEST_P(TransferWindows, TheAddWindowShowsThePickedEmployeeAsTheArchiveHoldsHimBeforeTheSave)
{
    TfrmZhtj zhtj(dm);
    Tfrmfind find(dm, zhtj);
    TfrmSelYg picker(dm, find);
    RecordServices::current().pickEmployees = [&picker] { return picker.exec() == QDialog::Accepted && picker.isOk; };
    pick({u"1001"_s, u"1002"_s});
    std::unique_ptr<Db> other = testDb().connectAgain();
    other->exec(u"update [人事档案] set [所属部门]='总公司\\生产部\\二车间',[职务]='主管',[基本工资]=3800 where [编号]='1001'"_s);

    const QStringList now = {u"1001|张三|总公司\\生产部\\二车间|主管||||"_s, u"1002|李四|总公司\\生产部\\一车间|组长||||"_s};
    bool listed = false;
    whenShown(&picker, [&] {
        EXPECT_EQ(gridRows(picker.findChild<DataGrid *>(u"DBGridEh1"_s)), now);
        listed = true;
        click(&picker, "SpeedButton7");
    });
    bool shown = false;
    RecordEditForm *edit = list->editForm();
    whenShown(edit, [&] {
        const auto box = [&](const char *name) { return edit->findChild<QLineEdit *>(QString::fromLatin1(name))->text(); };
        EXPECT_EQ(box("DBEdit1"), u"1001"_s);
        EXPECT_EQ(box("DBEdit2"), u"张三"_s);
        EXPECT_EQ(box("DBEdit3"), u"总公司\\生产部\\二车间"_s);
        EXPECT_EQ(box("DBEdit4"), u"主管"_s);
        EXPECT_EQ(box("DBEdit8").toDouble(), 3800);
        EXPECT_EQ(gridRows(edit->findChild<DataGrid *>(u"DBGridEh1"_s)),
                  (QStringList{u"1001|张三|总公司\\生产部\\二车间|主管|3800"_s, u"1002|李四|总公司\\生产部\\一车间|组长|3500"_s}));
        EXPECT_EQ(transfers(), 0) << "nothing saved yet";
        shown = true;
        fillAndSave({{}, {}, u"4000"_s});
    });
    list->addRecord();
    ASSERT_TRUE(listed);
    ASSERT_TRUE(shown);
    EXPECT_EQ(script.last().text, u"员工调动成功！"_s);
    EXPECT_EQ(tableRows(db(), u"员工调动"_s, {u"员工编号"_s, u"员工姓名"_s, u"原部门"_s, u"原职务"_s, u"原基本工资"_s},
                        u"order by [员工编号]"_s),
              (QStringList{u"1001|张三|总公司\\生产部\\二车间|主管|3800"_s, u"1002|李四|总公司\\生产部\\一车间|组长|3500"_s}));
}

TEST_P(TransferWindows, ABatchAddIsListedAndEveryLinkedRowFollows)
{
    bool closed = false;
    addFor({u"1003"_s, u"1001"_s}, [&] {
        fillAndSave({u"总公司\\销售部"_s, u"主管"_s, {}});
        closed = !list->editForm()->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(script.last().text, u"员工调动成功！"_s);
    // The list shows the rows written, nothing pending.
    EXPECT_EQ(list->recordSet().state(), RecordSet::State::Browse);
    EXPECT_EQ(list->recordSet().recordCount(), 2);
    for (const QString &number : {u"1001"_s, u"1003"_s}) {
        for (const QString &t : TransferDepartmentTables) {
            EXPECT_EQ(value(t, u"所属部门"_s, number), u"总公司\\销售部"_s) << t.toStdString();
            if (JobLinkedTables.contains(t)) {
                EXPECT_EQ(value(t, u"职务"_s, number), u"主管"_s) << t.toStdString();
            }
        }
    }
    // The employee not picked keeps his rows.
    EXPECT_EQ(value(u"合同管理"_s, u"所属部门"_s, u"1002"_s), u"总公司\\生产部\\一车间"_s);
    EXPECT_EQ(value(u"人事档案"_s, u"职务"_s, u"1002"_s), u"组长"_s);
}

TEST_P(TransferWindows, ToolbarsAndTheGridMenuFollowTheMode)
{
    EXPECT_NE(list->toolbars().gridMenu(), nullptr);
    QStringList items;
    for (QAction *a : list->toolbars().gridMenu()->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{u"添加调动"_s, u"修改调动"_s, u"删除调动"_s,
                                  u"打印报表"_s, u"打印调动单"_s}));
    // 删除调动 asks first; a No keeps the row.
    db().exec(u"insert into [员工调动] ([员工编号],[员工姓名],[所属部门]) values ('1001','张三','总公司\\生产部')"_s);
    list->showAllRows();
    script.answer(Prompt::Answer::No);
    list->toolbars().gridMenu()->actions().at(2)->trigger();
    EXPECT_EQ(script.last().text, u"是否确定删除当前调动记录？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(transfers(), 1);
    EXPECT_NE(list->editForm()->findChild<QPushButton *>(), nullptr);
    QStringList batchButtons;
    for (QPushButton *b : list->editForm()->findChildren<QPushButton *>())
        batchButtons << b->text();
    EXPECT_TRUE(batchButtons.contains(u"查找要修改的记录"_s)) << batchButtons.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(batchButtons.contains(u"全部记录"_s));

    list->setListMode(ListMode::lmReport);
    EXPECT_EQ(list->toolbars().gridMenu(), nullptr);
    dm.op.rightPrint = false;
    for (const char *name : {"SpeedButton24", "SpeedButton25", "SpeedButton26"}) {
        script.clear();
        auto *b = list->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->isVisibleTo(list)) << name;
        b->click();
        EXPECT_EQ(script.texts(), QStringList{u"没有操作权限！"_s}) << name;
    }
}

TEST_P(TransferWindows, QueriesAndTheTreeStayInTheirRows)
{
    db().exec(u"insert into [员工调动] ([员工编号],[员工姓名],[所属部门],[原部门]) values "
                             "('1003','O''Neil','总公司\\生产部','总公司\\生产部'),"
                             "('1004','赵六','总公司\\生产部二','总公司\\生产部二'),"
                             "('1001','张三','总公司\\生产部','总公司\\生产部')"_s);
    RecordServices::current().easyFind = []() -> std::optional<std::pair<QString, QString>> {
        return std::pair{u"姓名"_s, u"O'"_s};
    };
    list->easyQuery();
    ASSERT_EQ(list->recordSet().recordCount(), 1);
    EXPECT_EQ(list->recordSet().value(u"员工编号"_s).toString(), u"1003"_s);
    list->showAllRows();
    EXPECT_EQ(list->recordSet().recordCount(), 2) << "生产部二 is outside the scope 总公司\\生产部";

    QString title;
    RecordServices::current().advancedQuery = [&](const QueryFields &, const QString &t) -> std::optional<QString> {
        title = t;
        return std::nullopt;
    };
    dm.op.rightDdFind = true;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSundd"_s);
    QStringList labels;
    for (const ModuleEntry &e : page->spec().entries)
        labels << e.caption;
    EXPECT_EQ(labels, (QStringList{u"员工调动"_s, u"调动查询"_s, u"调动报表"_s,
                                   u"员工离职"_s, u"离职查询"_s, u"离职报表"_s,
                                   u"员工复职"_s, u"复职查询"_s, u"复职报表"_s}));
    EXPECT_EQ(page->clickEntry(u"Image6"_s), OpenOutcome::Cancelled);
    EXPECT_EQ(title, u"员工调动_高级查询"_s);
}


TEST_P(TransferWindows, ThePagePlacesItsPicturesThreeByThree)
{
    auto *page = windows->as<NavigatorPanel>(u"TfrmSundd"_s);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->spec().title, u"调动"_s);
    // Columns: transfers, resignations, re-hiring; rows: management, query, report.
    expectPictureGrid(*page, {{u"Image1"_s, u"Image4"_s, u"Image5"_s},
                              {u"Image6"_s, u"Image7"_s, u"Image3"_s},
                              {u"Image10"_s, u"Image9"_s, u"Image8"_s}});
}

} // namespace
