// The establishment dialog TfrmDepartBz driven through its widgets on both
// engines: adding, editing and deleting posts, saving, closing and switching
// to another department with the department picker.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "establishmentrows.h"
#include "frame/records/refusal.h"

#include "admin/departbz.h"
#include "frame/dialogs/departDlg.h"
#include "frame/dmtrees.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Departments are named by their full path from the root, joined with backslashes. The same text
// stands in Edit1, goes into the post rows and is compared with the nodes of the picker.
const QString kProduction = u"总公司\\生产部"_s;
const QString kWorkshop = u"总公司\\生产部\\一车间"_s;

// Seeds a small company before each test and keeps one dialog on 生产部 that is prepared but not yet
// shown. Tests may therefore still change tables or the operator's scope before calling
// showActive(). Prompts are answered and recorded by script, so an answer must be queued before
// the click that raises the question.
class EstablishmentDialog : public DataModuleTest {
protected:
    void prepare() override
    {
        const int root = rootDepartmentId(db());
        production = insertDepartment(db(), root, u"生产部"_s, 1);
        workshop = insertDepartment(db(), production, u"一车间"_s, 1);
        const int sales = insertDepartment(db(), root, u"销售部"_s, 2);
        // A second 生产部, this time below 销售部. With two departments of one name, a lookup has to go
        // by path, and the last test relies on the picker merging the two.
        const int salesProduction = insertDepartment(db(), sales, u"生产部"_s, 1);
        insertDepartment(db(), salesProduction, u"三组"_s, 1);
        for (const char *position : {"经理", "科员", "主管"})
            db().exec(u"insert into [职务] ([职务]) values (?)"_s, {QString::fromUtf8(position)});
        // The starting rows that the expectations count from: 主管=1 in 生产部, and 科员=8 and 经理=1 in
        // 一车间. The workshop's two rows also show whether a save strays into another department.
        insertPost(production, kProduction, u"主管"_s, 1);
        insertPost(workshop, kWorkshop, u"科员"_s, 8);
        insertPost(workshop, kWorkshop, u"经理"_s, 1);

        dm.rootDep = u"总公司"_s;
        dm.op.oprName = u"admin"_s;
        dm.op.depRight = u"总公司"_s;
        dm.op.firstDep = u"总公司"_s;
        windows = std::make_unique<WindowRegistry>(dm);
        // The picker is registered beside the dialog under the name pickDepartment() asks for, so
        // that the helper can reach the window that SpeedButton5 opens.
        windows->add(u"TfrmDepart"_s, [](ShellContext &ctx) { return new TfrmDepart(ctx.dm); });
        registerEstablishmentDialog(*windows);
        dialog = windows->as<TfrmDepartBz>(u"TfrmDepartBz"_s);
        ASSERT_NE(dialog, nullptr);
        // Sets the department without showing anything. Posts and positions are read when the
        // dialog is shown: a row inserted after this call still appears in the list.
        dialog->prepare(production, kProduction);
    }
    void TearDown() override
    {
        // The windows go before the base class tears down the database they work on. The dialog
        // pointer dangles from here on.
        windows.reset();
        DbTest::TearDown();
    }

    void insertPost(int bmid, const QString &path, const QString &post, const QVariant &count)
    {
        ::insertPost(db(), bmid, path, post, count);
    }
    QStringList stored(int bmid) { return storedPosts(db(), bmid); }

