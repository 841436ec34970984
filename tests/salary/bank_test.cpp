// The bank payroll list TfrmBank as an operator uses it: a set, month and
// item chosen, the lines composed into the operator's rows of [银行代发],
// shown in the grid and exported; the text file checked byte for byte.
#include "setup_fixture.h"

#include "platform/db/db.h"
#include "platform/text/gbk.h"
#include "platform/ui/datagrid.h"
#include "platform/workbook/workbookreader.h"
#include "salary/payroll/bankDlg.h"
#include "platform/text/textutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

class BankPayroll : public SalarySetup {
protected:
    void prepare() override
    {
        SalarySetup::prepare();
        insertSet(S("管理人员"));
        insertSet(S("生产人员"));
        insertItem(S("生产人员"), 1, S("基本工资"));
        insertItem(S("生产人员"), 2, S("实发工资"));
        insertRows();
    }
    // Entered out of number order; A002 works outside the operator's scope.
    void insertRows()
    {
        insertSalary(S("2024-05"), S("A002"), S("李四"), S("总公司\\销售部"), S("6222002"), 88);
        insertSalary(S("2024-05"), S("A001"), S(" 张三"), S("总公司\\生产部"), S("6222001 "), 1234.505);
        insertSalary(S("2024-04"), S("A001"), S("张三"), S("总公司\\生产部"), S("6222001"), 1000);
    }
    // The salary rows as prepare() wrote them, after a case changed them.
    void prepareRowsAgain()
    {
        db().exec(S("delete from [工资管理]"));
        insertRows();
    }
    void insertSalary(const S &month, const S &number, const S &name, const S &dep, const S &account, const QVariant &pay)
    {
        db().exec(S("insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[身份证号],[银行账号],[工资1],[工资2]) "
                    "values (?,?,?,?,?,?,?,?,?)"),
                  {S("生产人员"), month, number, name, dep, S("110101199001011234"), account, 1, pay});
    }
    TfrmBank *window() { return open<TfrmBank>("TfrmBank"); }
    static QComboBox *combo(QWidget *w, int n) { return child<QComboBox>(w, S("ComboBox%1").arg(n).toUtf8().constData()); }
    static QLineEdit *edit(QWidget *w, int n) { return child<QLineEdit>(w, S("Edit%1").arg(n).toUtf8().constData()); }
    // Chooses `text` from a drop-down list as the operator does.
    static void choose(QComboBox *box, const S &text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        Q_EMIT box->activated(i);
    }
    static void type(QComboBox *box, const S &text) { box->setEditText(text); }
    // 生产人员, 2024-05, 实发工资; outputs 员工编号, 员工姓名, 银行账号; "|",
    // 2 decimals, "#", titles ticked.
    void fillBoxes(TfrmBank *w)
    {
        choose(combo(w, 11), S("生产人员"));
        choose(combo(w, 12), S("2024-05"));
        choose(combo(w, 13), S("实发工资"));
        type(combo(w, 1), S("员工编号"));
        type(combo(w, 2), S("员工姓名"));
        type(combo(w, 3), S("银行账号"));
        type(combo(w, 10), S("|"));
        edit(w, 2)->setText(S("2"));
        edit(w, 3)->setText(S("#"));
        child<QCheckBox>(w, "CheckBox1")->setChecked(true);
    }
    // 导出到文本 (or another export button) into a new file; the file's
    // bytes, or nothing when no file was written.
    std::optional<QByteArray> exportFile(TfrmBank *w, const char *button = "SpeedButton2", const char *extension = ".txt")
    {
        const S base = files.filePath(S("bank%1").arg(++exports));
        script.answerText(base);
        click(w, button);
        QFile file(base + S::fromLatin1(extension));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }
    QStringList bankRows(const S &opr = S("admin"))
    {
        return tableRows(db(), S("银行代发"),
                         {S("文本1"), S("文本2"), S("文本3"), S("文本4"), S("文本9"), S("文本8")},
                         S("where [opr]=? order by [sid]"), {opr});
    }
    bool folderIsEmpty() const { return QDir(files.path()).isEmpty(); }

