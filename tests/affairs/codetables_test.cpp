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
#include "support/previewcapture.h"
#include "support/tablerows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using S = QString;

// Types into a dialog's box as the operator does.
void typeInto(QWidget *box, const S &text)
{
    typeInto(qobject_cast<QLineEdit *>(box), text);
}

// The piece-work products as the wage tables describe them: a grid with a
// code, the name and a unit.
CodeTableSpec productsSpec()
{
    using A = CodeTableButton::Action;
    CodeTableSpec s;
    s.name = S("TfrmSetJjcp");
    s.caption = S("计件产品设置");
    s.table = S("计件产品");
    s.nameColumn = S("计件产品");
    GridColumn code = codeColumn(S("产品编号"), 80);
    code.footer = GridColumn::Footer::Text;
    code.footerText = S("合计");
    GridColumn name = codeColumn(S("计件产品"), 120);
    name.title = S("产品名称");
    name.footer = GridColumn::Footer::Count;
    s.columns = {code, name, codeColumn(S("计量单位"), 80)};
    s.saveMessage = S("产品名称必须填写！");
    s.deleteQuestion = S("是否确定删除当前计件产品？");
    s.printHeader = S("计件产品");
    s.purgeEmptyOnClose = true;
    s.toolbar = {{A::Add, S("SpeedButton1"), S("添加"), {}},     {A::Save, S("SpeedButton2"), S("保存"), {}},
                 {A::Delete, S("SpeedButton3"), S("删除"), {}},  {A::Print, S("SpeedButton4"), S("报表打印"), {}},
                 {A::Export, S("SpeedButton5"), S("导出数据"), {}}, {A::Close, S("SpeedButton6"), S("关闭窗口"), {}}};
    return s;
}

class CodeTables : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        registerAffairsPages(*windows);
        windows->add(S("TfrmSetJjcp"), [](ShellContext &ctx) { return new CodeTableEditor(ctx, productsSpec()); });
    }
    void TearDown() override
    {
        for (CodeTableEditor *e : opened) {
            if (e->isVisible())
                e->hide();
        }
        windows.reset();
        DataModuleTest::TearDown();
    }
    CodeTableEditor *open(const char *name)
    {
        auto *e = windows->as<CodeTableEditor>(S::fromLatin1(name));
        e->show();
        opened << e;
        return e;
    }
    QStringList rows(const char *table, const QStringList &columns)
    {
        return tableRows(db(), S::fromUtf8(table), columns, S("order by [sid]"));
    }
    static QModelIndex current(CodeTableEditor *e) { return e->grid()->view()->currentIndex(); }

    std::unique_ptr<WindowRegistry> windows;
    QList<CodeTableEditor *> opened;
    ScriptedPrompt script;
};
KORVAN_ENGINES(CodeTables);