    // Widgets are found by object name, so renaming one in the dialog breaks these tests at run
    // time, not at compile time.
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(dialog, name); }
    QListWidget *positions() const { return child<QListWidget>(dialog, "ListView1"); }
    QTreeWidget *list() const { return child<QTreeWidget>(dialog, "ListView2"); }

    // ListView2 as 岗位名称=编制人数 lines.
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out.append(list()->topLevelItem(i)->text(0) + QLatin1Char('=') + list()->topLevelItem(i)->text(1));
        return out;
    }
    QListWidgetItem *position(const QString &name) const
    {
        const QList<QListWidgetItem *> found = positions()->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << name.toStdString();
        // value(0) yields a null pointer when nothing matched, so a missing position is reported
        // by the check above instead of by an out-of-range access.
        return found.value(0);
    }
    void typeCount(const QString &count) const
    {
        // The box opens with 1 in it, so it is emptied first; otherwise typing 2 would add to the
        // old text. An empty count leaves the box empty, which the refusal test uses.
        edit("Edit2")->clear();
        typeText(edit("Edit2"), count);
    }
    // Types the count, chooses the position and presses the arrow.
    void add(const QString &name, const QString &count) const
    {
        typeCount(count);
        positions()->setCurrentItem(position(name));
        click(dialog, "SpeedButton1");
    }
    void doubleClick(QAbstractItemView *view, const QRect &rect) const
    {
        // A Qt item view accepts a double click just on the item it last saw pressed, so a plain
        // click goes first. Both go to the viewport, because item rectangles are in its
        // coordinates.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void doubleClickPost(int row) const { doubleClick(list(), list()->visualItemRect(list()->topLevelItem(row))); }
    // 选择部门, accepting `path` in the picker.
    void pickDepartment(const QString &path)
    {
        auto *picker = windows->as<TfrmDepart>(u"TfrmDepart"_s);
        bool stillOpen = false;
        // The action has to be in place before SpeedButton5 is clicked, since it is what chooses
        // the node and presses Button1 while the picker is up.
        whenShown(
            picker,
            [&] {
                auto *tree = child<QTreeWidget>(picker, "TreeView1");
                for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                    // Compares the whole path, not the node's text, because 生产部 occurs twice in
                    // the seeded tree. If no node matches, the current item is left as it was and
                    // Button1 is pressed all the same.
                    if (getNodePath(*it) == path)
                        tree->setCurrentItem(*it);
                }
                child<QPushButton>(picker, "Button1")->click();
            },
            &stillOpen);
        click(dialog, "SpeedButton5");
        EXPECT_FALSE(stillOpen);
    }
    void expectMessage(const QString &text, const QString &caption, Prompt::Icon icon) const
    {
        // Guards last() against an empty record. ASSERT leaves just this helper, so the calling
        // test carries on after a failure here.
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::Message);
        EXPECT_EQ(script.last().text, text);
        EXPECT_EQ(script.last().caption, caption);
        EXPECT_EQ(script.last().icon, icon);
    }

    TempProgramFolder folder;
    ScriptedPrompt script;
    std::unique_ptr<WindowRegistry> windows;
    // Owned by the registry and valid until TearDown() resets it.
    TfrmDepartBz *dialog = nullptr;
    int production = 0;
    int workshop = 0;
};

