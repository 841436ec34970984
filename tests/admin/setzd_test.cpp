// The data dictionary editor 设置数据字典: the tree of the fixed dictionaries
// and the custom text fields' lists, each node opening its own table; adding,
// saving, deleting and closing over the list that is open.
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"

#include "admin/setzd.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/widgets.h"

#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

class DictionaryEditor : public DataModuleTest {
protected:
    void prepare() override
    {
        for (const QString &table : {QStringLiteral("民族"), QStringLiteral("学历"), QStringLiteral("文本项目3"),
                                     QStringLiteral("文本项目7")})
            db().exec(QStringLiteral("delete from [%1]").arg(table));
        for (const QString &v : {QStringLiteral("回族"), QStringLiteral("O'Brien族")})
            db().exec(QStringLiteral("insert into [民族] ([民族]) values (?)"), {v});
        db().exec(QStringLiteral("insert into [文本项目3] ([文本项目3]) values (?)"), {QStringLiteral("甲")});
        db().exec(QStringLiteral("insert into [文本项目7] ([文本项目7]) values (?)"), {QStringLiteral("乙")});
        setCaption(QStringLiteral("文本项目3"), QStringLiteral("备用"));
        setCaption(QStringLiteral("文本项目7"), QStringLiteral("备用"));
        windows = std::make_unique<WindowRegistry>(dm);
        registerDictionaryEditor(*windows);
        editor = windows->as<CodeTableEditor>(QStringLiteral("TfrmSetZd"));
        editor->show();
    }
    void TearDown() override
    {
        if (editor && editor->isVisible())
            editor->hide();
        windows.reset();
        DataModuleTest::TearDown();
    }
    void setCaption(const QString &field, const QVariant &caption)
    {
        db().exec(QStringLiteral("update [人事档案界面] set [标题名]=? where [列名]=?"), {caption, field});
    }
    QStringList stored(const QString &table)
    {
        QStringList out;
        const Rows rows = db().query(QStringLiteral("select [%1] from [%1] order by [sid]").arg(table));
        for (const QVariantList &r : rows.data)
            out << (r.at(0).isNull() ? QStringLiteral("<null>") : r.at(0).toString());
        return out;
    }
    QTreeWidget *tree() { return editor->tree(); }
    // The `nth` node with this text, clicked with the mouse.
    void clickNode(const QString &text, int nth = 0)
    {
        const QList<QTreeWidgetItem *> found = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_GT(found.size(), nth) << text.toStdString();
        QTreeWidgetItem *item = found.at(nth);
        tree()->scrollToItem(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(item).center());
    }
    QStringList nodeTexts(int group)
    {
        QStringList out;
        QTreeWidgetItem *g = tree()->topLevelItem(group);
        for (int i = 0; i < g->childCount(); ++i)
            out << g->child(i)->text(0);
        return out;
    }
    QStringList shownColumn()
    {
        QStringList out;
        for (int row = 0; row < editor->grid()->model()->rowCount(); ++row)
            out << editor->grid()->cellText(row, 1);
        return out;
    }

    std::unique_ptr<WindowRegistry> windows;
    CodeTableEditor *editor = nullptr;
    ScriptedPrompt script;
};
KORVAN_ENGINES(DictionaryEditor);

