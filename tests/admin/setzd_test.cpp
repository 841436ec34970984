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

using namespace Qt::StringLiterals;

namespace {

// Shared ground for the editor tests: seeded tables, an editor opened through the window registry,
// and helpers that drive the tree by mouse and read results back from both grid and database.
class DictionaryEditor : public DataModuleTest {
protected:
    // 民族 starts with two rows, one holding an apostrophe so that a value with a quote passes
    // through listing and deletion; 学历 starts empty. 文本项目3 and 文本项目7 share the caption 备用 but hold
    // different rows, so only the right table gives the right list. Captions must be set before
    // show(), because the tree reads them when the window is shown.
    void prepare() override
    {
        // A table name cannot be bound as a parameter, so it is put into the statement in
        // brackets; the values below are bound.
        for (const QString &table : {u"民族"_s, u"学历"_s, u"文本项目3"_s,
                                     u"文本项目7"_s})
            db().exec(u"delete from [%1]"_s.arg(table));
        for (const QString &v : {u"回族"_s, u"O'Brien族"_s})
            db().exec(u"insert into [民族] ([民族]) values (?)"_s, {v});
        db().exec(u"insert into [文本项目3] ([文本项目3]) values (?)"_s, {u"甲"_s});
        db().exec(u"insert into [文本项目7] ([文本项目7]) values (?)"_s, {u"乙"_s});
        setCaption(u"文本项目3"_s, u"备用"_s);
        setCaption(u"文本项目7"_s, u"备用"_s);
        windows = std::make_unique<WindowRegistry>(dm);
        registerDictionaryEditor(*windows);
        editor = windows->as<CodeTableEditor>(u"TfrmSetZd"_s);
        editor->show();
    }
    // The window is hidden while the registry still exists, and the registry goes before the base
    // class tears down, since it was built on dm. The null test covers a setup that stopped before
    // the editor was fetched.
    void TearDown() override
    {
        if (editor && editor->isVisible())
            editor->hide();
        windows.reset();
        DataModuleTest::TearDown();
    }
    // Only updates, so a field without a row in 人事档案界面 stays without one. An empty QVariant stores
    // NULL, which the caption tests tell apart from a missing row.
    void setCaption(const QString &field, const QVariant &caption)
    {
        db().exec(u"update [人事档案界面] set [标题名]=? where [列名]=?"_s, {caption, field});
    }
    // Queries the table directly instead of asking the editor's record set, so a row still pending
    // in the editor does not count as stored. Ordering by [sid] lets tests name the last added row
    // with last(), and <null> keeps a NULL apart from an empty string.
    QStringList stored(const QString &table)
    {
        QStringList out;
        const Rows rows = db().query(u"select [%1] from [%1] order by [sid]"_s.arg(table));
        for (const QVariantList &r : rows.data)
            out << (r.at(0).isNull() ? u"<null>"_s : r.at(0).toString());
        return out;
    }
    QTreeWidget *tree() { return editor->tree(); }
    // The `nth` node with this text, clicked with the mouse.
    void clickNode(const QString &text, int nth = 0)
    {
        // The recursive flag is needed because the lists are children of the two group nodes.
        // Matches come in tree order, so for 备用 an nth of 0 is 文本项目3 and 1 is 文本项目7.
        const QList<QTreeWidgetItem *> found = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_GT(found.size(), nth) << text.toStdString();
        QTreeWidgetItem *item = found.at(nth);
        // A node scrolled out of sight has a rectangle outside the viewport, and the click at its
        // centre would miss it.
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
        // Takes the text the grid displays, from column 1, where the list's value stands; the same
        // index is used for the column title checks.
        QStringList out;
        for (int row = 0; row < editor->grid()->model()->rowCount(); ++row)
            out << editor->grid()->cellText(row, 1);
        return out;
    }

