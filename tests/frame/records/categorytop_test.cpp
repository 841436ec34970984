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

namespace {

using S = QString;

class CategoryTopTest : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        windows->add(S("TfrmSelTest"), [](ShellContext &ctx) {
            return new CodePicker(ctx, CodePickerSpec{S("TfrmSelTest"), S("选择物品"), S("物品管理"), S("物品编号"),
                                                      S("物品名称"), S("按物品编号查询"), S("按物品名称查询"),
                                                      {moduleColumn(S("物品编号"), 80), moduleColumn(S("物品名称"), 100)}});
        });
        for (const char *type : {"文具", "O'Brien类", "耗材"})
            db().exec(S("insert into [物品类型] ([物品类型]) values (?)"), {S::fromUtf8(type)});
        addItem(S("A02"), S("铅笔"), S("文具"));
        addItem(S("A01"), S("钢笔"), S("文具"));
        addItem(S("B01"), S("墨盒"), S("耗材"));
        addItem(S("C01"), S("奇怪"), S("O'Brien类"));
    }
    void TearDown() override
    {
        forms.clear();
        windows.reset();
        DataModuleTest::TearDown();
    }
    void addItem(const QString &number, const QString &name, const QString &type)
    {
        db().exec(S("insert into [物品管理] ([物品编号],[物品名称],[物品类型]) values (?,?,?)"), {number, name, type});
    }

    // The item register's tree: "物品类型" listing all, the types beside it.
    RecordModule itemModule()
    {
        RecordModule m;
        m.table = S("物品管理");
        m.noEmployee = true;
        m.unscoped = true;
        m.showListsAll = true;
        m.listOrder = S(" order by [物品编号]");
        m.columns = {moduleColumn(S("物品编号"), 80), moduleColumn(S("物品名称"), 100)};
        m.categories = {CategoryNode{.column = S("物品类型"), .fromDictionary = true, .picture = 2, .listsAll = true,
                                     .valuesBeside = true}};
        return m;
    }
    // The contacts' tree: "我的好友" listing all, "性别" over 男 and 女.
    RecordModule contactModule()
    {
        RecordModule m;
        m.table = S("人事档案");
        m.noEmployee = true;
        m.unscoped = true;
        m.listOrder = S(" order by [编号]");
        m.columns = {moduleColumn(S("编号"), 80), moduleColumn(S("姓名"), 100)};
        m.categories = {CategoryNode{.column = {}, .fromDictionary = false, .caption = S("我的好友"), .listsAll = true},
                        CategoryNode{.column = S("性别"), .fixedValues = {S("男"), S("女")}, .fromDictionary = false}};
        return m;
    }
    RecordListForm &open(RecordModule m)
    {
        forms.push_back(std::make_unique<RecordListForm>(windows->context(), std::move(m), S("TfrmTest")));
        forms.back()->setListMode(ListMode::lmManage);
        return *forms.back();
    }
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
    auto *tree = form.findChild<QTreeWidget *>(S("TreeView2"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(topCaptions(tree), (QStringList{S("物品类型"), S("文具"), S("O'Brien类"), S("耗材")}));
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(tree->topLevelItem(0)->data(0, kTreePictureRole).toInt(), 2);
    EXPECT_EQ(column(form, S("物品编号")), (QStringList{S("A01"), S("A02"), S("B01"), S("C01")})) << "a showing lists all";

    struct Case {
        int node;
        QStringList numbers;
    };
    for (const Case &c : {Case{1, {S("A01"), S("A02")}}, Case{2, {S("C01")}}, Case{3, {S("B01")}},
                          Case{0, {S("A01"), S("A02"), S("B01"), S("C01")}}}) {
        form.trees().filterCat(tree->topLevelItem(c.node));
        EXPECT_EQ(column(form, S("物品编号")), c.numbers) << c.node;
    }
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(CategoryTopTest, AContactsTreeListsAllFromItsFirstNodeAndFiltersOnlyBelowItsSecond)
{
    db().exec(S("insert into [人事档案] ([编号],[姓名],[性别]) values ('1','张三','男'),('2','李芳','女'),('3','王五','男')"));
    RecordListForm &form = open(contactModule());
    form.loadWindowData();
    auto *tree = form.findChild<QTreeWidget *>(S("TreeView2"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(topCaptions(tree), (QStringList{S("我的好友"), S("性别")}));
    QTreeWidgetItem *gender = tree->topLevelItem(1);
    ASSERT_EQ(gender->childCount(), 2);
    EXPECT_EQ(gender->child(0)->text(0), S("男"));
    EXPECT_FALSE(form.recordSet().isOpen()) << "the opener lists the rows";

    form.trees().filterCat(tree->topLevelItem(0));
    EXPECT_EQ(column(form, S("编号")), (QStringList{S("1"), S("2"), S("3")}));
    form.trees().filterCat(gender->child(1));
    EXPECT_EQ(column(form, S("姓名")), QStringList{S("李芳")});
    form.trees().filterCat(gender);
    EXPECT_EQ(column(form, S("姓名")), QStringList{S("李芳")}) << "a click on 性别 changes nothing";
    form.trees().filterCat(gender->child(0));
    EXPECT_EQ(column(form, S("编号")), (QStringList{S("1"), S("3")}));
}

TEST_P(CategoryTopTest, APickFocusesTheBoxTheFieldNames)
{
    RecordModule m;
    m.table = S("物品领用");
    m.noEmployee = true;
    m.unscoped = true;
    m.columns = {moduleColumn(S("物品编号"), 80)};
    EditField number = editField(S("物品编号"), S("物品编号："), EditField::Kind::Text);
    number.picker = S("TfrmSelTest");
    number.pickerButton = S("SpeedButton5");
    number.lookupCopied = {{S("物品编号"), S("物品编号")}, {S("物品名称"), S("物品名称")}};
    number.pickFocus = S("领用数量");
    m.edit.fields = {number, editField(S("物品名称"), S("物品名称："), EditField::Kind::Text),
                     editField(S("领用数量"), S("领用数量："), EditField::Kind::Number)};
    m.edit.employeeArea = false;
    RecordListForm &form = open(std::move(m));
    form.openList(S("select * from [物品领用]"));
    auto *picker = windows->as<CodePicker>(S("TfrmSelTest"));
    ASSERT_NE(picker, nullptr);
    bool checked = false;
    QTimer::singleShot(0, [&] {
        RecordEditForm &edit = *form.editForm();
        edit.findChild<QLineEdit *>(S("物品名称"))->setFocus();
        QTimer::singleShot(0, [&] {
            picker->recordSet().setRecNo(2);
            picker->choose();
        });
        edit.findChild<QToolButton *>(S("SpeedButton5"))->click();
        EXPECT_EQ(edit.findChild<QLineEdit *>(S("物品编号"))->text(), S("A02"));
        EXPECT_EQ(edit.findChild<QLineEdit *>(S("物品名称"))->text(), S("铅笔"));
        EXPECT_EQ(edit.focusWidget(), edit.findChild<QLineEdit *>(S("领用数量")));
        checked = true;
        edit.findChild<QPushButton *>(S("BitBtn3"))->click();
    });
    form.addRecord();
    EXPECT_TRUE(checked);
}

} // namespace
