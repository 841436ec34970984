#include "recordlistform.h"

#include "recordactions.h"
#include "recordeditform.h"

#include "frame/deppath.h"
#include "frame/dm.h"
#include "frame/dmtrees.h"
#include "frame/query/easyfind.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>


namespace {

void popupUnder(QToolButton *button, QMenu *menu)
{
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

const std::pair<ExportFormat, const char *> kExports[] = {
    {ExportFormat::Excel, "导出数据到Excel"},
    {ExportFormat::Word, "导出数据到Word"},
    {ExportFormat::Text, "导出数据到文本文件(.txt)"},
    {ExportFormat::Html, "导出数据到网页文件(.htm)"},
};

} // namespace

RecordListForm::RecordListForm(ShellContext &ctx, RecordModule module, const QString &name, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_module(std::move(module))
    , m_rs(ctx.dm.db())
{
    setObjectName(name);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 640);
    m_rs.setObjectName(QStringLiteral("ADOQuery1"));
    m_rs.setTable(m_module.table);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(QStringLiteral("PopupMenu2"));
    m_printMenu->addAction(m_module.printCaption, this, &RecordListForm::printReport);
    m_printMenu->addAction(m_module.designCaption, this, &RecordListForm::designReport);
    m_exportMenu = new QMenu(this);
    m_exportMenu->setObjectName(QStringLiteral("PopupMenu5"));
    for (const auto &[format, caption] : kExports) {
        const ExportFormat f = format;
        m_exportMenu->addAction(QString::fromUtf8(caption), this, [this, f] { exportGrid(f); });
    }
    m_fullBar = buildFullToolbar();
    m_reducedBar = buildReducedToolbar();
    column->addWidget(m_fullBar);
    column->addWidget(m_reducedBar);
    m_reducedBar->hide();

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    m_trees = new QTabWidget(this);
    m_trees->setObjectName(QStringLiteral("PageControl1"));
    m_trees->setFixedWidth(200);
    m_catTree = new QTreeWidget;
    m_catTree->setObjectName(QStringLiteral("TreeView2"));
    m_catTree->setHeaderHidden(true);
    m_depTree = new QTreeWidget;
    m_depTree->setObjectName(QStringLiteral("TreeView1"));
    m_depTree->setHeaderHidden(true);
    if (!m_module.categories.isEmpty() || m_module.attributeCategories)
        m_trees->addTab(m_catTree, m_module.categoryTab);
    m_trees->addTab(m_depTree, m_module.departmentTab);
    connect(m_depTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { filterDep(item); });
    connect(m_catTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { filterCat(item); });
    body->addWidget(m_trees);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setRecordSet(&m_rs);
    m_grid->setColumns(m_module.columns);
    m_grid->setFrozenColumns(m_module.frozenColumns);
    for (const RowColorRule &rule : std::as_const(m_module.colorRules))
        m_grid->addColorRule(rule);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) { editRecord(); });
    body->addWidget(m_grid, 1);
    column->addLayout(body, 1);

    m_edit = new RecordEditForm(ctx, *this, this);
}

RecordListForm::~RecordListForm() = default;

QToolButton *RecordListForm::toolButton(QWidget *bar, const QString &name, const QString &caption)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMinimumSize(63, 40);
    bar->layout()->addWidget(button);
    return button;
}

QWidget *RecordListForm::buildFullToolbar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Image1"));
    bar->setLayout(new QHBoxLayout);
    auto *addMenu = new QMenu(this);
    addMenu->setObjectName(QStringLiteral("PopupMenu1"));
    addMenu->addAction(m_module.addEditCaption, this, &RecordListForm::addRecord);
    QToolButton *add = toolButton(bar, QStringLiteral("addButton"), m_module.addCaption);
    connect(add, &QToolButton::clicked, this, [add, addMenu] { popupUnder(add, addMenu); });
    connect(toolButton(bar, QStringLiteral("editButton"), QStringLiteral("单个修改")), &QToolButton::clicked, this,
            &RecordListForm::editRecord);
    connect(toolButton(bar, QStringLiteral("batchEditButton"), QStringLiteral("批量修改")), &QToolButton::clicked, this,
            &RecordListForm::batchEdit);
    connect(toolButton(bar, QStringLiteral("deleteButton"), QStringLiteral("单个删除")), &QToolButton::clicked, this,
            &RecordListForm::deleteOne);
    connect(toolButton(bar, QStringLiteral("deleteMarkedButton"), QStringLiteral("批量删除")), &QToolButton::clicked, this,
            &RecordListForm::deleteMarked);
    QToolButton *query = toolButton(bar, QStringLiteral("queryButton"), m_module.queryCaption);
    if (m_module.easyQuery) {
        auto *queryMenu = new QMenu(this);
        queryMenu->setObjectName(QStringLiteral("PopupMenu3"));
        queryMenu->addAction(QStringLiteral("简单查询"), this, &RecordListForm::easyQuery);
        queryMenu->addAction(QStringLiteral("高级查询"), this, &RecordListForm::elseQuery);
        connect(query, &QToolButton::clicked, this, [query, queryMenu] { popupUnder(query, queryMenu); });
    } else {
        connect(query, &QToolButton::clicked, this, &RecordListForm::elseQuery);
    }
    connect(toolButton(bar, QStringLiteral("showAllButton"), QStringLiteral("全部记录")), &QToolButton::clicked, this,
            &RecordListForm::showAllRows);
    QToolButton *print = toolButton(bar, QStringLiteral("printButton"), QStringLiteral("报表打印"));
    connect(print, &QToolButton::clicked, this, [this, print] { popupUnder(print, m_printMenu); });
    QToolButton *exportButton = toolButton(bar, QStringLiteral("exportButton"), QStringLiteral("导出数据"));
    exportButton->setToolTip(QStringLiteral("导出数据到文本文件(.TXT)｜网页文件(.HTML)｜ＥＸＣＥＬ(.XLS)｜ＷＯＲＤ（.RTF）"));
    connect(exportButton, &QToolButton::clicked, this, [this, exportButton] { popupUnder(exportButton, m_exportMenu); });
    QToolButton *import = toolButton(bar, QStringLiteral("importButton"), QStringLiteral("导入数据"));
    import->setToolTip(QStringLiteral("从Excel导入数据到本系统"));
    connect(import, &QToolButton::clicked, this, &RecordListForm::importExcel);
    m_toggleButton = toolButton(bar, QStringLiteral("toggleTreeButton"), QStringLiteral("隐藏部门"));
    connect(m_toggleButton, &QToolButton::clicked, this, &RecordListForm::toggleDepTree);
    connect(toolButton(bar, QStringLiteral("closeButton"), QStringLiteral("关闭窗口")), &QToolButton::clicked, this,
            &QDialog::accept);
    static_cast<QHBoxLayout *>(bar->layout())->addStretch();
    return bar;
}

