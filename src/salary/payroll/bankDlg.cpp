/*
 * Lets the user compose a bank payment list from a salary set, month and item, preview it in a
 * grid and export it. The boxes are gathered into one BankListSettings, BankList::compose prepares
 * the rows for the current operator, and m_list is opened on them and shown through m_grid.
 * Whether m_list is open tells if there is a usable preview: choosing a set, month or item closes
 * it, and an export builds it again when needed. Refusals come back as values that name the box to
 * correct, database errors as DbError.
 */
#include "bankDlg.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/actionicons.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"银行代发"_s;

QComboBox *namedCombo(QWidget *parent, const QString &name, bool editable)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(editable);
    // Keeps typed text out of the drop-down list; Qt would otherwise add it as an entry when Enter
    // is pressed.
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(120);
    return box;
}

// Fills a drop-down list with the first column of `rows`, nothing chosen.
void fillList(QComboBox *box, const Rows &rows)
{
    // Used for the set, month and item lists. Adding the first entry to an empty combo makes Qt
    // select it, hence the reset to -1 at the end: the user has to choose, and currentText is
    // empty until then.
    box->clear();
    for (const QVariantList &row : rows.data)
        box->addItem(row.at(0).toString());
    box->setCurrentIndex(-1);
}

// An editable combo emptied: no entry chosen and no text.
void emptyCombo(QComboBox *box)
{
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

} // namespace

TfrmBank::TfrmBank(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_list(ctx.dm.db())
    , m_grid(new DataGrid(this))
{
    setObjectName(u"TfrmBank"_s);
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(900, 600);
    m_list.setObjectName(u"ADOQuery1"_s);

    auto *panel = new QWidget(this);
    buildBoxes(panel);

    m_grid->setObjectName(u"DBGridEh1"_s);
    // The grid is attached to the record set while that is still closed; preview opens it later
    // and sets the columns.
    m_grid->setRecordSet(&m_list);
    m_grid->setReadOnly(true);
    m_grid->setRowNumbersVisible(false);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Widths are fitted to the rows shown and a sample below them: the lines
    // of a bank list are alike, and a month may hold thousands of them.
    m_grid->view()->horizontalHeader()->setResizeContentsPrecision(200);
    m_grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildButtons());
    layout->addWidget(panel);
    layout->addWidget(m_grid, 1);
}

TfrmBank::~TfrmBank() = default;

void TfrmBank::buildBoxes(QWidget *panel)
{
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // One logical column takes two grid columns, the label and its box: column 2 puts the label in
    // grid column 4 and the box in 5.
    auto place = [&](int row, int column, const QString &label, QWidget *box) {
        auto *caption = new QLabel(label, panel);
        caption->setBuddy(box);
        grid->addWidget(caption, row, column * 2, Qt::AlignRight);
        grid->addWidget(box, row, column * 2 + 1);
    };

    m_set = namedCombo(panel, u"ComboBox11"_s, false);
    m_month = namedCombo(panel, u"ComboBox12"_s, false);
    m_item = namedCombo(panel, u"ComboBox13"_s, false);
    // The signal activated comes from the user's choice alone, not from setCurrentIndex. FormShow
    // and fillList can therefore reset the boxes without setting off these slots.
    connect(m_set, &QComboBox::activated, this, &TfrmBank::chooseSet);
    connect(m_month, &QComboBox::activated, this, &TfrmBank::chooseMonth);
    connect(m_item, &QComboBox::activated, this, &TfrmBank::chooseItem);
    place(0, 0, u"工资帐套："_s, m_set);
    place(0, 1, u"工资月份："_s, m_month);
    place(0, 2, u"银行代发的工资项目："_s, m_item);

    m_company = new QLineEdit(panel);
    m_company->setObjectName(u"Edit1"_s);
    place(1, 0, u"单位信息："_s, m_company);

    // Choosing an entry of an output or the amount combo rebuilds the
    // preview; typing into them does not.
    for (int k = 1; k <= 7; ++k) {
        // The seven outputs fill rows of three, starting beside the company box: k = 1 lands in
        // row 1, column 1, k = 3 in row 2, column 0, and k = 7 in row 3, column 1. They are
        // appended to m_outputs in this order, which settings() keeps.
        QComboBox *box = namedCombo(panel, u"ComboBox%1"_s.arg(k), true);
        box->addItems(BankList::outputChoices());
        connect(box, &QComboBox::activated, this, &TfrmBank::refreshPreview);
        m_outputs.append(box);
        place(1 + k / 3, k % 3, u"输出项目%1："_s.arg(k), box);
    }
    m_amount = namedCombo(panel, u"ComboBox9"_s, true);
    m_amount->addItem(BankList::kAmount);
    connect(m_amount, &QComboBox::activated, this, &TfrmBank::refreshPreview);
    place(4, 0, u"代发金额："_s, m_amount);

    m_decimals = new QLineEdit(u"2"_s, panel);
    m_decimals->setObjectName(u"Edit2"_s);
    place(4, 1, u"代发金额小数位数："_s, m_decimals);

    m_separator = namedCombo(panel, u"ComboBox10"_s, true);
    m_separator->addItems(BankList::separatorChoices());
    place(4, 2, u"各输出项目之间分隔符号："_s, m_separator);

    m_ending = new QLineEdit(panel);
    m_ending->setObjectName(u"Edit3"_s);
    place(5, 0, u"结尾字符："_s, m_ending);

    m_titles = new QCheckBox(u"显示标题名"_s, panel);
    m_titles->setObjectName(u"CheckBox1"_s);
    m_titles->setChecked(true);
    // Placed directly in grid column 3, where the boxes of the second logical column stand,
    // because a check box carries its own caption and needs no label.
    grid->addWidget(m_titles, 5, 3);
}

