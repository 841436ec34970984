// The department editor TfrmDepartSet driven as an operator does: clicks on
// the tree and the toolbar, the department dialog answered when it shows,
// questions answered by the script; what the table holds afterwards.
#include "frame/frame_fixture.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/records/refusal.h"
#include "support/failingwrites.h"

#include "admin/departSetDlg.h"
#include "admin/departbz.h"
#include "admin/departments.h"
#include "frame/deppath.h"
#include "frame/dialogs/addBookTypeDlg.h"
#include "frame/dmtrees.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// As the tests below use them: 1 opens the establishment dialog, 2 adds a sibling, 3 adds a child,
// 4 edits, 5 deletes, 7 moves up and 8 moves down.
const char *const kEditButtons[] = {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4",
                                    "SpeedButton5", "SpeedButton7", "SpeedButton8"};

// Rejects any of `dialogs` that shows while it lives and counts them, so a
// click that should open nothing cannot hang the test.
class DialogWatch {
public:
    explicit DialogWatch(QList<QDialog *> dialogs)
    {
        // The timer keeps firing inside the event loop of a modal dialog, which is what lets it
        // close one while the click that opened it has not returned. The connection ends with
        // m_timer, a member, so the captured this does not outlive the watch.
        QObject::connect(&m_timer, &QTimer::timeout, [this, dialogs] {
            for (QDialog *d : dialogs) {
                if (d->isVisible()) {
                    // done() hides the dialog, so one showing is counted once and not again at the
                    // next tick.
                    ++shown;
                    d->done(QDialog::Rejected);
                }
            }
        });
        // Every 10 ms, but only while events are processed.
        m_timer.start(10);
    }
    int shown = 0;

private:
    QTimer m_timer;
};

// 总公司 with 生产部 (一车间 (甲班 (一组)), 二车间) and 销售部: seven rows.
class DepartmentEditor : public DataModuleTest {
protected:
    // The root already exists, so the six inserts make the seven rows that the tests count from.
    // The last argument of insertDepartment is the order number among siblings.
    void prepare() override
    {
        root = rootDepartmentId(db());
        production = insertDepartment(db(), root, u"生产部"_s, 1);
        workshop = insertDepartment(db(), production, u"一车间"_s, 1);
        const int shift = insertDepartment(db(), workshop, u"甲班"_s, 1);
        insertDepartment(db(), shift, u"一组"_s, 1);
        insertDepartment(db(), production, u"二车间"_s, 2);
        insertDepartment(db(), root, u"销售部"_s, 2);
        // The establishment dialog is left unregistered on purpose: one test needs its button to
        // be clicked without it before registering it.
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerDepartmentEditor(*windows);
    }
    void TearDown() override
    {
        // The registry was built on the data module and so has to go before the base class tears
        // that down.
        windows.reset();
        DataModuleTest::TearDown();
    }

    // Opens the editor as the navigator does: data first, then shown.
    TfrmDepartSet *open()
    {
        // The registry hands out the window, and preload reads the departments anew, so a test
        // that changed the table directly or hid the editor calls open() again to see the stored
        // state.
        auto *w = windows->as<TfrmDepartSet>(u"TfrmDepartSet"_s);
        w->preload();
        w->show();
        return w;
    }
    QTreeWidget *tree() { return child<QTreeWidget>(editor(), "TreeView1"); }
    QWidget *editor() { return windows->window(u"TfrmDepartSet"_s); }
    TfrmAddBookType *dialog() { return windows->as<TfrmAddBookType>(u"TfrmAddBookType"_s); }
    QString label(const char *name) { return child<QLabel>(editor(), name)->text(); }
    QStringList items(const char *list)
    {
        QStringList out;
        const auto *w = child<QListWidget>(editor(), list);
        for (int i = 0; i < w->count(); ++i)
            out << w->item(i)->text();
        return out;
    }

    // Finds a node by its full path, the names joined by backslashes from the root down, and
    // returns null when there is none. The item belongs to the tree and may be gone after a
    // reload, so tests look it up again rather than keep it.
    QTreeWidgetItem *node(const QString &path)
    {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
            if (getNodePath(*it) == path)
                return *it;
        }
        return nullptr;
    }
    void clickNode(const QString &path)
    {
        QTreeWidgetItem *item = node(path);
        ASSERT_NE(item, nullptr) << path.toStdString();
        // The click is sent to a point in the viewport, so the item has to be scrolled into it
        // first.
        tree()->scrollToItem(item);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(item).center());
        // Confirms that the click landed on the item; otherwise the next button would act on
        // another department.
        ASSERT_EQ(tree()->currentItem(), item);
    }

    // Clicks `button` and fills the department dialog when it shows; its
    // caption is kept in `caption`.
    void clickAndSave(const char *button, const QString &name, const QString &number = {}, QString *caption = nullptr)
    {
        TfrmAddBookType *d = dialog();
        // Armed before the click, because the dialog opens within the click and the steps have to
        // run while it is up.
        whenShown(d, [d, name, number, caption] {
            if (caption)
                *caption = d->windowTitle();
            // Selecting everything makes the typed text replace what the dialog filled in.
            d->Edit2()->selectAll();
            typeText(d->Edit2(), name);
            d->Edit3()->selectAll();
            typeText(d->Edit3(), number);
            child<QPushButton>(d, "BitBtn1")->click();
        });
        click(editor(), button);
    }

    // Node texts, one per line, a TAB per level.
    QString outline()
    {
        QString out;
        for (QTreeWidgetItemIterator it(tree()); *it; ++it) {
            // The depth is the number of ancestors: 甲班 under 一车间, 生产部 and 总公司 gets three tabs.
            int level = 0;
            for (const QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
                ++level;
            out += QString(level, QLatin1Char('\t')) + (*it)->text(0) + QLatin1Char('\n');
        }
        return out;
    }
    QString column(int id, const char *name)
    {
        // The column name is pasted into the statement, as a placeholder cannot stand for one,
        // while the ID is bound. Null comes back as <null> so that it can be told from an empty
        // text.
        const QVariant v = db().scalar(u"select [%1] from [部门设置] where [ID]=?"_s.arg(QString::fromUtf8(name)), {id});
        return v.isNull() ? u"<null>"_s : v.toString();
    }
    int departmentCount() { return db().scalar(u"select count(*) from [部门设置]"_s).toInt(); }

    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt script;
    int root = 0, production = 0, workshop = 0;
};

