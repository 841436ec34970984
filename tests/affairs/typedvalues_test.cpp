// What the affairs add windows store is checked before anything is asked:
// a typed value that is no number or beyond its column, and an amount the
// window computes from a typed one beyond its column, are refused naming the
// box as the window labels it, with the focus on it, no question asked and
// nothing written, on both engines. A share of the largest base is stored as
// computed, never wrapped.
#include "affairs/insurance/insurancemodule.h"
#include "affairs_fixture.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "support/shippedkinds.h"
#include "support/tablerows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class TypedValues : public AffairsWindowTest {
protected:
    void prepare() override
    {
        signInOn(QDate(2024, 5, 6));
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[职务],[基本工资]) "
                    "values ('1001','张三','总公司\\生产部','工人',3000),('1002','李四','总公司\\生产部','工人',3000)"_s);
        clearShippedKinds(db());
        // Types whose base is the largest a box takes, their shares within
        // what the columns hold or, at 200 %, beyond it.
        db().exec(u"insert into [保险类型] ([保险类型],[保险周期],[保险基数],[个人支付比例],[个人支付金额],[单位支付比例],[单位支付金额]) "
                    "values ('养老保险',1,999999999999999,8,0,16,0),('个人加倍',1,999999999999999,200,0,16,0),"
                    "('单位加倍',1,999999999999999,8,0,200,0)"_s);
        pickedColumns = {u"所属部门"_s, u"职务"_s, u"基本工资"_s};
        registerWindows();
    }
    static QLineEdit *line(RecordEditForm &e, const QString &name) { return e.findChild<QLineEdit *>(name); }
    static QComboBox *combo(RecordEditForm &e, const char *name) { return e.findChild<QComboBox *>(QString::fromLatin1(name)); }
    static void choose(RecordEditForm &e, const char *box, const QString &item)
    {
        QComboBox *c = combo(e, box);
        c->setCurrentIndex(c->findText(item));
        ASSERT_GE(c->currentIndex(), 0) << item.toStdString();
        Q_EMIT c->activated(c->currentIndex());
    }
    int rowsOf(const QString &table) { return db().scalar(u"select count(*) from [%1]"_s.arg(table)).toInt(); }
};
KORVAN_ENGINES(TypedValues);