QWidget *TfrmBank::buildButtons()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Takes the slot as a member function pointer, so one helper can make and connect every button
    // of the bar.
    const auto add = [&](const char *name, const char *caption, ActionKind icon, void (TfrmBank::*slot)()) {
        QToolButton *b = addBarButton(bar, QString::fromLatin1(name), QString::fromUtf8(caption), QSize(72, 46));
        setActionIcon(b, icon);
        connect(b, &QToolButton::clicked, this, slot);
    };
    add("SpeedButton1", "预览格式", ActionKind::Preview, &TfrmBank::refreshPreview);
    add("SpeedButton7", "导出到Excel", ActionKind::Export, &TfrmBank::exportExcel);
    add("SpeedButton2", "导出到文本", ActionKind::Export, &TfrmBank::exportText);
    add("SpeedButton3", "导出到Word", ActionKind::Export, &TfrmBank::exportWord);
    add("SpeedButton8", "关闭窗口", ActionKind::Close, &TfrmBank::closeWindow);
    row->addStretch();
    return bar;
}

// Takes a snapshot of the boxes as plain text, without checking it; the decimals stay a string
// too. Judging the values is left to BankList::checkChoices and compose.
BankListSettings TfrmBank::settings() const
{
    BankListSettings s;
    s.set = m_set->currentText();
    s.month = m_month->currentText();
    s.item = m_item->currentText();
    s.company = m_company->text();
    for (QComboBox *box : m_outputs)
        s.outputs.append(box->currentText());
    s.amount = m_amount->currentText();
    s.decimals = m_decimals->text();
    s.separator = m_separator->currentText();
    s.ending = m_ending->text();
    s.titles = m_titles->isChecked();
    return s;
}

// The reset happens on showing, not in the constructor, so a window shown again starts with its
// choices cleared.
void TfrmBank::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

// Clears the choices and reads the salary sets afresh. The decimals, the ending and the title
// check box are not touched, so they keep what the user last entered while the window object
// lives.
void TfrmBank::FormShow()
{
    closeList();
    m_month->setCurrentIndex(-1);
    m_item->setCurrentIndex(-1);
    m_company->clear();
    for (QComboBox *box : std::as_const(m_outputs))
        emptyCombo(box);
    emptyCombo(m_separator);
    // The amount is the one editable combo that gets a value back instead of being emptied: its
    // single entry, BankList::kAmount.
    m_amount->setCurrentIndex(0);
    m_amount->setEditText(BankList::kAmount);
    try {
        fillList(m_set, m_ctx.dm.db().query(u"select [工资帐套] from [工资帐套] order by [sid]"_s, {},
                                            u"list the salary sets"_s));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【工资帐套】失败，列表是空的。"_s);
    }
}

