/*
 * Runs the window that shows salary sets, the items of the current set and the formulas of the
 * current item, and supplies the item dialog's rules. Control runs down a chain: a change of the
 * current set reloads the items, and a change of the current item reloads the formulas. Adding or
 * changing puts a row into insert or edit first and then hands that same record set to a modal
 * dialog, which finishes the row. The chain holds still while an item row is being edited, so the
 * formulas are reloaded once the dialog has closed.
 */
#include "salaryitems.h"

#include "salarysets.h"

#include "salaryformulaeditor.h"

#include "frame/dm.h"
#include "frame/records/codetableeditor.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordsetmodel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kSet = u"工资帐套"_s;
const QString kNumber = u"序号"_s;
const QString kName = u"工资项目"_s;
const QString kDecimals = u"小数位数"_s;
const QString kWidth = u"显示宽度"_s;
const QString kShown = u"是否显示"_s;
const QString kInterface = u"系统接口"_s;
const QString kTaxInterface = u"所得税接口"_s;

// The largest 序号: a salary row has the columns 工资1..工资60.
constexpr int kMaxNumber = 60;

void showError(const DbError &e, const QString &sentence)
{
    KorvanApplication::showFailure(e, sentence);
}

bool exists(Db &db, const QString &sql, const QVariantList &binds)
{
    return db.scalar(sql, binds).toInt() > 0;
}

} // namespace

QStringList salaryInterfaces(Db &db)
{
    // 无 comes first and is also the value appendItem gives a new row.
    QStringList values{u"无"_s, u"基本工资"_s, u"计件工资"_s, u"计时工资"_s, u"提成工资"_s, u"奖励金额"_s, u"惩罚金额"_s, u"考核分值"_s};
    // Read anew on each call, so a newly entered insurance type is offered without a change here.
    const Rows types = db.query(u"select [保险类型] from [保险类型] order by [sid]"_s);
    for (qsizetype r = 0; r < types.size(); ++r)
        values << types.value(r, u"保险类型"_s).toString();
    values << u"个人所得税"_s << u"当月实际天数"_s << u"工作日天数不含周日"_s << u"工作日天数不含周六"_s
           << u"工作日天数不含周六日"_s << u"工作日天数含周六日"_s << u"试用期天数不含周日"_s << u"试用期天数不含周六"_s
           << u"试用期天数不含周六日"_s << u"试用期天数含周六日"_s;
    return values;
}

QStringList salaryItemNames(Db &db, const QString &set)
{
    QStringList names;
    // The id settles the order when two items share a 序号, as in loadItems.
    const Rows rows = db.query(u"select [工资项目] from [工资帐套项目] where [工资帐套]=? order by [序号],[id]"_s, {set});
    for (qsizetype r = 0; r < rows.size(); ++r)
        names << rows.value(r, kName).toString();
    return names;
}

// Formulas point to their item through gsid, so both deletes use the same id. An error in either
// one leaves before the commit.
void deleteSalaryItem(Db &db, qint64 id)
{
    Transaction transaction(db);
    db.exec(u"delete from [工资计算公式] where [gsid]=?"_s, {id});
    db.exec(u"delete from [工资帐套项目] where [id]=?"_s, {id});
    transaction.commit();
}

