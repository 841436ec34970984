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
#include <future>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Composes the bank payroll list through the window, and for the operator cases through
// BankList::compose() directly, on a test database with a few salary rows. prepare() plants sets,
// items and rows; fillBoxes() brings the window to one known choice, a case changes one thing, and
// exportFile() scripts the file name, clicks and returns the bytes. bankRows() shows what ended up
// in [银行代发] for one operator. The set must be chosen before month and item, since it fills their
// lists, and cases that loop over variants hide the window and restore the rows between rounds.
class BankPayroll : public SalarySetup {
protected:
    void prepare() override
    {
        SalarySetup::prepare();
        insertSet(u"管理人员"_s);
        insertSet(u"生产人员"_s);
        // The item's number decides the salary column: 基本工资 reads [工资1] and 实发工资 reads [工资2], the
        // two columns that insertSalary() fills.
        insertItem(u"生产人员"_s, 1, u"基本工资"_s);
        insertItem(u"生产人员"_s, 2, u"实发工资"_s);
        insertRows();
    }
    // May's 实发工资 of 生产人员, by employee number, comma-separated.
    static BankListSettings mayNetPay()
    {
        BankListSettings s;
        s.set = u"生产人员"_s;
        s.month = u"2024-05"_s;
        s.item = u"实发工资"_s;
        s.outputs = {u"员工编号"_s};
        s.separator = u","_s;
        return s;
    }
    // Entered out of number order; A002 works outside the operator's scope.
    void insertRows()
    {
        // A002 goes in first, so a list that starts with A001 was sorted and did not merely keep
        // the order of entry.
        insertSalary(u"2024-05"_s, u"A002"_s, u"李四"_s, u"总公司\\销售部"_s, u"6222002"_s, 88);
        // The blanks before the name and after the account must be gone from the lines. The amount
        // has three decimals so that rounding shows: 1234.505 becomes 1234.51 with two decimals
        // and 1235 with none.
        insertSalary(u"2024-05"_s, u"A001"_s, u" 张三"_s, u"总公司\\生产部"_s, u"6222001 "_s, 1234.505);
        // April gives the month list a second entry, and its 1000 must not turn up in any list for
        // May.
        insertSalary(u"2024-04"_s, u"A001"_s, u"张三"_s, u"总公司\\生产部"_s, u"6222001"_s, 1000);
    }
    // The salary rows as prepare() wrote them, after a case changed them.
    void prepareRowsAgain()
    {
        // Clears the whole salary table first, so rows a case changed or deleted come back exactly
        // once. The composed lines in [银行代发] are left alone.
        db().exec(u"delete from [工资管理]"_s);
        insertRows();
    }
    // [工资1] is always 1, so a list that read the wrong item would show 1 in place of `pay`.
    void insertSalary(const QString &month, const QString &number, const QString &name, const QString &dep, const QString &account, const QVariant &pay)
    {
        db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[身份证号],[银行账号],[工资1],[工资2]) "
                    "values (?,?,?,?,?,?,?,?,?)"_s,
                  {u"生产人员"_s, month, number, name, dep, u"110101199001011234"_s, account, 1, pay});
    }
    TfrmBank *window() { return open<TfrmBank>("TfrmBank"); }
    static QComboBox *combo(QWidget *w, int n) { return child<QComboBox>(w, u"ComboBox%1"_s.arg(n).toUtf8().constData()); }
    static QLineEdit *edit(QWidget *w, int n) { return child<QLineEdit>(w, u"Edit%1"_s.arg(n).toUtf8().constData()); }
    // Chooses `text` from a drop-down list as the operator does.
    static void choose(QComboBox *box, const QString &text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        // Setting the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user, so it is sent by hand to let the window react.
        Q_EMIT box->activated(i);
    }
    // Only changes the text and emits no activated(), so unlike choose() it stands for typing and
    // does not by itself count as choosing an entry.
    static void type(QComboBox *box, const QString &text) { box->setEditText(text); }
    // 生产人员, 2024-05, 实发工资; outputs 员工编号, 员工姓名, 银行账号; "|",
    // 2 decimals, "#", titles ticked.
    void fillBoxes(TfrmBank *w)
    {
        // Comes first because choosing the set fills the month and item lists; before that
        // choose() would not find the texts below.
        choose(combo(w, 11), u"生产人员"_s);
        choose(combo(w, 12), u"2024-05"_s);
        choose(combo(w, 13), u"实发工资"_s);
        type(combo(w, 1), u"员工编号"_s);
        type(combo(w, 2), u"员工姓名"_s);
        type(combo(w, 3), u"银行账号"_s);
        type(combo(w, 10), u"|"_s);
        edit(w, 2)->setText(u"2"_s);
        edit(w, 3)->setText(u"#"_s);
        child<QCheckBox>(w, "CheckBox1")->setChecked(true);
    }
    // 导出到文本 (or another export button) into a new file; the file's
    // bytes, or nothing when no file was written.
    std::optional<QByteArray> exportFile(TfrmBank *w, const char *button = "SpeedButton2", const char *extension = ".txt")
    {
        // The running number gives each export a file of its own, so a refused export cannot be
        // mistaken for an earlier file. The name has no extension, since the window adds it.
        const QString base = files.filePath(u"bank%1"_s.arg(++exports));
        // Must be scripted before the click, because the question for the file name is answered
        // while the click runs.
        script.answerText(base);
        click(w, button);
        QFile file(base + QString::fromLatin1(extension));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }
    QStringList bankRows(const QString &opr = u"admin"_s)
    {
        // 文本9 holds the amount and 文本8 the end character, so they are read in that order to match
        // the line. A value ends in its own separator and the columns are joined by another, hence
        // the doubled bar in "A001||张三|".
        return tableRows(db(), u"银行代发"_s,
                         {u"文本1"_s, u"文本2"_s, u"文本3"_s, u"文本4"_s, u"文本9"_s, u"文本8"_s},
                         u"where [opr]=? order by [sid]"_s, {opr});
    }
    bool folderIsEmpty() const { return QDir(files.path()).isEmpty(); }

    QTemporaryDir files;
    // Also tells a case the name of the latest file, as bank%1 with this number.
    int exports = 0;
};
KORVAN_ENGINES(BankPayroll);

