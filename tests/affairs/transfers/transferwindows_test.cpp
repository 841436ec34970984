// The transfer list and its edit window as an operator drives them: the
// checks, the cascade of each saved row in one change, the toolbars by mode.
#include "affairs/affairs_fixture.h"
#include "affairs/transfers/transfermodule.h"
#include "archive/employeelinks.h"
#include "archive/linkedrows.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/records/refusal.h"
#include "frame/scope.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/navigatorplaces.h"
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

namespace {

struct Inputs {
    QString department; // 新部门, ticked when not empty
    QString post;       // 新职务, ticked when not empty
    QString pay;        // 新基本工资, ticked when not empty
    QString kind = QStringLiteral("调岗");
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
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[基本工资]) values (?,?,?,?,?)"),
                      values);
            insertLinkedRows(db(), values.at(0).toString(), values.at(2).toString(), TransferDepartmentTables);
        }
        db().exec(QStringLiteral("insert into [职务] ([职务]) values ('主管')"));
        db().exec(QStringLiteral("insert into [调动类型] ([调动类型]) values ('调岗')"));
        insertDepartmentPaths(db(), {QStringLiteral("总公司\\销售部")});
        pickedColumns = {QStringLiteral("所属部门"), QStringLiteral("职务"), QStringLiteral("基本工资")};
        registerWindows();
        list = manageList("TfrmDiaoDong", QStringLiteral("员工调动"), QStringLiteral("[员工编号]"));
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
            edit->tickBox(QStringLiteral("新部门"))->click();
            type(edit->findChild<QLineEdit *>(QStringLiteral("DBEdit7")), in.department);
        }
        if (!in.post.isEmpty()) {
            edit->tickBox(QStringLiteral("新职务"))->click();
            edit->findChild<QComboBox *>(QStringLiteral("DBComboBox1"))->setEditText(in.post);
        }
        if (!in.pay.isEmpty()) {
            edit->tickBox(QStringLiteral("新基本工资"))->click();
            type(edit->findChild<QLineEdit *>(QStringLiteral("DBEdit6")), in.pay);
        }
        edit->findChild<QComboBox *>(QStringLiteral("DBComboBox2"))->setEditText(in.kind);
        if (answer)
            script.answer(*answer);
        edit->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    }
    // 添加调动 for the picked employees; `act` runs in the shown edit window.
    void addFor(const QStringList &numbers, const std::function<void()> &act)
    {
        pick(numbers);
        QTimer::singleShot(0, [&] {
            act();
            // 取消 gives the pending row up, as the operator's cancel does.
            if (list->editForm()->isVisible())
                list->editForm()->findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
        });
        list->addRecord();
    }
    QString value(const QString &table, const QString &column, const QString &employee)
    {
        const QString key = table == QStringLiteral("人事档案") ? QStringLiteral("编号") : QStringLiteral("员工编号");
        return db().scalar(QStringLiteral("select [%1] from [%2] where [%3]=?").arg(column, table, key), {employee}).toString();
    }
    int transfers() { return db().scalar(QStringLiteral("select count(*) from [员工调动]")).toInt(); }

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
        {{}, QStringLiteral("请至少选择一项变动！")},
        {{{}, {}, QStringLiteral("12abc")}, QStringLiteral("【新基本工资】必须输入数字！")},
        {{QStringLiteral("总公司\\销售部"), {}, {}, {}}, QStringLiteral("调动类型必须填写！")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        script.clear();
        bool stillOpen = false;
        addFor({QStringLiteral("1001")}, [&] {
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
    addFor({QStringLiteral("1001")}, [&] {
        fillAndSave({{}, QStringLiteral("主管"), {}}, Prompt::Answer::No);
        stillOpen = list->editForm()->isVisible();
    });
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("是否确定进行当前操作？")});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(transfers(), 0);
    EXPECT_EQ(value(QStringLiteral("人事档案"), QStringLiteral("职务"), QStringLiteral("1001")), QStringLiteral("工人"));
}