TEST_P(DictionaryEditor, ShowsTheTreeOfBothGroupsExpanded)
{
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("设置数据字典"));
    EXPECT_EQ(editor->size(), QSize(509, 616));
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), QStringLiteral("可以设置的数据字典"));
    EXPECT_EQ(tree()->topLevelItem(1)->text(0), QStringLiteral("用户自定义文本项目设置"));
    EXPECT_TRUE(tree()->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(tree()->topLevelItem(1)->isExpanded());
    const QStringList fixed = nodeTexts(0);
    ASSERT_EQ(fixed.size(), 18);
    EXPECT_EQ(fixed.first(), QStringLiteral("在职类别"));
    EXPECT_EQ(fixed.at(4), QStringLiteral("民族"));
    EXPECT_EQ(fixed.last(), QStringLiteral("取得方式"));
    const QStringList custom = nodeTexts(1);
    ASSERT_EQ(custom.size(), 16);
    EXPECT_EQ(custom.at(0), QStringLiteral("文本项目1"));
    EXPECT_EQ(custom.at(2), QStringLiteral("备用"));
    EXPECT_EQ(custom.at(6), QStringLiteral("备用"));

    QStringList buttons;
    for (QToolButton *b : editor->findChildren<QToolButton *>())
        buttons << b->objectName() + QLatin1Char('=') + b->text();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("SpeedButton1=添加"), QStringLiteral("SpeedButton3=删除"),
                                    QStringLiteral("SpeedButton2=保存"), QStringLiteral("SpeedButton4=退出")}));
    EXPECT_EQ(editor->grid()->objectName(), QStringLiteral("DBGrid1"));
    EXPECT_EQ(editor->grid()->toolTip(), QStringLiteral("按【回车】可继续添加"));

    // No list is open yet: 添加 does nothing.
    EXPECT_FALSE(editor->recordSet().isOpen());
    click(editor, "SpeedButton1");
    EXPECT_FALSE(editor->recordSet().isOpen());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DictionaryEditor, AFixedNodeListsItsTableAndAGroupNodeClosesIt)
{
    clickNode(QStringLiteral("民族"));
    RecordSet &rs = editor->recordSet();
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.table(), QStringLiteral("民族"));
    EXPECT_EQ(shownColumn(), (QStringList{QStringLiteral("回族"), QStringLiteral("O'Brien族")}));
    EXPECT_EQ(editor->grid()->columnTitle(1), QStringLiteral("民族"));

    // An empty list opens and can be filled.
    clickNode(QStringLiteral("学历"));
    EXPECT_EQ(rs.table(), QStringLiteral("学历"));
    EXPECT_EQ(rs.recordCount(), 0);

    clickNode(QStringLiteral("可以设置的数据字典"));
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(editor->grid()->model()->rowCount(), 0);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DictionaryEditor, AddsWithTheButtonAndEnterAndSaves)
{
    clickNode(QStringLiteral("民族"));
    RecordSet &rs = editor->recordSet();
    click(editor, "SpeedButton1");
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    rs.setValue(QStringLiteral("民族"), QStringLiteral("汉族"));
    click(editor, "SpeedButton2");
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    EXPECT_EQ(stored(QStringLiteral("民族")), (QStringList{QStringLiteral("回族"), QStringLiteral("O'Brien族"), QStringLiteral("汉族")}));

    // Enter stores the typed row and starts the next; values are kept as typed.
    QTest::keyClick(editor->grid()->view(), Qt::Key_Return);
    rs.setValue(QStringLiteral("民族"), QStringLiteral(" 壮族 "));
    QTest::keyClick(editor->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    rs.setValue(QStringLiteral("民族"), QStringLiteral("汉族"));
    click(editor, "SpeedButton2");
    EXPECT_EQ(stored(QStringLiteral("民族")).mid(2), (QStringList{QStringLiteral("汉族"), QStringLiteral(" 壮族 "), QStringLiteral("汉族")}));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DictionaryEditor, CustomNodesOpenTheirOwnFieldsListUnderTheirCaption)
{
    // A caption that could not stand in a statement opens its list all the same.
    setCaption(QStringLiteral("文本项目5"), QStringLiteral("a'b] c"));
    editor->hide();
    editor->show();
    struct Case {
        QString caption;
        int nth;
        QString table;
        QStringList rows;
    };
    const QList<Case> cases{{QStringLiteral("备用"), 0, QStringLiteral("文本项目3"), {QStringLiteral("甲")}},
                            {QStringLiteral("备用"), 1, QStringLiteral("文本项目7"), {QStringLiteral("乙")}},
                            {QStringLiteral("a'b] c"), 0, QStringLiteral("文本项目5"), stored(QStringLiteral("文本项目5"))}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        clickNode(c.caption, c.nth);
        ASSERT_TRUE(editor->recordSet().isOpen());
        EXPECT_EQ(editor->recordSet().table(), c.table);
        EXPECT_EQ(editor->grid()->columnTitle(1), c.caption);
        EXPECT_EQ(shownColumn(), c.rows);
    }

    // A value added under the second 备用 goes to its own table.
    click(editor, "SpeedButton1");
    editor->recordSet().setValue(QStringLiteral("文本项目5"), QStringLiteral("丙"));
    clickNode(QStringLiteral("备用"), 1);
    click(editor, "SpeedButton1");
    editor->recordSet().setValue(QStringLiteral("文本项目7"), QStringLiteral("丁"));
    click(editor, "SpeedButton2");
    EXPECT_EQ(stored(QStringLiteral("文本项目7")), (QStringList{QStringLiteral("乙"), QStringLiteral("丁")}));
    EXPECT_EQ(stored(QStringLiteral("文本项目3")), QStringList{QStringLiteral("甲")});
    EXPECT_TRUE(stored(QStringLiteral("文本项目5")).contains(QStringLiteral("丙")));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DictionaryEditor, CaptionsAreReadAgainAtTheNextShowing)
{
    setCaption(QStringLiteral("文本项目2"), QStringLiteral("爱好"));
    setCaption(QStringLiteral("文本项目4"), QVariant());
    // Shown already: the tree keeps what it read.
    EXPECT_EQ(nodeTexts(1).at(1), QStringLiteral("文本项目2"));
    editor->hide();
    editor->show();
    EXPECT_EQ(nodeTexts(1).at(1), QStringLiteral("爱好"));
    EXPECT_EQ(nodeTexts(1).at(3), QString());
    clickNode(QStringLiteral("爱好"));
    EXPECT_EQ(editor->recordSet().table(), QStringLiteral("文本项目2"));

    // A field without its row keeps the caption read before.
    db().exec(QStringLiteral("delete from [人事档案界面] where [列名]=?"), {QStringLiteral("文本项目2")});
    editor->hide();
    editor->show();
    EXPECT_EQ(nodeTexts(1).at(1), QStringLiteral("爱好"));
    // Each showing starts with no list open.
    EXPECT_FALSE(editor->recordSet().isOpen());
}

TEST_P(DictionaryEditor, ARefusedSaveSaysSoAndKeepsTheRowPending)
{
    clickNode(QStringLiteral("民族"));
    DbRefusal refusal(db(), QStringLiteral("民族"), QStringLiteral("insert"), QStringLiteral("1=1"), QStringLiteral("dictionary locked"));
    RecordSet &rs = editor->recordSet();
    click(editor, "SpeedButton1");
    rs.setValue(QStringLiteral("民族"), QStringLiteral("汉族"));
    click(editor, "SpeedButton2");
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("项目名称不能为空！"));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_EQ(rs.value(QStringLiteral("民族")).toString(), QStringLiteral("汉族"));
    EXPECT_EQ(stored(QStringLiteral("民族")).size(), 2);
    refusal.lift();
    click(editor, "SpeedButton2");
    EXPECT_EQ(stored(QStringLiteral("民族")).last(), QStringLiteral("汉族"));
}