TEST_P(DepartmentEditor, OpensOnTheRootWithItsCard)
{
    // Gives 生产部 a value for each field of the card, including a line break in 大类, so that a label
    // wired to the wrong column shows.
    db().exec(u"update [部门设置] set [分类号]='12',[部门编号]='P-01',[大类]=? where [ID]=?"_s,
              {u"生产\n装配"_s, production});
    db().exec(u"insert into [部门编制] ([bmid],[部门名],[岗位名称],[编制人数]) values (?,?,'主任',1)"_s,
              {production, u"总公司\\生产部"_s});
    // 三车间 comes first in the tree by its number but last among the
    // sub-departments, which follow [ID].
    insertDepartment(db(), production, u"三车间"_s, 0);
    TfrmDepartSet *w = open();
    EXPECT_EQ(w->windowTitle(), u"部门设置"_s);
    EXPECT_TRUE(w->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(outline(), u"总公司\n\t生产部\n\t\t三车间\n\t\t一车间\n\t\t\t甲班\n\t\t\t\t一组\n\t\t二车间\n\t销售部\n"_s);
    // Each node carries its department's [ID], which is what ties the tree to the table.
    EXPECT_EQ(node(u"总公司\\生产部"_s)->data(0, kTreeIdRole).toInt(), production);
    // Nothing has been clicked yet: opening alone selects the root and fills its card.
    EXPECT_EQ(label("Label1"), u"总公司"_s);
    EXPECT_EQ(items("ListView1"), (QStringList{u"生产部"_s, u"销售部"_s}));

    clickNode(u"总公司\\生产部"_s);
    EXPECT_EQ(label("Label1"), u"生产部"_s);
    EXPECT_EQ(label("Label4"), u"12"_s);
    EXPECT_EQ(label("Label6"), u"P-01"_s);
    EXPECT_EQ(child<QPlainTextEdit>(w, "Memo1")->toPlainText(), u"生产\n装配"_s);
    // A post is listed as its name followed by its planned number in brackets.
    EXPECT_EQ(items("ListView2"), QStringList{u"主任(1)"_s});
    EXPECT_EQ(items("ListView1"), (QStringList{u"一车间"_s, u"二车间"_s, u"三车间"_s}));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DepartmentEditor, AnEmptyTableGetsItsRootAndTheRootsChildrenTheirPlaces)
{
    db().exec(u"delete from [部门设置]"_s);
    open();
    // With no rows there is not even a root node, hence nothing to choose before the add below.
    EXPECT_EQ(tree()->topLevelItemCount(), 0);

    QString caption;
    // The sibling button creates the first department although no node is chosen.
    clickAndSave("SpeedButton2", u"新公司"_s, u"C01"_s, &caption);
    EXPECT_EQ(caption, u"增加同级部门"_s);
    ASSERT_EQ(departmentCount(), 1);
    const int top = db().scalar(u"select [ID] from [部门设置]"_s).toInt();
    // A parent of 0 marks the top department. The order number of a first child is 2 as well, and
    // the next sibling gets 3, as the rows checked further down show.
    const std::pair<const char *, const char *> expected[] = {
        {"父号", "0"},  {"顺序号", "2"},  {"宽度", "60"},      {"高度", "50"},     {"形状", "Rectangle"},
        {"颜色", "16777215"}, {"分类号", "0"}, {"分类名称", "新公司"}, {"部门编号", "C01"},
    };
    for (const auto &[name, value] : expected)
        EXPECT_EQ(column(top, name), QString::fromUtf8(value)) << name;
    EXPECT_EQ(outline(), u"新公司\n"_s);
    EXPECT_EQ(label("Label1"), u"新公司"_s);
    EXPECT_EQ(label("Label6"), u"C01"_s);

    clickAndSave("SpeedButton3", u"一部"_s, {}, &caption);
    EXPECT_EQ(caption, u"增加下级部门"_s);
    // The department just added becomes the current node, so the root has to be chosen again;
    // otherwise 二部 would go under 一部.
    clickNode(u"新公司"_s);
    clickAndSave("SpeedButton3", u"二部"_s);
    QStringList children;
    // Ordered by [ID], that is by insertion, so the order numbers 2 and 3 are checked against the
    // order of the clicks and not against themselves.
    const Rows rows = db().query(u"select [分类名称],[父号],[顺序号] from [部门设置] where [父号]<>0 order by [ID]"_s);
    for (const QVariantList &r : rows.data)
        children << r.at(0).toString() + QLatin1Char('/') + r.at(1).toString() + QLatin1Char('/') + r.at(2).toString();
    EXPECT_EQ(children, (QStringList{u"一部/%1/2"_s.arg(top), u"二部/%1/3"_s.arg(top)}));
    EXPECT_EQ(outline(), u"新公司\n\t一部\n\t二部\n"_s);
    // The selection follows the newest department, found by its stored ID rather than by its text.
    EXPECT_EQ(tree()->currentItem()->data(0, kTreeIdRole).toInt(),
              db().scalar(u"select [ID] from [部门设置] where [分类名称]='二部'"_s).toInt());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DepartmentEditor, TheRootHasNoSiblingAndCannotBeDeleted)
{
    struct Case {
        const char *button;
        const char *message;
    };
    const Case cases[] = {
        {"SpeedButton2", "顶级部门已经建立，一般为公司集团名称或简称！请增加下级部门！"},
        {"SpeedButton5", "不能删除顶级部门，请删除下级部门！"},
    };
    open();
    // Both clicks should stop at a message. Should the department dialog open after all, the watch
    // rejects it and the count below fails instead of the test hanging.
    DialogWatch watch({dialog()});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // Drops the prompts of the previous case, so that exactly one belongs to this click.
        script.clear();
        clickNode(u"总公司"_s);
        click(editor(), c.button);
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    }
    EXPECT_EQ(watch.shown, 0);
    EXPECT_EQ(departmentCount(), 7);
}