TEST_P(TransferWindows, EscapeAsksBeforeItDropsWhatWasTyped)
{
    // The type box has no list to close.
    db().exec(QStringLiteral("delete from [调动类型]"));
    const struct {
        const char *name;
        QString typed;                // into the type box; empty: nothing typed
        QList<Prompt::Answer> answers; // to the question, one per Escape
        QStringList asked;
    } cases[] = {
        {"nothing typed", QString(), {}, {}},
        {"typed, No then Yes", QStringLiteral("调岗"), {Prompt::Answer::No, Prompt::Answer::Yes},
         QStringList(2, QStringLiteral("数据还没有保存，是否确定关闭窗口？"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        script.clear();
        bool openAfterFirst = true;
        QString keptText;
        addFor({QStringLiteral("1001")}, [&] {
            RecordEditForm *edit = list->editForm();
            auto *kind = edit->findChild<QComboBox *>(QStringLiteral("DBComboBox2"));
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
            EXPECT_EQ(script.shown().first().caption, QStringLiteral("确认"));
            EXPECT_TRUE(openAfterFirst) << "No keeps the window";
            EXPECT_EQ(keptText, c.typed) << "and what was typed";
        }
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Browse);
        EXPECT_EQ(transfers(), 0);
    }
}

TEST_P(TransferWindows, DepartmentAndPositionReachEveryLinkedRowOfTheEmployee)
{
    addFor({QStringLiteral("1001")}, [&] { fillAndSave({QStringLiteral("总公司\\销售部"), QStringLiteral("主管"), {}}); });
    EXPECT_EQ(script.last().text, QStringLiteral("员工调动成功！"));
    const QString sales = QStringLiteral("总公司\\销售部");
    EXPECT_EQ(value(QStringLiteral("人事档案"), QStringLiteral("所属部门"), QStringLiteral("1001")), sales);
    EXPECT_EQ(value(QStringLiteral("人事档案"), QStringLiteral("职务"), QStringLiteral("1001")), QStringLiteral("主管"));
    for (const QString &table : TransferDepartmentTables) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(value(table, QStringLiteral("所属部门"), QStringLiteral("1001")), sales);
        EXPECT_EQ(value(table, QStringLiteral("所属部门"), QStringLiteral("1002")), QStringLiteral("总公司\\生产部\\一车间"));
        if (JobLinkedTables.contains(table)) {
            EXPECT_EQ(value(table, QStringLiteral("职务"), QStringLiteral("1001")), QStringLiteral("主管"));
            EXPECT_EQ(value(table, QStringLiteral("职务"), QStringLiteral("1002")), QStringLiteral("旧职务"));
        }
    }
    const Rows row = db().query(QStringLiteral("select * from [员工调动]"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.value(0, QStringLiteral("原部门")).toString(), QStringLiteral("总公司\\生产部"));
    EXPECT_EQ(row.value(0, QStringLiteral("新部门")).toString(), sales);
    EXPECT_EQ(row.value(0, QStringLiteral("所属部门")).toString(), sales);
    EXPECT_EQ(row.value(0, QStringLiteral("原职务")).toString(), QStringLiteral("工人"));
}

TEST_P(TransferWindows, APayChangeTouchesTheArchivePayAlone)
{
    addFor({QStringLiteral("1001")}, [&] { fillAndSave({{}, {}, QStringLiteral("5000")}); });
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("select [基本工资] from [人事档案] where [编号]='1001'")).toDouble(), 5000);
    EXPECT_EQ(value(QStringLiteral("人事档案"), QStringLiteral("所属部门"), QStringLiteral("1001")), QStringLiteral("总公司\\生产部"));
    for (const QString &table : TransferDepartmentTables)
        EXPECT_EQ(value(table, QStringLiteral("所属部门"), QStringLiteral("1001")), QStringLiteral("总公司\\生产部")) << table.toStdString();
    const Rows row = db().query(QStringLiteral("select * from [员工调动]"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_DOUBLE_EQ(row.value(0, QStringLiteral("原基本工资")).toDouble(), 3000);
    EXPECT_EQ(row.value(0, QStringLiteral("所属部门")).toString(), QStringLiteral("总公司\\生产部"));
}

// A 新部门 typed as a bare name ("销售部") is no department: the employee
// would leave every scope. The save is refused naming the box, nothing moves.
TEST_P(TransferWindows, ATypedDepartmentThatIsNoDepartmentIsRefused)
{
    addFor({QStringLiteral("1001")}, [&] {
        fillAndSave({QStringLiteral("销售部"), {}, {}});
        EXPECT_TRUE(list->editForm()->isVisible());
        EXPECT_EQ(script.last().text, QStringLiteral("【新部门】“销售部”不是部门设置中的部门，请用【选择部门】选择！"));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    });
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [员工调动]")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("select [所属部门] from [人事档案] where [编号]='1001'")).toString(),
              QStringLiteral("总公司\\生产部"));
}

TEST_P(TransferWindows, ABatchAddIsOneChangeThatAFailureUndoesWhole)
{
    // The second employee's cascade fails in one of the linked tables.
    DbRefusal refusal(db(), QStringLiteral("合同管理"), QStringLiteral("update"), QStringLiteral("new.\"员工编号\"='1002'"),
                      QStringLiteral("contracts locked"));
    bool stillOpen = false;
    addFor({QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")}, [&] {
        fillAndSave({QStringLiteral("总公司\\销售部"), QStringLiteral("主管"), {}});
        stillOpen = list->editForm()->isVisible();
    });
    EXPECT_TRUE(script.last().text.contains(QStringLiteral("contracts locked"))) << script.last().text.toStdString();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(transfers(), 0);
    EXPECT_EQ(value(QStringLiteral("人事档案"), QStringLiteral("所属部门"), QStringLiteral("1001")), QStringLiteral("总公司\\生产部"));
    EXPECT_EQ(value(QStringLiteral("学习经历"), QStringLiteral("所属部门"), QStringLiteral("1001")), QStringLiteral("总公司\\生产部"));
    EXPECT_EQ(value(QStringLiteral("人事档案"), QStringLiteral("职务"), QStringLiteral("1001")), QStringLiteral("工人"));
}

TEST_P(TransferWindows, ABatchAddForThreeSharesTheChangeAndKeepsEachOwnColumns)
{
    addFor({QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1003")},
           [&] { fillAndSave({QStringLiteral("总公司\\销售部"), QStringLiteral("主管"), QStringLiteral("5000")}); });
    const Rows rows = db().query(QStringLiteral("select * from [员工调动] order by [员工编号]"));
    ASSERT_EQ(rows.size(), 3);
    const char *const own[][4] = {{"1001", "张三", "总公司\\生产部", "3000"},
                                  {"1002", "李四", "总公司\\生产部\\一车间", "3500"},
                                  {"1003", "O'Neil", "总公司\\生产部", "4000"}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(rows.value(r, QStringLiteral("员工姓名")).toString(), QString::fromUtf8(own[r][1]));
        EXPECT_EQ(rows.value(r, QStringLiteral("原部门")).toString(), QString::fromUtf8(own[r][2]));
        EXPECT_DOUBLE_EQ(rows.value(r, QStringLiteral("原基本工资")).toDouble(), QString::fromUtf8(own[r][3]).toDouble());
        EXPECT_EQ(rows.value(r, QStringLiteral("新部门")).toString(), QStringLiteral("总公司\\销售部"));
        EXPECT_DOUBLE_EQ(rows.value(r, QStringLiteral("新基本工资")).toDouble(), 5000);
        EXPECT_EQ(rows.value(r, QStringLiteral("调动类型")).toString(), QStringLiteral("调岗"));
        EXPECT_EQ(rows.value(r, QStringLiteral("调动时间")).toString().left(10), QStringLiteral("2024-05-06"));
        EXPECT_EQ(value(QStringLiteral("人事档案"), QStringLiteral("职务"), QString::fromUtf8(own[r][0])), QStringLiteral("主管"));
        EXPECT_DOUBLE_EQ(
            db().scalar(QStringLiteral("select [基本工资] from [人事档案] where [编号]=?"), {QString::fromUtf8(own[r][0])}).toDouble(),
            5000);
    }
}

TEST_P(TransferWindows, ABatchAddIsListedAndEveryLinkedRowFollows)
{
    bool closed = false;
    addFor({QStringLiteral("1003"), QStringLiteral("1001")}, [&] {
        fillAndSave({QStringLiteral("总公司\\销售部"), QStringLiteral("主管"), {}});
        closed = !list->editForm()->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(script.last().text, QStringLiteral("员工调动成功！"));
    // The list shows the rows written, nothing pending.
    EXPECT_EQ(list->recordSet().state(), RecordSet::State::Browse);
    EXPECT_EQ(list->recordSet().recordCount(), 2);
    for (const QString &number : {QStringLiteral("1001"), QStringLiteral("1003")}) {
        for (const QString &t : TransferDepartmentTables) {
            EXPECT_EQ(value(t, QStringLiteral("所属部门"), number), QStringLiteral("总公司\\销售部")) << t.toStdString();
            if (JobLinkedTables.contains(t)) {
                EXPECT_EQ(value(t, QStringLiteral("职务"), number), QStringLiteral("主管")) << t.toStdString();
            }
        }
    }
    // The employee not picked keeps his rows.
    EXPECT_EQ(value(QStringLiteral("合同管理"), QStringLiteral("所属部门"), QStringLiteral("1002")), QStringLiteral("总公司\\生产部\\一车间"));
    EXPECT_EQ(value(QStringLiteral("人事档案"), QStringLiteral("职务"), QStringLiteral("1002")), QStringLiteral("组长"));
}

TEST_P(TransferWindows, ToolbarsAndTheGridMenuFollowTheMode)
{
    EXPECT_NE(list->toolbars().gridMenu(), nullptr);
    QStringList items;
    for (QAction *a : list->toolbars().gridMenu()->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("添加调动"), QStringLiteral("修改调动"), QStringLiteral("删除调动"),
                                  QStringLiteral("打印报表"), QStringLiteral("打印调动单")}));
    // 删除调动 asks first; a No keeps the row.
    db().exec(QStringLiteral("insert into [员工调动] ([员工编号],[员工姓名],[所属部门]) values ('1001','张三','总公司\\生产部')"));
    list->showAllRows();
    script.answer(Prompt::Answer::No);
    list->toolbars().gridMenu()->actions().at(2)->trigger();
    EXPECT_EQ(script.last().text, QStringLiteral("是否确定删除当前调动记录？"));
    EXPECT_EQ(script.last().caption, QStringLiteral("删除确认"));
    EXPECT_EQ(transfers(), 1);
    EXPECT_NE(list->editForm()->findChild<QPushButton *>(), nullptr);
    QStringList batchButtons;
    for (QPushButton *b : list->editForm()->findChildren<QPushButton *>())
        batchButtons << b->text();
    EXPECT_TRUE(batchButtons.contains(QStringLiteral("查找要修改的记录"))) << batchButtons.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(batchButtons.contains(QStringLiteral("全部记录")));

    list->setListMode(ListMode::lmReport);
    EXPECT_EQ(list->toolbars().gridMenu(), nullptr);
    dm.op.rightPrint = false;
    for (const char *name : {"SpeedButton24", "SpeedButton25", "SpeedButton26"}) {
        script.clear();
        auto *b = list->findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->isVisibleTo(list)) << name;
        b->click();
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("没有操作权限！")}) << name;
    }
}

