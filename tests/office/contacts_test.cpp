// The contacts TfrmFriend and the contact window TfrmaddFriend as an
// operator drives them, on both engines: the tree, the grid, the checks of
// name and sex, 保存继续 with a blank row, 取消关闭, the delete and the query
// over the contacts' own fields.
#include "office/assistant_fixture.h"

#include "frame/query/condition.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "platform/expr/expr.h"
#include "platform/ui/datagrid.h"
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using S = QString;

class ContactsTest : public AssistantTest {
protected:
    void prepare() override
    {
        AssistantTest::prepare();
        list = windows->as<RecordListForm>(S("TfrmFriend"));
        ASSERT_NE(list, nullptr);
        list->setListMode(ListMode::lmManage);
    }
    void insertContact(const S &name, const S &sex, const S &mobile = {})
    {
        db().exec(S("insert into [好友] ([姓名],[性别],[移动电话]) values (?,?,?)"), {name, sex, mobile});
    }
    // The list as the page opens it: the tree read and every contact listed.
    void openAll()
    {
        list->loadWindowData();
        list->openList(S("select * from [好友] order by [姓名]"));
    }
    RecordEditForm &edit() { return *list->editForm(); }
    QToolButton *button(const char *name) { return list->findChild<QToolButton *>(S::fromLatin1(name)); }
    QLineEdit *box(const char *name) { return edit().findChild<QLineEdit *>(S::fromUtf8(name)); }
    QComboBox *sex() { return edit().findChild<QComboBox *>(S("性别")); }
    QTreeWidget *tree() { return list->findChild<QTreeWidget *>(S("TreeView2")); }
    QStringList contactRows() { return tableRows(db(), S("好友"), {S("姓名"), S("性别"), S("生日")}, S("order by [sid]")); }
    QStringList listed()
    {
        QStringList out;
        for (int row = 0; row < list->recordSet().recordCount(); ++row)
            out << list->recordSet().valueAt(row, S("姓名")).toString();
        return out;
    }

    RecordListForm *list = nullptr;
};
KORVAN_ENGINES(ContactsTest);

TEST_P(ContactsTest, TheTreeListsAllOrOneSexByName)
{
    insertContact(S("王五"), S("男"));
    insertContact(S("李四"), S("女"));
    insertContact(S("张三"), S("女"));
    openAll();
    QStringList nodes;
    for (QTreeWidgetItemIterator it(tree()); *it; ++it)
        nodes << (*it)->text(0);
    EXPECT_EQ(nodes, (QStringList{S("我的好友"), S("性别"), S("男"), S("女")}));
    EXPECT_EQ(tree()->topLevelItemCount(), 2);
    const QList<QTreeWidgetItem *> women = tree()->findItems(S("女"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(women.size(), 1);
    list->trees().filterCat(women.first());
    EXPECT_EQ(listed(), (QStringList{S("张三"), S("李四")}));
    // "性别" leaves the list as it is; "我的好友" lists everyone by name.
    list->trees().filterCat(tree()->topLevelItem(1));
    EXPECT_EQ(listed(), (QStringList{S("张三"), S("李四")}));
    list->trees().filterCat(tree()->topLevelItem(0));
    EXPECT_EQ(listed(), (QStringList{S("张三"), S("李四"), S("王五")}));
    EXPECT_TRUE(script.shown().isEmpty());

    DataGrid *grid = list->grid();
    EXPECT_FALSE(grid->rowNumbersVisible());
    EXPECT_EQ(grid->footerText(1), S("3"));
    QStringList widths;
    for (int c = 1; c <= grid->columns().size(); ++c)
        widths << S("%1 %2").arg(grid->columnTitle(c)).arg(grid->columnWidth(c));
    EXPECT_EQ(widths, (QStringList{S("姓名 80"), S("性别 50"), S("生日 80"), S("家庭电话 100"), S("公司电话 100"),
                                   S("移动电话 100"), S("qq 100"), S("msn 100"), S("email 100"), S("个人网站 100"),
                                   S("备注 200")}));
    QStringList captions;
    for (QToolButton *b : list->findChild<QWidget *>(S("Image1"))->findChildren<QToolButton *>())
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{S("添加好友"), S("修改信息"), S("删除好友"), S("好友查询"), S("全部好友"), S("报表打印"),
                                     S("报表设计"), S("导出数据"), S("导入数据"), S("关闭窗口")}));
}