TEST_P(DepartmentEditor, DeletingADepartmentTakesItsSubtreeAfterTheQuestion)
{
    // An employee and a planned post refer to the subtree about to go, so that the test can show
    // that the delete leaves both alone.
    db().exec(u"insert into [人事档案] ([编号],[所属部门]) values ('1001',?)"_s,
              {u"总公司\\生产部\\一车间\\甲班"_s});
    db().exec(u"insert into [部门编制] ([bmid],[部门名],[岗位名称],[编制人数]) values (?,?,'主任',1)"_s,
              {production, u"总公司\\生产部"_s});
    open();
    clickNode(u"总公司\\生产部"_s);

    click(editor(), "SpeedButton5"); // the script answers No
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::Question);
    EXPECT_EQ(script.last().text, u"是否确定删除【总公司\\生产部】？子部门也将随之删除！"_s);
    EXPECT_EQ(script.last().caption, u"删除提示"_s);
    EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    // The answer No leaves all seven rows.
    EXPECT_EQ(departmentCount(), 7);

    script.answer(Prompt::Answer::Yes);
    click(editor(), "SpeedButton5");
    // 生产部, 一车间, 甲班, 一组 and 二车间 go, five of the seven rows; the root and 销售部 remain.
    EXPECT_EQ(departmentCount(), 2);
    EXPECT_EQ(outline(), u"总公司\n\t销售部\n"_s);
    // The card still shows the deleted department.
    EXPECT_EQ(label("Label1"), u"生产部"_s);
    // The employee keeps the path as text even though no department bears it any more.
    EXPECT_EQ(db().scalar(u"select [所属部门] from [人事档案] where [编号]='1001'"_s).toString(),
              u"总公司\\生产部\\一车间\\甲班"_s);
    EXPECT_EQ(db().scalar(u"select count(*) from [部门编制] where [bmid]=?"_s, {production}).toInt(), 1);
}

TEST_P(DepartmentEditor, ARefusedDeleteKeepsEveryRowAndTheTree)
{
    // 甲班 goes after 一组 and 二车间: some rows are gone by then.
    DbRefusal refusal(db(), u"部门设置"_s, u"delete"_s, u"old.\"分类名称\" = '甲班'"_s,
                      u"甲班不能删除"_s);
    open();
    const QString before = outline();
    clickNode(u"总公司\\生产部"_s);
    script.answer(Prompt::Answer::Yes);
    click(editor(), "SpeedButton5");
    // The question answered with Yes, then the error box carrying the trigger's words.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_TRUE(script.last().text.contains(u"甲班不能删除"_s)) << script.last().text.toStdString();
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Error);
    // The rows deleted before the refusal are back, so the whole subtree is removed in one
    // transaction or not at all.
    EXPECT_EQ(departmentCount(), 7);
    EXPECT_EQ(outline(), before);
    // The node is looked up again for the comparison, so this holds whether or not the tree was
    // rebuilt.
    EXPECT_EQ(tree()->currentItem(), node(u"总公司\\生产部"_s));
}