TEST_P(EstablishmentDialog, ShowsThePositionsACountOfOneAndTheDepartmentsPosts)
{
    // Inserted after prepare() has run, so finding 经理=2 in the list below proves that the posts
    // are read on showing.
    insertPost(production, kProduction, u"经理"_s, 2);
    showActive(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"部门编制"_s);
    EXPECT_EQ(dialog->size(), QSize(486, 365));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->departmentId(), production);
    EXPECT_EQ(edit("Edit1")->text(), kProduction);
    EXPECT_TRUE(edit("Edit1")->isReadOnly());
    EXPECT_EQ(child<QToolButton>(dialog, "SpeedButton5")->toolTip(), u"选择部门"_s);
    EXPECT_EQ(edit("Edit2")->text(), u"1"_s);

    QStringList names;
    for (int i = 0; i < positions()->count(); ++i)
        names.append(positions()->item(i)->text());
    EXPECT_EQ(names, (QStringList{u"经理"_s, u"科员"_s, u"主管"_s}));
    EXPECT_EQ(positions()->viewMode(), QListView::IconMode);

    EXPECT_EQ(listed(), (QStringList{u"主管=1"_s, u"经理=2"_s}));
    EXPECT_EQ(list()->headerItem()->text(0), u"岗位名称"_s);
    EXPECT_EQ(list()->headerItem()->text(1), u"编制人数"_s);
    EXPECT_EQ(list()->columnWidth(0), 150);
    EXPECT_EQ(list()->columnWidth(1), 70);
    EXPECT_EQ(list()->toolTip(), u"双击修改编制人数"_s);

    const struct {
        const char *name;
        const char *text;
    } buttons[] = {{"BitBtn1", "保存(&S)"}, {"BitBtn2", "删除(&D)"}, {"BitBtn3", "关闭"}};
    for (const auto &b : buttons)
        EXPECT_EQ(child<QPushButton>(dialog, b.name)->text(), QString::fromUtf8(b.text)) << b.name;
    EXPECT_TRUE(child<QPushButton>(dialog, "BitBtn1")->isDefault());
    QStringList labels;
    // The labels are gathered from the whole widget tree and checked by text, so their order and
    // object names are free to change.
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        labels.append(label->text());
    EXPECT_TRUE(labels.contains(u"部门名称："_s));
    EXPECT_TRUE(labels.contains(u"编制人数"_s));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(EstablishmentDialog, TheSamePostTwiceSumsAndSaveWritesTheList)
{
    showActive(dialog);
    QSignalSpy saved(dialog, &TfrmDepartBz::saved);
    add(u"经理"_s, u"2"_s);
    typeCount(u"3"_s);
    // The second way to add a post: a double click on the position instead of the arrow. 2 from
    // the arrow and 3 from here make 5, so the plain click that comes first adds nothing and the
    // double click adds once.
    doubleClick(positions(), positions()->visualItemRect(position(u"经理"_s)));
    EXPECT_EQ(listed(), (QStringList{u"主管=1"_s, u"经理=5"_s}));
    // The row that took the sum becomes the current one, although no new row was appended.
    EXPECT_EQ(list()->currentItem(), list()->topLevelItem(1));
    // Zero is a valid count and gets a row of its own; an empty box is what gets refused.
    add(u"科员"_s, u"0"_s);
    EXPECT_EQ(listed(), (QStringList{u"主管=1"_s, u"经理=5"_s, u"科员=0"_s}));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(stored(production), QStringList{kProduction + u"|主管|1"_s}); // nothing written yet

    click(dialog, "BitBtn1");
    EXPECT_EQ(stored(production), (QStringList{kProduction + u"|主管|1"_s, kProduction + u"|经理|5"_s,
                                               kProduction + u"|科员|0"_s}));
    // Saving replaces rows of the dialog's own department and leaves those of the department below
    // it alone.
    EXPECT_EQ(stored(workshop), (QStringList{kWorkshop + u"|科员|8"_s, kWorkshop + u"|经理|1"_s}));
    EXPECT_EQ(saved.count(), 1);
    ASSERT_EQ(script.shown().size(), 1);
    expectMessage(u"保存成功！"_s, u"提示"_s, Prompt::Icon::Information);
    EXPECT_TRUE(dialog->isVisible());
}

// While the dialog is open another workstation recounts 主管 and adds 科员.
// The operator adds 经理: the save stores his post with the other's two, and
// lists what is stored.
TEST_P(EstablishmentDialog, AnotherWorkstationsChangeMadeMeanwhileIsKept)
{
    showActive(dialog);
    // A second connection to the same database plays the other workstation. Its changes come after
    // the dialog has read its rows, so the dialog does not know of them until it saves.
    std::unique_ptr<Db> other = testDb().connectAgain();
    other->exec(u"update [部门编制] set [编制人数]=3 where [bmid]=? and [岗位名称]='主管'"_s, {production});
    ::insertPost(*other, production, kProduction, u"科员"_s, 4);
    add(u"经理"_s, u"2"_s);
    // The list still shows 主管=1 while the table already holds 3: adding a post does not read the
    // table again.
    EXPECT_EQ(listed(), (QStringList{u"主管=1"_s, u"经理=2"_s}));
    click(dialog, "BitBtn1");
    expectMessage(u"保存成功！"_s, u"提示"_s, Prompt::Icon::Information);
    // 主管 was 1 when loaded and is still 1 in the list, so the operator did not touch it and the
    // stored 3 wins. 科员 is new in the table and stays. 经理 is new in the list and is appended last.
    const QStringList merged = {kProduction + u"|主管|3"_s, kProduction + u"|科员|4"_s, kProduction + u"|经理|2"_s};
    EXPECT_EQ(stored(production), merged);
    EXPECT_EQ(listed(), (QStringList{u"主管=3"_s, u"科员=4"_s, u"经理=2"_s}));

    // What the operator deletes or recounts next is his; the other's
    // delete of a post he left alone stays.
    other->exec(u"delete from [部门编制] where [bmid]=? and [岗位名称]='科员'"_s, {production});
    script.answer(Prompt::Answer::Yes);
    list()->setCurrentItem(list()->topLevelItem(0));
    click(dialog, "BitBtn2");
    script.answerText(u"6"_s);
    // Row 1 is 经理 now: deleting 主管 from row 0 moved 科员=4 up to row 0 and 经理=2 to row 1.
    doubleClickPost(1);
    EXPECT_EQ(listed(), (QStringList{u"科员=4"_s, u"经理=6"_s}));
    click(dialog, "BitBtn1");
    // 主管 goes because the operator deleted it, 科员 stays gone because he left it unchanged since
    // the last save, and 经理 takes his new count of 6. The comparison is thus with the rows as of
    // the previous save, not as of opening.
    EXPECT_EQ(stored(production), QStringList{kProduction + u"|经理|6"_s});
    EXPECT_EQ(listed(), QStringList{u"经理=6"_s});
}