TEST_P(CodeTables, TheGridKindWalksTheCellsAndPurgesNamelessRowsOnClosing)
{
    db().exec(S("insert into [计件产品] ([产品编号],[计件产品]) values ('P9','螺母'),('P1','垫片')"));
    CodeTableEditor *e = open("TfrmSetJjcp");
    DataGrid *grid = e->grid();
    EXPECT_EQ(rows("计件产品", {S("产品编号")}), (QStringList{S("P9"), S("P1")}));
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->cellText(0, 1), S("P9")) << "rows come back in the order they were added";
    EXPECT_EQ(grid->footerText(1), S("合计"));
    EXPECT_EQ(grid->footerText(2), S("2"));

    RecordSet &rs = e->recordSet();
    click(e, "SpeedButton1");
    EXPECT_EQ(current(e).column(), 1);
    rs.setValue(S("产品编号"), S("P2"));
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(current(e).column(), 2) << "Enter on 产品编号 moves to 产品名称";
    EXPECT_EQ(rs.recordCount(), 3);
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(current(e).column(), 3);
    // On the last column Enter stores the row and starts the next at its first column.
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_EQ(current(e).column(), 1);
    EXPECT_EQ(current(e).row(), 3);

    // 保存 refuses a nameless row and keeps it pending.
    rs.setValue(S("产品编号"), S("P3"));
    click(e, "SpeedButton2");
    EXPECT_EQ(script.texts(), QStringList{S("产品名称必须填写！")});
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    rs.setValue(S("计件产品"), S("  "));
    // A value its column cannot hold is named, and the row stays pending.
    rs.setValue(S("计量单位"), S("件").repeated(51));
    click(e, "SpeedButton2");
    EXPECT_TRUE(script.last().text.contains(S("计量单位"))) << script.last().text.toStdString();
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    rs.setValue(S("计量单位"), S("件"));
    click(e, "SpeedButton2");
    EXPECT_EQ(rs.state(), RecordSet::State::Browse) << "two spaces are a name";

    // 删除 answered No changes nothing.
    script.clear();
    script.answer(Prompt::Answer::No);
    click(e, "SpeedButton3");
    EXPECT_EQ(script.last().text, S("是否确定删除当前计件产品？"));
    EXPECT_EQ(script.last().caption, S("删除确认"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(rows("计件产品", {S("产品编号")}).size(), 4);

    // The print preview's header names the table.
    QStringList texts;
    DrawItem header;
    for (const DrawItem &item : previewOf([&] { click(e, "SpeedButton4"); }).pages.value(0).items) {
        texts << item.text;
        if (item.text == S("计件产品"))
            header = item;
    }
    EXPECT_TRUE(texts.contains(S("螺母")));
    EXPECT_EQ(header.text, S("计件产品"));
    EXPECT_TRUE(header.font.bold);
    EXPECT_EQ(header.font.color, QColor(Qt::blue));

    click(e, "SpeedButton6");
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(rows("计件产品", {S("产品编号"), S("计件产品")}),
              (QStringList{S("P9|螺母"), S("P1|垫片"), S("P3|  ")}))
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
    const Case cases[] = {{"TfrmSetHtType", "合同类型", "设置合同类型：", S("有期限")},
                          {"TfrmSetZzType", "证照类型", "设置证照类型：", QVariant()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        const S table = S::fromUtf8(c.table);
        CodeTableEditor *e = open(c.window);
        EXPECT_EQ(e->findChild<QLabel *>(S("Label1"))->text(), S::fromUtf8(c.label));
        EXPECT_EQ(e->grid()->columns().at(1).pickList, (QStringList{S("有期限"), S("无期限")}));
        RecordSet &rs = e->recordSet();
        click(e, "SpeedButton1");
        EXPECT_EQ(rs.value(S("有无期限")), c.preset);
        rs.setValue(S("有无期限"), S("无期限")); // typed into, so stored though nameless
        // Enter adds at once.
        QTest::keyClick(e->grid()->view(), Qt::Key_Return);
        rs.setValue(table, S("劳务"));
        rs.setValue(S("有无期限"), S("不定"));
        QTest::keyClick(e->grid()->view(), Qt::Key_Return);
        rs.setValue(table, S("无期"));
        rs.setValue(S("有无期限"), QVariant());
        click(e, "SpeedButton2");
        EXPECT_TRUE(script.shown().isEmpty());
        click(e, "SpeedButton4");
        EXPECT_EQ(rows(c.table, {table, S("有无期限")}), (QStringList{S("劳务|有期限"), S("无期|<null>")}));

        // 保存 names the type when the row is nameless.
        e = open(c.window);
        click(e, "SpeedButton1");
        click(e, "SpeedButton2");
        EXPECT_EQ(script.texts(), QStringList{table + S("必须填写！")});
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
    const Case cases[] = {{"TfrmSetPx", "培训设置", {S("培训课程"), S("培训类型"), S("培训形式")}},
                          {"TfrmSetkh", "考核设置", {S("考核项目"), S("考核期间"), S("考核等级")}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        const S first = c.tables.at(0);
        db().exec(S("insert into [%1] ([%1]) values ('已有')").arg(first));
        CodeTableEditor *e = open(c.window);
        QTreeWidget *tree = e->tree();
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *root = tree->topLevelItem(0);
        EXPECT_EQ(root->text(0), S::fromUtf8(c.caption));
        ASSERT_EQ(root->childCount(), 3);
        EXPECT_TRUE(root->isExpanded());
        EXPECT_FALSE(e->recordSet().isOpen()) << "nothing is shown before a table is chosen";
        e->chooseNode(root->child(0));
        RecordSet &rs = e->recordSet();
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.value(first).toString(), S("已有"));

        // A new row is stored by the click on the next table.
        click(e, "SpeedButton1");
        rs.setValue(first, S("安全教育"));
        e->chooseNode(root->child(1));
        EXPECT_EQ(rows(c.tables.at(0).toUtf8().constData(), {first}), (QStringList{S("已有"), S("安全教育")}));
        EXPECT_EQ(rs.table(), c.tables.at(1));

        // An empty value is no item; a click drops it without a word.
        click(e, "SpeedButton1");
        click(e, "SpeedButton2");
        EXPECT_EQ(script.texts(), QStringList{S("项目名称不能为空！")});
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
        click(e, "SpeedButton4");
    }
}

TEST_P(CodeTables, RewardItemsAreEditedInTheirDialog)
{
    db().exec(S("insert into [奖惩项目] ([奖惩项目],[奖惩类型],[奖惩金额]) values ('迟到','惩罚',50),('全勤','奖励',100)"));
    CodeTableEditor *e = open("TfrmSetJctype");
    EXPECT_EQ(e->findChild<QLabel *>(S("Label1"))->text(), S("设置奖惩类型："));
    DataGrid *grid = e->grid();
    EXPECT_EQ(grid->cellBackground(0, 2), QColor(255, 202, 202)) << "a penalty row";
    EXPECT_NE(grid->cellBackground(1, 2), QColor(255, 202, 202));
    EXPECT_NE(grid->cellBackground(1, 2), winColor(dm.oddRowColor)) << "no stripes";

    CodeItemDialog *dialog = e->itemDialog();
    bool driven = false;
    whenShown(dialog, [&] {
        EXPECT_EQ(dialog->windowTitle(), S("添加奖惩项目"));
        EXPECT_EQ(qobject_cast<QLineEdit *>(dialog->box(S("奖惩金额")))->text(), S("0"));
        EXPECT_EQ(dialog->focusWidget(), dialog->box(S("奖惩项目")));
        click(dialog, "BitBtn1");
        EXPECT_EQ(script.last().text, S("奖惩项目必须填写！"));
        EXPECT_EQ(dialog->focusWidget(), dialog->box(S("奖惩项目")));
        typeInto(dialog->box(S("奖惩项目")), S("旷工"));
        click(dialog, "BitBtn1");
        EXPECT_EQ(script.last().text, S("奖惩类型必须填写！"));
        auto *kind = qobject_cast<QComboBox *>(dialog->box(S("奖惩类型")));
        kind->setCurrentIndex(1);
        Q_EMIT kind->activated(1);
        EXPECT_EQ(dialog->focusWidget(), dialog->box(S("奖惩金额"))) << "the choice moves on to the amount";
        click(dialog, "BitBtn1");
        driven = true;
    });
    click(e, "SpeedButton1");
    ASSERT_TRUE(driven);
    EXPECT_EQ(script.last().text, S("保存成功！"));
    EXPECT_EQ(rows("奖惩项目", {S("奖惩项目"), S("奖惩类型"), S("奖惩金额")}).last(), S("旷工|惩罚|0"));

    // 修改 by a double-click; 取消 gives the change up.
    e->recordSet().setRecNo(2);
    whenShown(dialog, [&] {
        EXPECT_EQ(dialog->windowTitle(), S("修改奖惩项目"));
        typeInto(dialog->box(S("奖惩金额")), S("120"));
        click(dialog, "BitBtn2");
    });
    Q_EMIT grid->rowDoubleClicked(2);
    EXPECT_EQ(rows("奖惩项目", {S("奖惩金额")}).at(1), S("100"));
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
    const auto empty = [](const char *c) { return S::fromUtf8(c) + S("不能为空，没有填0！"); };
    const Case cases[] = {
        {"TfrmSetBxType", "保险类型",
         {S("保险类型"), S("保险周期"), S("保险基数"), S("个人支付金额"), S("个人支付比例"), S("单位支付比例"), S("单位支付金额")},
         {S("保险类型必须填写！"), S("保险周期必须填写！"), empty("保险基数"), empty("个人支付金额"), empty("个人支付比例"),
          empty("单位支付比例"), empty("单位支付金额")},
         {S("养老|1|0|0|0|0|0")},
         S("8.0%")},
        {"TfrmSetTbType", "投保等级",
         {S("投保等级"), S("个人支付比例"), S("个人支付金额"), S("单位支付比例"), S("单位支付金额")},
         {S("投保等级必须填写！"), empty("个人支付比例"), empty("个人支付金额"), empty("单位支付比例"), empty("单位支付金额")},
         {S("养老|0|0|0|0")},
         S("8.00%")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        script.clear();
        CodeTableEditor *e = open(c.window);
        CodeItemDialog *dialog = e->itemDialog();
        auto box = [&](const S &column) { return qobject_cast<QLineEdit *>(dialog->box(column)); };
        QStringList refused;
        bool focusFollows = true;
        whenShown(dialog, [&] {
            // With the name typed, each box emptied alone is named and takes the focus.
            typeInto(box(c.columns.first()), S("养老"));
            for (const S &column : c.columns) {
                const S value = box(column)->text();
                typeInto(box(column), S());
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
            typeInto(box(c.columns.first()), S("养老"));
            click(dialog, "BitBtn1");
        });
        click(e, "SpeedButton1");
        EXPECT_EQ(script.last().text, S("保存成功！"));
        QStringList columns = c.columns;
        if (columns.contains(S("保险周期")))
            columns = {S("保险类型"), S("保险周期"), S("保险基数"), S("个人支付比例"), S("个人支付金额"), S("单位支付比例"), S("单位支付金额")};
        else
            columns = {S("投保等级"), S("个人支付比例"), S("个人支付金额"), S("单位支付比例"), S("单位支付金额")};
        EXPECT_EQ(rows(c.table, columns), c.stored);

        // A ratio that is no number stays pending; 8 shows with its percent sign.
        bool stillOpen = false;
        whenShown(dialog, [&] {
            typeInto(box(S("单位支付比例")), S("8x"));
            click(dialog, "BitBtn1");
            EXPECT_EQ(script.last().text, S("【单位支付比例】必须输入数字！"));
            typeInto(box(S("单位支付比例")), S("8"));
            click(dialog, "BitBtn1");
        }, &stillOpen);
        click(e, "SpeedButton2");
        EXPECT_FALSE(stillOpen);
        const int ratio = e->grid()->columnOf(S("单位支付比例"));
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
        auto *page = windows->as<NavigatorPanel>(S::fromLatin1(c.page));
        ASSERT_NE(page, nullptr);
        auto *editor = windows->as<CodeTableEditor>(S::fromLatin1(c.window));
        ASSERT_NE(editor, nullptr);
        whenShown(editor, [] {});
        EXPECT_EQ(page->clickEntry(S::fromLatin1(c.image)), OpenOutcome::Shown);
        EXPECT_EQ(db().scalar(S("select count(*) from [历史记录] where [操作内容]=?"), {S::fromUtf8(c.history)}).toInt(), 1);
    }
    EXPECT_NE(windows->as<CodeTableEditor>(S("TfrmSetTbType")), nullptr) << "the level editor exists, with no entry";
}

} // namespace
