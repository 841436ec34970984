// The position list 岗位职务设置, the first code table editor: adding with
// the button and Enter, saving, deleting, printing and closing.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"

#include "admin/zhiwu.h"
#include "frame/shell/shellcontext.h"
#include "platform/report/frmyulan.h"
#include "platform/report/previewcall.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/previewcapture.h"
#include "support/testrelay.h"
#include "support/widgets.h"

#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class PositionList : public DataModuleTest {
protected:
    void prepare() override
    {
        db().exec(u"delete from [职务]"_s);
        for (const char *post : {"经理", "主管"})
            db().exec(u"insert into [职务] ([职务]) values (?)"_s, {QString::fromUtf8(post)});
        windows = std::make_unique<WindowRegistry>(dm);
        registerPositionList(*windows);
        editor = windows->as<CodeTableEditor>(u"TfrmSetZhiwu"_s);
        editor->show();
    }
    void TearDown() override
    {
        if (editor && editor->isVisible())
            editor->hide();
        windows.reset();
        DataModuleTest::TearDown();
    }
    // Types into the current cell as the operator does: the first key opens
    // the cell's editor and goes into it, the others follow into the editor.
    QWidget *typeInCell(const QString &text)
    {
        QTableView *view = editor->grid()->view();
        typeText(view, text.left(1));
        QWidget *cell = nullptr;
        for (QWidget *w : view->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                cell = w;
        EXPECT_NE(cell, nullptr);
        if (cell)
            typeText(cell, text.mid(1));
        return cell;
    }
    QStringList stored()
    {
        QStringList out;
        const Rows rows = db().query(u"select [职务] from [职务] order by [sid]"_s);
        for (const QVariantList &r : rows.data)
            out << (r.at(0).isNull() ? u"<null>"_s : r.at(0).toString());
        return out;
    }

    std::unique_ptr<WindowRegistry> windows;
    CodeTableEditor *editor = nullptr;
    ScriptedPrompt script;
};
KORVAN_ENGINES(PositionList);

TEST_P(PositionList, ShowsTheTableAndAddsWithTheButtonAndEnter)
{
    EXPECT_EQ(editor->windowTitle(), u"岗位职务设置"_s);
    DataGrid *grid = editor->grid();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->cellText(0, 1), u"经理"_s);
    EXPECT_EQ(grid->footerText(1), u"2"_s);
    EXPECT_EQ(grid->toolTip(), u"按【回车】可继续添加"_s);

    click(editor, "SpeedButton4");
    RecordSet &rs = editor->recordSet();
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_EQ(grid->view()->currentIndex().row(), 2);
    EXPECT_EQ(grid->view()->currentIndex().column(), 1);
    rs.setValue(u"职务"_s, u"O'Brien助理"_s);
    // Enter stores the typed row and starts the next one.
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_EQ(rs.recordCount(), 4);
    rs.setValue(u"职务"_s, u"文员"_s);
    click(editor, "SpeedButton5");
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    EXPECT_EQ(stored(), (QStringList{u"经理"_s, u"主管"_s, u"O'Brien助理"_s, u"文员"_s}));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(PositionList, AFailedSaveSaysSoAndKeepsTheRowPending)
{
    DbRefusal refusal(db(), u"职务"_s, u"insert"_s, u"1=1"_s, u"posts locked"_s);
    click(editor, "SpeedButton4");
    RecordSet &rs = editor->recordSet();
    rs.setValue(u"职务"_s, u"文员"_s);
    click(editor, "SpeedButton5");
    // The save of the named row and the database's cause, never a missing name.
    const QStringList lines = script.last().text.split(u'\n');
    EXPECT_EQ(lines.first(), u"保存职务【文员】失败，没有保存任何内容。"_s);
    EXPECT_TRUE(lines.last().contains(u"posts locked"_s)) << script.last().text.toStdString();
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_EQ(rs.value(u"职务"_s).toString(), u"文员"_s);
    // Enter does not start another row over the refused one.
    QTest::keyClick(editor->grid()->view(), Qt::Key_Return);
    EXPECT_EQ(rs.recordCount(), 3);
    refusal.lift();
    click(editor, "SpeedButton5");
    EXPECT_EQ(stored().size(), 3);
}

// The workstation reaches the server through a network that fails as a
// code is saved, outside any transaction.
class PositionListOverRelay : public OverRelay<PositionList> {};
INSTANTIATE_TEST_SUITE_P(Server, PositionListOverRelay, ::testing::Values(Engine::Postgres), engineName);

// The server stored the new post and its answer was lost, as 保存 or a move
// to another row saved it: the message says it cannot be known, never that
// the name is missing, and the row is given up in the list, so that
// neither another save nor closing stores it again.
TEST_P(PositionListOverRelay, ASaveWhoseAnswerIsLostIsToldUnknownAndNeverStoredAgain)
{
    struct Way {
        const char *what;
        std::function<void()> save;
    };
    const QList<Way> ways = {
        {"保存", [&] { click(editor, "SpeedButton5"); }},
        {"a move to another row",
         [&] { editor->grid()->view()->setCurrentIndex(editor->grid()->model()->index(0, 1)); }},
    };
    QStringList expected{u"经理"_s, u"主管"_s};
    for (const Way &way : ways) {
        SCOPED_TRACE(way.what);
        script.clear();
        const QString post = u"文员"_s + QString::number(expected.size());
        RecordSet &rs = editor->recordSet();
        const int listed = rs.recordCount();
        click(editor, "SpeedButton4");
        rs.setValue(u"职务"_s, post);
        relay->cutAt(post.toUtf8(), TestRelay::When::AfterAnswer);
        way.save();
        ASSERT_EQ(script.shown().size(), 1) << script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(script.last().text.split(QLatin1Char('\n')).first(), kWriteUnknown);
        EXPECT_EQ(rs.state(), RecordSet::State::Browse);
        EXPECT_EQ(rs.recordCount(), listed);
        expected << post;
        click(editor, "SpeedButton5");
        EXPECT_EQ(stored(), expected);
    }
    EXPECT_EQ(relay->cuts(), 2);
    click(editor, "SpeedButton12");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(stored(), expected) << "each stored once";
}