// The column constants tie the parts together: a check or a distinct rule finds its field by the
// column it names, so a renamed column must change in one place only.
CodeItemDialogSpec salaryItemDialogSpec()
{
    CodeItemDialogSpec d;
    d.name = u"TfrmAddgzXm"_s;
    CodeItemField number{.column = kNumber, .label = u"序号："_s, .objectName = u"DBEdit1"_s,
                         .requiredMessage = u"序号必须填写！"_s};
    // The same limit as in the first check below, so a proposed number is not one the check would
    // refuse.
    number.proposeUpTo = kMaxNumber;
    CodeItemField name{.column = kName, .label = u"工资项目："_s, .objectName = u"DBEdit2"_s,
                       .requiredMessage = u"工资项目必须填写！"_s};
    name.color = winColor(0xC7FCF8);
    CodeItemField set{.column = kSet, .label = u"工资帐套："_s, .objectName = u"DBEdit3"_s};
    set.readOnly = true;
    CodeItemField decimals{.column = kDecimals, .label = u"小数位数："_s, .objectName = u"DBComboBox1"_s,
                           .items = {u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s},
                           .requiredMessage = u"请选择小数位数！"_s};
    decimals.editable = true;
    CodeItemField source{.column = kInterface, .label = u"系统接口："_s, .objectName = u"DBComboBox2"_s,
                         .requiredMessage = u"请选择系统接口！"_s};
    source.editable = true;
    source.requiredExitMessage = u"请选择系统接口！或者选择无"_s;
    // Captures nothing and takes the database from the dialog it is given, so the spec can be
    // built without a connection and outlive this call.
    source.fill = [](const CodeItemDialog &dialog) { return salaryInterfaces(dialog.rows().db()); };
    CodeItemField width{.column = kWidth, .label = u"显示宽度："_s, .objectName = u"DBEdit4"_s};
    CodeItemField shown{.column = kShown, .label = u"是否显示"_s, .objectName = u"DBCheckBox1"_s};
    shown.checkBox = true;
    CodeItemField tax{.column = kTaxInterface, .label = u"所得税接口："_s, .objectName = u"DBComboBox3"_s};
    tax.hidden = true;
    // Offers the item names of the set stored in the row, which is why appendItem has to fill in
    // the set before the dialog opens.
    tax.fill = [](const CodeItemDialog &dialog) {
        return salaryItemNames(dialog.rows().db(), dialog.rows().value(kSet).toString());
    };
    d.fields = {number, name, set, decimals, source, width, shown, tax};
    d.remembered = {kNumber};
    // The limit stands before the duplicate test: 60 passes it, 61 is refused without a query. The
    // message spells out 60, so it has to change together with kMaxNumber.
    d.checks = {
        {.column = kNumber, .refusal = [](const CodeItemDialog &dialog) {
             // A whole number by now: the record set has checked it.
             return dialog.text(kNumber).trimmed().toLongLong() > kMaxNumber ? u"序号不能大于60！"_s : QString();
         }},
        {.column = kNumber, .refusal = [](const CodeItemDialog &dialog) {
             // An unchanged number is skipped because the query would count the row itself: saving
             // item 5 again as 5 would find one row and be refused.
             if (!dialog.changed(kNumber))
                 return QString();
             // Counts within the row's own set, so two sets may both have an item 1.
             const bool taken = exists(dialog.rows().db(), u"select count(*) from [工资帐套项目] where [序号]=? and [工资帐套]=?"_s,
                                       {dialog.text(kNumber).trimmed().toLongLong(), dialog.rows().value(kSet)});
             return taken ? u"该序号已经存在！"_s : QString();
         }},
    };
    // The name has to be unique inside one set; another set may use it too.
    d.distinct = {{.column = kName, .within = {kSet}, .message = u"该工资项目已经存在！"_s}};
    d.successMessage.clear();
    d.continueVariant = true;
    return d;
}

