// The employee picker TfrmSelYg offscreen on both engines: opening, search,
// the department tree, adding and removing, accepting, and the advanced query.
#include "query_fixture.h"
#include "window_helpers.h"

#include "frame/dmtrees.h"
#include "frame/query/selYgDlg.h"
#include "frame/query/findDlg.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {

class PickerWindow : public QueryTest {
protected:
    void prepare() override
    {
        const int root = rootDepartmentId(db());
        const int sales = insertDepartment(db(), root, QStringLiteral("销售部"), 1);
        insertDepartment(db(), sales, QStringLiteral("华东"), 1);
        insertDepartment(db(), root, QStringLiteral("销售部二"), 2);
        const QString s = QStringLiteral("总公司\\销售部");
        for (const Employee &e : {
                 Employee{QStringLiteral("0001"), QStringLiteral("李明"), QStringLiteral("男"), 35, s},
                 Employee{QStringLiteral("0003"), QStringLiteral("李红"), QStringLiteral("女"), 41, s + QStringLiteral("\\华东")},
                 Employee{QStringLiteral("0005"), QStringLiteral("张伟"), QStringLiteral("男"), 25, s},
                 Employee{QStringLiteral("10001"), QStringLiteral("赵六"), QStringLiteral("男"), 33, s},
                 Employee{QStringLiteral("0101"), QStringLiteral("陈0001"), QStringLiteral("女"), 29, s},
                 Employee{QStringLiteral("0002"), QStringLiteral("O'Neil"), QStringLiteral("男"), 38, QStringLiteral("总公司\\销售部二")},
             })
            insertEmployee(db(), e);
        login(s, QStringLiteral("销售部"), QStringLiteral("zhang"));
        makeWindows();
    }
    void makeWindows()
    {
        picker.reset();
        find.reset();
        zhtj = std::make_unique<TfrmZhtj>(dm);
        find = std::make_unique<Tfrmfind>(dm, *zhtj);
        picker = std::make_unique<TfrmSelYg>(dm, *find);
    }
    void TearDown() override
    {
        picker.reset();
        find.reset();
        zhtj.reset();
        DbTest::TearDown();
    }

    QString found() { return child<QLabel>(picker.get(), "Label5")->text(); }
    QString picked() { return child<QLabel>(picker.get(), "Label4")->text(); }
    QLineEdit *search() { return child<QLineEdit>(picker.get(), "Edit1"); }
    QTreeWidget *tree() { return child<QTreeWidget>(picker.get(), "TreeView1"); }
    QTreeWidgetItem *node(const QString &text)
    {
        const QList<QTreeWidgetItem *> items = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
    void clickNode(const QString &text)
    {
        QTreeWidgetItem *n = node(text);
        ASSERT_NE(n, nullptr) << text.toStdString();
        tree()->setCurrentItem(n);
        Q_EMIT tree()->itemClicked(n, 0);
    }
    QStringList foundNumbers()
    {
        QStringList out;
        RecordSet &rs = picker->ADOQuery4();
        for (int row = 0; row < rs.recordCount(); ++row)
            out.append(rs.valueAt(row, QStringLiteral("编号")).toString());
        return out;
    }

    TempProgramFolder folder;
    ScriptedPrompt script;
    std::unique_ptr<TfrmZhtj> zhtj;
    std::unique_ptr<Tfrmfind> find;
    std::unique_ptr<TfrmSelYg> picker;
};

} // namespace

TEST_P(PickerWindow, OpeningListsTheScopeAndThePickList)
{
    showActive(picker.get());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("选择员工"));
    EXPECT_EQ(picker->size(), QSize(TfrmSelYg::kWidth, TfrmSelYg::kHeight));
    EXPECT_EQ(found(), QStringLiteral("5"));
    EXPECT_EQ(picked(), QStringLiteral("0"));
    EXPECT_EQ(foundNumbers(), (QStringList{QStringLiteral("0001"), QStringLiteral("0003"), QStringLiteral("0005"),
                                           QStringLiteral("0101"), QStringLiteral("10001")}));
    EXPECT_NE(node(QStringLiteral("华东")), nullptr);
    EXPECT_FALSE(picker->isOk);
}

