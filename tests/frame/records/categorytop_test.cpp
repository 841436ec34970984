// Category trees of rows tied to no employee whose top node lists every row:
// a dictionary's values beside it as top-level nodes (the item register), or
// a node with fixed values under it that lists nothing itself (the contacts);
// a showing that lists all rows; and the box a picker button focuses after a
// pick.
#include "frame/frame_fixture.h"
#include "frame/dmtrees.h"
#include "frame/records/codepicker.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"
#include "frame/records/listtrees.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Builds record lists that belong to no employee and checks what their category trees show and
// filter, using an item register and a contacts list as examples. A test describes a module,
// open() turns it into a form in manage mode, and loadWindowData fills the tree; filterCat then
// plays a click on a node, and the form's record set shows the result. The last test follows a
// value from a code picker into the edit window's boxes. Forms are built on the registry's
// context, so they are released before it.
class CategoryTopTest : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        // The edit field in the last test names its picker by this string, so the two must match
        // for the button to find the window.
        windows->add(u"TfrmSelTest"_s, [](ShellContext &ctx) {
            return new CodePicker(ctx, CodePickerSpec{u"TfrmSelTest"_s, u"选择物品"_s, u"物品管理"_s, u"物品编号"_s,
                                                      u"物品名称"_s, u"按物品编号查询"_s, u"按物品名称查询"_s,
                                                      {moduleColumn(u"物品编号"_s, 80), moduleColumn(u"物品名称"_s, 100)}});
        });
        // One type holds a quote, which would end the text early if a filter pasted the value into
        // its SQL instead of binding it.
        for (const char *type : {"文具", "O'Brien类", "耗材"})
            db().exec(u"insert into [物品类型] ([物品类型]) values (?)"_s, {QString::fromUtf8(type)});
        // A02 is stored before A01, so a list that ignored its order clause would show them the
        // wrong way round.
        addItem(u"A02"_s, u"铅笔"_s, u"文具"_s);
        addItem(u"A01"_s, u"钢笔"_s, u"文具"_s);
        addItem(u"B01"_s, u"墨盒"_s, u"耗材"_s);
        addItem(u"C01"_s, u"奇怪"_s, u"O'Brien类"_s);
    }
    void TearDown() override
    {
        forms.clear();
        windows.reset();
        DataModuleTest::TearDown();
    }
    void addItem(const QString &number, const QString &name, const QString &type)
    {
        db().exec(u"insert into [物品管理] ([物品编号],[物品名称],[物品类型]) values (?,?,?)"_s, {number, name, type});
    }

    // The item register's tree: "物品类型" listing all, the types beside it.
    RecordModule itemModule()
    {
        RecordModule m;
        m.table = u"物品管理"_s;
        m.noEmployee = true;
        m.unscoped = true;
        m.showListsAll = true;
        m.listOrder = u" order by [物品编号]"_s;
        m.columns = {moduleColumn(u"物品编号"_s, 80), moduleColumn(u"物品名称"_s, 100)};
        // The node listing everything is itself the heading of the dictionary's values.
        // valuesBeside puts those values on the top level next to it instead of under it.
        m.categories = {CategoryNode{.column = u"物品类型"_s, .fromDictionary = true, .picture = 2, .listsAll = true,
                                     .valuesBeside = true}};
        return m;
    }
    // The contacts' tree: "我的好友" listing all, "性别" over 男 and 女.
    RecordModule contactModule()
    {
        RecordModule m;
        m.table = u"人事档案"_s;
        m.noEmployee = true;
        m.unscoped = true;
        m.listOrder = u" order by [编号]"_s;
        m.columns = {moduleColumn(u"编号"_s, 80), moduleColumn(u"姓名"_s, 100)};
        // The first node has no column to filter by, only a caption, and lists every row. The
        // second has a column and two values but no listsAll, so the node itself lists nothing.
        m.categories = {CategoryNode{.column = {}, .fromDictionary = false, .caption = u"我的好友"_s, .listsAll = true},
                        CategoryNode{.column = u"性别"_s, .fixedValues = {u"男"_s, u"女"_s}, .fromDictionary = false}};
        return m;
    }
    // The returned reference stays good when more forms are opened: the vector may move its
    // pointers, but the forms they own stay where they are.
    RecordListForm &open(RecordModule m)
    {
        forms.push_back(std::make_unique<RecordListForm>(windows->context(), std::move(m), u"TfrmTest"_s));
        forms.back()->setListMode(ListMode::lmManage);
        return *forms.back();
    }
    // A record set that was never opened gives the same empty list as one without rows, so a test
    // that cares about the difference must ask isOpen itself.
    static QStringList column(RecordListForm &form, const QString &field)
    {
        QStringList values;
        RecordSet &rs = form.recordSet();
        if (!rs.isOpen())
            return values;
        for (int r = 0; r < rs.recordCount(); ++r)
            values << rs.valueAt(r, field).toString();
        return values;
    }
    // Children are left out, so a value placed under a node instead of beside it would be missing
    // here.
    static QStringList topCaptions(QTreeWidget *tree)
    {
        QStringList captions;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            captions << tree->topLevelItem(i)->text(0);
        return captions;
    }

    std::unique_ptr<WindowRegistry> windows;
    std::vector<std::unique_ptr<RecordListForm>> forms;
    ScriptedPrompt script;
};
KORVAN_ENGINES(CategoryTopTest);

