/*
 * Builds the widgets shared by the archive windows and runs their filters, queries, photo view,
 * prints and exports over one record set, m_rs. A filter or query ends in open(), which fills
 * m_rs; its signals then bring rowChanged() to refresh the name strip, the photo and the current
 * number. Both grids read the same m_rs, so a print follows the filter in force. The constructor
 * makes the trees and grids but reads no rows: a derived window places the widgets, calls the
 * build functions, then has the layout, trees and rows loaded.
 */
#include "archivewindow.h"

#include "frame/scope.h"

#include "archivequery.h"
#include "selPrintDlg.h"

#include "frame/dialogs/showPicDlg.h"
#include "frame/dm.h"
#include "frame/dmtrees.h"
#include "frame/query/easyfind.h"
#include "frame/query/findDlg.h"
#include "frame/records/recordservices.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/picturefit.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportframe.h"
#include "platform/ui/binders.h"
#include "platform/ui/clickablelabel.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/gridlayoutfile.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/waitwindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The basic-data panel: label number (its [人事档案界面].[编号]), column and
// the fixed caption of the label.
struct BasicField {
    int number;
    const char *field;
    const char *caption;
};
// The order here is the order on the panel, three fields to a line, so the 17 entries fill five
// lines and leave two on the sixth. The number only names the widgets and has no part in the
// placing.
const BasicField kBasicFields[] = {
    {1, "编号", "员工编号："},       {5, "身份证号", "身份证号："},   {10, "籍贯", "籍　　贯："},
    {2, "姓名", "员工姓名："},       {9, "民族", "民　　族："},       {18, "出生日期", "出生日期："},
    {6, "性别", "性　　别："},       {7, "年龄", "年　　龄："},       {8, "政治面貌", "政治面貌："},
    {12, "第一学历", "第一学历："},  {13, "第一学历专业", "所学专业："}, {14, "第一学历毕业院校", "毕业院校："},
    {38, "所属部门", "所属部门："},  {41, "职务", "职　　务："},      {42, "职称", "职　　称："},
    {39, "工种", "工　　种："},      {40, "等级", "等　　级："},
};

} // namespace

ArchiveWindowBase::ArchiveWindowBase(ShellContext &ctx, const QString &objectName, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_rs(ctx.dm.db())
{
    setObjectName(objectName);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // With the window maximized below, this is the size it takes when the user restores it.
    resize(1022, 745);
    setWindowState(Qt::WindowMaximized);
    m_rs.setTable(u"人事档案"_s);
    // An employee is changed or deleted only within the operator's scope,
    // as the archive holds him at the write.
    guardEmployeeRows(m_rs, u"编号"_s, ctx.dm.op);

    m_trees = new QTabWidget(this);
    m_trees->setObjectName(u"PageControl2"_s);
    m_trees->setFixedWidth(200);
    m_depTree = new QTreeWidget;
    m_depTree->setObjectName(u"TreeView1"_s);
    m_depTree->setHeaderHidden(true);
    m_attrTree = new QTreeWidget;
    m_attrTree->setObjectName(u"TreeView2"_s);
    m_attrTree->setHeaderHidden(true);
    m_trees->addTab(m_depTree, u"部门属性"_s);
    m_trees->addTab(m_attrTree, u"其他属性"_s);
    // itemClicked comes from a user's click, so filling a tree or setting its current item in code
    // runs no filter.
    connect(m_depTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *i) { filterDep(i); });
    connect(m_attrTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *i) { filterAttr(i); });

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setRecordSet(&m_rs);
    m_grid->setFindEnabled(true);
    m_grid->setToolTip(u"右键可以进行相应操作"_s);
    m_grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    m_grid->model()->setFirstColColor(winColor(ctx.dm.firstColColor));
    m_printGrid = new DataGrid(this);
    m_printGrid->setObjectName(u"DBGrid1"_s);
    m_printGrid->setRecordSet(&m_rs);
    m_printGrid->setReadOnly(true);
    // Its leading columns 编号 and 姓名 name the employee: a print of more
    // columns than a page holds repeats them on each page across.
    m_printGrid->setFrozenColumns(2);
    // An explicit hide is needed: a child made before its parent is shown would otherwise appear
    // together with it.
    m_printGrid->hide();

    connect(&m_rs, &RecordSet::currentChanged, this, &ArchiveWindowBase::rowChanged);
    connect(&m_rs, &RecordSet::reset, this, &ArchiveWindowBase::rowChanged);
}

ArchiveWindowBase::~ArchiveWindowBase() = default;

