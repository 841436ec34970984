#include "archivewindow.h"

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
#include "platform/media/jpeg.h"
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

namespace {

// The basic-data panel: label number (its [人事档案界面].[编号]), column and
// the fixed caption of the label.
struct BasicField {
    int number;
    const char *field;
    const char *caption;
};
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
    resize(1022, 745);
    setWindowState(Qt::WindowMaximized);
    m_rs.setTable(QStringLiteral("人事档案"));

    m_trees = new QTabWidget(this);
    m_trees->setObjectName(QStringLiteral("PageControl2"));
    m_trees->setFixedWidth(200);
    m_depTree = new QTreeWidget;
    m_depTree->setObjectName(QStringLiteral("TreeView1"));
    m_depTree->setHeaderHidden(true);
    m_attrTree = new QTreeWidget;
    m_attrTree->setObjectName(QStringLiteral("TreeView2"));
    m_attrTree->setHeaderHidden(true);
    m_trees->addTab(m_depTree, QStringLiteral("部门属性"));
    m_trees->addTab(m_attrTree, QStringLiteral("其他属性"));
    connect(m_depTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *i) { filterDep(i); });
    connect(m_attrTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *i) { filterAttr(i); });

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setRecordSet(&m_rs);
    m_grid->setFindEnabled(true);
    m_grid->setToolTip(QStringLiteral("右键可以进行相应操作"));
    m_grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    m_grid->model()->setFirstColColor(winColor(ctx.dm.firstColColor));
    m_printGrid = new DataGrid(this);
    m_printGrid->setObjectName(QStringLiteral("DBGrid1"));
    m_printGrid->setRecordSet(&m_rs);
    m_printGrid->setReadOnly(true);
    m_printGrid->hide();

    connect(&m_rs, &RecordSet::currentChanged, this, &ArchiveWindowBase::rowChanged);
    connect(&m_rs, &RecordSet::reset, this, &ArchiveWindowBase::rowChanged);
}

ArchiveWindowBase::~ArchiveWindowBase() = default;

QWidget *ArchiveWindowBase::buildBasicPanel(bool storedTitles)
{
    auto *basic = new QWidget;
    basic->setObjectName(QStringLiteral("Panel5"));
    auto *grid = new QGridLayout(basic);
    m_basic = new FieldBindings(&m_rs, this);
    int i = 0;
    for (const BasicField &f : kBasicFields) {
        const QString field = QString::fromUtf8(f.field);
        auto *label = new QLabel(storedTitles ? field + QStringLiteral("：") : QString::fromUtf8(f.caption), basic);
        label->setObjectName(QStringLiteral("Label%1").arg(f.number));
        auto *box = new QLineEdit(basic);
        box->setObjectName(QStringLiteral("DBEdit%1").arg(f.number));
        box->setReadOnly(true);
        m_basic->bind(box, field);
        grid->addWidget(label, i / 3, (i % 3) * 2);
        grid->addWidget(box, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    return basic;
}

QWidget *ArchiveWindowBase::buildPhotoPanel()
{
    auto *photoPanel = new QWidget;
    photoPanel->setObjectName(QStringLiteral("Panel4"));
    photoPanel->setFixedWidth(120);
    photoPanel->setStyleSheet(QStringLiteral("#Panel4 { background: #F9E7AA; }"));
    auto *photoColumn = new QVBoxLayout(photoPanel);
    photoColumn->setContentsMargins(0, 0, 0, 0);
    m_nameBar = new QLabel(photoPanel);
    m_nameBar->setObjectName(QStringLiteral("Panel6"));
    m_nameBar->setAlignment(Qt::AlignCenter);
    m_nameBar->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; background: #F8FCC7;"));
    auto *photo = new ClickableLabel(photoPanel);
    photo->setToolTip(QStringLiteral("单击放大照片"));
    connect(photo, &ClickableLabel::clicked, this, &ArchiveWindowBase::showPhoto);
    m_photo = photo;
    m_photo->setObjectName(QStringLiteral("Image2"));
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setText(QStringLiteral("没有照片"));
    photoColumn->addWidget(m_nameBar);
    photoColumn->addWidget(m_photo, 1);
    return photoPanel;
}

QMenu *ArchiveWindowBase::buildQueryMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    menu->addAction(QStringLiteral("简单查询"), this, &ArchiveWindowBase::easyQuery)->setObjectName(QStringLiteral("N1"));
    menu->addAction(QStringLiteral("高级查询"), this, &ArchiveWindowBase::elseQuery)->setObjectName(QStringLiteral("N5"));
    return menu;
}

QMenu *ArchiveWindowBase::buildExportMenu()
{
    return exportMenu(this, QStringLiteral("PopupMenu5"),
                      [this](ExportFormat f) { exportGrid(m_grid->snapshot(windowTitle()), f, this); });
}

void ArchiveWindowBase::layoutAndLoadTrees()
{
    applyGridLayout();
    WaitWindow wait(this);
    wait.setText(QStringLiteral("系统正在更新部门,请稍后......"));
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
        KorvanApplication::showFailure(e);
    }
}