TEST_P(DepartmentEditor, MovesAreStoredAndSurviveReopening)
{
    struct Case {
        const char *what;
        QVariant first, second; // 顺序号 of 一车间 and 二车间
    };
    // Exchanging two equal numbers, 5 with 5 or Null with Null, would change nothing in the table,
    // so these two cases pass only when a move writes numbers that really differ.
    const Case cases[] = {{"distinct", 1, 2}, {"equal", 5, 5}, {"Null", QVariant(), QVariant()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, because the moves of the round before have rewritten both
        // numbers.
        db().exec(u"update [部门设置] set [顺序号]=? where [分类名称]='一车间'"_s, {c.first});
        db().exec(u"update [部门设置] set [顺序号]=? where [分类名称]='二车间'"_s, {c.second});
        open();
        clickNode(u"总公司\\生产部\\二车间"_s);
        click(editor(), "SpeedButton7");
        const QString moved = u"总公司\n\t生产部\n\t\t二车间\n\t\t一车间\n\t\t\t甲班\n\t\t\t\t一组\n\t销售部\n"_s;
        EXPECT_EQ(outline(), moved);
        EXPECT_EQ(tree()->currentItem(), node(u"总公司\\生产部\\二车间"_s));
        // A node moves together with its subtree, and the branches below it stay open.
        EXPECT_TRUE(node(u"总公司\\生产部\\一车间\\甲班"_s)->isExpanded());

        // The first sibling does not go up, the last does not go down.
        click(editor(), "SpeedButton7");
        clickNode(u"总公司\\生产部\\一车间"_s);
        click(editor(), "SpeedButton8");
        EXPECT_EQ(outline(), moved);

        // Up to here only the tree on screen was compared. Hiding and opening reads the
        // departments from the table, so the same outline now proves that the order was stored.
        editor()->hide();
        open();
        EXPECT_EQ(outline(), moved);

        // And back down again.
        clickNode(u"总公司\\生产部\\二车间"_s);
        click(editor(), "SpeedButton8");
        editor()->hide();
        open();
        EXPECT_EQ(outline(), u"总公司\n\t生产部\n\t\t一车间\n\t\t\t甲班\n\t\t\t\t一组\n\t\t二车间\n\t销售部\n"_s);
        // Leaves the editor hidden so that the next case starts from a fresh opening with its own
        // numbers.
        editor()->hide();
    }
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DepartmentEditor, ANameWithAnApostropheIsAddedAndRenamed)
{
    open();
    clickNode(u"总公司\\销售部"_s);
    // An apostrophe in both the name and the number would end a quoted SQL text early if either
    // were pasted into the statement.
    clickAndSave("SpeedButton3", u"O'Brien部"_s, u"N'1"_s);
    const int id = db().scalar(u"select [ID] from [部门设置] where [分类名称]=?"_s, {u"O'Brien部"_s}).toInt();
    // A missing row gives a Null that converts to 0, so 0 means that the department was not
    // stored.
    ASSERT_NE(id, 0);
    EXPECT_EQ(column(id, "部门编号"), u"N'1"_s);
    EXPECT_EQ(label("Label1"), u"O'Brien部"_s);

    QString caption;
    TfrmAddBookType *d = dialog();
    QString prefilled;
    whenShown(d, [d, &prefilled] {
        // Read before anything is typed, so this is what the dialog loaded: name, number and 分类号,
        // here O'Brien部, N'1 and 0.
        prefilled = d->Edit2()->text() + QLatin1Char('|') + d->Edit3()->text() + QLatin1Char('|') + d->Edit1()->text();
        d->Edit2()->selectAll();
        typeText(d->Edit2(), u"O'Brien's部"_s);
        d->Memo1()->setPlainText(u"it's 销售"_s);
        child<QPushButton>(d, "BitBtn1")->click();
    });
    click(editor(), "SpeedButton4");
    EXPECT_EQ(d->windowTitle(), u"修改当前部门"_s);
    EXPECT_EQ(prefilled, u"O'Brien部|N'1|0"_s);
    EXPECT_EQ(column(id, "分类名称"), u"O'Brien's部"_s);
    EXPECT_EQ(column(id, "大类"), u"it's 销售"_s);
    // The node under the new path still carries the old ID: the row was renamed, not replaced by
    // another.
    EXPECT_EQ(node(u"总公司\\销售部\\O'Brien's部"_s)->data(0, kTreeIdRole).toInt(), id);
    EXPECT_EQ(label("Label1"), u"O'Brien's部"_s);
    EXPECT_EQ(child<QPlainTextEdit>(editor(), "Memo1")->toPlainText(), u"it's 销售"_s);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(DepartmentEditor, TextsTheTableCannotHoldAreRefusedAtTheirBoxes)
{
    // U+90E8 is the character 部, a single UTF-16 unit, so here the length in units and in
    // characters is the same 50.
    const QString fifty(50, QChar(0x90E8));
    // U+20000 takes two UTF-16 units, so this name has 49 × 2 + 1 = 99 units but only 50
    // characters. It must be accepted, which fails if the limit is counted in units.
    const QString wide = QString::fromUcs4(U"\U00020000").repeated(49) + u"部"_s; // 50 characters
    struct Case {
        const char *what;
        QString name, number, function;
        const char *message;
        const char *focus; // the box refused
    };
    // Each case breaks one box only and leaves the boxes before it valid, so the message and the
    // focus can be traced to that box. QChar(0xD840) is the first half of a surrogate pair without
    // its second half.
    const Case cases[] = {
        {"a name past its column", QString(60, QChar(0x90E8)), u"A01"_s, QString(),
         "【部门名称】的内容超过 50 个字符，不能保存！", "Edit2"},
        {"half a character in the number", fifty, u"A"_s + QChar(0xD840), QString(),
         "【部门编号】含有不完整的字符，不能保存！", "Edit3"},
        {"a control character in the function", fifty, u"A01"_s, u"生产"_s + QChar(0x01),
         "【部门职能】含有不能保存的控制字符！", "Memo1"},
    };
    open();
    clickNode(u"总公司\\销售部"_s);
    TfrmAddBookType *d = dialog();
    QString typed;
    QStringList refusals;
    QStringList focused;
    bool stillOpen = false;
    // The locals are captured by reference, which holds because the dialog runs and closes within
    // the click below.
    whenShown(d, [&] {
        // Typing stops at the column's length.
        typeText(d->Edit2(), QString(60, QChar(0x90E8)));
        // Of the 60 characters typed 50 remain, which is compared with fifty after the dialog has
        // closed.
        typed = d->Edit2()->text();
        for (const Case &c : cases) {
            script.clear();
            // setText puts the whole value in without key presses, so the 60 characters reach the
            // check made on saving.
            d->Edit2()->setText(c.name);
            d->Edit3()->setText(c.number);
            d->Memo1()->setPlainText(c.function);
            child<QPushButton>(d, "BitBtn1")->click();
            // With exactly one prompt the text and caption are kept for the comparison; otherwise
            // all texts are joined, so that a failure shows what was said instead.
            refusals << (script.shown().size() == 1 ? script.last().text + QLatin1Char('|') + script.last().caption
                                                    : script.texts().join(QLatin1Char('/')));
            // The dialog's own focus: the application's follows window activation, which may lag.
            focused << (d->focusWidget() ? d->focusWidget()->objectName() : QString());
        }
        // Corrected, the department is added.
        d->Edit2()->setText(wide);
        d->Edit3()->setText(u"A01"_s);
        d->Memo1()->setPlainText(u"生产\n\t装配"_s);
        child<QPushButton>(d, "BitBtn1")->click();
    }, &stillOpen);
    click(editor(), "SpeedButton3");
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(typed, fifty);
    // Has to stop the test on a mismatch, since the loop uses the same index for both lists.
    ASSERT_EQ(refusals.size(), std::size(cases));
    for (qsizetype i = 0; i < refusals.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(refusals.at(i), QString::fromUtf8(cases[i].message) + u"|提示"_s);
        EXPECT_EQ(focused.at(i), QString::fromLatin1(cases[i].focus));
    }
    // Seven rows and the corrected department: none of the three refused attempts left a row.
    EXPECT_EQ(departmentCount(), 8);
    const int id = db().scalar(u"select [ID] from [部门设置] where [部门编号]='A01'"_s).toInt();
    EXPECT_EQ(column(id, "分类名称"), wide);
    EXPECT_EQ(column(id, "大类"), u"生产\n\t装配"_s);
    EXPECT_EQ(node(u"总公司\\销售部\\"_s + wide)->data(0, kTreeIdRole).toInt(), id);
}

TEST_P(DepartmentEditor, ANameHoldingThePathSeparatorIsRefusedInTheDialogAndKeptThere)
{
    // 销售部\一组 under 总公司 would take the path of the real 总公司\销售部\一组,
    // and so would 销售部 renamed to it.
    const int sales = db().scalar(u"select [ID] from [部门设置] where [分类名称]='销售部'"_s).toInt();
    // The real department whose path the typed name would imitate; it brings the table to eight
    // rows.
    insertDepartment(db(), sales, u"一组"_s, 1);
    // A rename finds the headcount filled.
    db().exec(u"update [部门设置] set [分类号]='0'"_s);
    struct Case {
        const char *what;
        const char *node;   // chosen before the click
        const char *button; // 增加下级, 增加同级, 修改部门
        const char *plain;  // the corrected name, stored under 总公司
    };
    // The three ways to give a name, each ending directly under the root. The rename comes last
    // because it takes away the node 总公司\销售部.
    const Case cases[] = {
        {"a child of the root", "总公司", "SpeedButton3", "销售一组"},
        {"a sibling of 生产部", "总公司\\生产部", "SpeedButton2", "销售二组"},
        {"销售部 renamed", "总公司\\销售部", "SpeedButton4", "销售总部"},
    };
    const QString forged = u"销售部\\一组"_s;
    open();
    TfrmAddBookType *d = dialog();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        clickNode(QString::fromUtf8(c.node));
        // Taken after the click on the node and before the button, as the state that a refusal has
        // to leave unchanged.
        const QString treeBefore = outline();
        const int countBefore = departmentCount();
        QStringList refusals;
        bool openAfterRefusal = false;
        QString kept;
        QString treeAfterRefusal;
        int countAfterRefusal = 0;
        QString salesName;
        whenShown(d, [&] {
            typeInto(d->Edit2(), forged);
            child<QPushButton>(d, "BitBtn1")->click();
            // Everything about the refusal is recorded here, while the dialog is still up, because
            // the corrected save that follows changes the table, the tree and the name in the box.
            refusals = script.texts();
            openAfterRefusal = d->isVisible();
            kept = d->Edit2()->text();
            treeAfterRefusal = outline();
            countAfterRefusal = departmentCount();
            // In the rename case this is the row being edited, so it shows that the refused name
            // was not written even for a moment.
            salesName = column(sales, "分类名称");
            // Corrected, the name is stored.
            typeInto(d->Edit2(), QString::fromUtf8(c.plain));
            child<QPushButton>(d, "BitBtn1")->click();
        });
        click(editor(), c.button);
        EXPECT_EQ(refusals, QStringList{departmentNameRefusal(forged)});
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(openAfterRefusal);
        EXPECT_EQ(kept, forged);
        EXPECT_EQ(treeAfterRefusal, treeBefore);
        EXPECT_EQ(countAfterRefusal, countBefore);
        EXPECT_EQ(salesName, u"销售部"_s);
        // Still only the refusal: the corrected save went through without a further prompt.
        EXPECT_EQ(script.shown().size(), 1);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(db().scalar(u"select [父号] from [部门设置] where [分类名称]=?"_s, {QString::fromUtf8(c.plain)}).toInt(),
                  root);
        EXPECT_EQ(db().scalar(u"select count(*) from [部门设置] where [分类名称]=?"_s, {forged}).toInt(), 0);
        EXPECT_NE(node(u"总公司\\"_s + QString::fromUtf8(c.plain)), nullptr);
    }
    // Eight rows before the loop and two adds; the rename adds none.
    EXPECT_EQ(departmentCount(), 10);
    EXPECT_EQ(column(sales, "分类名称"), u"销售总部"_s);
}

TEST_P(DepartmentEditor, ARefusedOrFailedWriteKeepsTheDialogOpenWithEveryValue)
{
    db().exec(u"update [部门设置] set [分类号]='0'"_s);
    // A trigger refuses one name on insert and on update alike.
    DbRefusal onInsert(db(), u"部门设置"_s, u"insert"_s, u"new.\"分类名称\" = '坏名'"_s, u"名称被拒绝"_s);
    DbRefusal onUpdate(db(), u"部门设置"_s, u"update"_s, u"new.\"分类名称\" = '坏名'"_s, u"名称被拒绝"_s);
    struct Case {
        const char *what;
        const char *node;
        const char *button;
        const char *name;
        const char *corrected; // stored after the refusal, under the same parent
    };
    // The cases build on one another and cannot be reordered freely: the third renames 销售部 to 营销部,
    // which the fourth then chooses. The first three collide with a sibling's name, the last three
    // meet the trigger.
    const Case cases[] = {
        {"a sibling named as a sibling", "总公司\\生产部\\一车间", "SpeedButton2", "二车间", "三车间"},
        {"a child named as a child", "总公司\\生产部", "SpeedButton3", "一车间", "四车间"},
        {"a rename onto a sibling", "总公司\\销售部", "SpeedButton4", "生产部", "营销部"},
        {"a sibling a trigger refuses", "总公司\\营销部", "SpeedButton2", "坏名", "采购部"},
        {"a child a trigger refuses", "总公司\\生产部", "SpeedButton3", "坏名", "五车间"},
        {"a rename a trigger refuses", "总公司\\生产部\\二车间", "SpeedButton4", "坏名", "六车间"},
    };
    open();
    TfrmAddBookType *d = dialog();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        script.clear();
        clickNode(QString::fromUtf8(c.node));
        const QString treeBefore = outline();
        const int countBefore = departmentCount();
        bool openAfterRefusal = false;
        QStringList kept;
        QString treeAfterRefusal;
        int countAfterRefusal = 0;
        QStringList said;
        whenShown(d, [&] {
            typeInto(d->Edit2(), QString::fromUtf8(c.name));
            // The other boxes are filled too, to show that a refusal clears none of them and that
            // the later save stores them all.
            typeInto(d->Edit3(), u"B-9"_s);
            typeInto(d->Edit1(), u"7"_s);
            d->Memo1()->setPlainText(u"装配与检验"_s);
            child<QPushButton>(d, "BitBtn1")->click();
            said = script.texts();
            openAfterRefusal = d->isVisible();
            kept = {d->Edit2()->text(), d->Edit3()->text(), d->Edit1()->text(), d->Memo1()->toPlainText()};
            treeAfterRefusal = outline();
            countAfterRefusal = departmentCount();
            // Corrected, the same dialog stores it.
            typeInto(d->Edit2(), QString::fromUtf8(c.corrected));
            child<QPushButton>(d, "BitBtn1")->click();
        });
        click(editor(), c.button);
        // One message per refusal. Its words differ between a taken name and a trigger, so only
        // the number is checked here.
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(openAfterRefusal);
        EXPECT_EQ(kept, (QStringList{QString::fromUtf8(c.name), u"B-9"_s, u"7"_s, u"装配与检验"_s}));
        EXPECT_EQ(treeAfterRefusal, treeBefore);
        EXPECT_EQ(countAfterRefusal, countBefore);
        EXPECT_FALSE(d->isVisible());
        const QVariant id = db().scalar(u"select [ID] from [部门设置] where [分类名称]=?"_s, {QString::fromUtf8(c.corrected)});
        ASSERT_FALSE(id.isNull());
        EXPECT_EQ(column(id.toInt(), "部门编号"), u"B-9"_s);
        EXPECT_EQ(column(id.toInt(), "分类号"), u"7"_s);
        EXPECT_EQ(column(id.toInt(), "大类"), u"装配与检验"_s);
        // After an add as after a rename, the department just stored is the current node.
        EXPECT_EQ(tree()->currentItem()->text(0), QString::fromUtf8(c.corrected));
    }
    EXPECT_EQ(db().scalar(u"select count(*) from [部门设置] where [分类名称]='坏名'"_s).toInt(), 0);
}

