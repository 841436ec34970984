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

namespace {

using S = QString;

const QString kSet = S("工资帐套");
const QString kNumber = S("序号");
const QString kName = S("工资项目");
const QString kDecimals = S("小数位数");
const QString kWidth = S("显示宽度");
const QString kShown = S("是否显示");
const QString kInterface = S("系统接口");
const QString kTaxInterface = S("所得税接口");

// The largest 序号: a salary row has the columns 工资1..工资60.
constexpr int kMaxNumber = 60;

void showError(const DbError &e)
{
    KorvanApplication::showFailure(e);
}

bool exists(Db &db, const QString &sql, const QVariantList &binds)
{
    return db.scalar(sql, binds).toInt() > 0;
}

} // namespace

QStringList salaryInterfaces(Db &db)
{
    QStringList values{S("无"), S("基本工资"), S("计件工资"), S("计时工资"), S("提成工资"), S("奖励金额"), S("惩罚金额"), S("考核分值")};
    const Rows types = db.query(S("select [保险类型] from [保险类型] order by [sid]"));
    for (qsizetype r = 0; r < types.size(); ++r)
        values << types.value(r, S("保险类型")).toString();
    values << S("个人所得税") << S("当月实际天数") << S("工作日天数不含周日") << S("工作日天数不含周六")
           << S("工作日天数不含周六日") << S("工作日天数含周六日") << S("试用期天数不含周日") << S("试用期天数不含周六")
           << S("试用期天数不含周六日") << S("试用期天数含周六日");
    return values;
}

QStringList salaryItemNames(Db &db, const QString &set)
{
    QStringList names;
    const Rows rows = db.query(S("select [工资项目] from [工资帐套项目] where [工资帐套]=? order by [序号],[id]"), {set});
    for (qsizetype r = 0; r < rows.size(); ++r)
        names << rows.value(r, kName).toString();
    return names;
}

void deleteSalaryItem(Db &db, qint64 id)
{
    Transaction transaction(db);
    db.exec(S("delete from [工资计算公式] where [gsid]=?"), {id});
    db.exec(S("delete from [工资帐套项目] where [id]=?"), {id});
    transaction.commit();
}

CodeItemDialogSpec salaryItemDialogSpec()
{
    CodeItemDialogSpec d;
    d.name = S("TfrmAddgzXm");
    CodeItemField number{kNumber, S("序号："), S("DBEdit1"), {}, {}, S("序号必须填写！")};
    CodeItemField name{kName, S("工资项目："), S("DBEdit2"), {}, {}, S("工资项目必须填写！")};
    name.color = winColor(0xC7FCF8);
    CodeItemField set{kSet, S("工资帐套："), S("DBEdit3")};
    set.readOnly = true;
    CodeItemField decimals{kDecimals, S("小数位数："), S("DBComboBox1"), {S("0"), S("1"), S("2"), S("3"), S("4"), S("5"), S("6")},
                           {}, S("请选择小数位数！")};
    decimals.editable = true;
    CodeItemField source{kInterface, S("系统接口："), S("DBComboBox2"), {}, {}, S("请选择系统接口！")};
    source.editable = true;
    source.requiredExitMessage = S("请选择系统接口！或者选择无");
    source.fill = [](const CodeItemDialog &dialog) { return salaryInterfaces(dialog.rows().db()); };
    CodeItemField width{kWidth, S("显示宽度："), S("DBEdit4")};
    CodeItemField shown{kShown, S("是否显示"), S("DBCheckBox1")};
    shown.checkBox = true;
    CodeItemField tax{kTaxInterface, S("所得税接口："), S("DBComboBox3")};
    tax.hidden = true;
    tax.fill = [](const CodeItemDialog &dialog) {
        return salaryItemNames(dialog.rows().db(), dialog.rows().value(kSet).toString());
    };
    d.fields = {number, name, set, decimals, source, width, shown, tax};
    d.remembered = {kNumber, kName};
    d.checks = {
        {kNumber,
         [](const CodeItemDialog &dialog) {
             // A whole number by now: the record set has checked it.
             return dialog.text(kNumber).trimmed().toLongLong() > kMaxNumber ? S("序号不能大于60！") : QString();
         }},
        {kNumber,
         [](const CodeItemDialog &dialog) {
             if (!dialog.changed(kNumber))
                 return QString();
             const bool taken = exists(dialog.rows().db(), S("select count(*) from [工资帐套项目] where [序号]=? and [工资帐套]=?"),
                                       {dialog.text(kNumber).trimmed().toLongLong(), dialog.rows().value(kSet)});
             return taken ? S("该序号已经存在！") : QString();
         }},
        {kName,
         [](const CodeItemDialog &dialog) {
             if (!dialog.changed(kName))
                 return QString();
             const bool taken = exists(dialog.rows().db(), S("select count(*) from [工资帐套项目] where [工资项目]=? and [工资帐套]=?"),
                                       {dialog.text(kName), dialog.rows().value(kSet)});
             return taken ? S("该工资项目已经存在！") : QString();
         }},
    };
    d.successMessage.clear();
    d.continueVariant = true;
    return d;
}

