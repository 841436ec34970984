// The code table editor in its four kinds as an operator drives it: a grid
// of piece-work products, the contract and certificate types, the training
// and assessment settings trees, and the reward items, insurance types and
// levels edited in their dialogs; the affairs pages open each of them.
#include "support/shippedkinds.h"
#include "affairs/codetables.h"
#include "affairs/navigators.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/report/frmyulan.h"
#include "platform/report/previewcall.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/failingwrites.h"
#include "support/previewcapture.h"
#include "support/tablerows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Types into a dialog's box as the operator does.
void typeInto(QWidget *box, const QString &text)
{
    // The cast steers the call to a typeInto() that takes a QLineEdit; passing box uncast would
    // make this function call itself without end. The box must really be a line edit, since
    // another kind of widget turns into a null pointer here.
    typeInto(qobject_cast<QLineEdit *>(box), text);
}

// The piece-work products as the wage tables describe them: a grid with a
// code, the name and a unit.
CodeTableSpec productsSpec()
{
    using A = CodeTableButton::Action;
    CodeTableSpec s;
    s.name = u"TfrmSetJjcp"_s;
    s.caption = u"计件产品设置"_s;
    s.table = u"计件产品"_s;
    // The table and its name column share one name here. The name column is the one 保存 insists on
    // and the one that decides at closing whether a row is purged.
    s.nameColumn = u"计件产品"_s;
    GridColumn code = codeColumn(u"产品编号"_s, 80);
    code.footer = GridColumn::Footer::Text;
    code.footerText = u"合计"_s;
    GridColumn name = codeColumn(u"计件产品"_s, 120);
    name.title = u"产品名称"_s;
    name.footer = GridColumn::Footer::Count;
    s.columns = {code, name, codeColumn(u"计量单位"_s, 80)};
    s.saveMessage = u"产品名称必须填写！"_s;
    s.deleteQuestion = u"是否确定删除当前计件产品？"_s;
    s.printHeader = u"计件产品"_s;
    s.purgeEmptyOnClose = true;
    // The tests press buttons by these object names, so action and name must stay paired: here 4
    // prints and 6 closes. In the affairs windows driven below, SpeedButton4 is the one that
    // closes.
    s.toolbar = {{A::Add, u"SpeedButton1"_s, u"添加"_s, {}},     {A::Save, u"SpeedButton2"_s, u"保存"_s, {}},
                 {A::Delete, u"SpeedButton3"_s, u"删除"_s, {}},  {A::Print, u"SpeedButton4"_s, u"报表打印"_s, {}},
                 {A::Export, u"SpeedButton5"_s, u"导出数据"_s, {}}, {A::Close, u"SpeedButton6"_s, u"关闭窗口"_s, {}}};
    return s;
}

// Opens the editors through a window registry on the signed-in data module. open() remembers what
// it showed, and TearDown() hides what a failed or finished test left on the screen before the
// registry and then the base fixture go. Each test runs once per engine.
class CodeTables : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        registerAffairsPages(*windows);
        // The product grid is registered here from productsSpec(), under the name its test passes
        // to open(). The other editors come from registerAffairsPages(), so the tests on them
        // drive the specs the application registers and not a copy kept here.
        windows->add(u"TfrmSetJjcp"_s, [](ShellContext &ctx) { return new CodeTableEditor(ctx, productsSpec()); });
    }
    void TearDown() override
    {
        for (CodeTableEditor *e : opened) {
            if (e->isVisible())
                e->hide();
        }
        // The windows were built on dm, so they go before the base class takes its own fixture
        // down.
        windows.reset();
        DataModuleTest::TearDown();
    }
    CodeTableEditor *open(const char *name)
    {
        auto *e = windows->as<CodeTableEditor>(QString::fromLatin1(name));
        e->show();
        opened << e;
        return e;
    }
    QStringList rows(const char *table, const QStringList &columns)
    {
        // Reads the database and not the editor's record set, so a pending row is not in the
        // result. The values of a row are joined with a bar and a null is spelled out in angle
        // brackets. Ordering by sid gives the order of insertion.
        return tableRows(db(), QString::fromUtf8(table), columns, u"order by [sid]"_s);
    }
    static QModelIndex current(CodeTableEditor *e) { return e->grid()->view()->currentIndex(); }

    std::unique_ptr<WindowRegistry> windows;
    QList<CodeTableEditor *> opened;
    // Takes the place of the message boxes: it records what was shown and gives the answers queued
    // beforehand. The record grows until clear(), so a test clears it before it claims that
    // something was said once or not at all.
    ScriptedPrompt script;
};
KORVAN_ENGINES(CodeTables);