// Another workstation deletes the department this editor would add under
// after the tree was shown: the add is refused in words the operator can
// act on, nothing is inserted, the dialog keeps what was typed, and the
// tree is read again once it closes.
TEST_P(DepartmentEditor, AnAddUnderAParentDeletedMeanwhileIsRefusedAndTheTreeReadAgain)
{
    const struct {
        const char *what;
        const char *node;
        const char *button;
    } cases[] = {
        {"a child", "总公司\\生产部\\一车间", "SpeedButton3"},
        {"a sibling", "总公司\\生产部\\一车间\\甲班", "SpeedButton2"},
    };
    // A second connection to the same database plays the other workstation, so its delete goes
    // past this editor.
    const std::unique_ptr<Db> other = testDb().connectAgain();
    TfrmAddBookType *d = dialog();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both rounds start from a freshly built branch: the first clears the one from prepare,
        // the second whatever is left. 一组 is not put back, so the branch is 一车间 with 甲班 under it.
        db().exec(u"delete from [部门设置] where [分类名称] in ('一车间','甲班','一组')"_s);
        // The new row has a new ID, which the delete through the other connection needs.
        workshop = insertDepartment(db(), production, u"一车间"_s, 1);
        insertDepartment(db(), workshop, u"甲班"_s, 1);
        open();
        clickNode(QString::fromUtf8(c.node));
        // Comes after the opening and the click, so the tree still shows a branch that the table
        // no longer has. In both cases the parent of the new department, 一车间, is gone.
        Departments::removeSubtree(*other, workshop);
        // Counted after the other workstation's delete, so only an insert by this editor could
        // change the number.
        const int before = departmentCount();
        script.clear();
        bool openAfterRefusal = false;
        QString kept;
        whenShown(d, [&] {
            typeInto(d->Edit2(), u"三组"_s);
            child<QPushButton>(d, "BitBtn1")->click();
            openAfterRefusal = d->isVisible();
            kept = d->Edit2()->text();
            // Leaves by the cancel button, which asks nothing even with text typed, so the refusal
            // stays the only prompt.
            child<QPushButton>(d, "BitBtn2")->click();
        });
        click(editor(), c.button);
        ASSERT_EQ(script.shown().size(), 1) << script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(script.last().text, Departments::kParentGone);
        EXPECT_TRUE(openAfterRefusal);
        EXPECT_EQ(kept, u"三组"_s);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(departmentCount(), before) << "no department without its parent";
        EXPECT_EQ(node(u"总公司\\生产部\\一车间"_s), nullptr) << "the tree is read again";
        EXPECT_EQ(outline(), u"总公司\n\t生产部\n\t\t二车间\n\t销售部\n"_s);
    }
}