TEST_P(EstablishmentDialog, AnEmptyListSavedRemovesTheRows)
{
    showActive(dialog);
    script.answer(Prompt::Answer::Yes);
    list()->setCurrentItem(list()->topLevelItem(0));
    click(dialog, "BitBtn2");
    EXPECT_TRUE(listed().isEmpty());
    // An empty list is saved like any other: the department's last row is removed and the success
    // message still appears.
    click(dialog, "BitBtn1");
    EXPECT_TRUE(stored(production).isEmpty());
    EXPECT_EQ(stored(workshop).size(), 2);
    expectMessage(u"保存成功！"_s, u"提示"_s, Prompt::Icon::Information);
}

TEST_P(EstablishmentDialog, ARefusedSaveKeepsTheOldRowsAndTheList)
{
    showActive(dialog);
    QSignalSpy saved(dialog, &TfrmDepartBz::saved);
    add(u"经理"_s, u"2"_s);
    // The list is 主管, 经理: the second append is refused.
    DbRefusal refusal(db(), u"部门编制"_s, u"insert"_s, u"new.\"岗位名称\"='经理'"_s,
                      u"no managers here"_s);
    click(dialog, "BitBtn1");
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.contains(u"no managers here"_s)) << script.last().text.toStdString();
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
    EXPECT_EQ(saved.count(), 0);
    // The save is all or nothing. The row for 主管 is still stored after the append of 经理 failed,
    // and the list keeps the unsaved 经理=2 for another try.
    EXPECT_EQ(stored(production), QStringList{kProduction + u"|主管|1"_s});
    EXPECT_EQ(listed(), (QStringList{u"主管=1"_s, u"经理=2"_s}));
    EXPECT_EQ(edit("Edit1")->text(), kProduction);
    EXPECT_TRUE(dialog->isVisible());

    // Saving again once the database takes the row writes what is shown.
    refusal.lift();
    // No post is entered again before this click, so the failed save must have left the dialog's
    // knowledge of the stored rows usable.
    click(dialog, "BitBtn1");
    EXPECT_EQ(stored(production), (QStringList{kProduction + u"|主管|1"_s, kProduction + u"|经理|2"_s}));
    EXPECT_EQ(saved.count(), 1);
}