// Builds the panes and connects them but opens no record set; the reading starts in showEvent. The
// record sets share the connection of ctx, which is kept by reference and must outlive the window.
SalaryItemsWindow::SalaryItemsWindow(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_sets(ctx.dm.db())
    , m_items(ctx.dm.db())
    , m_formulas(ctx.dm.db())
{
    setObjectName(u"TfrmSetGzztXm"_s);
    setWindowTitle(u"设置工资帐套项目"_s);
    resize(900, 560);
    m_sets.setObjectName(u"ADOQuery1"_s);
    m_sets.setTable(u"工资帐套"_s);
    m_items.setObjectName(u"ADOQuery2"_s);
    m_items.setTable(u"工资帐套项目"_s);
    m_formulas.setObjectName(u"ADOQuery3"_s);
    m_formulas.setTable(u"工资计算公式"_s);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(this);
    bar->setObjectName(u"Image1"_s);
    auto *barRow = new QHBoxLayout(bar);
    // The captions are narrow UTF-8 literals and need fromUtf8; the object names are plain ASCII.
    const std::pair<const char *, const char *> buttons[] = {
        {"SpeedButton1", "添加项目"}, {"SpeedButton2", "修改项目"}, {"SpeedButton3", "删除项目"}, {"SpeedButton4", "关闭窗口"}};
    QList<QToolButton *> made;
    for (const auto &[name, caption] : buttons)
        made << addBarButton(bar, QString::fromLatin1(name), QString::fromUtf8(caption));
    barRow->addStretch();
    // The indexes follow the order of the buttons table above, so a button inserted there shifts
    // these connections.
    connect(made.at(0), &QToolButton::clicked, this, &SalaryItemsWindow::addItem);
    connect(made.at(1), &QToolButton::clicked, this, &SalaryItemsWindow::editItem);
    connect(made.at(2), &QToolButton::clicked, this, &SalaryItemsWindow::deleteItem);
    connect(made.at(3), &QToolButton::clicked, this, &QDialog::close);
    column->addWidget(bar);

    // Holds ctx by reference, which is fine as long as it is called within this constructor.
    auto stripe = [&ctx](DataGrid *grid) {
        grid->setReadOnly(true);
        grid->setRowNumbersVisible(false);
        grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    };

    // The left pane and the label come from the shared helper; the item grid, formula bar and
    // formula grid below go into the layout it returns.
    const SetPanes panes = addSetPanes(this, column, &m_sets, ctx.dm.oddRowColor);
    m_setGrid = panes.sets;
    m_setLabel = panes.setLabel;
    QVBoxLayout *right = panes.right;
    m_itemGrid = new DataGrid(this);
    m_itemGrid->setObjectName(u"DBGridEh2"_s);
    m_itemGrid->setRecordSet(&m_items);
    // The text under this column and the count under the name column together form the total line
    // of the grid.
    GridColumn set = codeColumn(kSet, 80);
    set.footer = GridColumn::Footer::Text;
    set.footerText = u"合计"_s;
    GridColumn name = codeColumn(kName, 120);
    name.footer = GridColumn::Footer::Count;
    m_itemGrid->setColumns({set, codeColumn(kNumber, 50), name, codeColumn(kInterface, 80), codeColumn(kDecimals, 60),
                            codeColumn(kWidth, 60), codeColumn(kShown, 60)});
    stripe(m_itemGrid);
    right->addWidget(m_itemGrid, 3);

    auto *formulaBar = new QWidget(this);
    formulaBar->setObjectName(u"Panel2"_s);
    auto *formulaRow = new QHBoxLayout(formulaBar);
    formulaRow->addWidget(new QLabel(u"工资项目："_s, formulaBar));
    m_itemLabel = new QLabel(formulaBar);
    m_itemLabel->setObjectName(u"Label2"_s);
    formulaRow->addWidget(m_itemLabel);
    formulaRow->addStretch();
    QToolButton *addF = addBarButton(formulaBar, u"SpeedButton5"_s, u"添加公式"_s);
    QToolButton *editF = addBarButton(formulaBar, u"SpeedButton6"_s, u"修改公式"_s);
    QToolButton *deleteF = addBarButton(formulaBar, u"SpeedButton7"_s, u"删除公式"_s);
    connect(addF, &QToolButton::clicked, this, &SalaryItemsWindow::addFormula);
    connect(editF, &QToolButton::clicked, this, &SalaryItemsWindow::editFormula);
    connect(deleteF, &QToolButton::clicked, this, &SalaryItemsWindow::deleteFormula);
    right->addWidget(formulaBar);
    m_formulaGrid = new DataGrid(this);
    m_formulaGrid->setObjectName(u"DBGridEh3"_s);
    m_formulaGrid->setRecordSet(&m_formulas);
    m_formulaGrid->setColumns({codeColumn(u"计算公式"_s, 400), codeColumn(u"计算条件"_s, 200)});
    stripe(m_formulaGrid);
    // With the 3 given to the item grid, the two grids share the spare height 3 to 2.
    right->addWidget(m_formulaGrid, 2);

    // One dialog over m_items serves both adding and changing; the callers put the row into the
    // right state before showing it.
    m_dialog = new CodeItemDialog(salaryItemDialogSpec(), m_items, this);
    // Lets the continue variant start its next row with the same defaults and set as addItem.
    m_dialog->setAppendRow([this] { appendItem(); });

    // First link of the chain: loadItems ends in loadFormulas on each of its paths, so the lower
    // panes follow the set.
    connect(&m_sets, &RecordSet::currentChanged, this, [this] { loadItems(); });
    // While an item is being inserted or edited the formulas stay as they are; showItemDialog
    // reloads them afterwards.
    connect(&m_items, &RecordSet::currentChanged, this, [this] {
        if (!m_items.isEditing())
            loadFormulas();
    });
    connect(m_itemGrid, &DataGrid::rowDoubleClicked, this, &SalaryItemsWindow::editItem);
    connect(m_formulaGrid, &DataGrid::rowDoubleClicked, this, &SalaryItemsWindow::editFormula);
}

SalaryItemsWindow::~SalaryItemsWindow() = default;

// Reads the sets again whenever the window is shown, so sets added or removed elsewhere appear.
void SalaryItemsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    try {
        m_sets.open(u"select * from [工资帐套] order by [sid]"_s);
    } catch (const DbError &e) {
        showError(e, u"读取【工资帐套】失败，列表是空的。"_s);
    }
    // Runs after a failed read too: without an open set list it empties the labels and lists
    // below.
    loadItems();
}