TEST_P(DepartmentEditor, EscapeAsksBeforeDroppingWhatWasTyped)
{
    open();
    clickNode(u"总公司\\生产部"_s);
    TfrmAddBookType *d = dialog();
    // Captures the dialog pointer alone, so the same steps can be run by whenShown and be called
    // from within another callback.
    const auto escape = [d] { QTest::keyClick(d, Qt::Key_Escape); };
    // Untouched, Escape closes at once.
    whenShown(d, escape);
    click(editor(), "SpeedButton3");
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_FALSE(d->isVisible());
    // Typed, it asks: No keeps the dialog and the text, Yes drops both.
    bool openAfterNo = false;
    QString keptAfterNo;
    whenShown(d, [&] {
        typeInto(d->Edit2(), u"三车间"_s);
        // No answer has been queued at this point, so the script answers No.
        escape();
        openAfterNo = d->isVisible();
        keptAfterNo = d->Edit2()->text();
        // Queued between the two key presses, so it serves the second question only.
        script.answer(Prompt::Answer::Yes);
        escape();
    });
    const int before = departmentCount();
    click(editor(), "SpeedButton3");
    // One question for each Escape, the first answered No and the second Yes.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.last().text, u"数据还没有保存，是否确定关闭窗口？"_s);
    EXPECT_EQ(script.last().kind, ScriptedPrompt::Kind::Question);
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(keptAfterNo, u"三车间"_s);
    EXPECT_FALSE(d->isVisible());
    // Dropping the dialog stored nothing.
    EXPECT_EQ(departmentCount(), before);
    // 取消 is the operator's own choice: no question.
    script.clear();
    whenShown(d, [d] {
        typeInto(d->Edit2(), u"三车间"_s);
        child<QPushButton>(d, "BitBtn2")->click();
    });
    click(editor(), "SpeedButton3");
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(departmentCount(), before);
}