void ArchiveWindowBase::applyGridLayout()
{
    WaitWindow wait(this);
    wait.setText(QStringLiteral("正在初始化表格......"));
    // A layout file beside the program wins over [人事档案界面]; the panel
    // labels then keep their own captions.
    const ArchiveLayoutFiles::Loaded saved = ArchiveLayoutFiles::load();
    if (!saved.damaged.isEmpty())
        prompt().message(ArchiveLayoutFiles::damagedNotice(saved.damaged), QStringLiteral("提示"),
                         Prompt::Icon::Exclamation);
    if (saved.grid) {
        m_grid->setFrozenColumns(0);
        m_grid->setColumns(*saved.grid);
        m_grid->setFrozenColumns(3);
        m_printGrid->setColumns(saved.print);
        return;
    }
    const QList<GridColumn> layout = ArchiveQuery::gridLayout(m_ctx.dm.db());
    m_grid->setColumns(layout);
    m_grid->setFrozenColumns(3);
    m_printGrid->setColumns(layout);
    relabel();
}

void ArchiveWindowBase::open(const QString &sql, const QVariantList &binds)
{
    try {
        m_rs.open(sql, binds);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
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
    const auto answer = find ? find() : std::nullopt;
    if (!answer)
        return;
    if (const auto problem = easyFindProblem(answer->first, answer->second))
        return prompt().message(*problem, QStringLiteral("提示"), Prompt::Icon::Exclamation);
    queryRan();
    const auto s = ArchiveQuery::easyFind(m_ctx.dm.op.depRight, answer->first, answer->second);
    open(s.sql, s.binds);
}

void ArchiveWindowBase::elseQuery()
{
    auto *builder = m_ctx.windows.as<Tfrmfind>(QStringLiteral("Tfrmfind"));
    if (!builder)
        return sayNotAvailable(QStringLiteral("高级查询"));
    builder->prepareArchive();
    builder->exec();
    if (!builder->isOk)
        return;
    queryRan();
    open(QStringLiteral("select * from [人事档案] ") + builder->whereStr);
}

void ArchiveWindowBase::filterDep(QTreeWidgetItem *node)
{
    try {
        open(filterDepSql(m_ctx.dm, QStringLiteral("人事档案"), QStringLiteral(" order by [编号]"), node));
    } catch (const std::exception &) {
        prompt().message(QStringLiteral("无权操作！"), QStringLiteral("提示"), Prompt::Icon::Exclamation);
    }
}

void ArchiveWindowBase::filterAttr(QTreeWidgetItem *node)
{
    if (const auto s = ArchiveQuery::attributeFilter(m_ctx.dm, node))
        open(s->sql, s->binds);
}

void ArchiveWindowBase::rowChanged()
{
    if (!m_nameBar)
        return;
    if (m_rs.recNo() == 0 || m_rs.state() == RecordSet::State::Insert) {
        m_nameBar->clear();
        m_photo->clear();
        m_photo->setText(QStringLiteral("没有照片"));
        return;
    }
    m_curEmpNo = m_rs.value(QStringLiteral("编号")).toString();
    const QVariant name = m_rs.value(QStringLiteral("姓名"));
    m_nameBar->setText(name.isNull() ? QString() : QStringLiteral("【") + name.toString() + QStringLiteral("】"));
    const QImage image = Jpeg::decode(m_rs.blob(QStringLiteral("Image")));
    if (image.isNull()) {
        m_photo->clear();
        m_photo->setText(QStringLiteral("没有照片"));
    } else {
        m_photo->setPixmap(QPixmap::fromImage(image).scaled(m_photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    employeeChanged();
}

void ArchiveWindowBase::toggleDepTree()
{
    if (!m_toggle)
        return;
    const bool hide = m_toggle->text() == QStringLiteral("隐藏部门");
    m_toggle->setText(hide ? QStringLiteral("显示部门") : QStringLiteral("隐藏部门"));
    m_trees->setVisible(!hide);
}

void ArchiveWindowBase::showPhoto()
{
    if (m_rs.recNo() == 0)
        return;
    if (auto *viewer = m_ctx.windows.as<TfrmshowPic>(QStringLiteral("TfrmshowPic"))) {
        viewer->setFromRecord(m_rs);
        viewer->exec();
    }
}

void ArchiveWindowBase::printGridReport()
{
    PreviewCall::gridReport(m_printGrid->snapshot(), QStringLiteral("人事档案报表"), printDateHeader(), this);
}

void ArchiveWindowBase::printChosenColumns()
{
    auto *chooser = m_ctx.windows.as<TfrmSelPrint>(QStringLiteral("TfrmSelPrint"));
    if (!chooser)
        return;
    chooser->setDataSet(&m_rs);
    chooser->exec();
}

void ArchiveWindowBase::printTemplate(const ArchiveReport &report, const QString &caption)
{
    const auto &print = RecordServices::current().printReport;
    if (!print)
        return;
    if (report.requery != ArchiveReport::Requery::None) {
        setEnabled(false);
        try {
            requeryForPrint(m_rs, report.requery == ArchiveReport::Requery::KeepCurrent);
        } catch (const DbError &e) {
            setEnabled(true);
            KorvanApplication::showFailure(e);
            return;
        }
        setEnabled(true);
    }
    print(m_rs, report.templateName, m_grid, caption);
}