    std::unique_ptr<WindowRegistry> windows;
    // Fetched from the registry in prepare() and not deleted here; null until then.
    CodeTableEditor *editor = nullptr;
    // Stands in for the operator: an answer is queued before the click that raises the question,
    // and the messages shown are kept for checking.
    ScriptedPrompt script;
};
KORVAN_ENGINES(DictionaryEditor);

TEST_P(DictionaryEditor, ShowsTheTreeOfBothGroupsExpanded)
{
    EXPECT_EQ(editor->windowTitle(), u"设置数据字典"_s);
    EXPECT_EQ(editor->size(), QSize(509, 616));
    ASSERT_EQ(tree()->topLevelItemCount(), 2);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), u"可以设置的数据字典"_s);
    EXPECT_EQ(tree()->topLevelItem(1)->text(0), u"用户自定义文本项目设置"_s);
    EXPECT_TRUE(tree()->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(tree()->topLevelItem(1)->isExpanded());
    const QStringList fixed = nodeTexts(0);
    ASSERT_EQ(fixed.size(), 18);
    EXPECT_EQ(fixed.first(), u"在职类别"_s);
    EXPECT_EQ(fixed.at(4), u"民族"_s);
    EXPECT_EQ(fixed.last(), u"取得方式"_s);
    const QStringList custom = nodeTexts(1);
    ASSERT_EQ(custom.size(), 16);
    EXPECT_EQ(custom.at(0), u"文本项目1"_s);
    // The custom nodes follow the field numbers from 1, so index 2 is 文本项目3 and index 6 is 文本项目7,
    // both captioned 备用 by prepare().
    EXPECT_EQ(custom.at(2), u"备用"_s);
    EXPECT_EQ(custom.at(6), u"备用"_s);

    QStringList buttons;
    for (QToolButton *b : editor->findChildren<QToolButton *>())
        buttons << b->objectName() + QLatin1Char('=') + b->text();
    // The order is compared as well as the texts: 删除 stands before 保存 although its number is
    // higher.
    EXPECT_EQ(buttons, (QStringList{u"SpeedButton1=添加"_s, u"SpeedButton3=删除"_s,
                                    u"SpeedButton2=保存"_s, u"SpeedButton4=退出"_s}));
    EXPECT_EQ(editor->grid()->objectName(), u"DBGrid1"_s);
    EXPECT_EQ(editor->grid()->toolTip(), u"按【回车】可继续添加"_s);

    // No list is open yet: 添加 does nothing.
    EXPECT_FALSE(editor->recordSet().isOpen());
    click(editor, "SpeedButton1");
    EXPECT_FALSE(editor->recordSet().isOpen());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DictionaryEditor, AFixedNodeListsItsTableAndAGroupNodeClosesIt)
{
    clickNode(u"民族"_s);
    // The reference is kept while other nodes are chosen, which relies on the editor reusing one
    // record set for every list opened here.
    RecordSet &rs = editor->recordSet();
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.table(), u"民族"_s);
    EXPECT_EQ(shownColumn(), (QStringList{u"回族"_s, u"O'Brien族"_s}));
    EXPECT_EQ(editor->grid()->columnTitle(1), u"民族"_s);

    // An empty list opens and can be filled.
    clickNode(u"学历"_s);
    EXPECT_EQ(rs.table(), u"学历"_s);
    EXPECT_EQ(rs.recordCount(), 0);

    clickNode(u"可以设置的数据字典"_s);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_EQ(editor->grid()->model()->rowCount(), 0);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DictionaryEditor, AddsWithTheButtonAndEnterAndSaves)
{
    clickNode(u"民族"_s);
    RecordSet &rs = editor->recordSet();
    click(editor, "SpeedButton1");
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    rs.setValue(u"民族"_s, u"汉族"_s);
    click(editor, "SpeedButton2");
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    EXPECT_EQ(stored(u"民族"_s), (QStringList{u"回族"_s, u"O'Brien族"_s, u"汉族"_s}));

    // Enter stores the typed row and starts the next; values are kept as typed.
    QTest::keyClick(editor->grid()->view(), Qt::Key_Return);
    rs.setValue(u"民族"_s, u" 壮族 "_s);
    // The first Enter began a row from Browse; this one finds a pending row, stores it and leaves
    // a fresh one in Insert for the next value.
    QTest::keyClick(editor->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    rs.setValue(u"民族"_s, u"汉族"_s);
    click(editor, "SpeedButton2");
    // Skipping the two seeded rows leaves the three added ones. 汉族 appears twice, so duplicates
    // are accepted, and 壮族 keeps its spaces on both sides.
    EXPECT_EQ(stored(u"民族"_s).mid(2), (QStringList{u"汉族"_s, u" 壮族 "_s, u"汉族"_s}));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DictionaryEditor, CustomNodesOpenTheirOwnFieldsListUnderTheirCaption)
{
    // A caption that could not stand in a statement opens its list all the same.
    setCaption(u"文本项目5"_s, u"a'b] c"_s);
    // Captions are read at showing, so the window is hidden and shown again to pick up the one
    // just set.
    editor->hide();
    editor->show();
    struct Case {
        QString caption;
        int nth;
        QString table;
        QStringList rows;
    };
    // prepare() does not seed 文本项目5, so its expected rows are read from the database instead of
    // being assumed empty.
    const QList<Case> cases{{u"备用"_s, 0, u"文本项目3"_s, {u"甲"_s}},
                            {u"备用"_s, 1, u"文本项目7"_s, {u"乙"_s}},
                            {u"a'b] c"_s, 0, u"文本项目5"_s, stored(u"文本项目5"_s)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        clickNode(c.caption, c.nth);
        ASSERT_TRUE(editor->recordSet().isOpen());
        EXPECT_EQ(editor->recordSet().table(), c.table);
        // The caption is only the column's title; the table, and the column name passed to
        // setValue() below, remain the field's own name.
        EXPECT_EQ(editor->grid()->columnTitle(1), c.caption);
        EXPECT_EQ(shownColumn(), c.rows);
    }

    // A value added under the second 备用 goes to its own table.
    click(editor, "SpeedButton1");
    // This row is left pending on purpose: choosing the next node has to store 丙 in 文本项目5, with no
    // click on 保存.
    editor->recordSet().setValue(u"文本项目5"_s, u"丙"_s);
    clickNode(u"备用"_s, 1);
    click(editor, "SpeedButton1");
    editor->recordSet().setValue(u"文本项目7"_s, u"丁"_s);
    click(editor, "SpeedButton2");
    EXPECT_EQ(stored(u"文本项目7"_s), (QStringList{u"乙"_s, u"丁"_s}));
    EXPECT_EQ(stored(u"文本项目3"_s), QStringList{u"甲"_s});
    EXPECT_TRUE(stored(u"文本项目5"_s).contains(u"丙"_s));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DictionaryEditor, CaptionsAreReadAgainAtTheNextShowing)
{
    setCaption(u"文本项目2"_s, u"爱好"_s);
    setCaption(u"文本项目4"_s, QVariant());
    // Shown already: the tree keeps what it read.
    EXPECT_EQ(nodeTexts(1).at(1), u"文本项目2"_s);
    editor->hide();
    editor->show();
    EXPECT_EQ(nodeTexts(1).at(1), u"爱好"_s);
    // A row whose caption is NULL gives a node with empty text, unlike a field with no row at all,
    // which keeps its earlier caption.
    EXPECT_EQ(nodeTexts(1).at(3), QString());
    clickNode(u"爱好"_s);
    EXPECT_EQ(editor->recordSet().table(), u"文本项目2"_s);

    // A field without its row keeps the caption read before.
    db().exec(u"delete from [人事档案界面] where [列名]=?"_s, {u"文本项目2"_s});
    editor->hide();
    editor->show();
    EXPECT_EQ(nodeTexts(1).at(1), u"爱好"_s);
    // Each showing starts with no list open.
    EXPECT_FALSE(editor->recordSet().isOpen());
}

TEST_P(DictionaryEditor, ARefusedSaveSaysSoAndKeepsTheRowPending)
{
    clickNode(u"民族"_s);
    // The condition 1=1 holds for any row, so each insert into 民族 fails with this message until
    // lift() is called.
    DbRefusal refusal(db(), u"民族"_s, u"insert"_s, u"1=1"_s, u"dictionary locked"_s);
    RecordSet &rs = editor->recordSet();
    click(editor, "SpeedButton1");
    rs.setValue(u"民族"_s, u"汉族"_s);
    click(editor, "SpeedButton2");
    // The save of the named row and the database's cause, never a missing name.
    ASSERT_EQ(script.shown().size(), 1);
    const QStringList lines = script.last().text.split(u'\n');
    EXPECT_EQ(lines.first(), u"保存民族【汉族】失败，没有保存任何内容。"_s);
    EXPECT_TRUE(lines.last().contains(u"dictionary locked"_s)) << script.last().text.toStdString();
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_EQ(rs.value(u"民族"_s).toString(), u"汉族"_s);
    EXPECT_EQ(stored(u"民族"_s).size(), 2);
    refusal.lift();
    // The row is still pending with its value, so a second 保存 stores it without anything being
    // typed again.
    click(editor, "SpeedButton2");
    EXPECT_EQ(stored(u"民族"_s).last(), u"汉族"_s);
}

TEST_P(DictionaryEditor, ChoosingANodeStoresThePendingRowFirst)
{
    clickNode(u"民族"_s);
    click(editor, "SpeedButton1");
    editor->recordSet().setValue(u"民族"_s, u"汉族"_s);
    clickNode(u"学历"_s);
    EXPECT_EQ(stored(u"民族"_s).last(), u"汉族"_s);
    EXPECT_EQ(editor->recordSet().table(), u"学历"_s);
    EXPECT_TRUE(script.shown().isEmpty());

    // A row the database refuses: the database says why, and the list stays
    // with the row as typed until it is stored.
    click(editor, "SpeedButton1");
    editor->recordSet().setValue(u"学历"_s, u"本科"_s);
    DbRefusal refusal(db(), u"学历"_s, u"insert"_s, u"1=1"_s, u"dictionary locked"_s);
    clickNode(u"民族"_s);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.startsWith(u"保存学历【本科】失败，没有保存任何内容。"_s)) << script.last().text.toStdString();
    EXPECT_TRUE(script.last().text.contains(u"dictionary locked"_s)) << script.last().text.toStdString();
    EXPECT_EQ(script.last().caption, u"错误"_s);
    // The refused save also cancels the move: 学历 stays open, still in Insert with 本科, and the
    // clicked 民族 is not opened.
    EXPECT_EQ(editor->recordSet().table(), u"学历"_s);
    EXPECT_EQ(editor->recordSet().state(), RecordSet::State::Insert);
    EXPECT_EQ(editor->recordSet().value(u"学历"_s).toString(), u"本科"_s);
    EXPECT_TRUE(stored(u"学历"_s).isEmpty());
    refusal.lift();
    // The same click now succeeds in both steps, storing 本科 first and then opening 民族.
    clickNode(u"民族"_s);
    EXPECT_EQ(stored(u"学历"_s), QStringList{u"本科"_s});
    EXPECT_EQ(editor->recordSet().table(), u"民族"_s);
}

TEST_P(DictionaryEditor, DeleteAsksFirst)
{
    click(editor, "SpeedButton3"); // no list open: nothing to ask
    EXPECT_TRUE(script.shown().isEmpty());
    clickNode(u"民族"_s);
    // Record numbers start at 1, so this picks 回族; after the confirmed deletion only O'Brien族 is
    // left.
    editor->recordSet().setRecNo(1);
    script.answer(Prompt::Answer::No);
    click(editor, "SpeedButton3");
    EXPECT_EQ(script.last().text, u"是否确定删除当前记录？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(stored(u"民族"_s).size(), 2);
    script.answer(Prompt::Answer::Yes);
    click(editor, "SpeedButton3");
    EXPECT_EQ(stored(u"民族"_s), QStringList{u"O'Brien族"_s});
}

TEST_P(DictionaryEditor, ClosingStoresAPendingRowDropsANamelessOneAndAsksForARefusedOne)
{
    clickNode(u"民族"_s);
    click(editor, "SpeedButton1");
    editor->recordSet().setValue(u"民族"_s, u"汉族"_s);
    click(editor, "SpeedButton4");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(stored(u"民族"_s).last(), u"汉族"_s);

    // A nameless row is refused: 保存 says so, and closing drops it without
    // a word; a row the database refuses is told, and dropped once the
    // operator says so.
    editor->show();
    clickNode(u"民族"_s);
    click(editor, "SpeedButton1");
    click(editor, "SpeedButton2");
    EXPECT_EQ(script.texts(), QStringList{u"项目名称不能为空！"_s});
    // Empties the record of messages, so the count of two further down also proves that closing
    // over the nameless row showed nothing.
    script.clear();
    click(editor, "SpeedButton4");
    EXPECT_FALSE(editor->isVisible());
    editor->show();
    clickNode(u"民族"_s);
    DbRefusal refusal(db(), u"民族"_s, u"insert"_s, u"1=1"_s, u"dictionary locked"_s);
    click(editor, "SpeedButton1");
    editor->recordSet().setValue(u"民族"_s, u"壮族"_s);
    script.answer(Prompt::Answer::No);
    click(editor, "SpeedButton4");
    // Two messages from one click: first the failed save with its cause, then the question whether
    // to drop the row.
    ASSERT_EQ(script.shown().size(), 2) << script.texts().join(u'|').toStdString();
    EXPECT_TRUE(script.shown().first().text.startsWith(u"保存民族【壮族】失败，没有保存任何内容。"_s));
    EXPECT_EQ(script.last().text, CodeTableEditor::kDropOnClose);
    EXPECT_TRUE(editor->isVisible()) << "No keeps the window open on the row";
    EXPECT_EQ(editor->recordSet().value(u"民族"_s).toString(), u"壮族"_s);
    script.clear();
    script.answer(Prompt::Answer::Yes);
    click(editor, "SpeedButton4");
    EXPECT_FALSE(editor->isVisible());
    // Beyond the two seeded rows only 汉族 from the first closing remains; neither the nameless row
    // nor the dropped 壮族 reached the table.
    EXPECT_EQ(stored(u"民族"_s).mid(2), QStringList{u"汉族"_s});
}

TEST_P(DictionaryEditor, CustomCaptionsAreReadByField)
{
    // Two rows of one field: the first by [编号] counts.
    db().exec(u"insert into [人事档案界面] ([编号],[列名],[标题名]) values (9001,?,?)"_s,
              {u"文本项目3"_s, u"后来者"_s});
    setCaption(u"文本项目9"_s, QVariant());
    db().exec(u"delete from [人事档案界面] where [列名]=?"_s, {u"文本项目10"_s});
    const QHash<QString, QString> captions = customFieldCaptions(db());
    // Sixteen custom fields less the deleted 文本项目10 make 15; the second row of 文本项目3 adds no
    // entry, and the NULL caption of 文本项目9 still counts.
    EXPECT_EQ(captions.size(), 15);
    EXPECT_EQ(captions.value(u"文本项目3"_s), u"备用"_s);
    EXPECT_EQ(captions.value(u"文本项目1"_s), u"文本项目1"_s);
    // contains() is checked as well, because value() returns an empty string for a missing key too
    // and could not tell the two cases apart.
    EXPECT_TRUE(captions.contains(u"文本项目9"_s));
    EXPECT_TRUE(captions.value(u"文本项目9"_s).isEmpty());
    EXPECT_FALSE(captions.contains(u"文本项目10"_s));
}

// Needs no database or window, as only the statement's text is compared. The list column comes
// first and [sid] second, and ordering by [sid] keeps the rows in key order, not sorted by text.
TEST(DictionaryListSql, NamesTheListColumnAndTheKey)
{
    EXPECT_EQ(dictionaryListSql(u"民族"_s), u"select [民族],[sid] from [民族] order by [sid]"_s);
    EXPECT_EQ(dictionaryListSql(u"文本项目12"_s),
              u"select [文本项目12],[sid] from [文本项目12] order by [sid]"_s);
}

} // namespace
