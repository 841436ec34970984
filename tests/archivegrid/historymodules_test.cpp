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

namespace {

class HistoryModules : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        dm.op.rightRsMan = true;
        dm.op.rightZcpd = true;
        const char *const people[][3] = {{"1001", "王小明", "总公司\\生产部"},
                                         {"1002", "李雷", "总公司\\生产部\\一车间"},
                                         {"1003", "赵六", "总公司\\生产部二"}};
        for (const auto &p : people)
            db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,?)"),
                      {QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2])});
        const int root = rootDepartmentId(db());
        const int production = insertDepartment(db(), root, QStringLiteral("生产部"), 1);
        insertDepartment(db(), production, QStringLiteral("一车间"), 1);
        insertDepartment(db(), root, QStringLiteral("生产部二"), 2);
        db().exec(QStringLiteral("delete from [政治面貌]"));
        db().exec(QStringLiteral("insert into [政治面貌] ([政治面貌]) values ('党员')"));
        RecordServices::current().pickEmployees = [] { return true; };
        RecordServices::current().pickDate = [this](const QVariant &) -> std::optional<QString> {
            ++datesPicked;
            return std::nullopt;
        };
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerArchivePages(*windows);
    }
    void TearDown() override
    {
        windows.reset();
        DataModuleTest::TearDown();
    }

    // A module's list over the operator's scope, as its navigator entry opens it.
    RecordListForm *open(const char *name, const char *table)
    {
        auto *list = windows->as<RecordListForm>(QString::fromUtf8(name));
        list->setListMode(ListMode::lmManage);
        list->openList(QStringLiteral("select * from [%1] ").arg(QString::fromUtf8(table)) + whereDep(dm.op.depRight)
                       + QStringLiteral(" order by [员工编号]"));
        return list;
    }
    // Employees picked in the employee picker, in this order.
    void pick(const QStringList &numbers)
    {
        db().exec(QStringLiteral("delete from [选择员工]"));
        for (const QString &no : numbers)
            db().exec(QStringLiteral("insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[操作员]) "
                                     "select [编号],[姓名],[所属部门],'admin' from [人事档案] where [编号]=?"),
                      {no});
    }
    QVariant memo(const QString &table, const QString &number)
    {
        return db().scalar(QStringLiteral("select [%1] from [人事档案] where [编号]=?").arg(table), {number});
    }
    int count(const QString &table)
    {
        return db().scalar(QStringLiteral("select count(*) from [%1]").arg(table)).toInt();
    }
    static void type(RecordEditForm *edit, const char *objectName, const QString &text)
    {
        QWidget *w = edit->findChild<QWidget *>(QString::fromLatin1(objectName));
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
        list->findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->click();
    }

    std::unique_ptr<WindowRegistry> windows;
    ScopedRecordServices services;
    ScriptedPrompt script;
    int datesPicked = 0;
};
KORVAN_ENGINES(HistoryModules);

const QString kCR = QStringLiteral("\r");

