#include "recordlistform.h"

#include "monthtable.h"

#include "frame/scope.h"

#include "platform/ui/barbutton.h"

#include "gridcommands.h"
#include "recordactions.h"
#include "recordeditform.h"
#include "recordpicture.h"

#include "frame/deppath.h"
#include "frame/deptree.h"
#include "frame/dm.h"
#include "frame/dmtrees.h"
#include "frame/query/easyfind.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/schema.h"
#include "platform/media/jpeg.h"
#include "platform/text/datetext.h"
#include "platform/text/textutil.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/elidedlabel.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"
#include "platform/ui/korvanapplication.h"

#include "platform/db/sqlliteral.h"

#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// A month-wide run's text with the month in place of its "%1"; a text
// without one (操作完毕！) stays as it is.
QString withMonth(const QString &text, const QString &month)
{
    return text.contains(QLatin1String("%1")) ? text.arg(month) : text;
}

// A category tree node's data: the column a value filters, and whether a
// click lists every row.
constexpr int kCategoryColumnRole = Qt::UserRole + 10;
constexpr int kCategoryListsAllRole = Qt::UserRole + 11;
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
    // A row whose guard another workstation changed since it was read is not written.
    if (m_module.editGuard)
        m_rs.setUpdateGuard(m_module.editGuard->condition(), m_module.editGuard->refusal);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The print menu: every report, then every design; the design menu: the designs.
    m_printMenu = popupMenu(QStringLiteral("PopupMenu2"));
    m_designMenu = popupMenu(QStringLiteral("PopupMenu4"));
    const QList<PrintItem> prints = printItems(m_module);
    for (int i = 0; i < prints.size(); ++i)
        m_printMenu->addAction(prints.at(i).caption, this, [this, i] { printItem(i); })->setObjectName(prints.at(i).objectName);
    // Designs follow the reports, or stand in their own submenu; a report
    // without a design caption is not designed here.
    QMenu *designs = m_module.designSubmenu ? m_printMenu->addMenu(QStringLiteral("报表设计")) : m_printMenu;
    for (int i = 0; i < prints.size(); ++i) {
        if (prints.at(i).designCaption.isEmpty())
            continue;
        if (m_module.designsInPrintMenu)
            designs->addAction(prints.at(i).designCaption, this, [this, i] { designItem(i); })
                ->setObjectName(prints.at(i).designObjectName);
        m_designMenu->addAction(prints.at(i).designCaption, this, [this, i] { designItem(i); })
            ->setObjectName(prints.at(i).designObjectName);
    }
    m_exportMenu = ::exportMenu(this, QStringLiteral("PopupMenu5"), [this](ExportFormat f) { exportGrid(f); });
    m_fullBar = buildBar(QStringLiteral("Image1"), m_module.toolbar.isEmpty() ? standardToolbar(m_module) : m_module.toolbar);
    m_reducedBar = buildBar(m_module.reducedBarName, m_module.reducedToolbar.isEmpty() ? standardReducedToolbar(m_module)
                                                                                           : m_module.reducedToolbar);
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
    if (m_module.tree) {
        // The module's tree under its filter combo.
        auto *host = new QWidget(this);
        auto *stack = new QVBoxLayout(host);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        if (!m_module.tree->filterItems.isEmpty()) {
            stack->addWidget(buildFilterPanel(m_module.tree->filterLabel, m_filterCombo));
            m_filterCombo->addItems(m_module.tree->filterItems);
            connect(m_filterCombo, &QComboBox::activated, this,
                    [this](int index) { chooseFilter(m_filterCombo->itemText(index)); });
        }
        stack->addWidget(m_catTree, 1);
        m_treeHost = host;
    } else if (m_module.noEmployee) {
        // Rows tied to no employee: the category tree alone.
        m_catTree->setParent(this);
        m_treeHost = m_catTree;
    } else if (hasCategoryTree()) {
        // The category tree and the department tree as two pages.
        auto *pages = new QTabWidget(this);
        pages->setObjectName(QStringLiteral("PageControl1"));
        if (m_module.departmentTabFirst)
            pages->addTab(m_depTree, m_module.departmentTab);
        pages->addTab(m_catTree, m_module.categoryTab);
        if (!m_module.departmentTabFirst)
            pages->addTab(m_depTree, m_module.departmentTab);
        m_treeHost = pages;
    } else {
        m_depTree->setParent(this);
        m_treeHost = m_depTree;
    }
    m_treeHost->setFixedWidth(200);
    // Rows tied to no employee without categories: no tree at all.
    if (m_module.noEmployee && !hasCategoryTree())
        m_treeHost->hide();
    connect(m_depTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { filterDep(item); });
    connect(m_catTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { filterCat(item); });
    if (m_module.pictureColumn.isEmpty() || m_module.pictureBesideDetails) {
        body->addWidget(m_treeHost);
    } else {
        // The picture panel stands under the trees.
        auto *side = new QVBoxLayout;
        side->setSpacing(0);
        side->addWidget(m_treeHost, 1);
        side->addWidget(buildPicturePanel());
        body->addLayout(side);
    }

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setRecordSet(&m_rs);
    m_grid->setColumns(m_module.columns);
    m_grid->setFrozenColumns(m_module.frozenColumns);
    m_grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    m_grid->model()->setFirstColColor(m_module.firstColumnColour ? winColor(ctx.dm.firstColColor) : QColor());
    m_grid->setRowNumbersVisible(m_module.rowNumbers);
    for (const RowColorRule &rule : std::as_const(m_module.colorRules))
        m_grid->addColorRule(rule);
    m_grid->setFindEnabled(m_module.gridFind);
    if (m_module.singleSelect)
        m_grid->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int) {
        if (m_module.noDoubleClick)
            return;
        if (m_module.doubleClick)
            m_module.doubleClick(*this);
        else
            editRecord();
    });
    m_gridMenu = buildGridMenu();
    if (m_module.sheet) {
        // The month combo above the grid; no row numbers; locked rows
        // yellow over the stripe; Enter walks the row.
        auto *right = new QVBoxLayout;
        right->setSpacing(0);
        right->addWidget(buildFilterPanel(m_module.sheet->monthLabel, m_monthCombo));
        connect(m_monthCombo, &QComboBox::activated, this, [this](int index) { chooseMonth(m_monthCombo->itemText(index)); });
        right->addWidget(m_grid, 1);
        body->addLayout(right, 1);
        m_grid->setRowNumbersVisible(false);
        const QString lock = m_module.sheet->lockColumn;
        m_grid->addColorRule([lock](const RecordSet &rs, int row) {
            return rs.valueAt(row, lock).toBool() ? RowStyle{winColor(0xFFFF), {}} : RowStyle{};
        });
        m_grid->view()->installEventFilter(this);
        for (QAbstractItemView *view : m_grid->view()->findChildren<QAbstractItemView *>())
            view->installEventFilter(this);
        // A row locked by another workstation since it was read is not written.
        m_rs.setUpdateGuard(QStringLiteral("coalesce([%1],%2)=%2").arg(lock, m_ctx.dm.db().dialect().boolLiteral(false)),
                            m_module.sheet->lockedMessage);
        connect(&m_rs, &RecordSet::currentChanged, this, &RecordListForm::readLock);
        connect(&m_rs, &RecordSet::reset, this, &RecordListForm::readLock);
    } else if (!m_module.detailPages.isEmpty()) {
        // The detail pages of the current row under the grid, the picture beside them.
        auto *right = new QVBoxLayout;
        right->setSpacing(0);
        right->addWidget(m_grid, 3);
        auto *bottom = new QHBoxLayout;
        bottom->setSpacing(0);
        bottom->addWidget(buildDetailPages(), 1);
        if (m_module.pictureBesideDetails)
            bottom->addWidget(buildPicturePanel());
        right->addLayout(bottom, 2);
        body->addLayout(right, 1);
    } else if (m_module.detail) {
        // The detail of the current row under the grid.
        auto *right = new QVBoxLayout;
        right->setSpacing(0);
        right->addWidget(m_grid, 3);
        right->addWidget(buildDetail(), 2);
        body->addLayout(right, 1);
    } else {
        body->addWidget(m_grid, 1);
    }
    column->addLayout(body, 1);

    m_edit = new RecordEditForm(ctx, *this, this);
    if (m_module.modifyEdit)
        m_modifyEdit = new RecordEditForm(ctx, *this, this, nullptr, nullptr, &*m_module.modifyEdit);
    if (m_module.detail)
        m_detailEdit = new RecordEditForm(ctx, *this, this, &*m_module.detail, m_detailRs.get());
}