TEST_P(TransferWindows, QueriesAndTheTreeStayInTheirRows)
{
    db().exec(QStringLiteral("insert into [员工调动] ([员工编号],[员工姓名],[所属部门],[原部门]) values "
                             "('1003','O''Neil','总公司\\生产部','总公司\\生产部'),"
                             "('1004','赵六','总公司\\生产部二','总公司\\生产部二'),"
                             "('1001','张三','总公司\\生产部','总公司\\生产部')"));
    RecordServices::current().easyFind = []() -> std::optional<std::pair<QString, QString>> {
        return std::pair{QStringLiteral("姓名"), QStringLiteral("O'")};
    };
    list->easyQuery();
    ASSERT_EQ(list->recordSet().recordCount(), 1);
    EXPECT_EQ(list->recordSet().value(QStringLiteral("员工编号")).toString(), QStringLiteral("1003"));
    list->showAllRows();
    EXPECT_EQ(list->recordSet().recordCount(), 2) << "生产部二 is outside the scope 总公司\\生产部";

    QString title;
    RecordServices::current().advancedQuery = [&](const QueryFields &, const QString &t) -> std::optional<QString> {
        title = t;
        return std::nullopt;
    };
    dm.op.rightDdFind = true;
    auto *page = windows->as<NavigatorPanel>(QStringLiteral("TfrmSundd"));
    QStringList labels;
    for (const ModuleEntry &e : page->spec().entries)
        labels << e.caption;
    EXPECT_EQ(labels, (QStringList{QStringLiteral("员工调动"), QStringLiteral("调动查询"), QStringLiteral("调动报表"),
                                   QStringLiteral("员工离职"), QStringLiteral("离职查询"), QStringLiteral("离职报表"),
                                   QStringLiteral("员工复职"), QStringLiteral("复职查询"), QStringLiteral("复职报表")}));
    EXPECT_EQ(page->clickEntry(QStringLiteral("Image6")), OpenOutcome::Cancelled);
    EXPECT_EQ(title, QStringLiteral("员工调动_高级查询"));
}


TEST_P(TransferWindows, ThePagePlacesItsPicturesThreeByThree)
{
    auto *page = windows->as<NavigatorPanel>(QStringLiteral("TfrmSundd"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->spec().title, QStringLiteral("调动"));
    // Columns: transfers, resignations, re-hiring; rows: management, query, report.
    expectPictureGrid(*page, {{QStringLiteral("Image1"), QStringLiteral("Image4"), QStringLiteral("Image5")},
                              {QStringLiteral("Image6"), QStringLiteral("Image7"), QStringLiteral("Image3")},
                              {QStringLiteral("Image10"), QStringLiteral("Image9"), QStringLiteral("Image8")}});
}

} // namespace