TEST_P(CategoryTopTest, TheTopNodeListsAllAndTheDictionaryValuesBesideItFilterBound)
{
    RecordListForm &form = open(itemModule());
    form.loadWindowData();
    auto *tree = form.findChild<QTreeWidget *>(u"TreeView2"_s);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(topCaptions(tree), (QStringList{u"物品类型"_s, u"文具"_s, u"O'Brien类"_s, u"耗材"_s}));
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(tree->topLevelItem(0)->data(0, kTreePictureRole).toInt(), 2);
    EXPECT_EQ(column(form, u"物品编号"_s), (QStringList{u"A01"_s, u"A02"_s, u"B01"_s, u"C01"_s})) << "a showing lists all";

    struct Case {
        int node;
        QStringList numbers;
    };
    // Node 0 comes last, after three filters, so its four rows show that listing everything lifts
    // the filter before it. Node 2 is the type with the quote.
    for (const Case &c : {Case{1, {u"A01"_s, u"A02"_s}}, Case{2, {u"C01"_s}}, Case{3, {u"B01"_s}},
                          Case{0, {u"A01"_s, u"A02"_s, u"B01"_s, u"C01"_s}}}) {
        form.trees().filterCat(tree->topLevelItem(c.node));
        EXPECT_EQ(column(form, u"物品编号"_s), c.numbers) << c.node;
    }
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(CategoryTopTest, AContactsTreeListsAllFromItsFirstNodeAndFiltersOnlyBelowItsSecond)
{
    db().exec(u"insert into [人事档案] ([编号],[姓名],[性别]) values ('1','张三','男'),('2','李芳','女'),('3','王五','男')"_s);
    RecordListForm &form = open(contactModule());
    form.loadWindowData();
    auto *tree = form.findChild<QTreeWidget *>(u"TreeView2"_s);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(topCaptions(tree), (QStringList{u"我的好友"_s, u"性别"_s}));
    QTreeWidgetItem *gender = tree->topLevelItem(1);
    ASSERT_EQ(gender->childCount(), 2);
    EXPECT_EQ(gender->child(0)->text(0), u"男"_s);
    // This module does not set showListsAll, so loading the window fills the tree and leaves the
    // record set closed until a node is clicked.
    EXPECT_FALSE(form.recordSet().isOpen()) << "the opener lists the rows";

    form.trees().filterCat(tree->topLevelItem(0));
    EXPECT_EQ(column(form, u"编号"_s), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    // The list is narrowed to 李芳 before the click on 性别, so that an unchanged list can be told
    // from one showing all three.
    form.trees().filterCat(gender->child(1));
    EXPECT_EQ(column(form, u"姓名"_s), QStringList{u"李芳"_s});
    form.trees().filterCat(gender);
    EXPECT_EQ(column(form, u"姓名"_s), QStringList{u"李芳"_s}) << "a click on 性别 changes nothing";
    form.trees().filterCat(gender->child(0));
    EXPECT_EQ(column(form, u"编号"_s), (QStringList{u"1"_s, u"3"_s}));
}

TEST_P(CategoryTopTest, APickFocusesTheBoxTheFieldNames)
{
    RecordModule m;
    m.table = u"物品领用"_s;
    m.noEmployee = true;
    m.unscoped = true;
    m.columns = {moduleColumn(u"物品编号"_s, 80)};
    EditField number = editField(u"物品编号"_s, u"物品编号："_s, EditField::Kind::Text);
    number.picker = u"TfrmSelTest"_s;
    number.pickerButton = u"SpeedButton5"_s;
    number.lookupCopied = {{u"物品编号"_s, u"物品编号"_s}, {u"物品名称"_s, u"物品名称"_s}};
    // After a pick the cursor goes to the quantity, the next thing to type, and not to either box
    // the pick has just filled.
    number.pickFocus = u"领用数量"_s;
    m.edit.fields = {number, editField(u"物品名称"_s, u"物品名称："_s, EditField::Kind::Text),
                     editField(u"领用数量"_s, u"领用数量："_s, EditField::Kind::Number)};
    m.edit.employeeArea = false;
    RecordListForm &form = open(std::move(m));
    form.openList(u"select * from [物品领用]"_s);
    auto *picker = windows->as<CodePicker>(u"TfrmSelTest"_s);
    ASSERT_NE(picker, nullptr);
    bool checked = false;
    // Both windows hold their caller until they close, so the timers are nested: the outer one
    // runs once addRecord has opened the edit window, and the inner one once the click has opened
    // the picker.
    QTimer::singleShot(0, [&] {
        RecordEditForm &edit = *form.editForm();
        // The focus starts on a box that is neither the number nor the quantity, so finding it on
        // 领用数量 afterwards must be the work of the pick.
        edit.findChild<QLineEdit *>(u"物品名称"_s)->setFocus();
        QTimer::singleShot(0, [&] {
            // Record 2 is A02 although it was stored first, as the number and name copied below
            // confirm.
            picker->recordSet().setRecNo(2);
            picker->choose();
        });
        edit.findChild<QToolButton *>(u"SpeedButton5"_s)->click();
        EXPECT_EQ(edit.findChild<QLineEdit *>(u"物品编号"_s)->text(), u"A02"_s);
        EXPECT_EQ(edit.findChild<QLineEdit *>(u"物品名称"_s)->text(), u"铅笔"_s);
        EXPECT_EQ(edit.focusWidget(), edit.findChild<QLineEdit *>(u"领用数量"_s));
        checked = true;
        // Leaving the edit window lets addRecord return; the flag is set before, so it also proves
        // that the steps above were reached.
        edit.findChild<QPushButton *>(u"BitBtn3"_s)->click();
    });
    form.addRecord();
    EXPECT_TRUE(checked);
}

} // namespace