TEST_P(DepartmentEditor, WithoutAChosenNodeTheButtonsDoNothing)
{
    open();
    // Opening selects the root, so the selection has to be removed to reach this state.
    tree()->setCurrentItem(nullptr);
    DialogWatch watch({dialog()});
    for (const char *button : kEditButtons)
        click(editor(), button);
    // Neither a delete nor a move took place: the names, their order and their depth are those
    // from prepare.
    EXPECT_EQ(outline(), u"总公司\n\t生产部\n\t\t一车间\n\t\t\t甲班\n\t\t\t\t一组\n\t\t二车间\n\t销售部\n"_s);

    // An empty tree: only the two adds do something (the first department).
    editor()->hide();
    db().exec(u"delete from [部门设置]"_s);
    open();
    // The two add buttons are passed over because on an empty tree they open the dialog for the
    // first department. The other five have nothing to act on.
    for (const char *button : kEditButtons) {
        if (qstrcmp(button, "SpeedButton2") != 0 && qstrcmp(button, "SpeedButton3") != 0)
            click(editor(), button);
    }
    // The watch has lived through both halves, so this covers the clicks on the full tree as well.
    EXPECT_EQ(watch.shown, 0);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(departmentCount(), 0);
}

TEST_P(DepartmentEditor, TheEstablishmentDialogGetsTheDepartmentAndItsSaveRefreshesTheCard)
{
    open();
    clickNode(u"总公司\\生产部\\一车间"_s);
    // The dialog is not registered yet, so the button only says that the function is not
    // available.
    click(editor(), "SpeedButton1");
    EXPECT_EQ(script.texts(), QStringList{u"【部门编制】功能暂未提供！"_s});

    // From here on the same button finds the dialog, without the editor being opened again.
    registerEstablishmentDialog(*windows);
    auto *bz = windows->as<TfrmDepartBz>(u"TfrmDepartBz"_s);
    QString path;
    int id = 0;
    whenShown(bz, [&] {
        path = child<QLineEdit>(bz, "Edit1")->text();
        id = bz->departmentId();
        // Stands in for the dialog's own save: the row is written first and the signal sent after
        // it, because the card reads the table when the signal arrives.
        db().exec(u"insert into [部门编制] ([bmid],[部门名],[岗位名称],[编制人数]) values (?,?,'主任',2)"_s,
                  {workshop, path});
        Q_EMIT bz->saved();
    });
    click(editor(), "SpeedButton1");
    EXPECT_EQ(path, u"总公司\\生产部\\一车间"_s);
    EXPECT_EQ(id, workshop);
    // The card shows the new post without another click on the node, so the signal alone made it
    // read again.
    EXPECT_EQ(items("ListView2"), QStringList{u"主任(2)"_s});
}