void SalaryItemsWindow::loadItems()
{
    // Closed before anything else, so neither the early return nor a failed read leaves the
    // previous set's items on view.
    m_items.close();
    if (!m_sets.isOpen() || m_sets.isEmpty()) {
        m_setLabel->clear();
        // With the items closed this clears the item label and the formulas.
        loadFormulas();
        return;
    }
    const QString set = m_sets.value(kSet).toString();
    m_setLabel->setText(set);
    try {
        m_items.open(u"select * from [工资帐套项目] where [工资帐套]=? order by [序号],[id]"_s, {set});
    } catch (const DbError &e) {
        showError(e, u"读取工资帐套【%1】的工资项目失败，列表是空的。"_s.arg(set));
    }
    // Needed after a failed read as well, since the formulas still shown would belong to the
    // previous set's item.
    loadFormulas();
}

// Closes first for the same reason as loadItems, then looks the formulas up by the item's id.
void SalaryItemsWindow::loadFormulas()
{
    m_formulas.close();
    // A row still being inserted is not in the table yet, so no formulas can be filed under its
    // id.
    if (!m_items.isOpen() || m_items.isEmpty() || m_items.state() == RecordSet::State::Insert) {
        m_itemLabel->clear();
        return;
    }
    m_itemLabel->setText(m_items.value(kName).toString());
    try {
        m_formulas.open(u"select * from [工资计算公式] where [gsid]=? order by [sid]"_s, {m_items.value(u"id"_s)});
    } catch (const DbError &e) {
        showError(e, u"读取【工资计算公式】失败，列表是空的。"_s);
    }
}

// Tells the user what is missing, so callers simply return. They ask this before haveItem, which
// is silent.
bool SalaryItemsWindow::haveSet() const
{
    if (m_sets.isOpen() && !m_sets.isEmpty())
        return true;
    prompt().message(u"请先建立工资帐套！"_s, u"提示"_s, Prompt::Icon::Exclamation);
    return false;
}

bool SalaryItemsWindow::haveItem() const
{
    return m_items.isOpen() && !m_items.isEmpty();
}

// Leaves 序号 and 工资项目 for the dialog. It may throw halfway, which addItem handles by cancelling the
// row.
void SalaryItemsWindow::appendItem()
{
    m_items.append();
    m_items.setValue(kDecimals, 2);
    m_items.setValue(kWidth, 70);
    m_items.setValue(kInterface, u"无"_s);
    m_items.setValue(kShown, true);
    // The dialog shows the set read-only, and its duplicate checks and the 所得税接口 list read it from
    // the row, so it has to be filled in here.
    m_items.setValue(kSet, m_sets.value(kSet));
}

// Expects m_items to be in insert or edit already.
void SalaryItemsWindow::showItemDialog(const QString &caption)
{
    m_dialog->setWindowTitle(caption);
    m_dialog->exec();
    // Catches up on the changes the currentChanged handler passed over during the edit.
    loadFormulas();
}