TEST_P(EstablishmentDialog, AdditionsAreRefusedWithTheirMessage)
{
    const struct {
        const char *what;
        bool emptyPositions;
        const char *count;
        bool choose;
        const char *message;
    } cases[] = {
        {"no positions", true, "2", true, "请先进行岗位职务设置！"},
        {"no count", false, "", true, "编制人数必须填写！没有填０"},
        {"no position chosen", false, "2", false, "请先选中岗位！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The table is emptied before showActive(), since the positions are read on showing.
        if (c.emptyPositions)
            db().exec(u"delete from [职务]"_s);
        showActive(dialog);
        script.clear();
        typeCount(QString::fromUtf8(c.count));
        positions()->clearSelection();
        // In the first case there is no item to choose, so nothing is selected either. The message
        // is still the one about setting up positions, which means that check comes before the one
        // for a chosen position.
        if (c.choose && positions()->count() > 0)
            positions()->setCurrentItem(positions()->item(0));
        // Moves the focus away from the count box, so that finding it there afterwards shows the
        // refusal put it back.
        list()->setFocus();
        click(dialog, "SpeedButton1");
        ASSERT_EQ(script.shown().size(), 1);
        expectMessage(QString::fromUtf8(c.message), u"提示"_s, Prompt::Icon::Exclamation);
        EXPECT_EQ(listed(), QStringList{u"主管=1"_s});
        if (QString::fromUtf8(c.count).isEmpty()) {
            EXPECT_EQ(dialog->focusWidget(), edit("Edit2"));
        }
        // Hiding makes the next showActive() a fresh opening that reads the positions again. One
        // position is put back below so that the later cases get past the first check.
        dialog->hide();
        if (c.emptyPositions)
            db().exec(u"insert into [职务] ([职务]) values (?)"_s, {u"经理"_s});
    }
}

TEST_P(EstablishmentDialog, TheCountBoxTakesDigitsOnly)
{
    showActive(dialog);
    // The letter, point, minus sign, space and full-width ４ are dropped and 123 remains. The ４
    // matters because Unicode counts it as a digit too, so a general digit test would let it
    // through.
    typeCount(u"1a2.-3 ４"_s);
    EXPECT_EQ(edit("Edit2")->text(), u"123"_s);
    // Editing keys must still get past the filter that drops other characters.
    QTest::keyClick(edit("Edit2"), Qt::Key_Backspace);
    EXPECT_EQ(edit("Edit2")->text(), u"12"_s);
}

TEST_P(EstablishmentDialog, ADoubleClickedPostTakesAWholeNumber)
{
    showActive(dialog);
    // The cases share one open dialog and run in order: the cancelled case expects the 12 left by
    // the case before it.
    const struct {
        const char *what;
        std::optional<QString> answer; // nullopt: the input box is cancelled
        const char *listed;
        const char *message;
    } cases[] = {
        {"not a number", u"abc"_s, "主管=1", "输入错误！"},
        {"a fraction", u"2.5"_s, "主管=1", "输入错误！"},
        {"zero", u"0"_s, "主管=0", nullptr},
        {"a number", u"12"_s, "主管=12", nullptr},
        {"cancelled", std::nullopt, "主管=12", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        const QString before = list()->topLevelItem(0)->text(1);
        // With no answer queued, the scripted input box behaves as cancelled.
        if (c.answer)
            script.answerText(*c.answer);
        doubleClickPost(0);
        ASSERT_GE(script.shown().size(), 1);
        const ScriptedPrompt::Shown &input = script.shown().first();
        EXPECT_EQ(input.kind, ScriptedPrompt::Kind::Input);
        EXPECT_EQ(input.caption, u"输入"_s);
        EXPECT_EQ(input.text, u"输入编制人数：     "_s);
        // The queued answer was used up. A wrong entry is reported once and the input box does not
        // come back for another try.
        EXPECT_EQ(script.pendingAnswers(), 0);
        EXPECT_EQ(listed(), QStringList{QString::fromUtf8(c.listed)});
        if (c.message) {
            ASSERT_EQ(script.shown().size(), 2);
            expectMessage(QString::fromUtf8(c.message), u"提示"_s, Prompt::Icon::Exclamation);
            EXPECT_EQ(list()->topLevelItem(0)->text(1), before);
        } else {
            EXPECT_EQ(script.shown().size(), 1);
        }
    }
    click(dialog, "BitBtn1");
    EXPECT_EQ(stored(production), QStringList{kProduction + u"|主管|12"_s});
}

TEST_P(EstablishmentDialog, DeleteAsksAndRemovesOnlyTheSelectedPostFromTheList)
{
    showActive(dialog);
    add(u"经理"_s, u"2"_s);
    add(u"科员"_s, u"3"_s);
    // Chooses the middle of three rows, so that removing the first or last one by mistake would
    // show.
    list()->setCurrentItem(list()->topLevelItem(1));

    script.answer(Prompt::Answer::No);
    click(dialog, "BitBtn2");
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::Question);
    EXPECT_EQ(script.last().text, u"是否确定删除当前编制？"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(listed().size(), 3);

    script.answer(Prompt::Answer::Yes);
    click(dialog, "BitBtn2");
    EXPECT_EQ(listed(), (QStringList{u"主管=1"_s, u"科员=3"_s}));
    EXPECT_EQ(stored(production), QStringList{kProduction + u"|主管|1"_s}); // written only by 保存

    // Without a selected post the question is asked, and nothing goes.
    list()->clearSelection();
    script.answer(Prompt::Answer::Yes);
    click(dialog, "BitBtn2");
    // clearSelection() in Qt leaves the current item alone, so the deletion has to go by the
    // selection and not by the current item.
    EXPECT_EQ(listed().size(), 2);
}

TEST_P(EstablishmentDialog, ClosingAsksAndNoKeepsTheDialogOpen)
{
    const struct {
        const char *how;
        std::function<void()> close;
    } ways[] = {
        {"关闭", [&] { click(dialog, "BitBtn3"); }},
        {"Esc", [&] { QTest::keyClick(dialog, Qt::Key_Escape); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        showActive(dialog);
        // In the second round the list again ends at 经理=2 and not 4: the unsaved post of the first
        // round was lost on closing, and reopening reads the stored rows.
        add(u"经理"_s, u"2"_s);
        script.clear();
        script.answer(Prompt::Answer::No);
        way.close();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::Question);
        EXPECT_EQ(script.last().text, u"是否确定已经保存？如果还没有保存请保存后在退出！"_s);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(listed(), (QStringList{u"主管=1"_s, u"经理=2"_s}));

        script.answer(Prompt::Answer::Yes);
        way.close();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(stored(production), QStringList{kProduction + u"|主管|1"_s}); // closing saves nothing
    }
}

TEST_P(EstablishmentDialog, PickingADepartmentSwitchesToItsPosts)
{
    showActive(dialog);
    add(u"经理"_s, u"2"_s); // dropped by the switch
    pickDepartment(kWorkshop);
    EXPECT_EQ(edit("Edit1")->text(), kWorkshop);
    EXPECT_EQ(dialog->departmentId(), workshop);
    // 经理 shows the workshop's own 1, not 3: the 2 added for the previous department is not carried
    // over. No question is asked before it is dropped.
    EXPECT_EQ(listed(), (QStringList{u"科员=8"_s, u"经理=1"_s}));
    EXPECT_TRUE(script.shown().isEmpty());

    add(u"主管"_s, u"1"_s);
    click(dialog, "BitBtn1");
    EXPECT_EQ(stored(workshop), (QStringList{kWorkshop + u"|科员|8"_s, kWorkshop + u"|经理|1"_s,
                                             kWorkshop + u"|主管|1"_s}));
    EXPECT_EQ(stored(production), QStringList{kProduction + u"|主管|1"_s});
}

TEST_P(EstablishmentDialog, APickedPathOfNoDepartmentChangesNothing)
{
    // With the scope 总公司\生产部 the picker's tree merges every department
    // named 生产部: 三组 of 总公司\销售部\生产部 shows as 总公司\生产部\三组,
    // a path where no department lies.
    dm.op.depRight = kProduction;
    // Narrows the whole-company scope set in prepare() before the dialog is shown and the picker
    // is asked for.
    dm.op.firstDep = u"生产部"_s;
    showActive(dialog);
    add(u"经理"_s, u"2"_s);
    pickDepartment(kProduction + u"\\三组"_s);
    ASSERT_EQ(script.shown().size(), 1);
    expectMessage(u"找不到部门【总公司\\生产部\\三组】！"_s, u"提示"_s, Prompt::Icon::Exclamation);
    // The failed lookup leaves path, id and list together as they were, including the unsaved
    // 经理=2, so a later save still goes to 生产部.
    EXPECT_EQ(edit("Edit1")->text(), kProduction);
    EXPECT_EQ(dialog->departmentId(), production);
    EXPECT_EQ(listed(), (QStringList{u"主管=1"_s, u"经理=2"_s}));
}

// GoogleTest runs TEST_P bodies just for the parameters they are instantiated with; this line
// supplies the engines.
KORVAN_ENGINES(EstablishmentDialog);

} // namespace