TEST_P(BankPayroll, TheWindowStartsEmptyAndKeepsDecimalsEndAndTitlesBetweenOpenings)
{
    // Nothing is preselected in a fresh window except the amount entry in ComboBox9, two decimals
    // and the ticked titles.
    TfrmBank *w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"银行代发"_s);
    EXPECT_EQ(combo(w, 11)->count(), 2);
    EXPECT_EQ(combo(w, 11)->itemText(0), u"管理人员"_s);
    EXPECT_EQ(combo(w, 11)->currentText(), QString());
    EXPECT_EQ(combo(w, 9)->currentText(), u"代发金额"_s);
    EXPECT_EQ(edit(w, 2)->text(), u"2"_s);
    EXPECT_EQ(edit(w, 3)->text(), QString());
    EXPECT_TRUE(child<QCheckBox>(w, "CheckBox1")->isChecked());
    EXPECT_EQ(combo(w, 4)->itemText(5), u"银行账号"_s);
    EXPECT_EQ(combo(w, 10)->itemText(2), u" "_s);

    // A set lists its months newest first and its items in 序号 order.
    choose(combo(w, 11), u"生产人员"_s);
    EXPECT_EQ(combo(w, 12)->itemText(0), u"2024-05"_s);
    EXPECT_EQ(combo(w, 12)->itemText(1), u"2024-04"_s);
    EXPECT_EQ(combo(w, 13)->itemText(1), u"实发工资"_s);

    fillBoxes(w);
    edit(w, 1)->setText(u"某公司"_s);
    // Decimals 3, the end character # and unticked titles all differ from the starting values, so
    // after reopening a kept value can be told from a reset one.
    edit(w, 2)->setText(u"3"_s);
    child<QCheckBox>(w, "CheckBox1")->setChecked(false);
    click(w, "SpeedButton1");
    EXPECT_TRUE(w->list().isOpen());
    // Another choice closes the list.
    choose(combo(w, 13), u"基本工资"_s);
    EXPECT_FALSE(w->list().isOpen());

    // Hiding and showing stands for closing and opening again: the choices, outputs, separator and
    // company are emptied, while the months of the set stay listed.
    w->hide();
    w->show();
    EXPECT_FALSE(w->list().isOpen());
    EXPECT_EQ(combo(w, 12)->currentText(), QString());
    EXPECT_EQ(combo(w, 13)->currentText(), QString());
    EXPECT_EQ(combo(w, 12)->count(), 2);
    EXPECT_EQ(edit(w, 1)->text(), QString());
    EXPECT_EQ(combo(w, 1)->currentText(), QString());
    EXPECT_EQ(combo(w, 10)->currentText(), QString());
    EXPECT_EQ(edit(w, 2)->text(), u"3"_s);
    EXPECT_EQ(edit(w, 3)->text(), u"#"_s);
    EXPECT_FALSE(child<QCheckBox>(w, "CheckBox1")->isChecked());
}