void SalaryItemsWindow::addItem()
{
    if (!haveSet())
        return;
    try {
        // The items are closed when their last read failed; this tries once more before adding.
        if (!m_items.isOpen())
            loadItems();
        appendItem();
    } catch (const DbError &e) {
        // The append may have worked and a later setValue failed; cancelling drops the half-filled
        // row.
        if (m_items.isEditing())
            m_items.cancel();
        showError(e, u"添加工资项目失败，没有保存任何内容。"_s);
        return;
    }
    showItemDialog(u"添加工资项目"_s);
}

void SalaryItemsWindow::editItem()
{
    if (!haveSet() || !haveItem())
        return;
    // The edit state comes before the dialog, which works on the current row of m_items.
    m_items.edit();
    showItemDialog(u"修改工资项目"_s);
}

void SalaryItemsWindow::deleteItem()
{
    if (!haveSet() || !haveItem())
        return;
    if (prompt().ask(u"是否确定删除当前工资项目？"_s, u"删除确认"_s, Prompt::Buttons::YesNo, Prompt::Icon::Information)
        != Prompt::Answer::Yes)
        return;
    // Taken before the reload, which loses the position.
    const int row = m_items.recNo();
    try {
        deleteSalaryItem(m_ctx.dm.db(), m_items.value(u"id"_s).toLongLong());
    } catch (const DbError &e) {
        showError(e, u"删除工资项目失败，没有删除任何内容。"_s);
        return;
    }
    // The delete went past the record set by SQL, so the list has to be read again.
    loadItems();
    // Lands on the item that moved up, or on the last one. With 5 items, deleting row 3 gives
    // min(3, 4) = 3 and deleting row 5 gives min(5, 4) = 4.
    m_items.setRecNo(std::min(row, m_items.recordCount()));
}

void SalaryItemsWindow::addFormula()
{
    if (!haveSet() || !haveItem())
        return;
    openFormulaEditor(u"添加公式"_s, true);
}

void SalaryItemsWindow::editFormula()
{
    if (!haveSet() || !haveItem() || !m_formulas.isOpen() || m_formulas.isEmpty())
        return;
    openFormulaEditor(u"修改公式"_s, false);
}

// Serves both adding and changing. The row is in insert or edit before setRow, as the editor
// requires, and out of that state when this returns from the dialog.
void SalaryItemsWindow::openFormulaEditor(const QString &what, bool adding)
{
    // Looked up by the name registerSalarySetup gives it; without an editor the user is told and
    // no row is touched.
    auto *editor = m_ctx.windows.as<SalaryFormulaEditor>(u"TfrmGongZigs"_s);
    if (!editor) {
        sayNotAvailable(what);
        return;
    }
    // Remembered because append makes the new row current.
    const int current = m_formulas.recNo();
    try {
        if (adding) {
            m_formulas.append();
            // The editor gets the names of set and item but not the id, so the link to the item is
            // set here.
            m_formulas.setValue(u"gsid"_s, m_items.value(u"id"_s));
        } else {
            m_formulas.edit();
        }
    } catch (const DbError &e) {
        showError(e, (adding ? u"添加计算公式失败，没有保存任何内容。"_s : u"修改计算公式失败，没有保存任何内容。"_s));
        return;
    }
    editor->setRow(m_formulas, m_sets.value(u"工资帐套"_s).toString(), m_items.value(u"工资项目"_s).toString());
    const bool saved = editor->exec() == QDialog::Accepted;
    // Closed without 保存 or 取消: the row is given up as 取消 gives it up.
    if (m_formulas.isEditing())
        m_formulas.cancel();
    // A new row given up leaves the row that was current before current again.
    if (adding && !saved && current >= 1 && current <= m_formulas.recordCount())
        m_formulas.setRecNo(current);
}

void SalaryItemsWindow::deleteFormula()
{
    if (!haveSet() || !haveItem() || !m_formulas.isOpen() || m_formulas.isEmpty())
        return;
    if (prompt().ask(u"是否确定删除当前工资项目计算公式？"_s, u"删除确认"_s, Prompt::Buttons::YesNo, Prompt::Icon::Information)
        != Prompt::Answer::Yes)
        return;
    try {
        // Deletes through the record set, so no reload follows as it does in deleteItem.
        m_formulas.deleteCurrent();
    } catch (const DbError &e) {
        showError(e, u"删除计算公式失败，没有删除任何内容。"_s);
    }
}