TEST_P(TypedValues, ValuesTheSaveWouldStoreAreRefusedBeforeItsQuestionNamingTheBox)
{
    using Fill = std::function<void(RecordEditForm &)>;
    const auto typed = [](const char *box, const char *text) {
        return [=](RecordEditForm &e) { typeInto(line(e, QString::fromUtf8(box)), QString::fromUtf8(text)); };
    };
    const auto insurance = [](const char *type, Fill more = {}) {
        return [=](RecordEditForm &e) {
            choose(e, "DBComboBox1", QString::fromUtf8(type));
            if (more)
                more(e);
        };
    };
    const auto item = [](const char *box, const char *text, Fill more) {
        return [=](RecordEditForm &e) {
            combo(e, box)->setEditText(QString::fromUtf8(text));
            more(e);
        };
    };
    const auto payRise = [](const char *pay) {
        return [=](RecordEditForm &e) {
            e.tickBox(u"新基本工资"_s)->click();
            typeInto(line(e, u"DBEdit6"_s), QString::fromUtf8(pay));
            combo(e, "DBComboBox2")->setEditText(u"调岗"_s);
        };
    };
    struct Case {
        const char *window;
        const char *table;
        Fill fill;
        const char *message;
        const char *focus;
    };
    const Case cases[] = {
        // 添加保险: the shares computed from the base, and a share typed.
        {"TfrmBaoXian", "保险管理", insurance("个人加倍"), "【个人支付】超出允许的范围（整数部分最多15位）！", "DBEdit6"},
        {"TfrmBaoXian", "保险管理", insurance("单位加倍"), "【单位支付】超出允许的范围（整数部分最多15位）！", "DBEdit7"},
        {"TfrmBaoXian", "保险管理", insurance("养老保险", typed("DBEdit6", "abc")), "【个人支付】必须输入数字！", "DBEdit6"},
        {"TfrmBaoXian", "保险管理", insurance("养老保险", typed("DBEdit5", "1234567890123456")),
         "【保险基数】超出允许的范围（整数部分最多15位）！", "DBEdit5"},
        // 新签合同: the pays as the window labels them.
        {"TfrmHeTong", "合同管理", item("DBComboBox1", "劳动合同", typed("试用期基本工资", "abc")), "【试用工资】必须输入数字！",
         "试用期基本工资"},
        {"TfrmHeTong", "合同管理", item("DBComboBox1", "劳动合同", typed("转正后基本工资", "1234567890123456")),
         "【转正工资】超出允许的范围（整数部分最多15位）！", "转正后基本工资"},
        // 添加考核 and 添加奖惩.
        {"TfrmKaohe", "考核管理", item("DBComboBox1", "季度考核", typed("DBEdit6", "abc")), "【考核分值】必须输入数字！", "DBEdit6"},
        {"TfrmJiangCheng", "奖惩管理", item("DBComboBox1", "全勤", typed("DBEdit10", "1234567890123456")),
         "【奖惩金额】超出允许的范围（整数部分最多15位）！", "DBEdit10"},
        // 添加员工调动: the box beside the tick 新工资.
        {"TfrmDiaoDong", "员工调动", payRise("abc"), "【新工资】必须输入数字！", "DBEdit6"},
        {"TfrmDiaoDong", "员工调动", payRise("1234567890123456"), "【新工资】超出允许的范围（整数部分最多15位）！", "DBEdit6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        RecordListForm *list = manageList(c.window, QString::fromUtf8(c.table));
        pick({u"1001"_s, u"1002"_s});
        bool shown = false;
        whenShown(list->editForm(), [&] {
            shown = true;
            RecordEditForm &e = *list->editForm();
            c.fill(e);
            script.clear();
            script.answer(Prompt::Answer::Yes);
            e.findChild<QPushButton *>(u"BitBtn1"_s)->click();
            EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.message)}) << "no question before the refusal";
            EXPECT_EQ(script.shown().value(0).caption, u"提示"_s);
            QWidget *focus = e.findChild<QWidget *>(QString::fromUtf8(c.focus));
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(e.focusWidget(), focus);
            EXPECT_TRUE(e.isVisible()) << "the window stays open";
            EXPECT_EQ(rowsOf(QString::fromUtf8(c.table)), 0) << "nothing written";
            e.findChild<QPushButton *>(u"BitBtn3"_s)->click();
        });
        list->addRecord();
        EXPECT_TRUE(shown);
        EXPECT_EQ(rowsOf(QString::fromUtf8(c.table)), 0);
    }
}

// The largest base with 8 % and 16 %: the shares are what the formula gives,
// shown and stored as such, never a wrapped amount.
TEST_P(TypedValues, TheSharesOfTheLargestBaseAreStoredAsComputed)
{
    RecordListForm *list = manageList("TfrmBaoXian", u"保险管理"_s);
    pick({u"1001"_s});
    const double personal = Insurance::contribution(999999999999999, 8, 0);
    const double company = Insurance::contribution(999999999999999, 16, 0);
    ASSERT_GT(personal, 7.9e13);
    ASSERT_GT(company, 1.5e14);
    whenShown(list->editForm(), [&] {
        RecordEditForm &e = *list->editForm();
        choose(e, "DBComboBox1", u"养老保险"_s);
        EXPECT_EQ(line(e, u"DBEdit5"_s)->text(), u"999999999999999"_s);
        EXPECT_FALSE(line(e, u"DBEdit6"_s)->text().startsWith(u'-'));
        EXPECT_FALSE(line(e, u"DBEdit7"_s)->text().startsWith(u'-'));
        script.answer(Prompt::Answer::Yes);
        e.findChild<QPushButton *>(u"BitBtn1"_s)->click();
    });
    list->addRecord();
    EXPECT_EQ(script.texts(), (QStringList{u"是否确定进行批量添加？"_s, u"操作成功！"_s}));
    const Rows stored = db().query(u"select [个人支付金额],[单位支付金额] from [保险管理]"_s);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_NEAR(stored.data.first().at(0).toDouble(), personal, 0.05);
    EXPECT_NEAR(stored.data.first().at(1).toDouble(), company, 0.05);
}

} // namespace