TEST_P(ContactsTest, NameAndSexAreBothNeededAndContinuingLeavesABlankRow)
{
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), S("添加好友"));
        EXPECT_EQ(edit().focusWidget(), box("姓名"));
        EXPECT_EQ(edit().findChild<QPushButton *>(S("BitBtn1"))->toolTip(), S("保存并继续添加好友"));
        EXPECT_EQ(edit().findChild<QPushButton *>(S("BitBtn2"))->toolTip(), S("保存并关闭窗口"));
        EXPECT_EQ(edit().findChild<QPushButton *>(S("BitBtn3"))->toolTip(), S("不保存直接关闭窗口"));
        EXPECT_EQ(edit().findChild<QPushButton *>(S("BitBtn3"))->text(), S("取消关闭"));
        // Neither: the focus on the name.
        click(&edit(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("姓名和性别必须填写！"));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(edit().focusWidget(), box("姓名"));
        // A name without a sex: the focus on the sex.
        typeInto(box("姓名"), S("O'Neil"));
        click(&edit(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("姓名和性别必须填写！"));
        EXPECT_TRUE(edit().focusWidget() == sex() || edit().focusWidget() == sex()->lineEdit());
        EXPECT_TRUE(contactRows().isEmpty());
        // A typed sex is taken as it is.
        EXPECT_EQ(sex()->count(), 2);
        typeInto(sex()->lineEdit(), S("男"));
        click(&edit(), "BitBtn1");
        EXPECT_EQ(contactRows(), QStringList{S("O'Neil|男|<null>")});
        // The next row is blank, not even a date.
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        for (const char *field : {"姓名", "生日", "移动电话"})
            EXPECT_TRUE(list->recordSet().value(S::fromUtf8(field)).isNull()) << field;
        EXPECT_EQ(sex()->currentText(), S(""));
        EXPECT_EQ(edit().focusWidget(), box("姓名"));
        typeInto(box("姓名"), S("丢弃"));
        click(&edit(), "BitBtn3");
    });
    button("addButton")->click();
    EXPECT_EQ(contactRows(), QStringList{S("O'Neil|男|<null>")});
    EXPECT_EQ(listed(), QStringList{S("O'Neil")});

    // 保存退出 says nothing; 修改信息 edits the current contact.
    script.clear();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), S("修改好友信息"));
        typeInto(box("移动电话"), S("13800000000"));
        click(&edit(), "BitBtn2");
    });
    button("editButton")->click();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(db().scalar(S("select [移动电话] from [好友]")).toString(), S("13800000000"));
}

TEST_P(ContactsTest, DeletingAsksFirst)
{
    insertContact(S("张三"), S("男"));
    openAll();
    button("deleteButton")->click();
    EXPECT_EQ(script.last().text, S("是否确定删除当前好友？"));
    EXPECT_EQ(script.last().caption, S("删除确认"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    script.answer(Prompt::Answer::Yes);
    button("deleteButton")->click();
    EXPECT_TRUE(contactRows().isEmpty());
}

TEST_P(ContactsTest, TheQueryReopensTheContactsUnderTheOperatorsConditions)
{
    insertContact(S("张三"), S("男"));
    insertContact(S("李四"), S("女"));
    insertContact(S("O'Neil"), S("男"));
    openAll();
    answerQueries([](TfrmfindZp &zp) { BuilderInput::textCondition(&zp, "姓名", "=", S("张三")); });
    button("queryButton")->click();
    EXPECT_EQ(queryTitle, S("我的好友_高级查询"));
    EXPECT_EQ(listed(), QStringList{S("张三")});
    answerQueries([](TfrmfindZp &zp) { BuilderInput::textCondition(&zp, "姓名", "=", S("O'Neil")); });
    button("queryButton")->click();
    EXPECT_EQ(listed(), QStringList{S("O'Neil")});
    button("showAllButton")->click();
    EXPECT_EQ(listed().size(), 3);
    EXPECT_EQ(list->module().queryFields.all(),
              (QStringList{S("姓名"), S("性别"), S("家庭电话"), S("公司电话"), S("移动电话"), S("qq"), S("msn"), S("email"),
                           S("个人网站"), S("备注"), S("生日")}));
    EXPECT_THROW(cond::bareCondition(S("[姓名]='a';drop table [好友]"), cond::conditionOptions(list->module().queryFields.all())),
                 expr::ExprError);
}

} // namespace