RecordListForm::~RecordListForm()
{
    // The tree that belongs to no widget: the category tree when the
    // department tree stands alone, the department tree of rows tied to no employee.
    if (m_module.noEmployee)
        delete m_depTree;
    else if (!hasCategoryTree())
        delete m_catTree;
}

QWidget *RecordListForm::buildDetail()
{
    const DetailSpec &detail = *m_module.detail;
    m_detailRs = std::make_unique<RecordSet>(m_ctx.dm.db());
    m_detailRs->setObjectName(QStringLiteral("ADOQuery2"));
    m_detailRs->setTable(detail.table);
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("detailPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *strip = new QWidget(panel);
    strip->setObjectName(QStringLiteral("detailStrip"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(new QLabel(detail.label, strip));
    // A long name is cut short rather than widening the window.
    m_detailLabel = new ElidedLabel(strip);
    m_detailLabel->setObjectName(QStringLiteral("detailLabel"));
    row->addWidget(m_detailLabel);
    row->addStretch();
    m_detailBar = buildBar(QStringLiteral("detailBar"), detail.buttons);
    m_detailBar->setParent(strip);
    // The buttons keep their width; the name gives way.
    m_detailBar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    row->addWidget(m_detailBar);
    column->addWidget(strip);
    m_detailGrid = new DataGrid(panel);
    m_detailGrid->setObjectName(QStringLiteral("DBGridEh2"));
    m_detailGrid->setRecordSet(m_detailRs.get());
    m_detailGrid->setColumns(detail.columns);
    m_detailGrid->setReadOnly(true);
    column->addWidget(m_detailGrid, 1);
    // A double-click edits the detail row while its buttons show.
    connect(m_detailGrid, &DataGrid::rowDoubleClicked, this, [this](int) {
        if (!m_detailBar->isHidden() && !m_module.noDoubleClick)
            detailEdit();
    });
    connect(&m_rs, &RecordSet::reset, this, &RecordListForm::followDetail);
    connect(&m_rs, &RecordSet::currentChanged, this, &RecordListForm::followDetail);
    connect(&m_rs, &RecordSet::stateChanged, this, &RecordListForm::followDetail);
    return panel;
}

void RecordListForm::followDetail()
{
    if (!m_detailRs)
        return;
    if (!m_rs.isOpen() || m_rs.isEmpty()) {
        m_detailLabel->setFullText({});
        m_detailRs->close();
        return;
    }
    // A row being inserted or edited keeps the detail as it was.
    if (m_rs.state() != RecordSet::State::Browse)
        return;
    const DetailSpec &detail = *m_module.detail;
    m_detailLabel->setFullText(m_rs.value(detail.labelColumn).toString());
    runGuarded([&] {
        m_detailRs->close();
        m_detailRs->open(detail.sql, {m_rs.value(detail.keyColumn)});
    });
}

QString EditGuard::condition() const
{
    QStringList values;
    for (const QString &value : allowed)
        values << sqlQuote(value);
    return QStringLiteral("[%1] in (%2)").arg(column, values.join(QLatin1Char(',')));
}

bool RecordListForm::passesGuard()
{
    if (!m_module.editGuard || m_module.editGuard->allows(m_rs.value(m_module.editGuard->column)))
        return true;
    prompt().message(m_module.editGuard->refusal, QStringLiteral("提示"), Prompt::Icon::Exclamation);
    return false;
}

AfterWrite RecordListForm::detailGuard() const
{
    if (!m_module.editGuard || !m_module.detail)
        return {};
    const QString key = m_module.detail->keyColumn;
    const QString sql = QStringLiteral("select count(*) from [%1] where [%2]=? and %3")
                            .arg(m_module.table, key, m_module.editGuard->condition());
    const QVariant owner = m_rs.value(key);
    const QString refusal = m_module.editGuard->refusal;
    return [sql, owner, refusal](Db &db, const WrittenRow &) {
        if (db.scalar(sql, {owner}, QStringLiteral("read the guard of the detail's row")).toInt() == 0)
            throw RowRefused(refusal);
    };
}

void RecordListForm::detailAdd()
{
    if (!m_detailRs || m_rs.isEmpty() || !passesGuard())
        return;
    const DetailSpec &detail = *m_module.detail;
    bool appended = false;
    runGuarded([&] {
        m_detailRs->append();
        if (detail.newRowDefaults)
            detail.newRowDefaults(*m_detailRs, m_rs);
        appended = true;
    });
    if (!appended)
        return;
    m_detailEdit->prepare(RecordEditForm::View::Identity, detail.addEditCaption);
    m_detailEdit->exec();
}

void RecordListForm::detailEdit()
{
    if (!m_detailRs || m_rs.isEmpty() || !m_detailRs->isOpen() || m_detailRs->isEmpty() || !passesGuard())
        return;
    m_detailRs->edit();
    m_detailEdit->prepare(RecordEditForm::View::Identity, m_module.detail->editCaption);
    m_detailEdit->exec();
}

void RecordListForm::detailDelete()
{
    if (!m_detailRs || m_rs.isEmpty() || !m_detailRs->isOpen() || m_detailRs->isEmpty() || !passesGuard())
        return;
    if (prompt().ask(QStringLiteral("是否确定删除当前%1？").arg(m_module.detail->recordName), QStringLiteral("删除确认"),
                     Prompt::Buttons::YesNo, Prompt::Icon::Information)
        != Prompt::Answer::Yes)
        return;
    runGuarded([this] { RecordActions::deleteCurrent(*m_detailRs, detailGuard()); });
}

QWidget *RecordListForm::buildDetailPages()
{
    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl2"));
    for (const DetailPage &page : std::as_const(m_module.detailPages)) {
        auto rows = std::make_unique<RecordSet>(m_ctx.dm.db());
        auto *grid = new DataGrid(pages);
        grid->setObjectName(page.title);
        grid->setRecordSet(rows.get());
        grid->setColumns(page.columns);
        grid->setRowNumbersVisible(false);
        grid->setReadOnly(true);
        pages->addTab(grid, page.title);
        m_pageRows.push_back(std::move(rows));
    }
    connect(&m_rs, &RecordSet::reset, this, &RecordListForm::followDetailPages);
    connect(&m_rs, &RecordSet::currentChanged, this, &RecordListForm::followDetailPages);
    connect(&m_rs, &RecordSet::stateChanged, this, &RecordListForm::followDetailPages);
    return pages;
}

void RecordListForm::followDetailPages()
{
    // Closed without a row or while one is inserted; an edited row keeps
    // them (its key does not change).
    const bool closed = !m_rs.isOpen() || m_rs.isEmpty() || m_rs.state() == RecordSet::State::Insert;
    if (!closed && m_rs.state() != RecordSet::State::Browse)
        return;
    for (size_t i = 0; i < m_pageRows.size(); ++i) {
        RecordSet &rows = *m_pageRows.at(i);
        rows.close();
        if (closed)
            continue;
        const DetailPage &page = m_module.detailPages.at(qsizetype(i));
        runGuarded([&] { rows.open(page.sql, {m_rs.value(page.keyColumn)}); });
    }
}

RecordSet *RecordListForm::detailPageRows(int page) const
{
    return page >= 0 && size_t(page) < m_pageRows.size() ? m_pageRows.at(size_t(page)).get() : nullptr;
}

QWidget *RecordListForm::buildPicturePanel()
{
    m_picturePanel = new QWidget(this);
    m_picturePanel->setObjectName(QStringLiteral("picturePanel"));
    m_picturePanel->setFixedWidth(200);
    auto *column = new QVBoxLayout(m_picturePanel);
    column->setContentsMargins(0, 2, 0, 0);
    if (m_module.pictureBesideDetails) {
        // The current row's name above its picture; no buttons.
        m_pictureName = new QLabel(m_picturePanel);
        m_pictureName->setObjectName(QStringLiteral("pictureName"));
        m_pictureName->setAlignment(Qt::AlignCenter);
        column->addWidget(m_pictureName);
    }
    m_picture = new QLabel(m_module.pictureEmptyText, m_picturePanel);
    m_picture->setObjectName(QStringLiteral("Image3"));
    m_picture->setFixedHeight(180);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setAutoFillBackground(true);
    QPalette pal = m_picture->palette();
    pal.setColor(QPalette::Window, QColor(249, 231, 170));
    m_picture->setPalette(pal);
    column->addWidget(m_picture);
    if (m_module.pictureBesideDetails) {
        column->addStretch();
        m_picture->setFixedHeight(160);
    } else {
        addPictureButtons(column);
    }
    // The picture follows the current row, its state and its changes.
    connect(&m_rs, &RecordSet::reset, this, &RecordListForm::showListPicture);
    connect(&m_rs, &RecordSet::currentChanged, this, &RecordListForm::showListPicture);
    connect(&m_rs, &RecordSet::stateChanged, this, &RecordListForm::showListPicture);
    connect(&m_rs, &RecordSet::rowChanged, this, [this](int row) {
        if (row == m_rs.recNo() - 1)
            showListPicture();
    });
    return m_picturePanel;
}

void RecordListForm::addPictureButtons(QVBoxLayout *column)
{
    auto *buttons = new QHBoxLayout;
    auto *zoom = new QPushButton(QStringLiteral("放大图片"), m_picturePanel);
    zoom->setObjectName(QStringLiteral("SpeedButton19"));
    auto *open = new QPushButton(QStringLiteral("打开图片"), m_picturePanel);
    open->setObjectName(QStringLiteral("SpeedButton20"));
    connect(zoom, &QPushButton::clicked, this, &RecordListForm::zoomPicture);
    connect(open, &QPushButton::clicked, this, &RecordListForm::openPicture);
    buttons->addWidget(zoom);
    buttons->addWidget(open);
    column->addLayout(buttons);
}

QByteArray RecordListForm::listPicture()
{
    if (m_module.pictureColumn.isEmpty() || m_rs.state() == RecordSet::State::Insert)
        return {};
    return RecordPicture::ofCurrentRow(m_rs, m_module.pictureColumn);
}

void RecordListForm::showListPicture()
{
    // A hidden panel is filled again when 显示部门 shows it.
    if (!m_picture || m_picturePanel->isHidden())
        return;
    if (m_pictureName) {
        const bool named = m_rs.isOpen() && !m_rs.isEmpty() && m_rs.state() != RecordSet::State::Insert
            && !m_rs.value(m_module.pictureNameColumn).isNull();
        m_pictureName->setText(named ? QStringLiteral("【%1】").arg(m_rs.value(m_module.pictureNameColumn).toString())
                                     : QString());
    }
    QByteArray jpeg;
    try {
        jpeg = listPicture();
    } catch (const DbError &) {
        // A picture that cannot be read shows as none: the list says nothing
        // while the operator moves along its rows (its buttons say why).
    }
    // The same bytes are not decoded again on every change of the row.
    if (!jpeg.isEmpty() && jpeg.constData() == m_shownPicture.constData() && jpeg.size() == m_shownPicture.size())
        return;
    m_shownPicture = jpeg;
    const QImage image = Jpeg::decode(jpeg);
    if (image.isNull()) {
        m_picture->setText(m_module.pictureEmptyText);
        return;
    }
    m_picture->setPixmap(QPixmap::fromImage(image).scaled(m_picture->contentsRect().size(), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
}

void RecordListForm::zoomPicture()
{
    if (m_module.pictureColumn.isEmpty() || m_rs.recNo() == 0 || m_rs.state() == RecordSet::State::Insert)
        return;
    runGuarded([this] { RecordPicture::zoom(m_ctx.windows, listPicture(), false); });
}

void RecordListForm::openPicture()
{
    runGuarded([this] { RecordPicture::open(listPicture()); });
}

bool RecordListForm::hasCategoryTree() const
{
    return !m_module.categories.isEmpty() || m_module.attributeCategories || m_module.tree.has_value();
}

GridColumn moduleColumn(const QString &field, int width)
{
    return GridColumn{.field = field, .title = field, .width = width};
}

GridColumn styledColumn(GridColumn column, const QColor &text, bool bold)
{
    column.textColor = text;
    column.bold = bold;
    return column;
}

GridColumn totalLabelColumn(const QString &field, int width)
{
    GridColumn column = moduleColumn(field, width);
    column.footer = GridColumn::Footer::Text;
    column.footerText = QStringLiteral("合计");
    return column;
}

GridColumn rowCountColumn(const QString &field, int width)
{
    GridColumn column = moduleColumn(field, width);
    column.footer = GridColumn::Footer::Count;
    return column;
}

QList<GridColumn> employeeColumns(const QString &number, const QString &name)
{
    return {totalLabelColumn(number, 70), rowCountColumn(name, 70)};
}

EditField editField(const QString &field, const QString &label, EditField::Kind kind, const QString &objectName)
{
    EditField f;
    f.field = field;
    f.label = label;
    f.kind = kind;
    f.objectName = objectName;
    return f;
}

EditField readOnlyField(EditField field)
{
    field.readOnly = true;
    return field;
}

EditField requiredField(EditField field, const QString &message)
{
    field.requiredMessage = message;
    return field;
}

EditField tickedField(EditField field, const QString &caption, const QString &tickName)
{
    field.tickCaption = caption;
    field.tickName = tickName;
    return field;
}

std::optional<EditRefusal> numberRefusal(const EditState &state, const QString &field)
{
    const QString text = state.text(field).trimmed();
    if (text.isEmpty() || cellNumber(text))
        return std::nullopt;
    return EditRefusal{QStringLiteral("【%1】必须输入数字！").arg(field), field};
}

std::optional<EditRefusal> dateRefusal(const EditState &state, const QString &field)
{
    const QString text = state.text(field).trimmed();
    if (text.isEmpty() || DateText::parseDate(text))
        return std::nullopt;
    return EditRefusal{QStringLiteral("【%1】不是正确的日期！").arg(field), field};
}

ToolButton toolButton(ToolButton::Action action, const QString &objectName, const QString &caption, int item, bool guarded)
{
    ToolButton b{action, objectName, caption, {}};
    b.item = item;
    b.guarded = guarded;
    return b;
}

ToolButton moduleButton(const QString &objectName, const QString &caption, ListHandler handler)
{
    ToolButton b = toolButton(ToolButton::Action::Module, objectName, caption);
    b.handler = std::move(handler);
    return b;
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

QList<ToolButton> standardReducedToolbar(const RecordModule &m)
{
    using A = ToolButton::Action;
    QList<ToolButton> bar = {
        {A::AdvancedQuery, QStringLiteral("queryButton2"), m.queryCaption, {}},
        {A::ShowAll, QStringLiteral("showAllButton2"), QStringLiteral("全部记录"), {}},
        {A::PrintMenu, QStringLiteral("printButton2"), QStringLiteral("报表打印"), {}},
        {A::Export, QStringLiteral("exportButton2"), QStringLiteral("导出数据"), {}},
        {A::ToggleTree, QStringLiteral("toggleTreeButton2"), QStringLiteral("隐藏部门"), {}},
        {A::Close, QStringLiteral("closeButton2"), QStringLiteral("关闭窗口"), {}},
    };
    bar[2].guarded = true;
    bar[3].guarded = true;
    return bar;
}

QList<PrintItem> printItems(const RecordModule &m)
{
    if (!m.prints.isEmpty())
        return m.prints;
    return {{m.printCaption, m.reportTemplate, {}, m.designCaption, {}}};
}

QWidget *RecordListForm::buildBar(const QString &name, const QList<ToolButton> &buttons)
{
    auto *bar = new QWidget(this);
    bar->setObjectName(name);
    bar->setLayout(new QHBoxLayout);
    const bool addMenu = std::any_of(buttons.cbegin(), buttons.cend(),
                                     [](const ToolButton &b) { return b.action == ToolButton::Action::AddMenu; });
    using A = ToolButton::Action;
    for (const ToolButton &spec : buttons) {
        QToolButton *button = addBarButton(bar, spec.objectName, spec.caption);
        if (!spec.hint.isEmpty())
            button->setToolTip(spec.hint);
        if (spec.action == A::AddMenu) {
            QMenu *menu = popupMenu(QStringLiteral("PopupMenu1"));
            menu->addAction(m_module.addEditCaption, this, &RecordListForm::addRecord)->setObjectName(QStringLiteral("N1"));
            for (const ToolButton &item : std::as_const(m_module.addMenuItems))
                menu->addAction(item.caption, this, [this, handler = item.handler] { handler(*this); })
                    ->setObjectName(item.objectName);
            m_buttonMenus.insert(button, menu);
        } else if (spec.action == A::Query && m_module.easyQuery) {
            // PopupMenu1 unless the add button's menu has that name.
            QMenu *menu = popupMenu(addMenu ? QStringLiteral("PopupMenu3") : QStringLiteral("PopupMenu1"));
            menu->addAction(QStringLiteral("简单查询"), this, &RecordListForm::easyQuery)->setObjectName(QStringLiteral("N1"));
            menu->addSeparator();
            menu->addAction(QStringLiteral("高级查询"), this, &RecordListForm::elseQuery)->setObjectName(QStringLiteral("N5"));
            m_buttonMenus.insert(button, menu);
        } else if (spec.action == A::ToggleTree) {
            m_toggleButtons.append(button);
        }
        connect(button, &QToolButton::clicked, this, [this, spec, button] { runAction(spec, button); });
    }
    static_cast<QHBoxLayout *>(bar->layout())->addStretch();
    return bar;
}

QMenu *RecordListForm::buildGridMenu()
{
    if (m_module.gridMenu.isEmpty())
        return nullptr;
    QMenu *menu = popupMenu(QStringLiteral("PopupMenu6"));
    for (const ToolButton &spec : std::as_const(m_module.gridMenu))
        menu->addAction(spec.caption, this, [this, spec] { runAction(spec); })->setObjectName(spec.objectName);
    QList<QAbstractItemView *> views = m_grid->view()->findChildren<QAbstractItemView *>();
    views.prepend(m_grid->view());
    for (QAbstractItemView *view : std::as_const(views)) {
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
            if (m_gridMenuAttached)
                m_gridMenu->popup(view->viewport()->mapToGlobal(at));
        });
    }
    return menu;
}

void RecordListForm::runAction(const ToolButton &spec, QToolButton *button)
{
    if (spec.guarded && !checkPrintRight(m_ctx.dm.op))
        return;
    auto popOr = [button](QMenu *menu, const std::function<void()> &otherwise) {
        if (button && menu)
            popupUnder(button, menu);
        else
            otherwise();
    };
    using A = ToolButton::Action;
    switch (spec.action) {
    case A::Add:
        addRecord();
        break;
    case A::AddMenu:
        popOr(m_buttonMenus.value(button), [this] { addRecord(); });
        break;
    case A::Edit:
        editRecord();
        break;
    case A::BatchEdit:
        batchEdit();
        break;
    case A::DeleteOne:
        deleteOne();
        break;
    case A::DeleteMarked:
        deleteMarked();
        break;
    case A::Query:
        popOr(m_buttonMenus.value(button), [this] { elseQuery(); });
        break;
    case A::AdvancedQuery:
        elseQuery();
        break;
    case A::ShowAll:
        showAllRows();
        break;
    case A::PrintMenu:
        popOr(m_printMenu, [this, &spec] { printItem(spec.item); });
        break;
    case A::Print:
        printItem(spec.item);
        break;
    case A::Design:
        designItem(spec.item);
        break;
    case A::DesignMenu:
        popOr(m_designMenu, [this, &spec] { designItem(spec.item); });
        break;
    case A::Export:
        popOr(m_exportMenu, [this] { m_exportMenu->popup(QCursor::pos()); });
        break;
    case A::Import:
        importExcel();
        break;
    case A::ToggleTree:
        toggleDepTree();
        break;
    case A::Close:
        accept();
        break;
    case A::Module:
        if (spec.handler)
            spec.handler(*this);
        break;
    case A::DetailAdd:
        detailAdd();
        break;
    case A::DetailEdit:
        detailEdit();
        break;
    case A::DetailDelete:
        detailDelete();
        break;
    }
}

bool RecordListForm::isManageMode() const
{
    return !m_fullBar->isHidden();
}

void RecordListForm::setListMode(ListMode mode)
{
    const bool manage = mode == ListMode::lmManage;
    if (m_module.oneToolbar) {
        m_fullBar->setVisible(true);
        m_reducedBar->setVisible(false);
        for (const ToolButton &spec : std::as_const(m_module.toolbar)) {
            if (spec.manageOnly)
                m_fullBar->findChild<QToolButton *>(spec.objectName)->setVisible(manage);
        }
        m_grid->setReadOnly(!manage);
    } else {
        m_fullBar->setVisible(manage);
        m_reducedBar->setVisible(!manage);
    }
    // A sheet is edited in place in lmManage, as its lock allows.
    if (m_module.sheet) {
        m_grid->setReadOnly(!manage);
        readLock();
    }
    // The detail's buttons belong to the manage mode.
    if (m_detailBar)
        m_detailBar->setVisible(manage);
    // The grid's context menu belongs to the manage mode.
    m_gridMenuAttached = m_gridMenu && manage;
    QList<QAbstractItemView *> views = m_grid->view()->findChildren<QAbstractItemView *>();
    views.prepend(m_grid->view());
    for (QAbstractItemView *view : std::as_const(views))
        view->setContextMenuPolicy(m_gridMenuAttached ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

void RecordListForm::done(int result)
{
    // A row edited in place is stored when the window closes.
    if ((m_module.oneToolbar || m_module.sheet) && m_rs.isEditing()) {
        try {
            m_rs.post();
        } catch (const DbError &e) {
            m_rs.cancel();
            KorvanApplication::showFailure(e);
        }
    }
    QDialog::done(result);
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
    // Rows tied to no employee: the query over the module's own fields.
    const auto &ask = m_module.noEmployee ? RecordServices::current().fieldQuery
                                          : RecordServices::current().advancedQuery;
    if (!ask)
        return std::nullopt;
    if (m_module.queryFieldsAt)
        return ask(m_module.queryFieldsAt(m_ctx.dm.db()), title);
    return ask(m_module.queryFields, title);
}

void RecordListForm::showModal()
{
    // Maximised and modal from its first showing: a window shown first and
    // made modal only afterwards is not modal at all, and stays behind (and
    // blocked by) the modal window it was opened from.
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void RecordListForm::showModalOver(QWidget *opener)
{
    // The window manager keeps a window in front of the window it is
    // transient for; the opener's place among the other windows no longer
    // matters. The tie ends with the showing: the list is opened from
    // elsewhere too.
    QWindow *over = opener ? opener->window()->windowHandle() : nullptr;
    if (!over) {
        showModal();
        return;
    }
    winId();
    windowHandle()->setTransientParent(over);
    // Once shown, the list is raised and takes the focus from its opener.
    QTimer::singleShot(0, this, [this] {
        raise();
        activateWindow();
    });
    showModal();
    if (QWindow *own = windowHandle())
        own->setTransientParent(nullptr);
}

void RecordListForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadUnlessPreloaded();
}

void RecordListForm::loadWindowData()
{
    if (m_module.onShow)
        m_module.onShow(m_ctx.dm.db(), *m_grid);
    if (m_module.sheet)
        applyItemColumns();
    if (m_module.tree) {
        // The filter back to its 全部 and the module's tree built again; the
        // rows stay the opener's.
        if (m_filterCombo)
            m_filterCombo->setCurrentIndex(m_filterCombo->findText(m_module.tree->filterAll));
        m_catTree->clear();
        m_module.tree->build(m_ctx.dm.db(), *m_catTree);
        m_catTree->expandAll();
        drawTreeBg(m_catTree);
        return;
    }
    if (m_module.noEmployee) {
        // The rows are the opener's, unless the window loads its own; a
        // showing reads the category tree.
        buildCategoryTree();
        drawTreeBg(m_catTree);
        if (m_module.showListsAll)
            showAllRows();
        return;
    }
    if (m_module.unscoped) {
        loadWholeCompanyTrees();
        reopen(RecordActions::allRows(m_module));
        return;
    }
    loadDepTree(m_ctx.dm, m_depTree);
    buildCategoryTree();
    if (m_module.sheet)
        fillMonths();
}

void RecordListForm::buildCategoryTree()
{
    m_catTree->clear();
    if (m_module.attributeCategories) {
        loadAttrTree(m_ctx.dm, m_catTree);
        return;
    }
    for (const CategoryNode &node : std::as_const(m_module.categories)) {
        auto *top = new QTreeWidgetItem(m_catTree, {node.caption.isEmpty() ? node.column : node.caption});
        top->setData(0, kTreePictureRole, node.picture);
        top->setData(0, kCategoryListsAllRole, node.listsAll);
        if (!node.children.isEmpty()) {
            for (const CategoryChild &child : node.children)
                new QTreeWidgetItem(top, {child.text});
            continue;
        }
        QStringList values = node.fixedValues;
        if (node.fromDictionary && values.isEmpty()) {
            const QString dictionary = node.dictionary.isEmpty() ? node.column : node.dictionary;
            const Rows rows = m_ctx.dm.db().query(QStringLiteral("select * from [%1] order by [sid]").arg(dictionary));
            for (qsizetype r = 0; r < rows.size(); ++r)
                values.append(rows.value(r, dictionary).toString());
        }
        for (const QString &v : std::as_const(values)) {
            // A value filters its node's column, under the node or beside it.
            auto *value = node.valuesBeside ? new QTreeWidgetItem(m_catTree, {v}) : new QTreeWidgetItem(top, {v});
            value->setData(0, kCategoryColumnRole, node.column);
        }
    }
    m_catTree->expandAll();
}

void RecordListForm::reopen(const QString &sql)
{
    openList(sql);
}

void RecordListForm::reopen(const RecordActions::ListQuery &query)
{
    m_rs.close();
    m_rs.open(query.sql, query.binds);
}

void RecordListForm::loadWholeCompanyTrees()
{
    Db &db = m_ctx.dm.db();
    // The company's node (picture 2) heads both trees.
    TreeNodes departments{TreeNode{m_ctx.dm.companyName, 2, {}, 0}};
    for (TreeNode &root : DepartmentTable(db).wholeTree())
        departments.push_back(std::move(root));
    fillTreeNodes(m_depTree, departments);
    m_depTree->expandAll();
    TreeNodes attributes{TreeNode{m_ctx.dm.companyName, 2, {}, 0}};
    for (TreeNode &top : buildAttrTree(db))
        attributes.push_back(std::move(top));
    fillTreeNodes(m_catTree, attributes);
}

void RecordListForm::filterUnscopedDep(QTreeWidgetItem *node)
{
    if (!node)
        return;
    runGuarded([&] {
        if (node == m_depTree->topLevelItem(0))
            reopen(RecordActions::allRows(m_module));
        else
            reopen(RecordActions::departmentRows(m_module, getNodePath(node)));
    });
}

void RecordListForm::filterUnscopedCat(QTreeWidgetItem *node)
{
    // An attribute's own node (a top node without a parent) changes nothing.
    if (!node || (node != m_catTree->topLevelItem(0) && !node->parent()))
        return;
    runGuarded([&] {
        if (!node->parent())
            reopen(RecordActions::allRows(m_module));
        else
            reopen(RecordActions::categoryRows(m_module, node->parent()->text(0), node->text(0)));
    });
}

void RecordListForm::runGuarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
}

void RecordListForm::filterDep(QTreeWidgetItem *node)
{
    if (m_module.unscoped)
        return filterUnscopedDep(node);
    // A sheet's root nodes list everything again, the month given up.
    if (m_module.sheet && node && (node->text(0) == m_ctx.dm.rootDep || node->text(0) == m_ctx.dm.op.firstDep)) {
        showAllRows();
        return;
    }
    runGuarded([&] {
        try {
            reopen(filterDepSql(m_ctx.dm, m_module.table, monthFilter(m_module.keyOrder), node));
        } catch (const DepOutsideScope &) {
            prompt().message(QStringLiteral("无权操作！"), QStringLiteral("提示"), Prompt::Icon::Exclamation);
        }
    });
}

void RecordListForm::filterCat(QTreeWidgetItem *node)
{
    if (m_module.tree) {
        // The module's statement for the node and the filter's text.
        if (!node || !m_module.tree->click)
            return;
        runGuarded([&] {
            if (const auto rows = m_module.tree->click(*node, filterText())) {
                m_rs.close();
                m_rs.open(rows->sql, rows->binds);
            }
        });
        return;
    }
    if (m_module.noEmployee) {
        // A value lists its rows, a node listing all every row; another top
        // node changes nothing.
        if (node && node->data(0, kCategoryListsAllRole).toBool())
            showAllRows();
        else if (const QString column = node ? node->data(0, kCategoryColumnRole).toString() : QString(); !column.isEmpty())
            runGuarded([&] { reopen(RecordActions::categoryRows(m_module, column, node->text(0))); });
        return;
    }
    if (m_module.unscoped)
        return filterUnscopedCat(node);
    // A node that names no category (a top node) changes nothing.
    runGuarded([&] {
        // A sheet's top nodes filter nothing.
        if (m_module.sheet && node && !node->parent())
            return;
        const QString order = monthFilter(m_module.categoryOrder.value_or(m_module.listOrder));
        if (const auto condition = childCondition(node)) {
            reopen(QStringLiteral("select * from [%1] ").arg(m_module.table) + whereDep(m_ctx.dm.op.depRight)
                   + QStringLiteral(" and ") + *condition + order);
            return;
        }
        // An attribute the table keeps no column of filters nothing.
        if (m_module.attributeCategories && node && node->parent()) {
            const TableDef *table = shippedSchema().table(m_module.table);
            if (table && !table->column(node->parent()->text(0)))
                return;
        }
        if (const auto sql = filterCatSql(m_ctx.dm, m_module.table, order, node))
            reopen(*sql);
    });
}

std::optional<QString> RecordListForm::childCondition(const QTreeWidgetItem *node) const
{
    const QTreeWidgetItem *parent = node ? node->parent() : nullptr;
    if (!parent || parent->treeWidget() != m_catTree)
        return std::nullopt;
    for (const CategoryNode &top : m_module.categories) {
        if (top.column != parent->text(0))
            continue;
        for (const CategoryChild &child : top.children) {
            if (child.text == node->text(0))
                return child.condition();
        }
    }
    return std::nullopt;
}

void RecordListForm::showAllRows()
{
    clearMonth();
    if (m_module.sheet) {
        runGuarded([this] {
            reopen(QStringLiteral("select * from [%1] ").arg(m_module.table) + whereDep(m_ctx.dm.op.depRight)
                   + monthFilter(m_module.listOrder));
        });
        return;
    }
    if (m_module.unscoped)
        return runGuarded([this] { reopen(RecordActions::allRows(m_module)); });
    runGuarded([this] { reopen(RecordActions::scopedList(m_module, m_ctx.dm.op.depRight)); });
}

void RecordListForm::elseQuery()
{
    clearMonth();
    std::optional<QString> condition;
    try {
        condition = askQuery(m_module.queryTitle);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    if (condition)
        runGuarded([&] { reopen(RecordActions::selectFrom(m_module) + *condition); });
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
    runGuarded([&] { reopen(RecordActions::easyFindRows(m_module, m_ctx.dm.op.depRight, answer->first, answer->second)); });
}

void RecordListForm::addRecord()
{
    if (m_module.noEmployee) {
        // A plain append with the module's defaults; no employee is picked.
        bool appended = false;
        runGuarded([&] {
            m_rs.append();
            if (m_module.newRowDefaults)
                m_module.newRowDefaults(m_rs);
            appended = true;
        });
        if (!appended)
            return;
        m_edit->prepare(RecordEditForm::View::Identity, m_module.addEditCaption);
        m_edit->exec();
        return;
    }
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
    if (m_module.singleEmployeeAdd)
        m_edit->identityFromPick();
    m_edit->exec();
}

void RecordListForm::addForPicked()
{
    const auto &pick = RecordServices::current().pickEmployees;
    if (!pick || !pick())
        return;
    m_edit->prepare(RecordEditForm::View::Picked, m_module.addEditCaption);
    m_edit->exec();
}

void RecordListForm::editRecord()
{
    // A list whose rows are not edited in a window (no boxes) opens none.
    if (!isManageMode() || m_rs.isEmpty() || m_module.edit.fields.isEmpty() || !passesGuard())
        return;
    m_rs.edit();
    RecordEditForm *window = modifyForm();
    window->prepare(RecordEditForm::View::Identity, m_module.editCaption);
    window->exec();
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
    deleteMarkedRows(m_grid, m_rs, this, m_module.afterWrite);
}

namespace {

// Stores the list's pending row, if any; a refusal is shown and gives false.
bool postPendingRow(RecordSet &rs)
{
    if (!rs.isEditing())
        return true;
    try {
        rs.post();
        return true;
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return false;
    }
}

} // namespace

void RecordListForm::printReport()
{
    printItem(0);
}

void RecordListForm::designReport()
{
    designItem(0);
}

void RecordListForm::printItem(int item)
{
    const QList<PrintItem> prints = printItems(m_module);
    if (item < 0 || item >= prints.size())
        return;
    if (m_module.printNeedsRows && (!m_rs.isOpen() || m_rs.isEmpty()))
        return;
    if (m_module.printPostsEdit && !postPendingRow(m_rs))
        return;
    if (m_rs.isEditing() && !m_module.printKeepsEdit)
        m_rs.cancel();
    if (const auto &withDetail = RecordServices::current().printWithDetail; withDetail && m_detailRs)
        withDetail(m_rs, *m_detailRs, prints.at(item).templateName, m_grid, windowTitle());
    else if (const auto &print = RecordServices::current().printReport)
        print(m_rs, prints.at(item).templateName, m_grid, windowTitle());
}

void RecordListForm::designItem(int item)
{
    const QList<PrintItem> prints = printItems(m_module);
    if (item < 0 || item >= prints.size())
        return;
    if (m_module.printPostsEdit && !postPendingRow(m_rs))
        return;
    if (m_rs.isEditing())
        m_rs.cancel();
    if (const auto &design = RecordServices::current().designReport)
        design(m_rs, prints.at(item).templateName, m_grid, windowTitle());
}

void RecordListForm::exportGrid(ExportFormat format)
{
    ::exportGrid(m_grid->snapshot(windowTitle()), format, this);
}

void RecordListForm::importExcel()
{
    importExcelInto(m_ctx, m_module.importCaption, m_module.table, this);
}

void RecordListForm::toggleDepTree()
{
    const bool show = m_treeHost->isHidden();
    m_treeHost->setVisible(show);
    if (m_picturePanel && !m_module.pictureBesideDetails) {
        m_picturePanel->setVisible(show);
        showListPicture();
    }
    for (QToolButton *button : std::as_const(m_toggleButtons))
        button->setText(show ? QStringLiteral("隐藏部门") : QStringLiteral("显示部门"));
}

QWidget *RecordListForm::buildFilterPanel(const QString &label, QComboBox *&combo)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(new QLabel(label, panel));
    combo = new QComboBox(panel);
    combo->setObjectName(QStringLiteral("ComboBox1"));
    combo->setMinimumWidth(120);
    row->addWidget(combo);
    row->addStretch();
    return panel;
}

QString RecordListForm::filterText() const
{
    return m_filterCombo ? m_filterCombo->currentText() : QString();
}

void RecordListForm::chooseFilter(const QString &filter)
{
    if (!m_module.tree || !m_filterCombo)
        return;
    m_filterCombo->setCurrentIndex(m_filterCombo->findText(filter));
    if (filter == m_module.tree->filterAll || !m_module.tree->filterRows) {
        showAllRows();
        return;
    }
    runGuarded([&] {
        const ListStatement rows = m_module.tree->filterRows(filter);
        m_rs.close();
        m_rs.open(rows.sql, rows.binds);
    });
}

void RecordListForm::applyItemColumns()
{
    const MonthlySheet &sheet = *m_module.sheet;
    QList<GridColumn> columns = m_grid->columns();
    QHash<QString, int> itemColumn;
    for (int i = 0; i < columns.size(); ++i) {
        // Only the numbered item columns (工资帐套 is no item column of 工资).
        const QString field = columns.at(i).field;
        bool numbered = false;
        if (field.startsWith(sheet.itemPrefix))
            field.mid(sheet.itemPrefix.size()).toInt(&numbered);
        if (numbered) {
            itemColumn.insert(columns.at(i).field, i);
            columns[i].visible = false;
        }
    }
    QVariantList values;
    QString where;
    if (!sheet.groupColumn.isEmpty()) {
        where = QStringLiteral("where [%1]=? ").arg(sheet.groupColumn);
        values << m_sheetGroup;
    }
    const QString decimals = sheet.itemDecimalsColumn.isEmpty() ? QStringLiteral("null")
                                                                  : QStringLiteral("[%1]").arg(sheet.itemDecimalsColumn);
    const Rows items = m_ctx.dm.db().query(QStringLiteral("select [序号],[%1],[%2],[是否显示],%3 from [%4] %5order by [序号]")
                                               .arg(sheet.itemNameColumn, sheet.itemWidthColumn, decimals,
                                                    sheet.itemTable, where),
                                           values, QStringLiteral("read the sheet's items"));
    for (const auto &item : items.data) {
        const int number = item.at(0).toInt();
        const auto at = itemColumn.constFind(sheet.itemPrefix + QString::number(number));
        if (number < 1 || number > sheet.itemCount || at == itemColumn.cend() || !item.at(3).toBool())
            continue;
        GridColumn &c = columns[*at];
        c.visible = true;
        c.title = item.at(1).toString();
        if (item.at(2).toInt() > 0)
            c.width = item.at(2).toInt();
        if (!sheet.itemDecimalsColumn.isEmpty())
            c.format = decimalPattern(item.at(4).toInt());
    }
    m_grid->setColumns(columns);
}

void RecordListForm::fillMonths()
{
    const MonthlySheet &sheet = *m_module.sheet;
    QVariantList values;
    QString where;
    if (!sheet.groupColumn.isEmpty()) {
        where = QStringLiteral("where [%1]=? ").arg(sheet.groupColumn);
        values << m_sheetGroup;
    }
    const Rows months = m_ctx.dm.db().query(QStringLiteral("select distinct [%1] from [%2] %3order by [%1] desc")
                                                .arg(sheet.monthColumn, m_module.table, where),
                                            values, QStringLiteral("list the sheet's months"));
    m_monthCombo->clear();
    for (const auto &row : months.data)
        m_monthCombo->addItem(row.at(0).toString());
    m_monthCombo->setCurrentIndex(-1);
}

void RecordListForm::clearMonth()
{
    if (m_monthCombo)
        m_monthCombo->setCurrentIndex(-1);
}

QString RecordListForm::selectedMonth() const
{
    return m_monthCombo && m_monthCombo->currentIndex() >= 0 ? m_monthCombo->currentText() : QString();
}

QString RecordListForm::groupFilter() const
{
    if (!m_module.sheet || m_module.sheet->groupColumn.isEmpty())
        return {};
    return QStringLiteral(" and [%1]=%2").arg(m_module.sheet->groupColumn, sqlQuote(m_sheetGroup));
}

QString RecordListForm::monthFilter(const QString &orderWithoutMonth) const
{
    const QString month = selectedMonth();
    if (!m_module.sheet)
        return orderWithoutMonth;
    if (month.isEmpty())
        return groupFilter() + orderWithoutMonth;
    return groupFilter() + QStringLiteral(" and [%1]=%2").arg(m_module.sheet->monthColumn, sqlQuote(month))
        + m_module.sheet->monthOrder;
}

void RecordListForm::chooseMonth(const QString &month)
{
    if (!m_module.sheet)
        return;
    const int index = m_monthCombo->findText(month);
    if (index < 0) {
        // A month made since the list was filled.
        m_monthCombo->addItem(month);
    }
    m_monthCombo->setCurrentIndex(m_monthCombo->findText(month));
    runGuarded([&] {
        reopen(QStringLiteral("select * from [%1] ").arg(m_module.table) + whereDep(m_ctx.dm.op.depRight)
               + monthFilter(m_module.keyOrder));
    });
}

void RecordListForm::readLock()
{
    if (!m_module.sheet || m_rs.isEmpty() || m_rs.isEditing())
        return;
    m_sheetLocked = m_rs.value(m_module.sheet->lockColumn).toBool();
    if (isManageMode())
        m_grid->setReadOnly(m_sheetLocked);
}

void RecordListForm::runMonthWide(const MonthRun &run)
{
    const QString month = selectedMonth();
    if (month.isEmpty()) {
        prompt().message(run.noMonthMessage, QStringLiteral("提示"), Prompt::Icon::Exclamation);
        m_monthCombo->setFocus();
        return;
    }
    const MonthlySheet &sheet = *m_module.sheet;
    const MonthTable months(m_module.table, sheet.groupColumn, m_sheetGroup);
    const auto sayLocked = [&] { prompt().message(sheet.lockedMessage, QStringLiteral("提示"), Prompt::Icon::Exclamation); };
    Db &db = m_ctx.dm.db();
    try {
        // Another workstation may have locked the month since it was listed.
        if (months.isLocked(db, month)) {
            sayLocked();
            return;
        }
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    if (!run.question.isEmpty()
        && prompt().ask(withMonth(run.question, month), QStringLiteral("提示"), Prompt::Buttons::YesNo, run.questionIcon)
            != Prompt::Answer::Yes)
        return;
    if (m_rs.isEditing()) {
        try {
            m_rs.post();
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e);
            return;
        }
    }
    bool lockedMeanwhile = false;
    try {
        WaitWindow wait(this);
        lockedMeanwhile = !months.runUnlocked(db, month, [&] { run.work(db, month); });
        wait.setMaximum(100);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        runGuarded([&] { chooseMonth(month); });
        return;
    }
    chooseMonth(month);
    if (lockedMeanwhile) {
        sayLocked();
        return;
    }
    if (!run.doneMessage.isEmpty())
        prompt().message(withMonth(run.doneMessage, month), QStringLiteral("提示"), run.doneIcon);
}

bool RecordListForm::eventFilter(QObject *watched, QEvent *event)
{
    // A sheet's Enter moves to the next column and stops at the last.
    if (m_module.sheet && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QAbstractItemView *>(watched)) {
            m_grid->moveToNextColumn();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