TEST_P(HistoryModules, SocialRelationsKeepTheSummaryLineByLine)
{
    pick({QStringLiteral("1001")});
    RecordListForm *list = open("TfrmShgx", "社会关系");
    RecordEditForm *edit = list->editForm();
    EXPECT_EQ(edit->objectName(), QStringLiteral("TfrmAddShgx"));
    bool stillOpen = true;
    whenShown(edit, [&] {
        EXPECT_EQ(edit->windowTitle(), QStringLiteral("添加社会关系"));
        EXPECT_EQ(edit->findChild<QLineEdit *>(QStringLiteral("DBEdit1"))->text(), QStringLiteral("1001"));
        EXPECT_EQ(edit->findChild<QLineEdit *>(QStringLiteral("DBEdit3"))->text(), QStringLiteral("总公司\\生产部"));
        auto *status = edit->findChild<QComboBox *>(QStringLiteral("DBComboBox2"));
        ASSERT_EQ(status->count(), 1);
        EXPECT_EQ(status->itemText(0), QStringLiteral("党员"));
        EXPECT_EQ(edit->findChild<QComboBox *>(QStringLiteral("DBComboBox1"))->count(), 11);
        type(edit, "DBEdit4", QStringLiteral("张三"));
        type(edit, "DBComboBox1", QStringLiteral("父亲"));
        type(edit, "DBDateTimeEditEh1", QStringLiteral("1960-01-02"));
        type(edit, "DBEdit5", QStringLiteral("单位A"));
        type(edit, "DBComboBox2", QStringLiteral("党员"));
        type(edit, "DBEdit7", QStringLiteral("13900000000"));
        click(edit, "BitBtn1"); // 保存继续: the next relation of the same employee
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(edit->findChild<QLineEdit *>(QStringLiteral("DBEdit2"))->text(), QStringLiteral("王小明"));
        EXPECT_EQ(edit->findChild<QLineEdit *>(QStringLiteral("DBEdit4"))->text(), QString());
        EXPECT_EQ(edit->windowTitle(), QStringLiteral("添加社会关系"));
        type(edit, "DBEdit4", QStringLiteral("李四"));
        type(edit, "DBComboBox1", QStringLiteral("母亲"));
        click(edit, "BitBtn2");
    }, &stillOpen);
    list->findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->click();
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(count(QStringLiteral("社会关系")), 2);
    EXPECT_EQ(memo(QStringLiteral("社会关系"), QStringLiteral("1001")).toString(),
              QStringLiteral("张三：父亲，出生日期：1960-01-02，工作单位：单位A，政治面貌：党员") + kCR
                  + QStringLiteral("李四：母亲，出生日期：，工作单位：，政治面貌：") + kCR);

    // The political statuses are read again at the next show.
    db().exec(QStringLiteral("insert into [政治面貌] ([政治面貌]) values ('团员')"));
    whenShown(edit, [&] { EXPECT_EQ(edit->findChild<QComboBox *>(QStringLiteral("DBComboBox2"))->count(), 2); });
    list->editRecord();

    // Deleting rebuilds; the last delete leaves an empty text, not Null.
    list->recordSet().locate(QStringLiteral("成员姓名"), QStringLiteral("李四"));
    script.answer(Prompt::Answer::Yes);
    list->findChild<QToolButton *>(QStringLiteral("SpeedButton3"))->click();
    EXPECT_EQ(script.last().text, QStringLiteral("是否确定删除当前关系记录？"));
    EXPECT_EQ(script.last().caption, QStringLiteral("删除确认"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(memo(QStringLiteral("社会关系"), QStringLiteral("1001")).toString(),
              QStringLiteral("张三：父亲，出生日期：1960-01-02，工作单位：单位A，政治面貌：党员") + kCR);
    script.answer(Prompt::Answer::Yes);
    list->deleteOne();
    const QVariant last = memo(QStringLiteral("社会关系"), QStringLiteral("1001"));
    EXPECT_FALSE(last.isNull());
    EXPECT_EQ(last.toString(), QString());
}

TEST_P(HistoryModules, AWorkRowWithoutDatesAndAQuoteInItsCompany)
{
    pick({QStringLiteral("1002")});
    RecordListForm *list = open("TfrmGzJl", "工作经历");
    RecordEditForm *edit = list->editForm();
    whenShown(edit, [&] {
        type(edit, "DBEdit4", QStringLiteral("O'Neil Ltd"));
        type(edit, "DBEdit5", QStringLiteral("技术员"));
        click(edit, "BitBtn2");
    });
    list->addRecord();
    EXPECT_EQ(memo(QStringLiteral("工作经历"), QStringLiteral("1002")).toString(),
              QStringLiteral("～，O'Neil Ltd，技术员，") + kCR);
}

TEST_P(HistoryModules, ASummaryThatCannotBeWrittenLeavesTheRowUnsaved)
{
    pick({QStringLiteral("1001")});
    RecordListForm *list = open("TfrmShgx", "社会关系");
    RecordEditForm *edit = list->editForm();
    DbRefusal refusal(db(), QStringLiteral("人事档案"), QStringLiteral("update"), QStringLiteral("1=1"),
                      QStringLiteral("archive locked"));
    whenShown(edit, [&] {
        type(edit, "DBEdit4", QStringLiteral("张三"));
        type(edit, "DBComboBox1", QStringLiteral("父亲"));
        click(edit, "BitBtn2");
        EXPECT_TRUE(script.last().text.contains(QStringLiteral("archive locked"))) << script.last().text.toStdString();
        EXPECT_TRUE(edit->isVisible());
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(count(QStringLiteral("社会关系")), 0) << "the row goes with its summary";
        refusal.lift();
        click(edit, "BitBtn2");
    });
    list->addRecord();
    EXPECT_EQ(count(QStringLiteral("社会关系")), 1);
    EXPECT_EQ(memo(QStringLiteral("社会关系"), QStringLiteral("1001")).toString(),
              QStringLiteral("张三：父亲，出生日期：，工作单位：，政治面貌：") + kCR);

    // A delete whose summary cannot be written keeps the row too.
    DbRefusal again(db(), QStringLiteral("人事档案"), QStringLiteral("update"), QStringLiteral("1=1"),
                    QStringLiteral("archive locked"));
    script.answer(Prompt::Answer::Yes);
    list->deleteOne();
    EXPECT_EQ(script.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(count(QStringLiteral("社会关系")), 1);
    EXPECT_EQ(list->recordSet().recordCount(), 1);
}

TEST_P(HistoryModules, RequiredFieldsPostNothing)
{
    pick({QStringLiteral("1001")});
    struct Case {
        const char *window;
        const char *table;
        std::function<void(RecordEditForm *)> fill;
        QString message;
        QString focused;
    };
    const std::vector<Case> cases = {
        {"TfrmShgx", "社会关系", [](RecordEditForm *e) { type(e, "DBComboBox1", QStringLiteral("父亲")); },
         QStringLiteral("成员姓名和与本人关系必须填写！"), QStringLiteral("DBEdit4")},
        {"TfrmShgx", "社会关系", [](RecordEditForm *e) { type(e, "DBEdit4", QStringLiteral("张三")); },
         QStringLiteral("成员姓名和与本人关系必须填写！"), QStringLiteral("DBComboBox1")},
        {"TfrmGzJl", "工作经历", [](RecordEditForm *e) { type(e, "DBEdit5", QStringLiteral("技术员")); },
         QStringLiteral("工作单位必须填写！"), QStringLiteral("DBEdit4")},
        {"TfrmXxjl", "学习经历", [](RecordEditForm *e) { type(e, "DBEdit7", QStringLiteral("数学")); },
         QStringLiteral("学校名称必须填写！"), QStringLiteral("DBEdit4")},
        {"TfrmJlcf", "奖励处分", [](RecordEditForm *e) { type(e, "DBEdit6", QStringLiteral("迟到")); },
         QStringLiteral("奖惩类型必须填写！"), QStringLiteral("DBEdit4")},
        {"TfrmZcpd", "职称评定", [](RecordEditForm *e) { type(e, "DBComboBox2", QStringLiteral("考试")); },
         QStringLiteral("取得职称必须填写！"), QStringLiteral("DBComboBox1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " " + c.focused.toStdString());
        RecordListForm *list = open(c.window, c.table);
        RecordEditForm *edit = list->editForm();
        whenShown(edit, [&] {
            c.fill(edit);
            for (const char *button : {"BitBtn2", "BitBtn1"}) {
                script.clear();
                click(edit, button);
                ASSERT_EQ(script.shown().size(), 1);
                EXPECT_EQ(script.last().text, c.message);
                EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
                EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
                QWidget *focus = edit->focusWidget();
                if (focus && qobject_cast<QComboBox *>(focus->parentWidget()))
                    focus = focus->parentWidget();
                ASSERT_NE(focus, nullptr);
                EXPECT_EQ(focus->objectName(), c.focused);
                EXPECT_TRUE(edit->isVisible());
                EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
            }
            click(edit, "BitBtn3");
        });
        list->addRecord();
        EXPECT_EQ(count(QString::fromUtf8(c.table)), 0);
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Browse);
    }
    EXPECT_TRUE(memo(QStringLiteral("社会关系"), QStringLiteral("1001")).isNull()) << "no summary written";
}

TEST_P(HistoryModules, TitleEvaluationTypesItsDatesAndReadsItsTitlesFromTheDictionary)
{
    db().exec(QStringLiteral("insert into [职称] ([职称]) values ('工程师')"));
    db().exec(QStringLiteral("insert into [职称] ([职称]) values ('高级工程师')"));
    db().exec(QStringLiteral("insert into [取得方式] ([取得方式]) values ('评审')"));
    db().exec(QStringLiteral("update [人事档案] set [社会关系]='原样' where [编号]='1001'"));
    pick({QStringLiteral("1001")});
    RecordListForm *list = open("TfrmZcpd", "职称评定");
    RecordEditForm *edit = list->editForm();
    whenShown(edit, [&] {
        EXPECT_EQ(edit->windowTitle(), QStringLiteral("添加职称评定"));
        EXPECT_EQ(edit->findChild<QComboBox *>(QStringLiteral("DBComboBox1"))->count(), 2);
        EXPECT_EQ(edit->findChild<QComboBox *>(QStringLiteral("DBComboBox3"))->count(), 2);
        EXPECT_EQ(edit->findChild<QComboBox *>(QStringLiteral("DBComboBox2"))->count(), 1);
        auto *obtained = edit->findChild<QLineEdit *>(QStringLiteral("DBDateTimeEditEh1"));
        QTest::mouseClick(obtained, Qt::LeftButton);
        EXPECT_EQ(datesPicked, 0) << "a typed date opens no dialog";
        type(edit, "DBComboBox1", QStringLiteral("工程师"));
        type(edit, "DBDateTimeEditEh1", QStringLiteral("2023-02-30"));
        click(edit, "BitBtn2");
        EXPECT_EQ(script.last().text, QStringLiteral("【取得时间】不是正确的日期！"));
        EXPECT_EQ(count(QStringLiteral("职称评定")), 0);
        type(edit, "DBDateTimeEditEh1", QStringLiteral("2023-02-28"));
        type(edit, "DBDateTimeEditEh2", QStringLiteral("2026-03-01"));
        click(edit, "BitBtn2");
    });
    list->addRecord();
    const Rows rows = db().query(QStringLiteral("select * from [职称评定]"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, QStringLiteral("取得职称")).toString(), QStringLiteral("工程师"));
    EXPECT_EQ(rows.value(0, QStringLiteral("取得时间")).toString(), QStringLiteral("2023-02-28"));
    EXPECT_EQ(rows.value(0, QStringLiteral("下次申报时间")).toString(), QStringLiteral("2026-03-01"));

    // The date edits of the history modules go through the date dialog.
    RecordListForm *work = open("TfrmGzJl", "工作经历");
    whenShown(work->editForm(), [&] {
        QTest::mouseClick(work->editForm()->findChild<QLineEdit *>(QStringLiteral("DBDateTimeEditEh2")), Qt::LeftButton);
        EXPECT_EQ(datesPicked, 1);
    });
    work->addRecord();
}

TEST_P(HistoryModules, DeleteMarkedRebuildsTheSummaryOfWhatRemains)
{
    for (const char *unit : {"甲", "乙", "丙", "丁"})
        db().exec(QStringLiteral("insert into [工作经历] ([员工编号],[员工姓名],[所属部门],[工作单位]) values "
                                 "('1001','王小明','总公司\\生产部',?)"),
                  {QString::fromUtf8(unit)});
    db().exec(QStringLiteral("insert into [职称评定] ([员工编号],[员工姓名],[所属部门],[取得职称]) values "
                             "('1001','王小明','总公司\\生产部','工程师'),('1001','王小明','总公司\\生产部','技师')"));
    db().exec(QStringLiteral("update [人事档案] set [工作经历]='原样' where [编号]='1001'"));
    RecordListForm *list = open("TfrmGzJl", "工作经历");
    list->grid()->markRow(0);
    list->deleteMarked();
    EXPECT_EQ(script.last().text, QStringLiteral("请按住【shift】键用鼠标选中多条记录！"));
    EXPECT_EQ(count(QStringLiteral("工作经历")), 4);
    for (int r : {0, 2, 3})
        list->grid()->markRow(r);
    script.answer(Prompt::Answer::Yes);
    list->findChild<QToolButton *>(QStringLiteral("SpeedButton16"))->click();
    EXPECT_EQ(count(QStringLiteral("工作经历")), 1);
    EXPECT_EQ(memo(QStringLiteral("工作经历"), QStringLiteral("1001")).toString(),
              HistorySummary::text(db(), QStringLiteral("工作经历"), QStringLiteral("1001")));
    EXPECT_EQ(memo(QStringLiteral("工作经历"), QStringLiteral("1001")).toString(), QStringLiteral("～，乙，，") + kCR);

    // Title evaluation keeps no summary: its deletes leave the archive alone.
    const Rows before = db().query(QStringLiteral("select * from [人事档案] order by [编号]"));
    RecordListForm *titles = open("TfrmZcpd", "职称评定");
    titles->grid()->markRow(0);
    titles->grid()->markRow(1);
    script.answer(Prompt::Answer::Yes);
    titles->deleteMarked();
    EXPECT_EQ(count(QStringLiteral("职称评定")), 0);
    EXPECT_EQ(db().query(QStringLiteral("select * from [人事档案] order by [编号]")).data, before.data);
}

TEST_P(HistoryModules, SaveContinueAfterModifyAndAddForTheFirstPicked)
{
    db().exec(QStringLiteral("insert into [学习经历] ([员工编号],[员工姓名],[所属部门],[学校名称]) values "
                             "('1002','李雷','总公司\\生产部\\一车间','一中')"));
    RecordListForm *list = open("TfrmXxjl", "学习经历");
    RecordEditForm *edit = list->editForm();
    whenShown(edit, [&] {
        EXPECT_EQ(edit->windowTitle(), QStringLiteral("修改学习经历"));
        type(edit, "DBEdit4", QStringLiteral("二中"));
        click(edit, "BitBtn1");
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(list->recordSet().value(QStringLiteral("员工编号")).toString(), QStringLiteral("1002"));
        EXPECT_EQ(list->recordSet().value(QStringLiteral("所属部门")).toString(), QStringLiteral("总公司\\生产部\\一车间"));
        EXPECT_EQ(edit->windowTitle(), QStringLiteral("修改学习经历"));
        type(edit, "DBEdit4", QStringLiteral("不要的"));
        EXPECT_EQ(edit->findChild<QPushButton *>(QStringLiteral("BitBtn3"))->text(), QStringLiteral("取消关闭"));
        click(edit, "BitBtn3");
    });
    list->findChild<QToolButton *>(QStringLiteral("SpeedButton2"))->click();
    const Rows rows = db().query(QStringLiteral("select [学校名称] from [学习经历]"));
    ASSERT_EQ(rows.size(), 1) << "取消关闭 discards only the new row";
    EXPECT_EQ(rows.value(0, QStringLiteral("学校名称")).toString(), QStringLiteral("二中"));
    EXPECT_EQ(memo(QStringLiteral("学习经历"), QStringLiteral("1002")).toString(), QStringLiteral("～，二中，，") + kCR);

    // With three employees picked, 添加 adds for the first of them only.
    pick({QStringLiteral("1002"), QStringLiteral("1001"), QStringLiteral("1003")});
    whenShown(edit, [&] {
        EXPECT_EQ(edit->view(), RecordEditForm::View::Identity);
        EXPECT_EQ(edit->findChild<QLineEdit *>(QStringLiteral("DBEdit1"))->text(), QStringLiteral("1002"));
        type(edit, "DBEdit4", QStringLiteral("三中"));
        click(edit, "BitBtn2");
    });
    list->addRecord();
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [学习经历] where [员工编号]='1002'")).toInt(), 2);
    EXPECT_EQ(count(QStringLiteral("学习经历")), 2);
    EXPECT_TRUE(script.texts().filter(QStringLiteral("批量")).isEmpty()) << "no batch question";
}

TEST_P(HistoryModules, RewardRowsAreColouredByKind)
{
    const char *const kinds[] = {"警告", "惩罚", "奖励", "奖励", "惩罚"};
    for (const char *kind : kinds)
        db().exec(QStringLiteral("insert into [奖励处分] ([员工编号],[员工姓名],[所属部门],[奖惩类型]) values "
                                 "('1001','王小明','总公司\\生产部',?)"),
                  {QString::fromUtf8(kind)});
    RecordListForm *list = open("TfrmJlcf", "奖励处分");
    DataGrid *grid = list->grid();
    ASSERT_EQ(grid->model()->rowCount(), 5);
    const int kind = grid->columnOf(QStringLiteral("奖惩类型"));
    const QColor plain = QPalette().color(QPalette::Base);
    const QColor penalty(255, 202, 202);
    const QColor stripe = winColor(dm.oddRowColor);
    std::map<QString, int> seen;
    for (int row = 0; row < 5; ++row) {
        const QString value = grid->cellText(row, kind);
        const bool odd = (row + 1) % 2 == 1;
        SCOPED_TRACE(value.toStdString() + " row " + std::to_string(row + 1));
        const QColor expected = value == QStringLiteral("惩罚") ? penalty : value == QStringLiteral("奖励") && odd ? stripe : plain;
        EXPECT_EQ(grid->cellBackground(row, kind), expected);
        EXPECT_EQ(grid->cellBackground(row, 0), winColor(dm.firstColColor));
        ++seen[value + (odd ? QStringLiteral("odd") : QStringLiteral("even"))];
    }
    EXPECT_TRUE(seen.count(QStringLiteral("警告odd"))) << "an unstriped odd row";
    EXPECT_TRUE(seen.count(QStringLiteral("奖励odd")) && seen.count(QStringLiteral("奖励even")));

    // The other lists stripe their odd rows.
    db().exec(QStringLiteral("insert into [社会关系] ([员工编号],[员工姓名],[所属部门],[成员姓名],[与本人关系]) values "
                             "('1001','王小明','总公司\\生产部','张三','父亲')"));
    RecordListForm *relations = open("TfrmShgx", "社会关系");
    EXPECT_EQ(relations->grid()->cellBackground(0, 1), stripe);
}

TEST_P(HistoryModules, ToolbarsAsDescribed)
{
    struct Case {
        const char *window;
        QStringList captions;
    };
    const QStringList tail = {QStringLiteral("报表打印"), QStringLiteral("报表设计"), QStringLiteral("导出数据"),
                              QStringLiteral("导入数据"), QStringLiteral("隐藏部门"), QStringLiteral("关闭窗口")};
    auto head = [](const char *add, const char *edit, const char *query) {
        return QStringList{QString::fromUtf8(add), QString::fromUtf8(edit), QStringLiteral("单个删除"), QStringLiteral("批量删除"),
                           QString::fromUtf8(query)};
    };
    const std::vector<Case> cases = {
        {"TfrmShgx", head("添加关系", "修改关系", "关系查询") + tail},
        {"TfrmGzJl", head("添加经历", "修改经历", "经历查询") + tail},
        {"TfrmXxjl", head("添加经历", "修改经历", "经历查询") + tail},
        {"TfrmJlcf", head("添加奖惩", "修改奖惩", "奖惩查询") + tail},
        {"TfrmZcpd", head("添加评定", "修改信息", "评定查询") + QStringList{QStringLiteral("全部记录")} + tail},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        auto *list = windows->as<RecordListForm>(QString::fromUtf8(c.window));
        QStringList captions;
        QStringList names;
        for (QToolButton *b : list->findChild<QWidget *>(QStringLiteral("Image1"))->findChildren<QToolButton *>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            captions << b->text();
            names << b->objectName();
        }
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(names.first(), QStringLiteral("SpeedButton1"));
        EXPECT_TRUE(names.contains(QStringLiteral("SpeedButton10")) && names.contains(QStringLiteral("SpeedButton6")));
        EXPECT_TRUE(list->grid()->findEnabled());
        EXPECT_EQ(list->findChild<QTabWidget *>(QStringLiteral("PageControl1")), nullptr) << "the department tree stands alone";
    }
    auto *work = windows->as<RecordListForm>(QStringLiteral("TfrmGzJl"));
    EXPECT_EQ(work->findChild<QToolButton *>(QStringLiteral("SpeedButton3"))->toolTip(), QStringLiteral("删除工作经历"));
    EXPECT_EQ(work->editForm()->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->toolTip(),
              QStringLiteral("保存并继续录入下一个工作经历"));
}

TEST_P(HistoryModules, QueryPrintAndTreeButtonsActAtOnce)
{
    RecordListForm *relations = open("TfrmShgx", "社会关系");
    relations->show();
    // 关系查询 drops 简单查询 / 高级查询 under itself.
    relations->findChild<QToolButton *>(QStringLiteral("SpeedButton4"))->click();
    auto *menu = relations->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList items;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            items << a->text();
    }
    EXPECT_EQ(items, (QStringList{QStringLiteral("简单查询"), QStringLiteral("高级查询")}));
    menu->hide();

    // 评定查询 opens the advanced query at once.
    QString asked;
    QueryFields fields;
    RecordServices::current().advancedQuery = [&](const QueryFields &f, const QString &title) -> std::optional<QString> {
        asked = title;
        fields = f;
        return std::nullopt;
    };
    RecordListForm *titles = open("TfrmZcpd", "职称评定");
    titles->findChild<QToolButton *>(QStringLiteral("SpeedButton4"))->click();
    EXPECT_EQ(asked, QStringLiteral("职称评定_高级查询"));
    EXPECT_EQ(fields.date, (QStringList{QStringLiteral("取得时间"), QStringLiteral("下次申报时间")}));
    EXPECT_TRUE(fields.number.isEmpty());

    // 报表打印 and 报表设计 act on the module's template at once.
    QStringList reports;
    RecordServices::current().printReport = [&](RecordSet &, const QString &name, const DataGrid *, const QString &) {
        reports << QStringLiteral("print ") + name;
    };
    RecordServices::current().designReport = [&](RecordSet &, const QString &name, const DataGrid *, const QString &) {
        reports << QStringLiteral("design ") + name;
    };
    relations->findChild<QToolButton *>(QStringLiteral("SpeedButton10"))->click();
    relations->findChild<QToolButton *>(QStringLiteral("SpeedButton6"))->click();
    EXPECT_EQ(reports, (QStringList{QStringLiteral("print shgx"), QStringLiteral("design shgx")}));

    // 隐藏部门 hides the tree and shows it again.
    auto *tree = relations->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
    auto *toggle = relations->findChild<QToolButton *>(QStringLiteral("SpeedButton11"));
    EXPECT_TRUE(tree->isVisible());
    toggle->click();
    EXPECT_FALSE(tree->isVisible());
    EXPECT_EQ(toggle->text(), QStringLiteral("显示部门"));
    toggle->click();
    EXPECT_TRUE(tree->isVisible());
    EXPECT_EQ(toggle->text(), QStringLiteral("隐藏部门"));
    relations->hide();
}

TEST_P(HistoryModules, NavigatorEntriesNeedTheirRightAndStayInTheScope)
{
    db().exec(QStringLiteral("insert into [社会关系] ([员工编号],[员工姓名],[所属部门],[成员姓名]) values "
                             "('1001','王小明','总公司\\生产部','甲'),('1002','李雷','总公司\\生产部\\一车间','乙'),"
                             "('1003','赵六','总公司\\生产部二','丙')"));
    auto *page = windows->as<NavigatorPanel>(QStringLiteral("TfrmRenShi"));
    ASSERT_NE(page, nullptr);
    dm.op.rightRsMan = false;
    for (const char *image : {"Image10", "Image9", "Image3", "Image8"}) {
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(image)), OpenOutcome::NoRight) << image;
        EXPECT_EQ(script.last().text, QStringLiteral("您没有操作此功能的权限！"));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [历史记录]")).toInt(), 0);

    dm.op.rightRsMan = true;
    auto *list = windows->as<RecordListForm>(QStringLiteral("TfrmShgx"));
    QStringList listed;
    whenShown(list, [&] {
        for (int r = 0; r < list->recordSet().recordCount(); ++r)
            listed << list->recordSet().valueAt(r, QStringLiteral("员工编号")).toString();
    });
    EXPECT_EQ(page->clickEntry(QStringLiteral("Image10")), OpenOutcome::Shown);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("1001"), QStringLiteral("1002")}));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("社会关系"));
    EXPECT_EQ(db().scalar(QStringLiteral("select [操作内容] from [历史记录]")).toString(), QStringLiteral("进入【社会关系】"));

    auto *titles = windows->as<RecordListForm>(QStringLiteral("TfrmZcpd"));
    whenShown(titles, [] {});
    EXPECT_EQ(page->clickEntry(QStringLiteral("Image18")), OpenOutcome::Shown);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [历史记录] where [操作内容]='进入【职称评定】'")).toInt(), 1);
}

} // namespace