    QTemporaryDir files;
    int exports = 0;
};
KORVAN_ENGINES(BankPayroll);

TEST_P(BankPayroll, TheWindowStartsEmptyAndKeepsDecimalsEndAndTitlesBetweenOpenings)
{
    TfrmBank *w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), S("银行代发"));
    EXPECT_EQ(combo(w, 11)->count(), 2);
    EXPECT_EQ(combo(w, 11)->itemText(0), S("管理人员"));
    EXPECT_EQ(combo(w, 11)->currentText(), S());
    EXPECT_EQ(combo(w, 9)->currentText(), S("代发金额"));
    EXPECT_EQ(edit(w, 2)->text(), S("2"));
    EXPECT_EQ(edit(w, 3)->text(), S());
    EXPECT_TRUE(child<QCheckBox>(w, "CheckBox1")->isChecked());
    EXPECT_EQ(combo(w, 4)->itemText(5), S("银行账号"));
    EXPECT_EQ(combo(w, 10)->itemText(2), S(" "));

    // A set lists its months newest first and its items in 序号 order.
    choose(combo(w, 11), S("生产人员"));
    EXPECT_EQ(combo(w, 12)->itemText(0), S("2024-05"));
    EXPECT_EQ(combo(w, 12)->itemText(1), S("2024-04"));
    EXPECT_EQ(combo(w, 13)->itemText(1), S("实发工资"));

    fillBoxes(w);
    edit(w, 1)->setText(S("某公司"));
    edit(w, 2)->setText(S("3"));
    child<QCheckBox>(w, "CheckBox1")->setChecked(false);
    click(w, "SpeedButton1");
    EXPECT_TRUE(w->list().isOpen());
    // Another choice closes the list.
    choose(combo(w, 13), S("基本工资"));
    EXPECT_FALSE(w->list().isOpen());

    w->hide();
    w->show();
    EXPECT_FALSE(w->list().isOpen());
    EXPECT_EQ(combo(w, 12)->currentText(), S());
    EXPECT_EQ(combo(w, 13)->currentText(), S());
    EXPECT_EQ(combo(w, 12)->count(), 2);
    EXPECT_EQ(edit(w, 1)->text(), S());
    EXPECT_EQ(combo(w, 1)->currentText(), S());
    EXPECT_EQ(combo(w, 10)->currentText(), S());
    EXPECT_EQ(edit(w, 2)->text(), S("3"));
    EXPECT_EQ(edit(w, 3)->text(), S("#"));
    EXPECT_FALSE(child<QCheckBox>(w, "CheckBox1")->isChecked());
}