QWidget *RecordListForm::buildReducedToolbar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setLayout(new QHBoxLayout);
    connect(toolButton(bar, QStringLiteral("queryButton2"), m_module.queryCaption), &QToolButton::clicked, this,
            &RecordListForm::elseQuery);
    connect(toolButton(bar, QStringLiteral("showAllButton2"), QStringLiteral("全部记录")), &QToolButton::clicked, this,
            &RecordListForm::showAllRows);
    QToolButton *print = toolButton(bar, QStringLiteral("printButton2"), QStringLiteral("报表打印"));
    connect(print, &QToolButton::clicked, this, [this, print] {
        if (checkPrintRight(m_ctx.dm.op))
            popupUnder(print, m_printMenu);
    });
    QToolButton *exportButton = toolButton(bar, QStringLiteral("exportButton2"), QStringLiteral("导出数据"));
    connect(exportButton, &QToolButton::clicked, this, [this, exportButton] {
        if (checkPrintRight(m_ctx.dm.op))
            popupUnder(exportButton, m_exportMenu);
    });
    connect(toolButton(bar, QStringLiteral("toggleTreeButton2"), QStringLiteral("隐藏部门")), &QToolButton::clicked, this,
            &RecordListForm::toggleDepTree);
    connect(toolButton(bar, QStringLiteral("closeButton2"), QStringLiteral("关闭窗口")), &QToolButton::clicked, this,
            &QDialog::accept);
    static_cast<QHBoxLayout *>(bar->layout())->addStretch();
    return bar;
}

bool RecordListForm::isManageMode() const
{
    return !m_fullBar->isHidden();
}

void RecordListForm::setListMode(ListMode mode)
{
    m_fullBar->setVisible(mode == ListMode::lmManage);
    m_reducedBar->setVisible(mode != ListMode::lmManage);
}

void RecordListForm::openList(const QString &sql)
{
    m_rs.close();
    m_rs.open(sql);
}

void RecordListForm::setListCaption(const QString &caption)
{
    setWindowTitle(caption);
}

std::optional<QString> RecordListForm::askQuery(const QString &title)
{
    const auto &ask = RecordServices::current().advancedQuery;
    if (!ask)
        return std::nullopt;
    return ask(m_module.queryFields, title);
}

void RecordListForm::showModal()
{
    showMaximized();
    exec();
}

void RecordListForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadUnlessPreloaded();
}

void RecordListForm::loadWindowData()
{
    loadDepTree(m_ctx.dm, m_depTree);
    buildCategoryTree();
}

void RecordListForm::buildCategoryTree()
{
    m_catTree->clear();
    if (m_module.attributeCategories) {
        loadAttrTree(m_ctx.dm, m_catTree);
        return;
    }
    for (const CategoryNode &node : std::as_const(m_module.categories)) {
        auto *top = new QTreeWidgetItem(m_catTree, {node.column});
        QStringList values = node.fixedValues;
        if (node.fromDictionary && values.isEmpty()) {
            const Rows rows = m_ctx.dm.db().query(QStringLiteral("select * from [%1] order by [sid]").arg(node.column));
            for (qsizetype r = 0; r < rows.size(); ++r)
                values.append(rows.value(r, node.column).toString());
        }
        for (const QString &v : std::as_const(values))
            new QTreeWidgetItem(top, {v});
    }
    m_catTree->expandAll();
}

