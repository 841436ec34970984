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

using namespace Qt::StringLiterals;

namespace {

// Holds the contacts window in manage mode and finds its parts by object name. The edit window is
// modal, so the tests queue their steps with a timer before they click the button that opens it.
class ContactsTest : public AssistantTest {
protected:
    void prepare() override
    {
        AssistantTest::prepare();
        list = windows->as<RecordListForm>(u"TfrmFriend"_s);
        ASSERT_NE(list, nullptr);
        list->setListMode(ListMode::lmManage);
    }
    void insertContact(const QString &name, const QString &sex, const QString &mobile = {})
    {
        // The values go in as parameters, so a name such as O'Neil needs no quoting.
        db().exec(u"insert into [好友] ([姓名],[性别],[移动电话]) values (?,?,?)"_s, {name, sex, mobile});
    }
    // The list as the page opens it: the tree read and every contact listed.
    void openAll()
    {
        list->loadWindowData();
        list->openList(u"select * from [好友] order by [姓名]"_s);
    }
    // Asks the list for its edit window each time, so nothing is kept from one opening to the
    // next.
    RecordEditForm &edit() { return *list->editForm(); }
    QToolButton *button(const char *name) { return list->findChild<QToolButton *>(QString::fromLatin1(name)); }
    // The boxes are named after their fields in Chinese, hence UTF-8 here and Latin-1 for the
    // buttons.
    QLineEdit *box(const char *name) { return edit().findChild<QLineEdit *>(QString::fromUtf8(name)); }
    QComboBox *sex() { return edit().findChild<QComboBox *>(u"性别"_s); }
    QTreeWidget *tree() { return list->findChild<QTreeWidget *>(u"TreeView2"_s); }
    // Reads the table itself, in the order of entry, while listed() reads what the window shows.
    // Checking both tells a row that was saved from one that is only displayed.
    QStringList contactRows() { return tableRows(db(), u"好友"_s, {u"姓名"_s, u"性别"_s, u"生日"_s}, u"order by [sid]"_s); }
    QStringList listed()
    {
        QStringList out;
        for (int row = 0; row < list->recordSet().recordCount(); ++row)
            out << list->recordSet().valueAt(row, u"姓名"_s).toString();
        return out;
    }

    RecordListForm *list = nullptr;
};
KORVAN_ENGINES(ContactsTest);

TEST_P(ContactsTest, TheTreeListsAllOrOneSexByName)
{
    insertContact(u"王五"_s, u"男"_s);
    insertContact(u"李四"_s, u"女"_s);
    insertContact(u"张三"_s, u"女"_s);
    openAll();
    QStringList nodes;
    // The iterator goes depth first, so 男 and 女 come right after their parent 性别; only the other
    // two are top nodes.
    for (QTreeWidgetItemIterator it(tree()); *it; ++it)
        nodes << (*it)->text(0);
    EXPECT_EQ(nodes, (QStringList{u"我的好友"_s, u"性别"_s, u"男"_s, u"女"_s}));
    EXPECT_EQ(tree()->topLevelItemCount(), 2);
    // Needs the recursive flag, because 女 is not a top node.
    const QList<QTreeWidgetItem *> women = tree()->findItems(u"女"_s, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(women.size(), 1);
    list->trees().filterCat(women.first());
    // By name means code point order here, not pinyin: 张 is U+5F20, 李 U+674E and 王 U+738B. The
    // contacts were added in the opposite order, so the result cannot come from the order of
    // entry.
    EXPECT_EQ(listed(), (QStringList{u"张三"_s, u"李四"_s}));
    // "性别" leaves the list as it is; "我的好友" lists everyone by name.
    list->trees().filterCat(tree()->topLevelItem(1));
    EXPECT_EQ(listed(), (QStringList{u"张三"_s, u"李四"_s}));
    list->trees().filterCat(tree()->topLevelItem(0));
    EXPECT_EQ(listed(), (QStringList{u"张三"_s, u"李四"_s, u"王五"_s}));
    EXPECT_TRUE(script.shown().isEmpty());

    DataGrid *grid = list->grid();
    EXPECT_FALSE(grid->rowNumbersVisible());
    // The footer of the first column counts the contacts listed, all three after the last filter.
    EXPECT_EQ(grid->footerText(1), u"3"_s);
    QStringList widths;
    // Grid columns are numbered from 1, so the last one equals the size.
    for (int c = 1; c <= grid->columns().size(); ++c)
        widths << u"%1 %2"_s.arg(grid->columnTitle(c)).arg(grid->columnWidth(c));
    EXPECT_EQ(widths, (QStringList{u"姓名 80"_s, u"性别 50"_s, u"生日 80"_s, u"家庭电话 100"_s, u"公司电话 100"_s,
                                   u"移动电话 100"_s, u"ＱＱ号码 100"_s, u"ＭＳＮ号 100"_s, u"电子邮件 100"_s, u"个人网站 100"_s,
                                   u"备注 200"_s}));
    QStringList captions;
    for (QToolButton *b : list->findChild<QWidget *>(u"Image1"_s)->findChildren<QToolButton *>())
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{u"添加好友"_s, u"修改信息"_s, u"删除好友"_s, u"好友查询"_s, u"全部好友"_s, u"报表打印"_s,
                                     u"报表设计"_s, u"导出数据"_s, u"导入数据"_s, u"关闭窗口"_s}));
}