// This also covers the test that follows it: GoogleTest joins the tests of a fixture with its
// instantiations when the program starts, whatever their order in the source.
KORVAN_ENGINES(DepartmentEditor);


// Each action of the editor that the database does not take names itself
// (and the department) in the first line of the error box, then the cause:
// a trigger refusing every write, a read-only file, a server stopped. The
// tree and the table stay as they were.
TEST_P(DepartmentEditor, AFailedActionNamesItselfAndItsCause)
{
    db().exec(u"update [部门设置] set [分类号]='0'"_s);
    struct Case {
        const char *what;
        const char *node;
        const char *button;
        bool dialog;    // the department dialog opens, and a new name is typed
        bool readFirst; // the action reads before it asks or opens the dialog
        const char *sentence;
        const char *sentenceServerAway; // when the read before fails
    };
    // Only the add of a sibling has two different sentences. It reads before its dialog opens, so
    // with the server away no name has been typed that the message could give; the rename and the
    // delete name the department already chosen.
    const Case cases[] = {
        {"增加同级", "总公司\\生产部\\一车间", "SpeedButton2", true, true,
         "增加同级部门【新部门】失败，没有保存任何内容。", "增加同级部门失败，没有保存任何内容。"},
        {"增加下级", "总公司\\生产部", "SpeedButton3", true, false, "增加下级部门【新部门】失败，没有保存任何内容。",
         "增加下级部门【新部门】失败，没有保存任何内容。"},
        {"修改部门", "总公司\\销售部", "SpeedButton4", true, true, "修改部门【总公司\\销售部】失败，没有保存任何内容。",
         "修改部门【总公司\\销售部】失败，没有保存任何内容。"},
        {"删除部门", "总公司\\销售部", "SpeedButton5", false, true, "删除部门【总公司\\销售部】失败，没有删除任何内容。",
         "删除部门【总公司\\销售部】失败，没有删除任何内容。"},
    };
    open();
    TfrmAddBookType *d = dialog();
    for (const WriteFailure kind : {WriteFailure::Refused, WriteFailure::ReadOnlyFile, WriteFailure::ServerAway}) {
        // Not each kind of failure can be produced on each engine, so the impossible ones are
        // passed over rather than failed.
        if (!FailingWrites::possibleOn(kind, engine()))
            continue;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + " failing as " + std::to_string(int(kind)));
            clickNode(QString::fromUtf8(c.node));
            const QString treeBefore = outline();
            const int countBefore = departmentCount();
            const bool away = kind == WriteFailure::ServerAway;
            // An action that reads first fails on that read when the server is away, and its
            // dialog never shows. The add of a child does not read first, so its dialog opens even
            // then and the failure comes on saving.
            const bool opens = c.dialog && !(away && c.readFirst);
            QStringList said;
            {
                // Writes fail only inside this block. The count further down needs a working
                // database again, so it stands outside.
                FailingWrites failing(db(), u"部门设置"_s, kind);
                script.clear();
                // Only the delete asks, and only when its read succeeds. With the server away no
                // question comes, and a queued answer would be left over.
                if (!c.dialog && !away)
                    script.answer(Prompt::Answer::Yes);
                if (opens) {
                    whenShown(d, [&] {
                        typeInto(d->Edit2(), u"新部门"_s);
                        child<QPushButton>(d, "BitBtn1")->click();
                        said = script.texts();
                        EXPECT_TRUE(d->isVisible()) << "the dialog stays open with what was typed";
                        EXPECT_EQ(d->Edit2()->text(), u"新部门"_s);
                        // Closes the dialog directly instead of by Escape, which would ask about
                        // the typed name and add a prompt.
                        d->done(QDialog::Rejected);
                    });
                }
                click(editor(), c.button);
                // Without a dialog no callback has filled the list, so it is taken after the
                // click.
                if (!opens)
                    said = script.texts();
                expectToldFailure(script, QString::fromUtf8(away ? c.sentenceServerAway : c.sentence), kind);
            }
            // The delete shows its question and then the error, two prompts. The dialog actions
            // show the error alone, and so does the delete when the server is away.
            EXPECT_EQ(said.size(), c.dialog || away ? 1 : 2) << said.join(u"|"_s).toStdString();
            // Asked once the failure has been lifted, so the number comes from the table itself
            // and shows that nothing was half written.
            EXPECT_EQ(departmentCount(), countBefore);
            EXPECT_EQ(outline(), treeBefore);
        }
    }
}

} // namespace