TEST_P(PositionList, DeleteAsksFirst)
{
    editor->recordSet().setRecNo(1);
    script.answer(Prompt::Answer::No);
    click(editor, "SpeedButton9");
    EXPECT_EQ(script.last().text, u"是否确定删除当前职务？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(stored().size(), 2);
    script.answer(Prompt::Answer::Yes);
    click(editor, "SpeedButton9");
    EXPECT_EQ(stored(), QStringList{u"主管"_s});
}

TEST_P(PositionList, ClosingStoresAPendingRowDropsANamelessOneAndAsksForARefusedOne)
{
    click(editor, "SpeedButton4");
    editor->recordSet().setValue(u"职务"_s, u"文员"_s);
    click(editor, "SpeedButton12");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(stored().size(), 3);

    // 保存 refuses a nameless row and keeps it pending; closing drops it
    // without a word: a row without its name is never stored.
    editor->show();
    click(editor, "SpeedButton4");
    click(editor, "SpeedButton5");
    EXPECT_EQ(script.texts(), QStringList{u"职务必须填写！"_s});
    EXPECT_EQ(editor->recordSet().state(), RecordSet::State::Insert);
    script.clear();
    click(editor, "SpeedButton12");
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(stored(), (QStringList{u"经理"_s, u"主管"_s, u"文员"_s}));

    // A row the database refuses is told, and dropped once the operator says so.
    editor->show();
    DbRefusal refusal(db(), u"职务"_s, u"insert"_s, u"1=1"_s, u"posts locked"_s);
    click(editor, "SpeedButton4");
    editor->recordSet().setValue(u"职务"_s, u"司机"_s);
    script.answer(Prompt::Answer::Yes);
    click(editor, "SpeedButton12");
    ASSERT_EQ(script.shown().size(), 2) << script.texts().join(u'|').toStdString();
    EXPECT_TRUE(script.shown().first().text.startsWith(u"保存职务【司机】失败，没有保存任何内容。"_s));
    EXPECT_EQ(script.last().text, CodeTableEditor::kDropOnClose);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(stored().size(), 3);
}

TEST_P(PositionList, WhatIsTypedInTheCellIsStoredByEnterAndBySave)
{
    const struct {
        const char *name;
        std::function<void(QWidget *cell)> finish;
    } finishes[] = {
        {"Enter", [](QWidget *cell) { QTest::keyClick(cell, Qt::Key_Return); }},
        {"保存", [this](QWidget *) { click(editor, "SpeedButton5"); }},
    };
    RecordSet &rs = editor->recordSet();
    for (const auto &finish : finishes) {
        SCOPED_TRACE(finish.name);
        const QString post = u"文员"_s + QString::fromUtf8(finish.name);
        click(editor, "SpeedButton4");
        QWidget *cell = typeInCell(post);
        ASSERT_NE(cell, nullptr);
        finish.finish(cell);
        // Whatever the editor still had queued has been handled.
        QCoreApplication::processEvents();
        EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
        EXPECT_EQ(stored().last(), post);
        EXPECT_EQ(editor->grid()->cellText(rs.recordCount() - (rs.state() == RecordSet::State::Insert ? 2 : 1), 1), post);
    }
    // Enter left a new row that nothing was typed into; closing drops it.
    click(editor, "SpeedButton12");
    EXPECT_EQ(stored(), (QStringList{u"经理"_s, u"主管"_s, u"文员Enter"_s,
                                     u"文员保存"_s}));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(PositionList, EnterOnRowsWithNothingTypedStoresNoEmptyRow)
{
    click(editor, "SpeedButton4");
    QTableView *view = editor->grid()->view();
    // Enter on the new row, and a cell typed into and emptied again.
    QTest::keyClick(view, Qt::Key_Return);
    QWidget *cell = typeInCell(u"x"_s);
    ASSERT_NE(cell, nullptr);
    QTest::keyClick(cell, Qt::Key_Backspace);
    QTest::keyClick(cell, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->recordSet().recordCount(), 3);
    click(editor, "SpeedButton12");
    EXPECT_EQ(stored().size(), 2);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(PositionList, PrintsTheGridUnderItsHeader)
{
    QStringList texts;
    DrawItem header;
    for (const DrawItem &item : previewOf([&] { click(editor, "SpeedButton10"); }).pages.value(0).items) {
        texts << item.text;
        if (item.text == u"岗位职务"_s)
            header = item;
    }
    EXPECT_TRUE(texts.contains(u"经理"_s));
    EXPECT_EQ(header.text, u"岗位职务"_s);
    EXPECT_TRUE(header.font.bold);
    EXPECT_EQ(header.font.color, QColor(Qt::blue));
    EXPECT_TRUE(header.align & Qt::AlignHCenter);
}

} // namespace