// The file a bank reads, byte for byte; the grid shows the same lines in
// 员工编号 order, an employee outside the operator's scope included.
TEST_P(BankPayroll, TheTextFileHoldsTheLinesByteForByte)
{
    TfrmBank *w = window();
    fillBoxes(w);
    // The preview button is not clicked first; the export composes the list by itself.
    const std::optional<QByteArray> bytes = exportFile(w);
    ASSERT_TRUE(bytes.has_value()) << script.texts().join(u" / "_s).toStdString();
    // A tab stands between columns and CRLF between lines, with none after the last. The separator
    // belongs to the text before it, so A001 is followed by | and then the tab, while the amount
    // takes none. The title of the end column is a single blank.
    const QByteArray expected = Gbk::encode(u"员工编号\t员工姓名\t银行账号\t代发金额\t "_s) + "\r\n"
                              + "A001|\t" + Gbk::encode(u"张三"_s) + "|\t6222001|\t1234.51\t#\r\n"
                              + "A002|\t" + Gbk::encode(u"李四"_s) + "|\t6222002|\t88.00\t#";
    EXPECT_EQ(*bytes, expected);
    // Only the ten characters before the path are compared, as the folder differs from run to run.
    EXPECT_EQ(script.last().text.left(10), u"文件导出成功！路径为"_s);

    DataGrid *grid = w->grid();
    EXPECT_EQ(grid->columnTitle(1), u"员工编号"_s);
    EXPECT_EQ(grid->columnTitle(8), u"代发金额"_s);
    EXPECT_EQ(grid->columnTitle(9), u" "_s);
    // Output 4 was left empty, so its column is hidden; column 9 shows because an end character
    // was given.
    EXPECT_FALSE(grid->isColumnVisible(4));
    EXPECT_TRUE(grid->isColumnVisible(9));
    EXPECT_EQ(grid->cellText(0, 2), u"张三|"_s);
    EXPECT_EQ(grid->cellText(1, 8), u"88.00"_s);
    // The amount stands at the left like the texts, in the grid and its exports.
    const QModelIndex amount = grid->model()->index(0, 8);
    EXPECT_EQ(grid->model()->data(amount, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    // The snapshot holds the visible columns only, here 1, 2, 3, 8 and 9, so position 3 is the
    // amount in grid column 8.
    EXPECT_EQ(grid->snapshot().columns.at(3).alignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // The table keeps the amount unrounded as 1234.505; the two decimals are applied only when it
    // is shown or written.
    EXPECT_EQ(bankRows(), (QStringList{u"A001||张三||6222001||<null>|1234.505|#"_s, u"A002||李四||6222002||<null>|88|#"_s}));

    // Choosing an entry of an output combo rebuilds the list at once.
    choose(combo(w, 4), u"所属月份"_s);
    EXPECT_TRUE(grid->isColumnVisible(4));
    EXPECT_EQ(grid->cellText(0, 4), u"2024-05|"_s);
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
    // Decimals apply to the amount column alone: 代发金额 taken as output 1 prints the stored 1234.505
    // beside the rounded 1234.51. Unticked titles leave a line of blanks and not a missing line,
    // and with no salary rows the file is the title line without a line end.
    const Case cases[] = {
        {"0 decimals",
         [](TfrmBank *w) { w->findChild<QLineEdit *>(u"Edit2"_s)->setText(u"0"_s); },
         u"员工编号\t员工姓名\t银行账号\t代发金额\t \r\nA001|\t张三|\t6222001|\t1235\t#\r\nA002|\t李四|\t6222002|\t88\t#"_s},
        {"blank separator", [](TfrmBank *w) { type(combo(w, 10), u" "_s); },
         u"员工编号\t员工姓名\t银行账号\t代发金额\t \r\nA001\t张三\t6222001\t1234.51\t#\r\nA002\t李四\t6222002\t88.00\t#"_s},
        {"titles unticked", [](TfrmBank *w) { w->findChild<QCheckBox *>(u"CheckBox1"_s)->setChecked(false); },
         u" \t \t \t \t \r\nA001|\t张三|\t6222001|\t1234.51\t#\r\nA002|\t李四|\t6222002|\t88.00\t#"_s},
        {"empty account", [this](TfrmBank *) { db().exec(u"update [工资管理] set [银行账号]='' where [员工编号]='A002'"_s); },
         u"员工编号\t员工姓名\t银行账号\t代发金额\t \r\nA001|\t张三|\t6222001|\t1234.51\t#\r\nA002|\t李四|\t|\t88.00\t#"_s},
        {"Null account and amount",
         [this](TfrmBank *) {
             // A null account is written like an empty one, as the bare separator. A null amount
             // leaves its cell empty and does not become 0.00.
             db().exec(u"update [工资管理] set [银行账号]=null,[工资2]=null where [员工编号]='A002'"_s);
         },
         u"员工编号\t员工姓名\t银行账号\t代发金额\t \r\nA001|\t张三|\t6222001|\t1234.51\t#\r\nA002|\t李四|\t|\t\t#"_s},
        {"typed output", [](TfrmBank *w) { type(combo(w, 4), u"中国银行"_s); },
         u"员工编号\t员工姓名\t银行账号\t中国银行\t代发金额\t \r\nA001|\t张三|\t6222001|\t中国银行|\t1234.51\t#\r\n"
           "A002|\t李四|\t6222002|\t中国银行|\t88.00\t#"_s},
        {"amount as output 1", [](TfrmBank *w) { type(combo(w, 1), u"代发金额"_s); },
         u"代发金额\t员工姓名\t银行账号\t代发金额\t \r\n1234.505|\t张三|\t6222001|\t1234.51\t#\r\n88|\t李四|\t6222002|\t88.00\t#"_s},
        {"company, no amount, no end",
         [](TfrmBank *w) {
             type(combo(w, 2), u"单位信息"_s);
             w->findChild<QLineEdit *>(u"Edit1"_s)->setText(u" 某公司"_s);
             // Without amount and end character both columns disappear, titles included, so each
             // line ends with the separator of the account.
             type(combo(w, 9), QString());
             w->findChild<QLineEdit *>(u"Edit3"_s)->setText(QString());
         },
         u"员工编号\t单位信息\t银行账号\r\nA001|\t某公司|\t6222001|\r\nA002|\t某公司|\t6222002|"_s},
        {"no salary rows", [this](TfrmBank *) { db().exec(u"delete from [工资管理] where [所属月份]='2024-05'"_s); },
         u"员工编号\t员工姓名\t银行账号\t代发金额\t "_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfrmBank *w = window();
        // Sets decimals, end character and titles anew, which the window would otherwise carry
        // over from the last variant. Boxes it does not touch, such as output 4 and the company,
        // are emptied when the window opens again.
        fillBoxes(w);
        c.change(w);
        const std::optional<QByteArray> bytes = exportFile(w);
        ASSERT_TRUE(bytes.has_value()) << script.texts().join(u" / "_s).toStdString();
        // On a mismatch the bytes are shown decoded, since raw GBK would be unreadable in the log.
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
    ASSERT_TRUE(workbook.has_value()) << script.texts().join(u" / "_s).toStdString();
    const auto book = WorkbookReader::open(files.filePath(u"bank%1.xlsx"_s.arg(exports)));
    ASSERT_TRUE(book.has_value());
    DataGrid *grid = w->grid();
    // One title row and two employees.
    ASSERT_EQ(book->rowCount(), 3);
    EXPECT_EQ(book->header(), (QStringList{u"员工编号"_s, u"员工姓名"_s, u"银行账号"_s, u"代发金额"_s, u" "_s}));
    // Pairs grid columns with workbook columns. The hidden grid columns 4 to 7 are not written, so
    // the end character moves from 9 to 5. The amount, grid 8 and workbook 4, is left out because
    // the grid shows 1234.51 where the cell holds 1234.505.
    const int columns[] = {1, 2, 3, 9};
    const int bookColumns[] = {1, 2, 3, 5};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(book->cell(r + 2, bookColumns[c]), grid->cellText(r, columns[c])) << r << "," << c;
    }
    // The amounts stay numbers, shown with two decimals by the cell's format.
    EXPECT_DOUBLE_EQ(book->cell(2, 4).toDouble(), 1234.505);
    // The cell's value is the plain number 88; the grid's 88.00 is only a way of showing it.
    EXPECT_EQ(book->cell(3, 4), u"88"_s);
    const auto rtf = exportFile(w, "SpeedButton3", ".rtf");
    ASSERT_TRUE(rtf.has_value());
    EXPECT_TRUE(rtf->startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf->contains("6222002|"));
}

// Every refusal shows its message, puts the focus on its box and leaves
// [银行代发] and the folder as they were.
TEST_P(BankPayroll, RefusalsTouchNeitherTheListNorTheFolder)
{
    // A line from an earlier list. If a refusal came after the old lines were cleared, this one
    // would be missing from bankRows().
    db().exec(u"insert into [银行代发] ([文本1],[opr]) values (?,?)"_s, {u"earlier"_s, u"admin"_s});
    struct Case {
        const char *name;
        std::function<void(TfrmBank *)> change;
        QString message;
        QString focus;
        // False for the cases about decimals, which are tried with the preview button only.
        bool exportsToo;
    };
    // Both 7 and -1 get the message about the range, while letters get the one about input. The
    // characters outside GBK lie beyond U+FFFF and take two QChars, so the message has to quote
    // the pair and not half of it.
    const Case cases[] = {
        {"no set", [](TfrmBank *w) { combo(w, 11)->setCurrentIndex(-1); }, u"请先选择工资帐套！"_s, u"ComboBox11"_s, true},
        {"no month", [](TfrmBank *w) { combo(w, 12)->setCurrentIndex(-1); }, u"请选择工资月份！"_s, u"ComboBox12"_s, true},
        {"no item", [](TfrmBank *w) { combo(w, 13)->setCurrentIndex(-1); }, u"请选择代发工资项目！"_s, u"ComboBox13"_s, true},
        {"no output 1", [](TfrmBank *w) { type(combo(w, 1), QString()); }, u"输入项目１必须选择！"_s, u"ComboBox1"_s, true},
        {"letters", [](TfrmBank *w) { edit(w, 2)->setText(u"a"_s); }, u"小数位数输入错误！"_s, u"Edit2"_s, false},
        {"7 decimals", [](TfrmBank *w) { edit(w, 2)->setText(u"7"_s); }, u"小数位数最高是６位！"_s, u"Edit2"_s, false},
        {"-1 decimals", [](TfrmBank *w) { edit(w, 2)->setText(u"-1"_s); }, u"小数位数最高是６位！"_s, u"Edit2"_s, false},
        {"another amount", [](TfrmBank *w) { type(combo(w, 9), u"基本工资"_s); },
         u"【代发金额】只能选择“代发金额”或者不填！"_s, u"ComboBox9"_s, true},
        {"company outside GBK", [](TfrmBank *w) { edit(w, 1)->setText(u"\U00020000公司"_s); },
         u"【单位信息】中的字符“\U00020000”不能以GBK编码写入银行代发文件！"_s, u"Edit1"_s, true},
        {"end character outside GBK", [](TfrmBank *w) { edit(w, 3)->setText(u"\U0001F600"_s); },
         u"【结尾字符】中的字符“\U0001F600”不能以GBK编码写入银行代发文件！"_s, u"Edit3"_s, true},
        {"employee outside GBK",
         [this](TfrmBank *) { db().exec(u"update [工资管理] set [员工姓名]=? where [员工编号]='A002'"_s, {u"\U00020000明"_s}); },
         u"员工【A002 \U00020000明】的【员工姓名】中的字符“\U00020000”不能以GBK编码写入银行代发文件！"_s, QString(), true},
    };
    const QStringList before = bankRows();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfrmBank *w = window();
        fillBoxes(w);
        c.change(w);
        for (const char *button : {"SpeedButton1", "SpeedButton2"}) {
            if (!c.exportsToo && QString::fromLatin1(button) == u"SpeedButton2"_s)
                continue;
            // Emptied before each click, so that exactly one message must come from this button
            // and last() cannot be an older one.
            script.clear();
            click(w, button);
            ASSERT_EQ(script.shown().size(), 1) << button;
            EXPECT_EQ(script.last().text, c.message);
            EXPECT_EQ(script.last().caption, u"提示"_s);
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            // The employee's name comes from the salary rows and no box is at fault, so that case
            // checks no focus.
            if (!c.focus.isEmpty()) {
                ASSERT_NE(w->focusWidget(), nullptr);
                EXPECT_EQ(w->focusWidget()->objectName(), c.focus);
            }
            EXPECT_EQ(bankRows(), before);
            // None of these cases exports successfully, so any file found here was left by a
            // refusal.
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
    const BankListSettings s = mayNetPay();
    BankListSettings other = s;
    other.outputs = {u"员工姓名"_s};

    std::unique_ptr<Db> second = testDb().connectAgain();
    // compose() returns a value only when it refuses, so an empty result means the lines were
    // written. This first list of admin must survive or be replaced by the later ones, never
    // doubled.
    ASSERT_FALSE(BankList::compose(db(), u"admin"_s, s).has_value());
    if (engine() == Engine::Postgres) {
        // Keeps the lines of 王五 uncommitted while admin composes on the other connection. Both run
        // on this one thread, so if admin had to wait for that transaction the commit below would
        // never be reached.
        Transaction open(*second);
        ASSERT_FALSE(BankList::compose(*second, u"王五"_s, other).has_value());
        ASSERT_FALSE(BankList::compose(db(), u"admin"_s, s).has_value());
        open.commit();
    } else {
        ASSERT_FALSE(BankList::compose(*second, u"王五"_s, other).has_value());
        ASSERT_FALSE(BankList::compose(db(), u"admin"_s, s).has_value());
    }
    // Two lines and not four, although admin composed twice: each run replaces the operator's
    // earlier lines. The comma is the separator stored with the number.
    EXPECT_EQ(bankRows(), (QStringList{u"A001,|<null>|<null>|<null>|1234.505|<null>"_s, u"A002,|<null>|<null>|<null>|88|<null>"_s}));
    EXPECT_EQ(bankRows(u"王五"_s), (QStringList{u"张三,|<null>|<null>|<null>|1234.505|<null>"_s, u"李四,|<null>|<null>|<null>|88|<null>"_s}));
}

// The same operator composes on two workstations at once: the second list
// waits for the first and replaces its lines, the two never mixed.
TEST_P(BankPayroll, OneOperatorOnTwoWorkstationsKeepsOneList)
{
    const BankListSettings s = mayNetPay();
    BankListSettings names = s;
    // The two lists differ in their output, names against numbers, so the final rows tell which
    // one stayed and whether any were mixed.
    names.outputs = {u"员工姓名"_s};
    const TestDatabase &test = testDb();
    // Holds this thread back until the other one has composed and its transaction is open; without
    // it either could come first.
    std::promise<void> composed;
    QString failure;
    std::thread there([&] {
        try {
            // The thread works on a connection of its own, as a second workstation would, so its
            // transaction is separate from that of db().
            auto db2 = test.connectAgain();
            Transaction tx(*db2);
            if (BankList::compose(*db2, u"admin"_s, names))
                failure = u"refused there"_s;
            composed.set_value();
            // The commit comes only after this wait, so that the compose below meets the open
            // transaction and not a finished one.
            waitForLockWaiter(*db2);
            tx.commit();
        } catch (const DbError &error) {
            // An exception leaving the thread would end the whole test program, so the message is
            // kept for the check after the join. The promise is fulfilled here too, or the main
            // thread would wait for ever when connecting or composing fails.
            failure = error.message();
            composed.set_value();
        }
    });
    composed.get_future().wait();
    EXPECT_FALSE(BankList::compose(db(), u"admin"_s, s).has_value());
    // Joined before `failure` is read, since the other thread may still write it until then.
    there.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // Numbers only: the list composed second replaced the names completely.
    EXPECT_EQ(bankRows(), (QStringList{u"A001,|<null>|<null>|<null>|1234.505|<null>"_s, u"A002,|<null>|<null>|<null>|88|<null>"_s}));
}

TEST(BankListFormat, TheAmountPatternOfEachCount)
{
    const QStringList patterns{u"0"_s, u"0.0"_s, u"0.00"_s, u"0.000"_s, u"0.0000"_s, u"0.00000"_s, u"0.000000"_s};
    // The index is the count of decimals, so 0 gives "0" and 6 gives "0.000000".
    for (int n = 0; n < patterns.size(); ++n)
        EXPECT_EQ(decimalPattern(n), patterns.at(n));
    // Outside 0 to 6 the pattern is empty, the same range that the window accepts for its
    // decimals.
    EXPECT_EQ(decimalPattern(7), QString());
    EXPECT_EQ(decimalPattern(-1), QString());
}

} // namespace