TEST_P(PickerWindow, PickingTheSameEmployeeTwiceGivesOneRow)
{
    showActive(picker.get());
    click(picker.get(), "SpeedButton1");
    click(picker.get(), "SpeedButton1");
    EXPECT_EQ(picked(), QStringLiteral("1"));
    EXPECT_EQ(picker->ADOQuery1().value(QStringLiteral("员工编号")).toString(), QStringLiteral("0001"));
    click(picker.get(), "SpeedButton2");
    EXPECT_EQ(picked(), QStringLiteral("5"));
    click(picker.get(), "SpeedButton3");
    EXPECT_EQ(picked(), QStringLiteral("4"));
    click(picker.get(), "SpeedButton5");
    EXPECT_EQ(picked(), QStringLiteral("0"));
    // Double-clicks: on the found grid adds, on the pick grid removes.
    picker->ADOQuery4().setRecNo(2);
    Q_EMIT child<DataGrid>(picker.get(), "DBGridEh2")->rowDoubleClicked(2);
    EXPECT_EQ(picked(), QStringLiteral("1"));
    EXPECT_EQ(picker->ADOQuery1().value(QStringLiteral("员工编号")).toString(), QStringLiteral("0003"));
    Q_EMIT child<DataGrid>(picker.get(), "DBGridEh1")->rowDoubleClicked(1);
    EXPECT_EQ(picked(), QStringLiteral("0"));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(PickerWindow, SearchByNumberFirstThenByName)
{
    showActive(picker.get());
    // Must show: "0001" finds by number.
    search()->setText(QStringLiteral("0001"));
    EXPECT_EQ(foundNumbers(), (QStringList{QStringLiteral("0001"), QStringLiteral("10001")}));
    EXPECT_EQ(found(), QStringLiteral("2"));
    search()->setText(QStringLiteral("张"));
    EXPECT_EQ(foundNumbers(), QStringList{QStringLiteral("0005")});
    search()->setText(QStringLiteral("O'Neil"));
    EXPECT_TRUE(foundNumbers().isEmpty()) << "outside the scope";
    EXPECT_EQ(found(), QStringLiteral("0"));
    EXPECT_TRUE(script.shown().isEmpty()) << "a quote does not break the search";
    click(picker.get(), "SpeedButton1");
    EXPECT_EQ(script.last().text, QStringLiteral("请先查找员工！"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    click(picker.get(), "SpeedButton2");
    EXPECT_EQ(script.shown().size(), 2);
    EXPECT_EQ(picked(), QStringLiteral("0"));

    // The box keeps its text at the next showing while the list shows the scope.
    picker->hide();
    showActive(picker.get());
    EXPECT_EQ(search()->text(), QStringLiteral("O'Neil"));
    EXPECT_EQ(found(), QStringLiteral("5"));
}

TEST_P(PickerWindow, AnEmptyPickListIsRefused)
{
    showActive(picker.get());
    click(picker.get(), "SpeedButton7");
    EXPECT_EQ(script.last().text, QStringLiteral("请选择一个员工！"));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(picker->isOk);
    EXPECT_TRUE(search()->hasFocus());
    script.clear();
    QTest::keyClick(search(), Qt::Key_Return);
    EXPECT_EQ(script.last().text, QStringLiteral("请选择一个员工！"));
}

TEST_P(PickerWindow, EscapeDoesNotCloseIt)
{
    showActive(picker.get());
    click(picker.get(), "SpeedButton2");
    QTest::keyClick(search(), Qt::Key_Escape);
    QTest::keyClick(picker.get(), Qt::Key_Escape);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picked(), QStringLiteral("5"));
    click(picker.get(), "SpeedButton8");
    EXPECT_FALSE(picker->isVisible());
    EXPECT_FALSE(picker->isOk);
}

TEST_P(PickerWindow, EnterAcceptsOnTheFirstRowAndTheListSurvives)
{
    showActive(picker.get());
    click(picker.get(), "SpeedButton2");
    picker->ADOQuery1().setRecNo(3);
    search()->setFocus();
    QTest::keyClick(search(), Qt::Key_Return);
    EXPECT_TRUE(picker->isOk);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->ADOQuery1().recNo(), 1);
    EXPECT_EQ(picker->ADOQuery1().value(QStringLiteral("员工编号")).toString(), QStringLiteral("0001"));

    // Closed with 关闭窗口 and opened again in a new window: the same rows.
    makeWindows();
    showActive(picker.get());
    EXPECT_EQ(picked(), QStringLiteral("5"));
    click(picker.get(), "SpeedButton8");
    EXPECT_FALSE(picker->isOk);
    EXPECT_FALSE(picker->isVisible());

    // Per operator.
    login(QStringLiteral("总公司\\销售部"), QStringLiteral("销售部"), QStringLiteral("wang"));
    showActive(picker.get());
    EXPECT_EQ(picked(), QStringLiteral("0"));
}

TEST_P(PickerWindow, TheDepartmentTreeFiltersWithThePathBoundary)
{
    showActive(picker.get());
    clickNode(QStringLiteral("华东"));
    EXPECT_EQ(foundNumbers(), QStringList{QStringLiteral("0003")});
    EXPECT_EQ(found(), QStringLiteral("1"));
    clickNode(QStringLiteral("销售部"));
    EXPECT_EQ(found(), QStringLiteral("5"));
    clickNode(QStringLiteral("总公司"));
    EXPECT_EQ(found(), QStringLiteral("5"));
    EXPECT_TRUE(script.shown().isEmpty());

    // No node selected.
    tree()->setCurrentItem(nullptr);
    clickListRow(tree(), nullptr);
    EXPECT_EQ(script.last().text, QStringLiteral("无权操作！"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(found(), QStringLiteral("5"));
}

TEST_P(PickerWindow, ANodeOutsideTheScopeOfACachedTreeIsRefused)
{
    // The whole company's tree in the cache, written by a whole-company login.
    dm.saveCache = 1;
    login(QStringLiteral("总公司"), QStringLiteral("总公司"), QStringLiteral("admin"));
    QTreeWidget whole;
    loadDepTree(dm, &whole);
    login(QStringLiteral("总公司\\销售部"), QStringLiteral("销售部"), QStringLiteral("zhang"));

    showActive(picker.get());
    clickNode(QStringLiteral("华东"));
    EXPECT_EQ(foundNumbers(), QStringList{QStringLiteral("0003")});
    clickNode(QStringLiteral("销售部二"));
    EXPECT_EQ(script.last().text, QStringLiteral("无权操作！"));
    EXPECT_EQ(foundNumbers(), QStringList{QStringLiteral("0003")}) << "the list stays as it was";
}

TEST_P(PickerWindow, AdvancedQueryThroughTheArchiveBuilder)
{
    showActive(picker.get());
    QTimer::singleShot(0, find.get(), [&] {
        ASSERT_TRUE(find->isVisible());
        EXPECT_EQ(find->windowTitle(), QStringLiteral("人事档案_高级查询"));
        child<QPlainTextEdit>(find.get(), "Memo1")->setPlainText(QStringLiteral("性别='女'"));
        click(find.get(), "BitBtn1");
    });
    click(picker.get(), "SpeedButton4");
    EXPECT_TRUE(find->isOk);
    EXPECT_EQ(foundNumbers(), (QStringList{QStringLiteral("0003"), QStringLiteral("0101")}));
    EXPECT_EQ(found(), QStringLiteral("2"));

    // Cancelled: the found list stays.
    QTimer::singleShot(0, find.get(), [&] { click(find.get(), "BitBtn2"); });
    click(picker.get(), "SpeedButton4");
    EXPECT_EQ(found(), QStringLiteral("2"));
}

KORVAN_ENGINES(PickerWindow);