// The months and items depend on the set, so both lists are refilled, months newest first and
// items by their sequence number. fillList leaves them unchosen, which means a new set always
// requires choosing month and item again. After a database error the focus stays where it is.
void TfrmBank::chooseSet()
{
    closeList();
    const QString set = m_set->currentText();
    try {
        Db &db = m_ctx.dm.db();
        fillList(m_month, db.query(u"select distinct [所属月份] from [工资管理] where [工资帐套]=? order by [所属月份] desc"_s,
                                   {set}, u"list the months of the salary set"_s));
        fillList(m_item, db.query(u"select [工资项目] from [工资帐套项目] where [工资帐套]=? order by [序号]"_s, {set},
                                  u"list the items of the salary set"_s));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取工资帐套【%1】的月份和工资项目失败，列表是空的。"_s.arg(set));
        return;
    }
    m_month->setFocus();
}

void TfrmBank::chooseMonth()
{
    // The rows shown belong to the previous month, so they are dropped; nothing is queried until
    // the next preview or export.
    closeList();
    m_item->setFocus();
}

void TfrmBank::chooseItem()
{
    closeList();
}

void TfrmBank::closeList()
{
    // Closing is also the mark that the preview is out of date, which exportList tests with
    // isOpen.
    m_list.close();
}

void TfrmBank::showRefusal(const BankRefusal &refusal)
{
    prompt().message(refusal.message, u"提示"_s, Prompt::Icon::Exclamation);
    // A refusal may name no box. The name is tested as well as the result, because findChild with
    // an empty name could return some unrelated child, and the focus would jump there.
    if (auto *box = findChild<QWidget *>(refusal.box); box && !refusal.box.isEmpty())
        box->setFocus();
}

// Returns true only once the list is open and the grid has its columns; after a refusal or a
// database error the user has already been told, so callers just stop.
bool TfrmBank::preview()
{
    // One snapshot serves both compose and columns, so the rows and the headings come from the
    // same choices.
    const BankListSettings s = settings();
    try {
        if (const auto refusal = BankList::compose(m_ctx.dm.db(), m_ctx.dm.op.oprName, s)) {
            showRefusal(*refusal);
            return false;
        }
        // Must follow compose, which prepares the rows this statement reads back; both are given
        // the same operator name.
        m_list.open(BankList::listSql(), {m_ctx.dm.op.oprName});
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"生成银行报盘数据失败，没有保存任何内容。"_s);
        return false;
    }
    const QList<BankListColumn> columns = BankList::columns(s);
    QList<GridColumn> gridColumns;
    for (const BankListColumn &c : columns)
        gridColumns.append(GridColumn{.field = c.field, .title = c.title, .format = c.format, .alignment = Qt::AlignLeft});
    m_grid->setColumns(gridColumns);
    // Grid columns are counted one higher than the list's, so entry 0 is grid column 1. A hidden
    // column is still defined in the grid and merely not shown.
    for (int i = 0; i < columns.size(); ++i)
        m_grid->setColumnVisible(i + 1, columns.at(i).visible);
    // Comes last, since the widths depend on the columns and rows set before.
    m_grid->autoFitColumns();
    return true;
}

void TfrmBank::refreshPreview()
{
    preview();
}

void TfrmBank::exportList(ExportFormat format)
{
    // The choices are checked even when a list is open, since the boxes may have been edited after
    // the preview. An open list is then exported as it stands in the grid, without composing it
    // again.
    if (const auto refusal = BankList::checkChoices(settings())) {
        showRefusal(*refusal);
        return;
    }
    // A list closed by another choice is made anew before it is exported.
    if (!m_list.isOpen() && !preview())
        return;
    const TextExportOptions text = BankList::textFileOptions();
    ::exportGrid(m_grid->snapshot(kCaption), format, this, text);
}

void TfrmBank::exportExcel()
{
    exportList(ExportFormat::Excel);
}

void TfrmBank::exportText()
{
    exportList(ExportFormat::Text);
}

void TfrmBank::exportWord()
{
    exportList(ExportFormat::Word);
}

void TfrmBank::closeWindow()
{
    done(QDialog::Rejected);
}

void registerBankList(WindowRegistry &windows)
{
    windows.add(u"TfrmBank"_s, [](ShellContext &ctx) { return new TfrmBank(ctx); });
}