void RecordListForm::reopen(const QString &sql)
{
    openList(sql);
}

void RecordListForm::runGuarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const DbError &e) {
        prompt().message(e.message(), QStringLiteral("错误"), Prompt::Icon::Error);
    }
}

void RecordListForm::filterDep(QTreeWidgetItem *node)
{
    runGuarded([&] {
        try {
            reopen(filterDepSql(m_ctx.dm, m_module.table, m_module.keyOrder, node));
        } catch (const DepOutsideScope &) {
            prompt().message(QStringLiteral("无权操作！"), QStringLiteral("提示"), Prompt::Icon::Exclamation);
        }
    });
}

void RecordListForm::filterCat(QTreeWidgetItem *node)
{
    // A node that names no category (a top node) changes nothing.
    runGuarded([&] {
        if (const auto sql = filterCatSql(m_ctx.dm, m_module.table, m_module.listOrder, node))
            reopen(*sql);
    });
}

void RecordListForm::showAllRows()
{
    runGuarded([this] { reopen(RecordActions::scopedList(m_module, m_ctx.dm.op.depRight)); });
}

void RecordListForm::elseQuery()
{
    const auto condition = askQuery(m_module.queryTitle);
    if (condition)
        runGuarded([&] { reopen(QStringLiteral("select * from [%1] ").arg(m_module.table) + *condition); });
}

void RecordListForm::easyQuery()
{
    const auto &find = RecordServices::current().easyFind;
    if (!find)
        return;
    const auto answer = find();
    if (!answer)
        return;
    if (const auto problem = easyFindProblem(answer->first, answer->second))
        return prompt().message(*problem, QStringLiteral("提示"), Prompt::Icon::Exclamation);
    runGuarded([&] { reopen(RecordActions::easyFindList(m_module, m_ctx.dm.op.depRight, answer->first, answer->second)); });
}

void RecordListForm::addRecord()
{
    const auto &pick = RecordServices::current().pickEmployees;
    if (!pick || !pick())
        return;
    runGuarded([this] {
        m_rs.append();
        if (m_module.newRowDefaults)
            m_module.newRowDefaults(m_rs);
    });
    m_edit->prepare(RecordEditForm::View::Picked, m_module.addEditCaption);
    m_edit->exec();
}

void RecordListForm::editRecord()
{
    if (!isManageMode() || m_rs.isEmpty())
        return;
    m_rs.edit();
    m_edit->prepare(RecordEditForm::View::Identity, m_module.editCaption);
    m_edit->exec();
}

void RecordListForm::batchEdit()
{
    if (m_rs.isEmpty())
        return;
    m_rs.edit();
    m_edit->prepare(RecordEditForm::View::Batch, m_module.batchEditCaption);
    m_edit->exec();
}

void RecordListForm::deleteOne()
{
    if (m_rs.isEmpty())
        return;
    if (prompt().ask(QStringLiteral("是否确定删除当前%1？").arg(m_module.recordName), QStringLiteral("删除确认"),
                     Prompt::Buttons::YesNo, Prompt::Icon::Information)
        != Prompt::Answer::Yes)
        return;
    runGuarded([this] { m_rs.deleteCurrent(); });
}

void RecordListForm::deleteMarked()
{
    if (m_rs.isEmpty())
        return;
    const QList<RecordSet::Bookmark> marks = m_grid->markedBookmarks();
    if (marks.size() < 2) {
        prompt().message(QStringLiteral("请按住【shift】键用鼠标选中多条记录！"), QStringLiteral("提示"),
                         Prompt::Icon::Exclamation);
        return;
    }
    if (prompt().ask(QStringLiteral("是否确定删除所选择的记录？"), QStringLiteral("删除"), Prompt::Buttons::YesNo,
                     Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return;
    runGuarded([&] {
        WaitWindow wait(this);
        wait.setMaximum(static_cast<int>(marks.size()));
        RecordActions::deleteRows(m_rs, marks);
        wait.setMaximum(100);
    });
    m_grid->clearMarks();
}

void RecordListForm::printReport()
{
    if (m_rs.isEditing())
        m_rs.cancel();
    if (const auto &print = RecordServices::current().printReport)
        print(m_rs, m_module.reportTemplate, m_grid, windowTitle());
}

void RecordListForm::designReport()
{
    if (m_rs.isEditing())
        m_rs.cancel();
    if (const auto &design = RecordServices::current().designReport)
        design(m_rs, m_module.reportTemplate, m_grid, windowTitle());
}

void RecordListForm::exportGrid(ExportFormat format)
{
    ::exportGrid(m_grid->snapshot(windowTitle()), format, this);
}

void RecordListForm::importExcel()
{
    sayNotAvailable(QStringLiteral("Excel 数据导入"));
}

void RecordListForm::toggleDepTree()
{
    if (m_toggleButton->text() != QStringLiteral("隐藏部门")) {
        m_toggleButton->setText(QStringLiteral("隐藏部门"));
        m_trees->show();
    } else {
        m_toggleButton->setText(QStringLiteral("显示部门"));
        m_trees->hide();
    }
}