TEST_P(CodeTables, TheGridKindWalksTheCellsAndPurgesNamelessRowsOnClosing)
{
    // P9 goes in before P1, so code order and insertion order differ and a grid sorted by code
    // would fail the check on the first row.
    db().exec(u"insert into [计件产品] ([产品编号],[计件产品]) values ('P9','螺母'),('P1','垫片')"_s);
    CodeTableEditor *e = open("TfrmSetJjcp");
    DataGrid *grid = e->grid();
    EXPECT_EQ(rows("计件产品", {u"产品编号"_s}), (QStringList{u"P9"_s, u"P1"_s}));
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // Grid columns count from 1 for the spec's first column, so 1 is 产品编号, 2 is 产品名称 and 3 is
    // 计量单位, while rows count from 0.
    EXPECT_EQ(grid->cellText(0, 1), u"P9"_s) << "rows come back in the order they were added";
    EXPECT_EQ(grid->footerText(1), u"合计"_s);
    EXPECT_EQ(grid->footerText(2), u"2"_s);

    RecordSet &rs = e->recordSet();
    click(e, "SpeedButton1");
    EXPECT_EQ(current(e).column(), 1);
    // P2 gets a code and no name. Enter stores it all the same, for the name is checked by 保存 and
    // not by the walk through the cells; this is the row the purge removes at the end.
    rs.setValue(u"产品编号"_s, u"P2"_s);
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(current(e).column(), 2) << "Enter on 产品编号 moves to 产品名称";
    EXPECT_EQ(rs.recordCount(), 3);
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(current(e).column(), 3);
    // On the last column Enter stores the row and starts the next at its first column.
    QTest::keyClick(grid->view(), Qt::Key_Return);
    // Four records are the two seeded ones, P2 now stored and the new pending one, which is why
    // the current row is 3 counted from 0.
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_EQ(current(e).column(), 1);
    EXPECT_EQ(current(e).row(), 3);

    // 保存 refuses a nameless row and keeps it pending.
    rs.setValue(u"产品编号"_s, u"P3"_s);
    click(e, "SpeedButton2");
    EXPECT_EQ(script.texts(), QStringList{u"产品名称必须填写！"_s});
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    rs.setValue(u"计件产品"_s, u"  "_s);
    // A value its column cannot hold is named, and the row stays pending.
    rs.setValue(u"计量单位"_s, u"件"_s.repeated(51));
    click(e, "SpeedButton2");
    EXPECT_TRUE(script.last().text.contains(u"计量单位"_s)) << script.last().text.toStdString();
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    rs.setValue(u"计量单位"_s, u"件"_s);
    click(e, "SpeedButton2");
    EXPECT_EQ(rs.state(), RecordSet::State::Browse) << "two spaces are a name";

    // 删除 answered No changes nothing.
    script.clear();
    script.answer(Prompt::Answer::No);
    click(e, "SpeedButton3");
    EXPECT_EQ(script.last().text, u"是否确定删除当前计件产品？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(rows("计件产品", {u"产品编号"_s}).size(), 4);

    // The print preview's header names the table.
    QStringList texts;
    DrawItem header;
    // previewOf() runs the click and hands back the pages it would show. value(0) gives an empty
    // page if there is none, so a missing preview fails the checks below and does not read past
    // the list.
    for (const DrawItem &item : previewOf([&] { click(e, "SpeedButton4"); }).pages.value(0).items) {
        texts << item.text;
        if (item.text == u"计件产品"_s)
            header = item;
    }
    EXPECT_TRUE(texts.contains(u"螺母"_s));
    EXPECT_EQ(header.text, u"计件产品"_s);
    EXPECT_TRUE(header.font.bold);
    EXPECT_EQ(header.font.color, QColor(Qt::blue));

    click(e, "SpeedButton6");
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(rows("计件产品", {u"产品编号"_s, u"计件产品"_s}),
              (QStringList{u"P9|螺母"_s, u"P1|垫片"_s, u"P3|  "_s}))
        << "the nameless P2 is purged, the name of two spaces stays";
}

TEST_P(CodeTables, TheTypeKindPresetsAndPutsTheTermBackOnClosing)
{
    clearShippedKinds(db());
    struct Case {
        const char *window;
        const char *table;
        const char *label;
        QVariant preset; // of 有无期限 on 添加
    };
    const Case cases[] = {{"TfrmSetHtType", "合同类型", "设置合同类型：", u"有期限"_s},
                          {"TfrmSetZzType", "证照类型", "设置证照类型：", u"有期限"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        const QString table = QString::fromUtf8(c.table);
        CodeTableEditor *e = open(c.window);
        EXPECT_EQ(e->findChild<QLabel *>(u"Label1"_s)->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(e->grid()->columns().at(1).pickList, (QStringList{u"有期限"_s, u"无期限"_s}));
        RecordSet &rs = e->recordSet();
        click(e, "SpeedButton1");
        EXPECT_EQ(rs.value(u"有无期限"_s), c.preset);
        rs.setValue(u"有无期限"_s, u"无期限"_s); // typed into, so stored though nameless
        // Enter adds at once.
        QTest::keyClick(e->grid()->view(), Qt::Key_Return);
        rs.setValue(table, u"劳务"_s);
        rs.setValue(u"有无期限"_s, u"不定"_s);
        QTest::keyClick(e->grid()->view(), Qt::Key_Return);
        rs.setValue(table, u"无期"_s);
        rs.setValue(u"有无期限"_s, QVariant());
        click(e, "SpeedButton2");
        EXPECT_TRUE(script.shown().isEmpty());
        click(e, "SpeedButton4");
        // Three rows were stored and two remain. The nameless one with 无期限 is purged, 劳务 goes from
        // 不定, which the pick list does not offer, to 有期限, and 无期 keeps its null: an empty term is
        // not filled in at closing.
        EXPECT_EQ(rows(c.table, {table, u"有无期限"_s}), (QStringList{u"劳务|有期限"_s, u"无期|<null>"_s}));

        // 保存 names the type when the row is nameless.
        e = open(c.window);
        click(e, "SpeedButton1");
        click(e, "SpeedButton2");
        EXPECT_EQ(script.texts(), QStringList{table + u"必须填写！"_s});
        script.clear();
        click(e, "SpeedButton4");
    }
}

TEST_P(CodeTables, TheSettingsTreesStoreOnAClickAndShowTheLastTableAgain)
{
    struct Case {
        const char *window;
        const char *caption;
        QStringList tables;
    };
    const Case cases[] = {{"TfrmSetPx", "培训设置", {u"培训课程"_s, u"培训类型"_s, u"培训形式"_s}},
                          {"TfrmSetkh", "考核设置", {u"考核项目"_s, u"考核期间"_s, u"考核等级"_s}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        const QString first = c.tables.at(0);
        // Table and column carry the same name, and arg() puts it in both places of %1. The row
        // already there shows that the list is loaded from the table when its node is chosen.
        db().exec(u"insert into [%1] ([%1]) values ('已有')"_s.arg(first));
        CodeTableEditor *e = open(c.window);
        QTreeWidget *tree = e->tree();
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *root = tree->topLevelItem(0);
        EXPECT_EQ(root->text(0), QString::fromUtf8(c.caption));
        ASSERT_EQ(root->childCount(), 3);
        EXPECT_TRUE(root->isExpanded());
        EXPECT_FALSE(e->recordSet().isOpen()) << "nothing is shown before a table is chosen";
        e->chooseNode(root->child(0));
        // One record set serves the three tables of the tree: choosing a node points it at another
        // table, so this reference stays good while its table() changes. Before the first choice
        // it is closed and has no rows to ask for.
        RecordSet &rs = e->recordSet();
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.value(first).toString(), u"已有"_s);

        // A new row is stored by the click on the next table.
        click(e, "SpeedButton1");
        rs.setValue(first, u"安全教育"_s);
        // Leaving the table is what stores the row here; no save button is pressed. The pending
        // row has to be written before the record set moves to the next table, or 安全教育 would be
        // lost.
        e->chooseNode(root->child(1));
        EXPECT_EQ(rows(c.tables.at(0).toUtf8().constData(), {first}), (QStringList{u"已有"_s, u"安全教育"_s}));
        EXPECT_EQ(rs.table(), c.tables.at(1));

        // An empty value is no item; a click drops it without a word.
        click(e, "SpeedButton1");
        click(e, "SpeedButton2");
        EXPECT_EQ(script.texts(), QStringList{u"项目名称不能为空！"_s});
        script.clear();
        e->chooseNode(root);
        EXPECT_FALSE(rs.isOpen()) << "the root empties the grid";
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_TRUE(rows(c.tables.at(1).toUtf8().constData(), {c.tables.at(1)}).isEmpty());

        // The table chosen last is shown again at the next opening.
        e->chooseNode(root->child(0));
        click(e, "SpeedButton4");
        e = open(c.window);
        EXPECT_TRUE(e->recordSet().isOpen());
        EXPECT_EQ(e->recordSet().table(), first);
        EXPECT_EQ(e->recordSet().recordCount(), 2);
        ASSERT_NE(e->tree()->currentItem(), nullptr);
        EXPECT_EQ(e->tree()->currentItem()->text(0), first) << "the tree marks the list shown";
        click(e, "SpeedButton4");
    }
}

// A value typed into the grid and Enter: the row is stored and an empty one
// follows; 保存 then leaves that empty row without a word. An empty row asked
// for with 添加 is still refused by 保存.
TEST_P(CodeTables, EnterStoresTheTypedRowAndSaveLeavesTheRowItAppended)
{
    struct Case {
        const char *window;
        const char *table;
        const char *refusal;
    };
    const Case cases[] = {{"TfrmSetkh", "考核项目", "项目名称不能为空！"}, {"TfrmSetZzType", "证照类型", "证照类型必须填写！"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        CodeTableEditor *e = open(c.window);
        // Editors without a tree return null here, so one loop drives both kinds; the tree kind
        // has no open record set until a table is chosen.
        if (QTreeWidget *tree = e->tree())
            e->chooseNode(tree->topLevelItem(0)->child(0));
        RecordSet &rs = e->recordSet();
        click(e, "SpeedButton1");
        QTableView *view = e->grid()->view();
        // The text goes through the cell's own line edit and not through setValue(), because the
        // case is Enter pressed while a cell is being edited: it must commit the text first, then
        // store the row and append the next.
        view->edit(view->currentIndex());
        auto *editor = view->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, u"good"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(rows(c.table, {QString::fromUtf8(c.table)}), QStringList{u"good"_s});
        EXPECT_EQ(rs.state(), RecordSet::State::Insert) << "Enter appended the next row";
        script.clear();
        click(e, "SpeedButton2");
        EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u"|"_s).toStdString();
        EXPECT_EQ(rs.state(), RecordSet::State::Browse);
        // One record is left, so 保存 has dropped the appended row and not stored it. After an
        // explicit 添加 the same empty row is refused and stays, so the editor has to know how an
        // empty row came about.
        EXPECT_EQ(rs.recordCount(), 1);
        click(e, "SpeedButton1");
        click(e, "SpeedButton2");
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_EQ(rs.state(), RecordSet::State::Insert);
        rs.cancel();
        click(e, "SpeedButton4");
    }
}

TEST_P(CodeTables, RewardItemsAreEditedInTheirDialog)
{
    db().exec(u"insert into [奖惩项目] ([奖惩项目],[奖惩类型],[奖惩金额]) values ('迟到','惩罚',50),('全勤','奖励',100)"_s);
    CodeTableEditor *e = open("TfrmSetJctype");
    EXPECT_EQ(e->findChild<QLabel *>(u"Label1"_s)->text(), u"设置奖惩类型："_s);
    DataGrid *grid = e->grid();
    // The colour follows 奖惩类型 and not the position: row 0 is the 惩罚 row, and row 1, the 奖励 row,
    // shows neither the penalty colour nor the stripe for odd rows.
    EXPECT_EQ(grid->cellBackground(0, 2), QColor(255, 202, 202)) << "a penalty row";
    EXPECT_NE(grid->cellBackground(1, 2), QColor(255, 202, 202));
    EXPECT_NE(grid->cellBackground(1, 2), winColor(dm.oddRowColor)) << "no stripes";

    CodeItemDialog *dialog = e->itemDialog();
    bool driven = false;
    // The callback has to be set before the click, because the click opens the dialog and comes
    // back after it has closed. driven is set on its last line, so a dialog that did not come up
    // cannot pass for a success.
    whenShown(dialog, [&] {
        EXPECT_EQ(dialog->windowTitle(), u"添加奖惩项目"_s);
        EXPECT_EQ(qobject_cast<QLineEdit *>(dialog->box(u"奖惩金额"_s))->text(), u"0"_s);
        EXPECT_EQ(dialog->focusWidget(), dialog->box(u"奖惩项目"_s));
        click(dialog, "BitBtn1");
        EXPECT_EQ(script.last().text, u"奖惩项目必须填写！"_s);
        EXPECT_EQ(dialog->focusWidget(), dialog->box(u"奖惩项目"_s));
        typeInto(dialog->box(u"奖惩项目"_s), u"旷工"_s);
        click(dialog, "BitBtn1");
        EXPECT_EQ(script.last().text, u"奖惩类型必须填写！"_s);
        auto *kind = qobject_cast<QComboBox *>(dialog->box(u"奖惩类型"_s));
        kind->setCurrentIndex(1);
        // QComboBox sends activated() when a user picks an entry, not when setCurrentIndex() is
        // called from code. Without this line the focus would not move on to the amount. Index 1
        // is 惩罚, as the stored row shows.
        Q_EMIT kind->activated(1);
        EXPECT_EQ(dialog->focusWidget(), dialog->box(u"奖惩金额"_s)) << "the choice moves on to the amount";
        click(dialog, "BitBtn1");
        driven = true;
    });
    click(e, "SpeedButton1");
    ASSERT_TRUE(driven);
    EXPECT_EQ(script.last().text, u"保存成功！"_s);
    EXPECT_EQ(rows("奖惩项目", {u"奖惩项目"_s, u"奖惩类型"_s, u"奖惩金额"_s}).last(), u"旷工|惩罚|0"_s);

    // 修改 by a double-click; 取消 gives the change up.
    e->recordSet().setRecNo(2);
    whenShown(dialog, [&] {
        EXPECT_EQ(dialog->windowTitle(), u"修改奖惩项目"_s);
        typeInto(dialog->box(u"奖惩金额"_s), u"120"_s);
        click(dialog, "BitBtn2");
    });
    Q_EMIT grid->rowDoubleClicked(2);
    EXPECT_EQ(rows("奖惩项目", {u"奖惩金额"_s}).at(1), u"100"_s);
    EXPECT_EQ(e->recordSet().state(), RecordSet::State::Browse);
}

TEST_P(CodeTables, InsuranceTypesAndLevelsCheckEveryValueInTheirOrder)
{
    clearShippedKinds(db());
    struct Case {
        const char *window;
        const char *table;
        QStringList columns;       // the dialog's boxes, emptied one after the other in check order
        QStringList messages;      // what each empty box is refused with
        QStringList stored;        // the row a name alone stores
        QString ratioShown;        // a ratio of 8 in the grid
    };
    const auto empty = [](const char *c) { return QString::fromUtf8(c) + u"不能为空，没有填0！"_s; };
    const Case cases[] = {
        {"TfrmSetBxType", "保险类型",
         {u"保险类型"_s, u"保险周期"_s, u"保险基数"_s, u"个人支付金额"_s, u"个人支付比例"_s, u"单位支付比例"_s, u"单位支付金额"_s},
         {u"保险类型必须填写！"_s, u"保险周期必须填写！"_s, empty("保险基数"), empty("个人支付金额"), empty("个人支付比例"),
          empty("单位支付比例"), empty("单位支付金额")},
         {u"养老|1|0|0|0|0|0"_s},
         u"8.0%"_s},
        {"TfrmSetTbType", "投保等级",
         {u"投保等级"_s, u"个人支付比例"_s, u"个人支付金额"_s, u"单位支付比例"_s, u"单位支付金额"_s},
         {u"投保等级必须填写！"_s, empty("个人支付比例"), empty("个人支付金额"), empty("单位支付比例"), empty("单位支付金额")},
         {u"养老|0|0|0|0"_s},
         u"8.00%"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        script.clear();
        CodeTableEditor *e = open(c.window);
        CodeItemDialog *dialog = e->itemDialog();
        auto box = [&](const QString &column) { return qobject_cast<QLineEdit *>(dialog->box(column)); };
        QStringList refused;
        bool focusFollows = true;
        // No save gets through in this showing, so the dialog is still open when the callback
        // ends, and closing it must leave the table empty.
        whenShown(dialog, [&] {
            // With the name typed, each box emptied alone is named and takes the focus.
            typeInto(box(c.columns.first()), u"养老"_s);
            for (const QString &column : c.columns) {
                // The value is kept and put back so that one box is empty at a time. For 保险周期 the
                // preset 1 is taken out, the save is refused with that box's message, and 1
                // returns before 保险基数 is tried.
                const QString value = box(column)->text();
                typeInto(box(column), QString());
                click(dialog, "BitBtn1");
                refused << script.last().text;
                focusFollows = focusFollows && dialog->focusWidget() == box(column);
                typeInto(box(column), value);
            }
        });
        click(e, "SpeedButton1");
        EXPECT_EQ(refused, c.messages);
        EXPECT_TRUE(focusFollows);
        EXPECT_EQ(e->recordSet().state(), RecordSet::State::Browse) << "the dialog was closed: the row given up";
        EXPECT_TRUE(rows(c.table, {c.columns.first()}).isEmpty());

        // A name alone: the defaults fill the rest.
        whenShown(dialog, [&] {
            typeInto(box(c.columns.first()), u"养老"_s);
            click(dialog, "BitBtn1");
        });
        click(e, "SpeedButton1");
        EXPECT_EQ(script.last().text, u"保存成功！"_s);
        QStringList columns = c.columns;
        // 保险周期 exists for the insurance types and not for the levels, so it tells the two cases
        // apart. For the types the row is read in another order than the boxes are checked: 个人支付比例
        // comes before 个人支付金额.
        if (columns.contains(u"保险周期"_s))
            columns = {u"保险类型"_s, u"保险周期"_s, u"保险基数"_s, u"个人支付比例"_s, u"个人支付金额"_s, u"单位支付比例"_s, u"单位支付金额"_s};
        else
            columns = {u"投保等级"_s, u"个人支付比例"_s, u"个人支付金额"_s, u"单位支付比例"_s, u"单位支付金额"_s};
        EXPECT_EQ(rows(c.table, columns), c.stored);

        // A ratio that is no number stays pending; 8 shows with its percent sign.
        bool stillOpen = false;
        // stillOpen tells whether the dialog was left open when the callback ended. The second
        // save must have closed it. The row under change is the one stored just before, as
        // SpeedButton2 is 修改 in these windows.
        whenShown(dialog, [&] {
            typeInto(box(u"单位支付比例"_s), u"8x"_s);
            click(dialog, "BitBtn1");
            EXPECT_EQ(script.last().text, u"【单位支付比例】必须输入数字！"_s);
            typeInto(box(u"单位支付比例"_s), u"8"_s);
            click(dialog, "BitBtn1");
        }, &stillOpen);
        click(e, "SpeedButton2");
        EXPECT_FALSE(stillOpen);
        const int ratio = e->grid()->columnOf(u"单位支付比例"_s);
        EXPECT_EQ(e->grid()->cellText(0, ratio), c.ratioShown);
        click(e, "SpeedButton4");
    }
}

TEST_P(CodeTables, TheAffairsPagesOpenTheirEditorsWithAHistoryLine)
{
    dm.op.rightPxMan = dm.op.rightHtMan = dm.op.rightZzMan = dm.op.rightJcMan = dm.op.rightKhMan = dm.op.rightBxMan = true;
    struct Case {
        const char *page;
        const char *image;
        const char *window;
        const char *history;
    };
    const Case cases[] = {{"TfrmSunpx", "Image1", "TfrmSetPx", "进入【培训设置】"},
                          {"TfrmSunht", "Image1", "TfrmSetHtType", "进入【合同类型设置】"},
                          {"TfrmSunzz", "Image1", "TfrmSetZzType", "进入【证照类型设置】"},
                          {"TfrmSunjc", "Image1", "TfrmSetJctype", "进入【奖惩设置】"},
                          {"Tfrmsunkh", "Image1", "TfrmSetkh", "进入【考核设置】"},
                          {"TfrmSunBx", "Image1", "TfrmSetBxType", "进入【保险类型设置】"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        auto *page = windows->as<NavigatorPanel>(QString::fromLatin1(c.page));
        ASSERT_NE(page, nullptr);
        auto *editor = windows->as<CodeTableEditor>(QString::fromLatin1(c.window));
        ASSERT_NE(editor, nullptr);
        // The editor is looked up and hooked before the click, as the entry opens it. Nothing has
        // to be done inside, because the history line belongs to the opening itself.
        whenShown(editor, [] {});
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(c.image)), OpenOutcome::Shown);
        EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where [操作内容]=?"_s, {QString::fromUtf8(c.history)}).toInt(), 1);
    }
    EXPECT_NE(windows->as<CodeTableEditor>(u"TfrmSetTbType"_s), nullptr) << "the level editor exists, with no entry";
}


// A save the database does not take (a trigger refusing the row, a read-only
// file, a server stopped) is told as the save of the named row with its
// cause, never as a missing name; the row stays as typed, and closing asks
// before it drops the row.
TEST_P(CodeTables, ASaveTheDatabaseDoesNotTakeIsToldAndTheRowKept)
{
    clearShippedKinds(db());
    struct Case {
        const char *window;
        const char *table;
        const char *title; // what the message calls a row
    };
    const Case cases[] = {{"TfrmSetHtType", "合同类型", "合同类型"}, {"TfrmSetkh", "考核项目", "考核项目"}};
    for (const Case &c : cases) {
        const QString table = QString::fromUtf8(c.table);
        for (const WriteFailure kind : {WriteFailure::Refused, WriteFailure::ReadOnlyFile, WriteFailure::ServerAway}) {
            if (!FailingWrites::possibleOn(kind, engine()))
                continue;
            SCOPED_TRACE(std::string(c.window) + " failing as " + std::to_string(int(kind)));
            // The name carries the failure's number because each round ends by storing its row;
            // the next round then adds a different name to the same table.
            const QString name = u"劳动合同%1"_s.arg(int(kind));
            CodeTableEditor *e = open(c.window);
            if (QTreeWidget *tree = e->tree())
                e->chooseNode(tree->topLevelItem(0)->child(0));
            RecordSet &rs = e->recordSet();
            click(e, "SpeedButton1");
            rs.setValue(table, name);
            const QStringList before = rows(c.table, {table});
            {
                // The block bounds the failure: it starts with the row already typed and ends when
                // failing is destroyed, after which the same row can be stored.
                FailingWrites failing(db(), table, kind);
                script.clear();
                click(e, "SpeedButton2");
                ASSERT_EQ(script.shown().size(), 1) << script.texts().join(u"|"_s).toStdString();
                expectToldFailure(script, u"保存%1【%2】失败，没有保存任何内容。"_s.arg(QString::fromUtf8(c.title), name),
                                  kind);
                EXPECT_EQ(rs.state(), RecordSet::State::Insert);
                EXPECT_EQ(rs.value(table).toString(), name) << "the row stays as typed";

                // Closing tells the failure again and asks; No keeps the
                // window open on the row.
                script.clear();
                // Two prompts come up but one answer is queued: the first tells the failure, the
                // second asks whether to drop the row, and No is meant for that question.
                script.answer(Prompt::Answer::No);
                click(e, "SpeedButton4");
                ASSERT_EQ(script.shown().size(), 2) << script.texts().join(u"|"_s).toStdString();
                EXPECT_EQ(script.shown().at(0).caption, u"错误"_s);
                EXPECT_EQ(script.last().text, CodeTableEditor::kDropOnClose);
                EXPECT_TRUE(e->isVisible());
                EXPECT_EQ(rs.state(), RecordSet::State::Insert);
                EXPECT_EQ(rs.value(table).toString(), name);
            }
            EXPECT_EQ(rows(c.table, {table}), before) << "nothing was stored";
            // Once the database takes it, the close stores the row as typed.
            script.clear();
            click(e, "SpeedButton4");
            EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u"|"_s).toStdString();
            EXPECT_FALSE(e->isVisible());
            EXPECT_EQ(rows(c.table, {table}), before + QStringList{name});
        }

        // Yes drops the row the database refused, and the window closes.
        CodeTableEditor *e = open(c.window);
        if (QTreeWidget *tree = e->tree())
            e->chooseNode(tree->topLevelItem(0)->child(0));
        click(e, "SpeedButton1");
        e->recordSet().setValue(table, u"被拒绝"_s);
        const QStringList before = rows(c.table, {table});
        FailingWrites failing(db(), table, WriteFailure::Refused);
        script.clear();
        script.answer(Prompt::Answer::Yes);
        click(e, "SpeedButton4");
        EXPECT_TRUE(script.texts().contains(CodeTableEditor::kDropOnClose)) << script.texts().join(u"|"_s).toStdString();
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(rows(c.table, {table}), before);
    }
}

} // namespace