QWidget *ArchiveWindowBase::buildBasicPanel(bool storedTitles)
{
    auto *basic = new QWidget;
    basic->setObjectName(u"Panel5"_s);
    auto *grid = new QGridLayout(basic);
    m_basic = new FieldBindings(&m_rs, this);
    int i = 0;
    for (const BasicField &f : kBasicFields) {
        const QString field = QString::fromUtf8(f.field);
        auto *label = new QLabel(storedTitles ? field + u"："_s : QString::fromUtf8(f.caption), basic);
        label->setObjectName(u"Label%1"_s.arg(f.number));
        auto *box = new QLineEdit(basic);
        box->setObjectName(u"DBEdit%1"_s.arg(f.number));
        box->setReadOnly(true);
        m_basic->bind(box, field);
        grid->addWidget(label, i / 3, (i % 3) * 2);
        grid->addWidget(box, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    return basic;
}

// Until this has run, m_nameBar is null and rowChanged() does nothing, so a window without the
// photo panel gets no current number and no employeeChanged() either.
QWidget *ArchiveWindowBase::buildPhotoPanel()
{
    auto *photoPanel = new QWidget;
    photoPanel->setObjectName(u"Panel4"_s);
    photoPanel->setFixedWidth(120);
    photoPanel->setStyleSheet(u"#Panel4 { background: #F9E7AA; }"_s);
    auto *photoColumn = new QVBoxLayout(photoPanel);
    photoColumn->setContentsMargins(0, 0, 0, 0);
    m_nameBar = new QLabel(photoPanel);
    m_nameBar->setObjectName(u"Panel6"_s);
    m_nameBar->setAlignment(Qt::AlignCenter);
    m_nameBar->setStyleSheet(u"color: blue; font-weight: bold; background: #F8FCC7;"_s);
    // The local pointer keeps the ClickableLabel type for the clicked connection; m_photo is a
    // plain QLabel pointer, which has no such signal.
    auto *photo = new ClickableLabel(photoPanel);
    photo->setToolTip(u"单击放大照片"_s);
    connect(photo, &ClickableLabel::clicked, this, &ArchiveWindowBase::showPhoto);
    m_photo = photo;
    m_photo->setObjectName(u"Image2"_s);
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setText(u"没有照片"_s);
    photoColumn->addWidget(m_nameBar);
    photoColumn->addWidget(m_photo, 1);
    return photoPanel;
}

QMenu *ArchiveWindowBase::buildQueryMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(u"PopupMenu1"_s);
    menu->addAction(u"简单查询"_s, this, &ArchiveWindowBase::easyQuery)->setObjectName(u"N1"_s);
    menu->addAction(u"高级查询"_s, this, &ArchiveWindowBase::elseQuery)->setObjectName(u"N5"_s);
    return menu;
}

QMenu *ArchiveWindowBase::buildExportMenu()
{
    // The snapshot is taken when a format is chosen, not when the menu is built, so the export has
    // the rows and window title of that moment.
    return exportMenu(this, u"PopupMenu5"_s,
                      [this](ExportFormat f) { exportGrid(m_grid->snapshot(windowTitle()), f, this); });
}

void ArchiveWindowBase::layoutAndLoadTrees()
{
    // Runs before the wait window below exists, because it opens one of its own and closes it on
    // return. Errors pass to the caller here, unlike in showGrid().
    applyGridLayout();
    WaitWindow wait(this);
    wait.setText(u"系统正在更新部门,请稍后......"_s);
    wait.setMaximum(100);
    wait.setPosition(10);
    loadDepTree(m_ctx.dm, m_depTree);
    wait.setPosition(40);
    loadAttrTree(m_ctx.dm, m_attrTree);
    wait.setPosition(60);
}

void ArchiveWindowBase::showGrid()
{
    try {
        applyGridLayout();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取人事档案的显示设置失败，列表保持原样。"_s);
    }
}

void ArchiveWindowBase::applyGridLayout()
{
    WaitWindow wait(this);
    wait.setText(u"正在初始化表格......"_s);
    // A layout file beside the program wins over [人事档案界面]; the panel
    // labels then keep their own captions.
    const ArchiveLayoutFiles::Loaded saved = ArchiveLayoutFiles::load();
    if (!saved.damaged.isEmpty())
        prompt().message(ArchiveLayoutFiles::damagedNotice(saved.damaged), u"提示"_s,
                         Prompt::Icon::Exclamation);
    // A damaged title.txt leaves no grid layout, so after the notice the columns come from the
    // database. With only title_db.txt damaged, this branch is still taken.
    if (saved.grid) {
        m_grid->setFrozenColumns(0);
        m_grid->setColumns(*saved.grid);
        m_grid->setFrozenColumns(3);
        m_printGrid->setColumns(saved.print);
        return;
    }
    // Read before either grid is touched: if this throws, both keep the columns they had.
    const QList<GridColumn> layout = ArchiveQuery::gridLayout(m_ctx.dm.db());
    m_grid->setColumns(layout);
    m_grid->setFrozenColumns(3);
    m_printGrid->setColumns(layout);
    relabel();
}

// A DbError ends here with a message and the function returns normally, so callers cannot tell a
// failed read from a good one.
void ArchiveWindowBase::open(const QString &sql, const QVariantList &binds)
{
    try {
        m_rs.open(sql, binds);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【人事档案】失败，列表是空的。"_s);
    }
}

void ArchiveWindowBase::showAllRows()
{
    const auto s = ArchiveQuery::scopedList(m_ctx.dm.op.depRight);
    open(s.sql, s.binds);
}

void ArchiveWindowBase::easyQuery()
{
    const auto &find = RecordServices::current().easyFind;
    // A missing search service and a cancelled dialog both give no answer and end the query
    // quietly, leaving the rows alone.
    const auto answer = find ? find() : std::nullopt;
    if (!answer)
        return;
    if (const auto problem = easyFindProblem(answer->first, answer->second))
        return prompt().message(*problem, u"提示"_s, Prompt::Icon::Exclamation);
    // Called once the input has passed the check but before the rows are read, so the hook runs
    // even if the read then fails.
    queryRan();
    const auto s = ArchiveQuery::easyFind(m_ctx.dm.op.depRight, answer->first, answer->second);
    open(s.sql, s.binds);
}

void ArchiveWindowBase::elseQuery()
{
    auto *builder = m_ctx.windows.as<Tfrmfind>(u"Tfrmfind"_s);
    if (!builder)
        return sayNotAvailable(u"高级查询"_s);
    // The builder must be prepared before exec(), and isOk and whereStr are read only after it
    // returns. whereStr is put straight after the table name with no bound values, so it has to
    // bring its own keyword and literals.
    builder->prepareArchive();
    builder->exec();
    if (!builder->isOk)
        return;
    queryRan();
    open(u"select * from [人事档案] "_s + builder->whereStr);
}

void ArchiveWindowBase::filterDep(QTreeWidgetItem *node)
{
    try {
        open(filterDepSql(m_ctx.dm, u"人事档案"_s, u" order by [编号]"_s, node));
    } catch (const std::exception &) {
        // A DbError from reading the rows is already reported inside open(), so it does not show
        // up here as a missing right.
        prompt().message(u"无权操作！"_s, u"提示"_s, Prompt::Icon::Exclamation);
    }
}

void ArchiveWindowBase::filterAttr(QTreeWidgetItem *node)
{
    // A node that yields no filter leaves the present rows in the grid.
    if (const auto s = ArchiveQuery::attributeFilter(m_ctx.dm, node))
        open(s->sql, s->binds);
}

void ArchiveWindowBase::rowChanged()
{
    if (!m_nameBar)
        return;
    // With no current row, or a new one not yet saved, the strip and photo are blanked, while
    // m_curEmpNo keeps its last number and employeeChanged() is not called.
    if (m_rs.recNo() == 0 || m_rs.state() == RecordSet::State::Insert) {
        m_nameBar->clear();
        showFittedPicture(m_photo, {}, u"没有照片"_s);
        return;
    }
    m_curEmpNo = m_rs.value(u"编号"_s).toString();
    const QVariant name = m_rs.value(u"姓名"_s);
    // A Null name leaves the strip blank instead of showing an empty pair of brackets.
    m_nameBar->setText(name.isNull() ? QString() : u"【"_s + name.toString() + u"】"_s);
    showFittedPicture(m_photo, m_rs.blob(u"Image"_s), u"没有照片"_s);
    employeeChanged();
}

void ArchiveWindowBase::toggleDepTree()
{
    if (!m_toggle)
        return;
    // The button's caption is the only record of the state: 隐藏部门 means the trees are showing, so
    // this click hides them and the caption turns to 显示部门. A toggle button must therefore start
    // with the caption that matches the trees.
    const bool hide = m_toggle->text() == u"隐藏部门"_s;
    m_toggle->setText(hide ? u"显示部门"_s : u"隐藏部门"_s);
    m_trees->setVisible(!hide);
}

void ArchiveWindowBase::showPhoto()
{
    if (m_rs.recNo() == 0)
        return;
    if (auto *viewer = m_ctx.windows.as<TfrmshowPic>(u"TfrmshowPic"_s)) {
        viewer->setFromRecord(m_rs);
        viewer->exec();
    }
}

void ArchiveWindowBase::printGridReport()
{
    // Takes the columns of the hidden grid, so columns dragged or resized in the visible one do
    // not alter this print.
    PreviewCall::gridReport(m_printGrid->snapshot(), u"人事档案报表"_s, printDateHeader(), this);
}

void ArchiveWindowBase::printChosenColumns()
{
    auto *chooser = m_ctx.windows.as<TfrmSelPrint>(u"TfrmSelPrint"_s);
    if (!chooser)
        return;
    chooser->setDataSet(&m_rs);
    chooser->exec();
}

void ArchiveWindowBase::printTemplate(const ArchiveReport &report, const QString &caption)
{
    // Checked first, so the rows are not read again when nothing can be printed.
    const auto &print = RecordServices::current().printReport;
    if (!print)
        return;
    if (report.requery != ArchiveReport::Requery::None) {
        // The window takes no input while its rows are read again. The failure branch and the
        // normal path both enable it again, the former before its message; a new early exit in
        // between must do the same.
        setEnabled(false);
        try {
            requeryForPrint(m_rs, report.requery == ArchiveReport::Requery::KeepCurrent);
        } catch (const DbError &e) {
            setEnabled(true);
            KorvanApplication::showFailure(e, u"读取要打印的员工记录失败，没有打印任何内容。"_s);
            return;
        }
        setEnabled(true);
    }
    // For a report with Requery::None the rows go out just as m_rs holds them, filter included.
    print(m_rs, report.templateName, m_grid, caption);
}