TEST_P(DictionaryEditor, ChoosingANodeStoresThePendingRowFirst)
{
    clickNode(QStringLiteral("民族"));
    click(editor, "SpeedButton1");
    editor->recordSet().setValue(QStringLiteral("民族"), QStringLiteral("汉族"));
    clickNode(QStringLiteral("学历"));
    EXPECT_EQ(stored(QStringLiteral("民族")).last(), QStringLiteral("汉族"));
    EXPECT_EQ(editor->recordSet().table(), QStringLiteral("学历"));
    EXPECT_TRUE(script.shown().isEmpty());

    // A row the database refuses: the list closes and the database says why.
    click(editor, "SpeedButton1");
    editor->recordSet().setValue(QStringLiteral("学历"), QStringLiteral("本科"));
    DbRefusal refusal(db(), QStringLiteral("学历"), QStringLiteral("insert"), QStringLiteral("1=1"), QStringLiteral("dictionary locked"));
    clickNode(QStringLiteral("民族"));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.contains(QStringLiteral("dictionary locked"))) << script.last().text.toStdString();
    EXPECT_EQ(script.last().caption, QStringLiteral("错误"));
    EXPECT_FALSE(editor->recordSet().isOpen());
    EXPECT_TRUE(stored(QStringLiteral("学历")).isEmpty());
}

