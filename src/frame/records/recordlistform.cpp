#include "recordlistform.h"

#include "platform/ui/barbutton.h"

#include "recordactions.h"
#include "recordeditform.h"

#include "frame/deppath.h"
#include "frame/dialogs/drDlg.h"
#include "frame/dm.h"
#include "frame/dmtrees.h"
#include "frame/query/easyfind.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"
#include "platform/ui/korvanapplication.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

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
    m_exportMenu = ::exportMenu(this, QStringLiteral("PopupMenu5"), [this](ExportFormat f) { exportGrid(f); });
    m_fullBar = buildFullToolbar();
    m_reducedBar = buildReducedToolbar();
    column->addWidget(m_fullBar);
    column->addWidget(m_reducedBar);
    m_reducedBar->hide();

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    m_catTree = new QTreeWidget;
    m_catTree->setObjectName(QStringLiteral("TreeView2"));
    m_catTree->setHeaderHidden(true);
    m_depTree = new QTreeWidget;
    m_depTree->setObjectName(QStringLiteral("TreeView1"));
    m_depTree->setHeaderHidden(true);
    if (hasCategoryTree()) {
        // The category tree and the department tree as two pages.
        auto *pages = new QTabWidget(this);
        pages->setObjectName(QStringLiteral("PageControl1"));
        pages->addTab(m_catTree, m_module.categoryTab);
        pages->addTab(m_depTree, m_module.departmentTab);
        m_treeHost = pages;
    } else {
        m_depTree->setParent(this);
        m_treeHost = m_depTree;
    }
    m_treeHost->setFixedWidth(200);
    connect(m_depTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { filterDep(item); });
    connect(m_catTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { filterCat(item); });
    body->addWidget(m_treeHost);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setRecordSet(&m_rs);
    m_grid->setColumns(m_module.columns);
    m_grid->setFrozenColumns(m_module.frozenColumns);
    m_grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    m_grid->model()->setFirstColColor(winColor(ctx.dm.firstColColor));
    for (const RowColorRule &rule : std::as_const(m_module.colorRules))
        m_grid->addColorRule(rule);
    m_grid->setFindEnabled(m_module.gridFind);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) { editRecord(); });
    body->addWidget(m_grid, 1);
    column->addLayout(body, 1);

    m_edit = new RecordEditForm(ctx, *this, this);
}

RecordListForm::~RecordListForm()
{
    // The category tree belongs to no widget when the department tree stands alone.
    if (!hasCategoryTree())
        delete m_catTree;
}

bool RecordListForm::hasCategoryTree() const
{
    return !m_module.categories.isEmpty() || m_module.attributeCategories;
}

QList<ToolButton> standardToolbar(const RecordModule &m)
{
    using A = ToolButton::Action;
    return {
        {A::AddMenu, QStringLiteral("addButton"), m.addCaption, {}},
        {A::Edit, QStringLiteral("editButton"), QStringLiteral("单个修改"), {}},
        {A::BatchEdit, QStringLiteral("batchEditButton"), QStringLiteral("批量修改"), {}},
        {A::DeleteOne, QStringLiteral("deleteButton"), QStringLiteral("单个删除"), {}},
        {A::DeleteMarked, QStringLiteral("deleteMarkedButton"), QStringLiteral("批量删除"), {}},
        {A::Query, QStringLiteral("queryButton"), m.queryCaption, {}},
        {A::ShowAll, QStringLiteral("showAllButton"), QStringLiteral("全部记录"), {}},
        {A::PrintMenu, QStringLiteral("printButton"), QStringLiteral("报表打印"), {}},
        {A::Export, QStringLiteral("exportButton"), QStringLiteral("导出数据"),
         QStringLiteral("导出数据到文本文件(.TXT)｜网页文件(.HTML)｜ＥＸＣＥＬ(.XLS)｜ＷＯＲＤ（.RTF）")},
        {A::Import, QStringLiteral("importButton"), QStringLiteral("导入数据"), QStringLiteral("从Excel导入数据到本系统")},
        {A::ToggleTree, QStringLiteral("toggleTreeButton"), QStringLiteral("隐藏部门"), {}},
        {A::Close, QStringLiteral("closeButton"), QStringLiteral("关闭窗口"), {}},
    };
}

QMenu *RecordListForm::popupMenu(const QString &name)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(name);
    return menu;
}