// The file a bank reads, byte for byte; the grid shows the same lines in
// 员工编号 order, an employee outside the operator's scope included.
TEST_P(BankPayroll, TheTextFileHoldsTheLinesByteForByte)
{
    TfrmBank *w = window();
    fillBoxes(w);
    const std::optional<QByteArray> bytes = exportFile(w);
    ASSERT_TRUE(bytes.has_value()) << script.texts().join(S(" / ")).toStdString();
    const QByteArray expected = Gbk::encode(S("员工编号\t员工姓名\t银行账号\t代发金额\t ")) + "\r\n"
                              + "A001|\t" + Gbk::encode(S("张三")) + "|\t6222001|\t1234.51\t#\r\n"
                              + "A002|\t" + Gbk::encode(S("李四")) + "|\t6222002|\t88.00\t#";
    EXPECT_EQ(*bytes, expected);
    EXPECT_EQ(script.last().text.left(10), S("文件导出成功！路径为"));

    DataGrid *grid = w->grid();
    EXPECT_EQ(grid->columnTitle(1), S("员工编号"));
    EXPECT_EQ(grid->columnTitle(8), S("代发金额"));
    EXPECT_EQ(grid->columnTitle(9), S(" "));
    EXPECT_FALSE(grid->isColumnVisible(4));
    EXPECT_TRUE(grid->isColumnVisible(9));
    EXPECT_EQ(grid->cellText(0, 2), S("张三|"));
    EXPECT_EQ(grid->cellText(1, 8), S("88.00"));
    // The amount stands at the left like the texts, in the grid and its exports.
    const QModelIndex amount = grid->model()->index(0, 8);
    EXPECT_EQ(grid->model()->data(amount, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(grid->snapshot().columns.at(3).alignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(bankRows(), (QStringList{S("A001||张三||6222001||<null>|1234.505|#"), S("A002||李四||6222002||<null>|88|#")}));

    // Choosing an entry of an output combo rebuilds the list at once.
    choose(combo(w, 4), S("所属月份"));
    EXPECT_TRUE(grid->isColumnVisible(4));
    EXPECT_EQ(grid->cellText(0, 4), S("2024-05|"));
}

// Each variant changes the boxes (or the rows) of the must-show file and
// gives the lines of the file.
TEST_P(BankPayroll, VariantsOfTheTextFile)
{
    struct Case {
        const char *name;
        std::function<void(TfrmBank *)> change;
        QString text;
    };
    const Case cases[] = {
        {"0 decimals",
         [](TfrmBank *w) { w->findChild<QLineEdit *>(S("Edit2"))->setText(S("0")); },
         S("员工编号\t员工姓名\t银行账号\t代发金额\t \r\nA001|\t张三|\t6222001|\t1235\t#\r\nA002|\t李四|\t6222002|\t88\t#")},
        {"blank separator", [](TfrmBank *w) { type(combo(w, 10), S(" ")); },
         S("员工编号\t员工姓名\t银行账号\t代发金额\t \r\nA001\t张三\t6222001\t1234.51\t#\r\nA002\t李四\t6222002\t88.00\t#")},
        {"titles unticked", [](TfrmBank *w) { w->findChild<QCheckBox *>(S("CheckBox1"))->setChecked(false); },
         S(" \t \t \t \t \r\nA001|\t张三|\t6222001|\t1234.51\t#\r\nA002|\t李四|\t6222002|\t88.00\t#")},
        {"empty account", [this](TfrmBank *) { db().exec(S("update [工资管理] set [银行账号]='' where [员工编号]='A002'")); },
         S("员工编号\t员工姓名\t银行账号\t代发金额\t \r\nA001|\t张三|\t6222001|\t1234.51\t#\r\nA002|\t李四|\t|\t88.00\t#")},
        {"Null account and amount",
         [this](TfrmBank *) {
             db().exec(S("update [工资管理] set [银行账号]=null,[工资2]=null where [员工编号]='A002'"));
         },
         S("员工编号\t员工姓名\t银行账号\t代发金额\t \r\nA001|\t张三|\t6222001|\t1234.51\t#\r\nA002|\t李四|\t|\t\t#")},
        {"typed output", [](TfrmBank *w) { type(combo(w, 4), S("中国银行")); },
         S("员工编号\t员工姓名\t银行账号\t中国银行\t代发金额\t \r\nA001|\t张三|\t6222001|\t中国银行|\t1234.51\t#\r\n"
           "A002|\t李四|\t6222002|\t中国银行|\t88.00\t#")},
        {"amount as output 1", [](TfrmBank *w) { type(combo(w, 1), S("代发金额")); },
         S("代发金额\t员工姓名\t银行账号\t代发金额\t \r\n1234.505|\t张三|\t6222001|\t1234.51\t#\r\n88|\t李四|\t6222002|\t88.00\t#")},
        {"company, no amount, no end",
         [](TfrmBank *w) {
             type(combo(w, 2), S("单位信息"));
             w->findChild<QLineEdit *>(S("Edit1"))->setText(S(" 某公司"));
             type(combo(w, 9), S());
             w->findChild<QLineEdit *>(S("Edit3"))->setText(S());
         },
         S("员工编号\t单位信息\t银行账号\r\nA001|\t某公司|\t6222001|\r\nA002|\t某公司|\t6222002|")},
        {"no salary rows", [this](TfrmBank *) { db().exec(S("delete from [工资管理] where [所属月份]='2024-05'")); },
         S("员工编号\t员工姓名\t银行账号\t代发金额\t ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfrmBank *w = window();
        fillBoxes(w);
        c.change(w);
        const std::optional<QByteArray> bytes = exportFile(w);
        ASSERT_TRUE(bytes.has_value()) << script.texts().join(S(" / ")).toStdString();
        EXPECT_EQ(*bytes, Gbk::encode(c.text)) << Gbk::decode(*bytes).toStdString();
        w->hide();
        prepareRowsAgain();
    }
}

// The workbook and the Word file hold what the grid shows.
TEST_P(BankPayroll, TheWorkbookReadsBackTheGridsCells)
{
    TfrmBank *w = window();
    fillBoxes(w);
    const auto workbook = exportFile(w, "SpeedButton7", ".xlsx");
    ASSERT_TRUE(workbook.has_value()) << script.texts().join(S(" / ")).toStdString();
    const auto book = WorkbookReader::open(files.filePath(S("bank%1.xlsx").arg(exports)));
    ASSERT_TRUE(book.has_value());
    DataGrid *grid = w->grid();
    ASSERT_EQ(book->rowCount(), 3);
    EXPECT_EQ(book->header(), (QStringList{S("员工编号"), S("员工姓名"), S("银行账号"), S("代发金额"), S(" ")}));
    const int columns[] = {1, 2, 3, 9};
    const int bookColumns[] = {1, 2, 3, 5};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(book->cell(r + 2, bookColumns[c]), grid->cellText(r, columns[c])) << r << "," << c;
    }
    // The amounts stay numbers, shown with two decimals by the cell's format.
    EXPECT_DOUBLE_EQ(book->cell(2, 4).toDouble(), 1234.505);
    EXPECT_EQ(book->cell(3, 4), S("88"));
    const auto rtf = exportFile(w, "SpeedButton3", ".rtf");
    ASSERT_TRUE(rtf.has_value());
    EXPECT_TRUE(rtf->startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf->contains("6222002|"));
}

// Every refusal shows its message, puts the focus on its box and leaves
// [银行代发] and the folder as they were.
TEST_P(BankPayroll, RefusalsTouchNeitherTheListNorTheFolder)
{
    db().exec(S("insert into [银行代发] ([文本1],[opr]) values (?,?)"), {S("earlier"), S("admin")});
    struct Case {
        const char *name;
        std::function<void(TfrmBank *)> change;
        QString message;
        QString focus;
        bool exportsToo;
    };
    const Case cases[] = {
        {"no set", [](TfrmBank *w) { combo(w, 11)->setCurrentIndex(-1); }, S("请先选择工资帐套！"), S("ComboBox11"), true},
        {"no month", [](TfrmBank *w) { combo(w, 12)->setCurrentIndex(-1); }, S("请选择工资月份！"), S("ComboBox12"), true},
        {"no item", [](TfrmBank *w) { combo(w, 13)->setCurrentIndex(-1); }, S("请选择代发工资项目！"), S("ComboBox13"), true},
        {"no output 1", [](TfrmBank *w) { type(combo(w, 1), S()); }, S("输入项目１必须选择！"), S("ComboBox1"), true},
        {"letters", [](TfrmBank *w) { edit(w, 2)->setText(S("a")); }, S("小数位数输入错误！"), S("Edit2"), false},
        {"7 decimals", [](TfrmBank *w) { edit(w, 2)->setText(S("7")); }, S("小数位数最高是６位！"), S("Edit2"), false},
        {"-1 decimals", [](TfrmBank *w) { edit(w, 2)->setText(S("-1")); }, S("小数位数最高是６位！"), S("Edit2"), false},
        {"another amount", [](TfrmBank *w) { type(combo(w, 9), S("基本工资")); },
         S("【代发金额】只能选择“代发金额”或者不填！"), S("ComboBox9"), true},
        {"company outside GBK", [](TfrmBank *w) { edit(w, 1)->setText(S("\U00020000公司")); },
         S("【单位信息】中的字符“\U00020000”不能以GBK编码写入银行代发文件！"), S("Edit1"), true},
        {"end character outside GBK", [](TfrmBank *w) { edit(w, 3)->setText(S("\U0001F600")); },
         S("【结尾字符】中的字符“\U0001F600”不能以GBK编码写入银行代发文件！"), S("Edit3"), true},
        {"employee outside GBK",
         [this](TfrmBank *) { db().exec(S("update [工资管理] set [员工姓名]=? where [员工编号]='A002'"), {S("\U00020000明")}); },
         S("员工【A002 \U00020000明】的【员工姓名】中的字符“\U00020000”不能以GBK编码写入银行代发文件！"), S(), true},
    };
    const QStringList before = bankRows();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfrmBank *w = window();
        fillBoxes(w);
        c.change(w);
        for (const char *button : {"SpeedButton1", "SpeedButton2"}) {
            if (!c.exportsToo && S::fromLatin1(button) == S("SpeedButton2"))
                continue;
            script.clear();
            click(w, button);
            ASSERT_EQ(script.shown().size(), 1) << button;
            EXPECT_EQ(script.last().text, c.message);
            EXPECT_EQ(script.last().caption, S("提示"));
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            if (!c.focus.isEmpty()) {
                ASSERT_NE(w->focusWidget(), nullptr);
                EXPECT_EQ(w->focusWidget()->objectName(), c.focus);
            }
            EXPECT_EQ(bankRows(), before);
            EXPECT_TRUE(folderIsEmpty());
        }
        w->hide();
        prepareRowsAgain();
    }
}

// Two operators building their lists at the same time each keep their own
// rows; on the server the second one's preview runs while the first one's
// transaction is still open.
TEST_P(BankPayroll, TwoOperatorsKeepTheirOwnLines)
{
    BankListSettings s;
    s.set = S("生产人员");
    s.month = S("2024-05");
    s.item = S("实发工资");
    s.outputs = {S("员工编号")};
    s.separator = S(",");
    BankListSettings other = s;
    other.outputs = {S("员工姓名")};

    std::unique_ptr<Db> second = testDb().connectAgain();
    ASSERT_FALSE(BankList::compose(db(), S("admin"), s).has_value());
    if (engine() == Engine::Postgres) {
        Transaction open(*second);
        ASSERT_FALSE(BankList::compose(*second, S("王五"), other).has_value());
        ASSERT_FALSE(BankList::compose(db(), S("admin"), s).has_value());
        open.commit();
    } else {
        ASSERT_FALSE(BankList::compose(*second, S("王五"), other).has_value());
        ASSERT_FALSE(BankList::compose(db(), S("admin"), s).has_value());
    }
    EXPECT_EQ(bankRows(), (QStringList{S("A001,|<null>|<null>|<null>|1234.505|<null>"), S("A002,|<null>|<null>|<null>|88|<null>")}));
    EXPECT_EQ(bankRows(S("王五")), (QStringList{S("张三,|<null>|<null>|<null>|1234.505|<null>"), S("李四,|<null>|<null>|<null>|88|<null>")}));
}

TEST(BankListFormat, TheAmountPatternOfEachCount)
{
    using S = QString;
    const QStringList patterns{S("0"), S("0.0"), S("0.00"), S("0.000"), S("0.0000"), S("0.00000"), S("0.000000")};
    for (int n = 0; n < patterns.size(); ++n)
        EXPECT_EQ(decimalPattern(n), patterns.at(n));
    EXPECT_EQ(decimalPattern(7), S());
    EXPECT_EQ(decimalPattern(-1), S());
}

} // namespace