TEST_P(DictionaryEditor, DeleteAsksFirst)
{
    click(editor, "SpeedButton3"); // no list open: nothing to ask
    EXPECT_TRUE(script.shown().isEmpty());
    clickNode(QStringLiteral("民族"));
    editor->recordSet().setRecNo(1);
    script.answer(Prompt::Answer::No);
    click(editor, "SpeedButton3");
    EXPECT_EQ(script.last().text, QStringLiteral("是否确定删除当前记录？"));
    EXPECT_EQ(script.last().caption, QStringLiteral("删除确认"));
    EXPECT_EQ(stored(QStringLiteral("民族")).size(), 2);
    script.answer(Prompt::Answer::Yes);
    click(editor, "SpeedButton3");
    EXPECT_EQ(stored(QStringLiteral("民族")), QStringList{QStringLiteral("O'Brien族")});
}

TEST_P(DictionaryEditor, ClosingStoresAPendingRowOrDropsItSilently)
{
    clickNode(QStringLiteral("民族"));
    click(editor, "SpeedButton1");
    editor->recordSet().setValue(QStringLiteral("民族"), QStringLiteral("汉族"));
    click(editor, "SpeedButton4");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(stored(QStringLiteral("民族")).last(), QStringLiteral("汉族"));

    // A nameless row is refused: 保存 says so, and closing drops it without
    // a word, as it drops a row the database refuses.
    editor->show();
    clickNode(QStringLiteral("民族"));
    click(editor, "SpeedButton1");
    click(editor, "SpeedButton2");
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("项目名称不能为空！")});
    script.clear();
    click(editor, "SpeedButton4");
    EXPECT_FALSE(editor->isVisible());
    editor->show();
    clickNode(QStringLiteral("民族"));
    DbRefusal refusal(db(), QStringLiteral("民族"), QStringLiteral("insert"), QStringLiteral("1=1"), QStringLiteral("dictionary locked"));
    click(editor, "SpeedButton1");
    editor->recordSet().setValue(QStringLiteral("民族"), QStringLiteral("壮族"));
    click(editor, "SpeedButton4");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("民族")).mid(2), QStringList{QStringLiteral("汉族")});
}

TEST_P(DictionaryEditor, CustomCaptionsAreReadByField)
{
    // Two rows of one field: the first by [编号] counts.
    db().exec(QStringLiteral("insert into [人事档案界面] ([编号],[列名],[标题名]) values (9001,?,?)"),
              {QStringLiteral("文本项目3"), QStringLiteral("后来者")});
    setCaption(QStringLiteral("文本项目9"), QVariant());
    db().exec(QStringLiteral("delete from [人事档案界面] where [列名]=?"), {QStringLiteral("文本项目10")});
    const QHash<QString, QString> captions = customFieldCaptions(db());
    EXPECT_EQ(captions.size(), 15);
    EXPECT_EQ(captions.value(QStringLiteral("文本项目3")), QStringLiteral("备用"));
    EXPECT_EQ(captions.value(QStringLiteral("文本项目1")), QStringLiteral("文本项目1"));
    EXPECT_TRUE(captions.contains(QStringLiteral("文本项目9")));
    EXPECT_TRUE(captions.value(QStringLiteral("文本项目9")).isEmpty());
    EXPECT_FALSE(captions.contains(QStringLiteral("文本项目10")));
}

TEST(DictionaryListSql, NamesTheListColumnAndTheKey)
{
    EXPECT_EQ(dictionaryListSql(QStringLiteral("民族")), QStringLiteral("select [民族],[sid] from [民族] order by [sid]"));
    EXPECT_EQ(dictionaryListSql(QStringLiteral("文本项目12")),
              QStringLiteral("select [文本项目12],[sid] from [文本项目12] order by [sid]"));
}

} // namespace