QWidget *RecordListForm::buildFullToolbar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Image1"));
    bar->setLayout(new QHBoxLayout);
    const QList<ToolButton> buttons = m_module.toolbar.isEmpty() ? standardToolbar(m_module) : m_module.toolbar;
    const bool addMenu = std::any_of(buttons.cbegin(), buttons.cend(),
                                     [](const ToolButton &b) { return b.action == ToolButton::Action::AddMenu; });
    using A = ToolButton::Action;
    for (const ToolButton &spec : buttons) {
        QToolButton *button = addBarButton(bar, spec.objectName, spec.caption);
        if (!spec.hint.isEmpty())
            button->setToolTip(spec.hint);
        auto onClick = [this, button](auto &&slot) { connect(button, &QToolButton::clicked, this, slot); };
        auto popsUp = [this, button](QMenu *menu) {
            connect(button, &QToolButton::clicked, this, [button, menu] { popupUnder(button, menu); });
        };
        switch (spec.action) {
        case A::Add:
            onClick(&RecordListForm::addRecord);
            break;
        case A::AddMenu: {
            QMenu *menu = popupMenu(QStringLiteral("PopupMenu1"));
            menu->addAction(m_module.addEditCaption, this, &RecordListForm::addRecord);
            popsUp(menu);
            break;
        }
        case A::Edit:
            onClick(&RecordListForm::editRecord);
            break;
        case A::BatchEdit:
            onClick(&RecordListForm::batchEdit);
            break;
        case A::DeleteOne:
            onClick(&RecordListForm::deleteOne);
            break;
        case A::DeleteMarked:
            onClick(&RecordListForm::deleteMarked);
            break;
        case A::Query:
            if (m_module.easyQuery) {
                // PopupMenu1 unless the add button's menu has that name.
                QMenu *menu = popupMenu(addMenu ? QStringLiteral("PopupMenu3") : QStringLiteral("PopupMenu1"));
                menu->addAction(QStringLiteral("简单查询"), this, &RecordListForm::easyQuery)->setObjectName(QStringLiteral("N1"));
                menu->addSeparator();
                menu->addAction(QStringLiteral("高级查询"), this, &RecordListForm::elseQuery)->setObjectName(QStringLiteral("N5"));
                popsUp(menu);
            } else {
                onClick(&RecordListForm::elseQuery);
            }
            break;
        case A::ShowAll:
            onClick(&RecordListForm::showAllRows);
            break;
        case A::PrintMenu:
            popsUp(m_printMenu);
            break;
        case A::Print:
            onClick(&RecordListForm::printReport);
            break;
        case A::Design:
            onClick(&RecordListForm::designReport);
            break;
        case A::Export:
            popsUp(m_exportMenu);
            break;
        case A::Import:
            onClick(&RecordListForm::importExcel);
            break;
        case A::ToggleTree:
            m_toggleButtons.append(button);
            onClick(&RecordListForm::toggleDepTree);
            break;
        case A::Close:
            onClick(&QDialog::accept);
            break;
        }
    }
    static_cast<QHBoxLayout *>(bar->layout())->addStretch();
    return bar;
}

QWidget *RecordListForm::buildReducedToolbar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setLayout(new QHBoxLayout);
    connect(addBarButton(bar, QStringLiteral("queryButton2"), m_module.queryCaption), &QToolButton::clicked, this,
            &RecordListForm::elseQuery);
    connect(addBarButton(bar, QStringLiteral("showAllButton2"), QStringLiteral("全部记录")), &QToolButton::clicked, this,
            &RecordListForm::showAllRows);
    QToolButton *print = addBarButton(bar, QStringLiteral("printButton2"), QStringLiteral("报表打印"));
    connect(print, &QToolButton::clicked, this, [this, print] {
        if (checkPrintRight(m_ctx.dm.op))
            popupUnder(print, m_printMenu);
    });
    QToolButton *exportButton = addBarButton(bar, QStringLiteral("exportButton2"), QStringLiteral("导出数据"));
    connect(exportButton, &QToolButton::clicked, this, [this, exportButton] {
        if (checkPrintRight(m_ctx.dm.op))
            popupUnder(exportButton, m_exportMenu);
    });
    m_toggleButtons.append(addBarButton(bar, QStringLiteral("toggleTreeButton2"), QStringLiteral("隐藏部门")));
    connect(m_toggleButtons.last(), &QToolButton::clicked, this, &RecordListForm::toggleDepTree);
    connect(addBarButton(bar, QStringLiteral("closeButton2"), QStringLiteral("关闭窗口")), &QToolButton::clicked, this,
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
        KorvanApplication::showError(e.message());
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
    bool appended = false;
    runGuarded([&] {
        std::optional<WrittenRow> employee;
        if (m_module.singleEmployeeAdd) {
            employee = RecordActions::firstPickedEmployee(m_ctx.dm.db(), m_ctx.dm.op.oprName,
                                                          RecordActions::identityColumns(m_module.edit.jobColumns));
            if (!employee)
                return;
        }
        m_rs.append();
        if (m_module.newRowDefaults)
            m_module.newRowDefaults(m_rs);
        if (employee) {
            for (qsizetype i = 0; i < employee->fields.size(); ++i)
                m_rs.setValue(employee->fields.at(i), employee->values.at(i));
        }
        appended = true;
    });
    if (!appended)
        return;
    m_edit->prepare(m_module.singleEmployeeAdd ? RecordEditForm::View::Identity : RecordEditForm::View::Picked,
                    m_module.addEditCaption);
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
    runGuarded([this] { RecordActions::deleteCurrent(m_rs, m_module.afterWrite); });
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
    try {
        WaitWindow wait(this);
        wait.setMaximum(static_cast<int>(marks.size()));
        RecordActions::deleteRows(m_rs, marks, m_module.afterWrite);
        wait.setMaximum(100);
    } catch (const DbError &e) {
        // Nothing was deleted: the same rows stay marked for another try.
        m_grid->setMarkedBookmarks(marks);
        KorvanApplication::showError(e.message());
        return;
    }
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
    // The program's shared import window; a window of its own where none is registered.
    TfrmDr *dialog = m_ctx.windows.as<TfrmDr>(QStringLiteral("TfrmDr"));
    std::unique_ptr<TfrmDr> own;
    if (!dialog) {
        own = std::make_unique<TfrmDr>(m_ctx.dm, this);
        dialog = own.get();
    }
    dialog->setWindowTitle(m_module.importCaption);
    dialog->setTabName(m_module.table);
    dialog->exec();
}

void RecordListForm::toggleDepTree()
{
    const bool show = m_treeHost->isHidden();
    m_treeHost->setVisible(show);
    for (QToolButton *button : std::as_const(m_toggleButtons))
        button->setText(show ? QStringLiteral("隐藏部门") : QStringLiteral("显示部门"));
}