SalaryItemsWindow::SalaryItemsWindow(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_sets(ctx.dm.db())
    , m_items(ctx.dm.db())
    , m_formulas(ctx.dm.db())
{
    setObjectName(S("TfrmSetGzztXm"));
    setWindowTitle(S("设置工资帐套项目"));
    resize(900, 560);
    m_sets.setObjectName(S("ADOQuery1"));
    m_sets.setTable(S("工资帐套"));
    m_items.setObjectName(S("ADOQuery2"));
    m_items.setTable(S("工资帐套项目"));
    m_formulas.setObjectName(S("ADOQuery3"));
    m_formulas.setTable(S("工资计算公式"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(this);
    bar->setObjectName(S("Image1"));
    auto *barRow = new QHBoxLayout(bar);
    const std::pair<const char *, const char *> buttons[] = {
        {"SpeedButton1", "添加项目"}, {"SpeedButton2", "修改项目"}, {"SpeedButton3", "删除项目"}, {"SpeedButton4", "关闭窗口"}};
    QList<QToolButton *> made;
    for (const auto &[name, caption] : buttons)
        made << addBarButton(bar, S::fromLatin1(name), S::fromUtf8(caption));
    barRow->addStretch();
    connect(made.at(0), &QToolButton::clicked, this, &SalaryItemsWindow::addItem);
    connect(made.at(1), &QToolButton::clicked, this, &SalaryItemsWindow::editItem);
    connect(made.at(2), &QToolButton::clicked, this, &SalaryItemsWindow::deleteItem);
    connect(made.at(3), &QToolButton::clicked, this, &QDialog::close);
    column->addWidget(bar);

    auto stripe = [&ctx](DataGrid *grid) {
        grid->setReadOnly(true);
        grid->setRowNumbersVisible(false);
        grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    };

    const SetPanes panes = addSetPanes(this, column, &m_sets, ctx.dm.oddRowColor);
    m_setGrid = panes.sets;
    m_setLabel = panes.setLabel;
    QVBoxLayout *right = panes.right;
    m_itemGrid = new DataGrid(this);
    m_itemGrid->setObjectName(S("DBGridEh2"));
    m_itemGrid->setRecordSet(&m_items);
    GridColumn set = codeColumn(kSet, 80);
    set.footer = GridColumn::Footer::Text;
    set.footerText = S("合计");
    GridColumn name = codeColumn(kName, 120);
    name.footer = GridColumn::Footer::Count;
    m_itemGrid->setColumns({set, codeColumn(kNumber, 50), name, codeColumn(kInterface, 80), codeColumn(kDecimals, 60),
                            codeColumn(kWidth, 60), codeColumn(kShown, 60)});
    stripe(m_itemGrid);
    right->addWidget(m_itemGrid, 3);

    auto *formulaBar = new QWidget(this);
    formulaBar->setObjectName(S("Panel2"));
    auto *formulaRow = new QHBoxLayout(formulaBar);
    formulaRow->addWidget(new QLabel(S("工资项目："), formulaBar));
    m_itemLabel = new QLabel(formulaBar);
    m_itemLabel->setObjectName(S("Label2"));
    formulaRow->addWidget(m_itemLabel);
    formulaRow->addStretch();
    QToolButton *addF = addBarButton(formulaBar, S("SpeedButton5"), S("添加公式"));
    QToolButton *editF = addBarButton(formulaBar, S("SpeedButton6"), S("修改公式"));
    QToolButton *deleteF = addBarButton(formulaBar, S("SpeedButton7"), S("删除公式"));
    connect(addF, &QToolButton::clicked, this, &SalaryItemsWindow::addFormula);
    connect(editF, &QToolButton::clicked, this, &SalaryItemsWindow::editFormula);
    connect(deleteF, &QToolButton::clicked, this, &SalaryItemsWindow::deleteFormula);
    right->addWidget(formulaBar);
    m_formulaGrid = new DataGrid(this);
    m_formulaGrid->setObjectName(S("DBGridEh3"));
    m_formulaGrid->setRecordSet(&m_formulas);
    m_formulaGrid->setColumns({codeColumn(S("计算公式"), 400), codeColumn(S("计算条件"), 200)});
    stripe(m_formulaGrid);
    right->addWidget(m_formulaGrid, 2);

    m_dialog = new CodeItemDialog(salaryItemDialogSpec(), m_items, this);
    m_dialog->setAppendRow([this] { appendItem(); });

    connect(&m_sets, &RecordSet::currentChanged, this, [this] { loadItems(); });
    connect(&m_items, &RecordSet::currentChanged, this, [this] {
        if (!m_items.isEditing())
            loadFormulas();
    });
    connect(m_itemGrid, &DataGrid::rowDoubleClicked, this, &SalaryItemsWindow::editItem);
    connect(m_formulaGrid, &DataGrid::rowDoubleClicked, this, &SalaryItemsWindow::editFormula);
}

SalaryItemsWindow::~SalaryItemsWindow() = default;

void SalaryItemsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    try {
        m_sets.close();
        m_sets.open(S("select * from [工资帐套] order by [sid]"));
    } catch (const DbError &e) {
        showError(e);
    }
    loadItems();
}

void SalaryItemsWindow::loadItems()
{
    m_items.close();
    if (!m_sets.isOpen() || m_sets.isEmpty()) {
        m_setLabel->clear();
        loadFormulas();
        return;
    }
    const QString set = m_sets.value(kSet).toString();
    m_setLabel->setText(set);
    try {
        m_items.open(S("select * from [工资帐套项目] where [工资帐套]=? order by [序号],[id]"), {set});
    } catch (const DbError &e) {
        showError(e);
    }
    loadFormulas();
}

void SalaryItemsWindow::loadFormulas()
{
    m_formulas.close();
    if (!m_items.isOpen() || m_items.isEmpty() || m_items.state() == RecordSet::State::Insert) {
        m_itemLabel->clear();
        return;
    }
    m_itemLabel->setText(m_items.value(kName).toString());
    try {
        m_formulas.open(S("select * from [工资计算公式] where [gsid]=? order by [sid]"), {m_items.value(S("id"))});
    } catch (const DbError &e) {
        showError(e);
    }
}

bool SalaryItemsWindow::haveSet() const
{
    if (m_sets.isOpen() && !m_sets.isEmpty())
        return true;
    prompt().message(S("请先建立工资帐套！"), S("提示"), Prompt::Icon::Exclamation);
    return false;
}

bool SalaryItemsWindow::haveItem() const
{
    return m_items.isOpen() && !m_items.isEmpty();
}

void SalaryItemsWindow::appendItem()
{
    m_items.append();
    m_items.setValue(kDecimals, 2);
    m_items.setValue(kWidth, 70);
    m_items.setValue(kInterface, S("无"));
    m_items.setValue(kShown, true);
    m_items.setValue(kSet, m_sets.value(kSet));
}

void SalaryItemsWindow::showItemDialog(const QString &caption)
{
    m_dialog->setWindowTitle(caption);
    m_dialog->exec();
    loadFormulas();
}

void SalaryItemsWindow::addItem()
{
    if (!haveSet())
        return;
    try {
        if (!m_items.isOpen())
            loadItems();
        appendItem();
    } catch (const DbError &e) {
        if (m_items.isEditing())
            m_items.cancel();
        showError(e);
        return;
    }
    showItemDialog(S("添加工资项目"));
}

void SalaryItemsWindow::editItem()
{
    if (!haveSet() || !haveItem())
        return;
    m_items.edit();
    showItemDialog(S("修改工资项目"));
}

void SalaryItemsWindow::deleteItem()
{
    if (!haveSet() || !haveItem())
        return;
    if (prompt().ask(S("是否确定删除当前工资项目？"), S("删除确认"), Prompt::Buttons::YesNo, Prompt::Icon::Information)
        != Prompt::Answer::Yes)
        return;
    const int row = m_items.recNo();
    try {
        deleteSalaryItem(m_ctx.dm.db(), m_items.value(S("id")).toLongLong());
    } catch (const DbError &e) {
        showError(e);
        return;
    }
    loadItems();
    m_items.setRecNo(std::min(row, m_items.recordCount()));
}

void SalaryItemsWindow::addFormula()
{
    if (!haveSet() || !haveItem())
        return;
    openFormulaEditor(S("添加公式"), true);
}

void SalaryItemsWindow::editFormula()
{
    if (!haveSet() || !haveItem() || !m_formulas.isOpen() || m_formulas.isEmpty())
        return;
    openFormulaEditor(S("修改公式"), false);
}

void SalaryItemsWindow::openFormulaEditor(const QString &what, bool adding)
{
    auto *editor = m_ctx.windows.as<SalaryFormulaEditor>(S("TfrmGongZigs"));
    if (!editor) {
        sayNotAvailable(what);
        return;
    }
    const int current = m_formulas.recNo();
    try {
        if (adding) {
            m_formulas.append();
            m_formulas.setValue(S("gsid"), m_items.value(S("id")));
        } else {
            m_formulas.edit();
        }
    } catch (const DbError &e) {
        showError(e);
        return;
    }
    editor->setRow(m_formulas, m_sets.value(S("工资帐套")).toString(), m_items.value(S("工资项目")).toString());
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
    if (prompt().ask(S("是否确定删除当前工资项目计算公式？"), S("删除确认"), Prompt::Buttons::YesNo, Prompt::Icon::Information)
        != Prompt::Answer::Yes)
        return;
    try {
        m_formulas.deleteCurrent();
    } catch (const DbError &e) {
        showError(e);
    }
}