TEST_P(ContactsTest, NameAndSexAreBothNeededAndContinuingLeavesABlankRow)
{
    openAll();
    // Queued before the click on addButton, which returns only when the edit window closes. All of
    // these steps run while that click is waiting.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), u"添加好友"_s);
        EXPECT_EQ(edit().focusWidget(), box("姓名"));
        EXPECT_EQ(edit().findChild<QPushButton *>(u"BitBtn1"_s)->toolTip(), u"保存并继续添加好友"_s);
        EXPECT_EQ(edit().findChild<QPushButton *>(u"BitBtn2"_s)->toolTip(), u"保存并关闭窗口"_s);
        EXPECT_EQ(edit().findChild<QPushButton *>(u"BitBtn3"_s)->toolTip(), u"不保存直接关闭窗口"_s);
        EXPECT_EQ(edit().findChild<QPushButton *>(u"BitBtn3"_s)->text(), u"取消关闭"_s);
        // Neither: the focus on the name.
        click(&edit(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"姓名和性别必须填写！"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(edit().focusWidget(), box("姓名"));
        // A name without a sex: the focus on the sex.
        typeInto(box("姓名"), u"O'Neil"_s);
        click(&edit(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"姓名和性别必须填写！"_s);
        // An editable combo box may report the focus on itself or on its inner line edit; either
        // is right.
        EXPECT_TRUE(edit().focusWidget() == sex() || edit().focusWidget() == sex()->lineEdit());
        EXPECT_TRUE(contactRows().isEmpty());
        // A typed sex is taken as it is.
        EXPECT_EQ(sex()->count(), 2);
        // Typed into the line edit, not picked from the two entries, so free text has to reach the
        // record.
        typeInto(sex()->lineEdit(), u"男"_s);
        click(&edit(), "BitBtn1");
        // BitBtn1 has saved the row and left the window open. The columns are joined by bars, and
        // the birthday left blank is stored as null, not as an empty text or today's date.
        EXPECT_EQ(contactRows(), QStringList{u"O'Neil|男|<null>"_s});
        // The next row is blank, not even a date.
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        for (const char *field : {"姓名", "生日", "移动电话"})
            EXPECT_TRUE(list->recordSet().value(QString::fromUtf8(field)).isNull()) << field;
        EXPECT_EQ(sex()->currentText(), QString());
        EXPECT_EQ(edit().focusWidget(), box("姓名"));
        // The new record is given a name and then dropped by BitBtn3; the checks after the click
        // find just O'Neil in the table and in the list.
        typeInto(box("姓名"), u"丢弃"_s);
        click(&edit(), "BitBtn3");
    });
    button("addButton")->click();
    EXPECT_EQ(contactRows(), QStringList{u"O'Neil|男|<null>"_s});
    EXPECT_EQ(listed(), QStringList{u"O'Neil"_s});

    // 保存退出 says nothing; 修改信息 edits the current contact.
    script.clear();
    // Only one contact is left, so it is the current one, and the value can be read back without a
    // condition.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), u"修改好友信息"_s);
        typeInto(box("移动电话"), u"13800000000"_s);
        click(&edit(), "BitBtn2");
    });
    button("editButton")->click();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(db().scalar(u"select [移动电话] from [好友]"_s).toString(), u"13800000000"_s);
}

TEST_P(ContactsTest, DeletingAsksFirst)
{
    insertContact(u"张三"_s, u"男"_s);
    openAll();
    button("deleteButton")->click();
    EXPECT_EQ(script.last().text, u"是否确定删除当前好友？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    // The question's text, caption and icon are read after the first click; Yes is scripted for
    // the second, which must remove the contact.
    script.answer(Prompt::Answer::Yes);
    button("deleteButton")->click();
    EXPECT_TRUE(contactRows().isEmpty());
}

// answerQueries puts the real query builder behind the window's query, so the text after "where"
// comes from the builder and the list is opened again with it.
TEST_P(ContactsTest, TheQueryReopensTheContactsUnderTheOperatorsConditions)
{
    insertContact(u"张三"_s, u"男"_s);
    insertContact(u"李四"_s, u"女"_s);
    insertContact(u"O'Neil"_s, u"男"_s);
    openAll();
    answerQueries([](TfrmfindZp &zp) { BuilderInput::textCondition(&zp, "姓名", "=", u"张三"_s); });
    button("queryButton")->click();
    EXPECT_EQ(queryTitle, u"我的好友_高级查询"_s);
    EXPECT_EQ(listed(), QStringList{u"张三"_s});
    // The second query has to replace the first. Were both conditions kept, no contact could be 张三
    // and O'Neil at once and the list would be empty. The apostrophe also has to survive being
    // written into the condition.
    answerQueries([](TfrmfindZp &zp) { BuilderInput::textCondition(&zp, "姓名", "=", u"O'Neil"_s); });
    button("queryButton")->click();
    EXPECT_EQ(listed(), QStringList{u"O'Neil"_s});
    button("showAllButton")->click();
    EXPECT_EQ(listed().size(), 3);
    // These are field names, not grid titles: qq here is the column shown as ＱＱ号码.
    EXPECT_EQ(list->module().queryFields.all(),
              (QStringList{u"姓名"_s, u"性别"_s, u"家庭电话"_s, u"公司电话"_s, u"移动电话"_s, u"qq"_s, u"msn"_s, u"email"_s,
                           u"个人网站"_s, u"备注"_s, u"生日"_s}));
    // A condition may use the contacts' own fields but must be a single expression; the semicolon
    // and the statement after it make the parser throw.
    EXPECT_THROW(cond::bareCondition(u"[姓名]='a';drop table [好友]"_s, cond::conditionOptions(list->module().queryFields.all())),
                 expr::ExprError);
}

} // namespace
