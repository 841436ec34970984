/*
 * Shows the rows of [部门设置] as a chart of boxes beside a panel that edits the current row, and
 * prints, previews or exports that chart. One record set feeds the bound edits, the grid and the
 * chart: loadWindowData() opens it, rebuildChart() makes the tree from it, and
 * DataSource1DataChange() carries the current row to the swatch and the chosen box. A click on a
 * box moves the record set, whose signals then update the rest. Dropping a box changes the
 * database first and reads everything again afterwards. Printing works from a page setup and print
 * options kept in the window.
 */
#include "zzjgt.h"

#include "orgchartrows.h"
#include "zzjgtSet.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/orgchart/orgchartview.h"
#include "platform/orgchart/orgprintdialog.h"
#include "platform/report/previewcall.h"
#include "platform/report/printerchoice.h"
#include "platform/report/reportrender.h"
#include "platform/text/guardedfile.h"
#include "platform/ui/outputright.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/binders.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Serves both the first load and the reread after a move, so the two see the same selection of
// rows.
const QString kSelect = u"select * from [部门设置]"_s;
const QString kHide = u"隐藏编辑"_s;
const QString kShow = u"显示编辑"_s;
const QString kId = u"ID"_s;
const QString kColour = u"颜色"_s;

} // namespace

// The order matters: the bindings need m_rows, the strip's check boxes connect to m_chart, and the
// side panel uses both m_rows and m_bindings. The record set's signals are connected last, because
// their slot touches the swatch and the chart.
TfrmZzjgt::TfrmZzjgt(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_rows(ctx.dm.db())
    , m_bindings(new FieldBindings(&m_rows, this))
    , m_chart(new OrgChartView(this))
    , m_pageSetup(orgChartPageSetup())
{
    setObjectName(u"TfrmZzjgt"_s);
    setWindowTitle(u"组织机构图"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 680);
    setWindowState(Qt::WindowMaximized);

    m_chart->setObjectName(u"dxDbOrgChart1"_s);
    connect(m_chart, &OrgChartView::boxClicked, this, &TfrmZzjgt::chooseBox);
    connect(m_chart, &OrgChartView::boxDropped, this, &TfrmZzjgt::dropBox);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildStrip());
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(m_chart, 1);
    body->addWidget(buildSidePanel());
    column->addLayout(body, 1);
    buildPrintMenu();

    holdTreeAtWrites(m_rows);
    // Moving to another row, reloading, and entering or leaving edit state all end in the same
    // slot, which works out from the record set what to refresh.
    connect(&m_rows, &RecordSet::currentChanged, this, &TfrmZzjgt::DataSource1DataChange);
    connect(&m_rows, &RecordSet::reset, this, &TfrmZzjgt::DataSource1DataChange);
    connect(&m_rows, &RecordSet::stateChanged, this, &TfrmZzjgt::DataSource1DataChange);
}

// Defined here because the header only forward-declares QPrinter, and destroying the unique_ptr
// needs the complete type.
TfrmZzjgt::~TfrmZzjgt() = default;

QWidget *TfrmZzjgt::buildStrip()
{
    auto *strip = new QWidget(this);
    strip->setObjectName(u"Panel1"_s);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(6, 4, 6, 4);
    const auto button = [&](const char *name, const QString &caption, void (TfrmZzjgt::*slot)()) {
        auto *b = new QPushButton(caption, strip);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default, so without this Enter in one of the edits
        // could press a button of the strip.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    // These two buttons are kept as members: the first because its caption changes, the second
    // because the print menu opens under it.
    m_hideButton = button("Button2", kHide, &TfrmZzjgt::toggleEditPanel);
    m_printButton = button("Button3", u"打印选项"_s, &TfrmZzjgt::showPrintMenu);
    button("Button4", u"另存为"_s, &TfrmZzjgt::saveAsBitmap);
    button("Button5", u"参数设置"_s, &TfrmZzjgt::openSettings);
    button("Button6", u"关闭"_s, &TfrmZzjgt::closeWindow);
    row->addSpacing(16);
    // These check boxes drive the chart directly, without a slot of this window; the setter
    // receives the new check state.
    const auto box = [&](const char *name, const QString &caption, void (OrgChartView::*apply)(bool)) {
        auto *b = new QCheckBox(caption, strip);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QCheckBox::toggled, m_chart, apply);
        row->addWidget(b);
        return b;
    };
    m_threeD = box("CheckBox1", u"3D效果"_s, &OrgChartView::set3D);
    m_rotate = box("CheckBox2", u"旋转"_s, &OrgChartView::setRotated);
    m_zoom = box("CheckBox3", u"缩放"_s, &OrgChartView::setZoomToFit);
    m_expand = new QCheckBox(u"展开"_s, strip);
    m_expand->setObjectName(u"CheckBox4"_s);
    // Expanding and collapsing are two separate calls of the chart, so this box needs a lambda
    // where the other three connect to one setter.
    connect(m_expand, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_chart->expandAll();
        else
            m_chart->collapseAll();
    });
    row->addWidget(m_expand);
    row->addStretch();
    return strip;
}

QWidget *TfrmZzjgt::buildSidePanel()
{
    m_sidePanel = new QWidget(this);
    m_sidePanel->setObjectName(u"Panel2"_s);
    m_sidePanel->setFixedWidth(216);
    auto *form = new QFormLayout;
    const auto edit = [&](const char *name, const QString &label, const QString &field) {
        auto *e = new QLineEdit(m_sidePanel);
        e->setObjectName(QString::fromLatin1(name));
        form->addRow(label, e);
        m_bindings->bind(e, field);
        return e;
    };
    edit("DBEdit1", u"部门名："_s, u"分类名称"_s)->setReadOnly(true);
    edit("DBEdit2", u"宽  度："_s, u"宽度"_s);
    edit("DBEdit3", u"高  度："_s, u"高度"_s);
    auto *shape = new QComboBox(m_sidePanel);
    shape->setObjectName(u"DBComboBox1"_s);
    // Editable, so a shape text outside the offered names can also be entered.
    shape->setEditable(true);
    shape->addItems(nodeShapeNames());
    form->addRow(u"形  状："_s, shape);
    m_bindings->bind(shape, u"形状"_s);
    m_swatch = new QLineEdit(m_sidePanel);
    m_swatch->setObjectName(u"Edit1"_s);
    m_swatch->setReadOnly(true);
    m_swatch->setFocusPolicy(Qt::NoFocus);
    form->addRow(u"颜  色："_s, m_swatch);
    // Gives the swatch a defined colour until a row supplies one; m_swatch must exist by now.
    setSwatch(Qt::white);

    auto *buttons = new QHBoxLayout;
    auto *colour = new QPushButton(u"修改颜色"_s, m_sidePanel);
    colour->setObjectName(u"Button1"_s);
    colour->setAutoDefault(false);
    connect(colour, &QPushButton::clicked, this, &TfrmZzjgt::chooseColour);
    auto *save = new QPushButton(u"保存(&S)"_s, m_sidePanel);
    save->setObjectName(u"BitBtn1"_s);
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &TfrmZzjgt::saveColour);
    buttons->addWidget(colour);
    buttons->addWidget(save);

    m_grid = new DataGrid(m_sidePanel);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->setRecordSet(&m_rows);
    m_grid->setReadOnly(true);
    m_grid->setColumns({GridColumn{.field = u"宽度"_s, .title = u"宽度"_s, .width = 40},
                        GridColumn{.field = u"高度"_s, .title = u"高度"_s, .width = 40},
                        GridColumn{.field = kColour, .title = kColour, .width = 50, .colorSwatch = true},
                        GridColumn{.field = u"形状"_s, .title = u"形状"_s, .width = 50}});

    auto *layout = new QVBoxLayout(m_sidePanel);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);
    return m_sidePanel;
}

void TfrmZzjgt::buildPrintMenu()
{
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(u"PopupMenu1"_s);
    const auto item = [this](const char *name, const QString &caption, void (TfrmZzjgt::*slot)()) {
        QAction *a = m_printMenu->addAction(caption, this, slot);
        a->setObjectName(QString::fromLatin1(name));
    };
    item("N1", u"【直接打印】"_s, &TfrmZzjgt::printDirect);
    m_printMenu->addSeparator();
    item("N3", u"【打印预览】"_s, &TfrmZzjgt::previewChart);
    m_printMenu->addSeparator();
    item("N5", u"【打印设置】"_s, &TfrmZzjgt::setUpPage);
    m_printMenu->addSeparator();
    item("N7", u"【打印设计】"_s, &TfrmZzjgt::designPrint);
}

void TfrmZzjgt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadUnlessPreloaded();
}

// The rows must be open before the bindings and the tree read them. A failure in open() is not
// caught here and goes to the caller.
void TfrmZzjgt::loadWindowData()
{
    m_rows.open(kSelect);
    m_bindings->loadAll();
    rebuildChart();
    m_expand->setChecked(true);
    // setChecked() emits toggled only when the state changes. If the box was already checked,
    // nothing would expand the new tree without this direct call.
    m_chart->expandAll();
    // Signals sent by open() came before the new tree was set, so the current row's box is chosen
    // once more.
    DataSource1DataChange();
}

void TfrmZzjgt::rebuildChart()
{
    m_chart->setTree(OrgTree::fromRows(orgRows(m_rows)));
}

void TfrmZzjgt::DataSource1DataChange()
{
    if (!m_rows.isOpen() || m_rows.isEmpty())
        return;
    // During an edit the swatch is left alone. Otherwise the edit() call in saveColour() would
    // bring back the stored colour through stateChanged, and the colour just picked would be lost
    // before it is written.
    if (!m_rows.isEditing()) {
        bool ok = false;
        const int bgr = m_rows.value(kColour).toInt(&ok);
        if (ok)
            setSwatch(winColor(bgr));
    }
    m_chart->setCurrentId(m_rows.value(kId).toInt());
}

// m_swatchColor is where a picked colour waits: chooseColour() starts from it and saveColour()
// writes it. The style sheet is tied to the object name Edit1, so renaming the widget would detach
// it. For white, color.name() gives #ffffff and the sheet reads QLineEdit#Edit1 { background:
// #ffffff; }.
void TfrmZzjgt::setSwatch(const QColor &color)
{
    m_swatchColor = color;
    QPalette palette = m_swatch->palette();
    palette.setColor(QPalette::Base, color);
    m_swatch->setPalette(palette);
    m_swatch->setStyleSheet(u"QLineEdit#Edit1 { background: %1; }"_s.arg(color.name()));
}

void TfrmZzjgt::chooseBox(int id)
{
    // A click on the box that is already current stops here, so an edit under way in that row is
    // not posted by it.
    if (m_rows.isEmpty() || m_rows.value(kId).toInt() == id)
        return;
    try {
        // Leaving a row posts what was typed into it.
        m_rows.locate(kId, id);
    } catch (const DbError &e) {
        showRefusal(e.message());
        // The click may have marked the other box already; this sets the chart back to the row
        // that is still current.
        m_chart->setCurrentId(m_rows.value(kId).toInt());
    }
}

void TfrmZzjgt::showRefusal(const QString &message)
{
    prompt().message(message, u"提示"_s, Prompt::Icon::Exclamation);
}

void TfrmZzjgt::chooseColour()
{
    const QColor chosen = prompt().chooseColor(m_swatchColor);
    // An invalid colour means nothing was chosen and the swatch stays. A valid one reaches the row
    // only through saveColour().
    if (chosen.isValid())
        setSwatch(chosen);
}

// Writes the swatch colour and posts the row, together with whatever was typed into the bound
// width, height and shape. After a refused write the message is shown and the box keeps its old
// look.
void TfrmZzjgt::saveColour()
{
    if (!m_rows.isOpen() || m_rows.isEmpty())
        return;
    try {
        // An edit begun by typing in the panel is continued, not started again.
        if (!m_rows.isEditing())
            m_rows.edit();
        m_rows.setValue(kColour, winColorValue(m_swatchColor));
        m_rows.post();
    } catch (const DbError &e) {
        showRefusal(e.message());
        return;
    }
    // Only this box is redrawn from the row; the tree is not built again. recNo() counts from 1
    // and the row index from 0, so the first row, number 1, is read at index 0.
    m_chart->restyle(m_rows.value(kId).toInt(), orgRowAt(m_rows, m_rows.recNo() - 1));
}

void TfrmZzjgt::toggleEditPanel()
{
    // The caption itself holds the state: while it reads kHide the panel is visible. The first
    // click finds kHide, hides the panel and sets kShow; the second finds kShow and reverses both.
    // Changing this text elsewhere would upset the toggle.
    const bool hide = m_hideButton->text() == kHide;
    m_sidePanel->setVisible(!hide);
    m_hideButton->setText(hide ? kShow : kHide);
}

void TfrmZzjgt::showPrintMenu()
{
    popupUnder(m_printButton, m_printMenu);
}

void TfrmZzjgt::saveAsBitmap()
{
    if (!OutputRight::granted())
        return;
    // Taken before the file dialog opens, so the picture is the chart as it stood at the click.
    const QImage image = m_chart->visibleImage();
    QString path = prompt().saveFile(u"另存为"_s, QString(), u"Bitmaps (*.bmp)"_s);
    if (path.isEmpty())
        return;
    // The name chart becomes chart.bmp, while chart.BMP is left as typed.
    if (!path.endsWith(u".bmp"_s, Qt::CaseInsensitive))
        path += u".bmp"_s;
    GuardedSaveFile file(path);
    // The chain stops at the first failing step, so commit() is reached only when the file was
    // opened and the whole image written. One message covers all three failures.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "BMP") || !file.commit()) {
        prompt().message(u"图片文件【%1】无法保存：%2"_s.arg(path, file.errorString()),
                         u"错误"_s, Prompt::Icon::Error);
    }
}

void TfrmZzjgt::openSettings()
{
    if (auto *settings = m_ctx.windows.as<QDialog>(u"TfrmZzjgtSet"_s))
        settings->exec();
}

void TfrmZzjgt::closeWindow()
{
    close();
}

// Put together anew at each call, so changes to the tree, the look or the page setup since the
// last print are included.
PreparedReport TfrmZzjgt::chartReport() const
{
    return prepareOrgChartReport(m_chart->tree(), m_chart->layoutOptions(), m_chart->look(), m_pageSetup,
                                 m_printOptions);
}

// Created at first need, starting with the paper kept in m_pageSetup. From then on
// applyPageSetup() keeps the two in step.
QPrinter &TfrmZzjgt::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageLayout(m_pageSetup.paperLayout());
    }
    return *m_printer;
}

bool TfrmZzjgt::printTo(QPrinter &target)
{
    // The paper chosen in the print dialog, our margins.
    const PreparedReport report = chartReport();
    // The target's paper is used for this print only; m_pageSetup is not replaced by it.
    const ReportDocument doc = report.relayout(m_pageSetup.withPaperOf(target.pageLayout()));
    if (printDocument(doc, target))
        return true;
    prompt().message(u"打印机无法打印，请检查打印机设置！"_s, u"错误"_s, Prompt::Icon::Error);
    return false;
}

void TfrmZzjgt::applyPageSetup(const PageSetup &page)
{
    m_pageSetup = page;
    // Without a printer there is nothing to update, since printer() takes its layout from
    // m_pageSetup when it creates one.
    if (m_printer)
        m_printer->setPageLayout(page.paperLayout());
}

// The orientation belongs to the page setup, not to the print options, so it goes through
// applyPageSetup() and reaches an existing printer too.
void TfrmZzjgt::applyPrintOptions(const OrgPrintOptions &options, QPageLayout::Orientation orientation)
{
    m_printOptions = options;
    PageSetup page = m_pageSetup;
    page.orientation = orientation;
    applyPageSetup(page);
}

void TfrmZzjgt::printDirect()
{
    if (choosePrinter(printer(), this))
        printTo(printer());
}

void TfrmZzjgt::previewChart()
{
    PreviewCall::show(chartReport(), this);
}

void TfrmZzjgt::setUpPage()
{
    // The dialog works on the printer's own layout. Only after acceptance is the paper read back
    // into the kept setup, which is then written to the printer again.
    QPageSetupDialog dialog(&printer(), this);
    if (dialog.exec() == QDialog::Accepted)
        applyPageSetup(m_pageSetup.withPaperOf(printer().pageLayout()));
}

void TfrmZzjgt::designPrint()
{
    // The dialog starts from the kept values, and cancelling it leaves them unchanged.
    OrgPrintDialog dialog(this);
    dialog.load(m_printOptions, m_pageSetup.orientation);
    if (dialog.exec() == QDialog::Accepted)
        applyPrintOptions(dialog.options(), dialog.orientation());
}

// Moves department `id` under `targetId` after a drag. A refused move returns before anything is
// read again, so rows and chart stay as they were.
void TfrmZzjgt::dropBox(int id, int targetId)
{
    MoveOutcome outcome = MoveOutcome::Missing;
    try {
        // What was typed into the current box is posted first, as when
        // another box becomes current.
        m_rows.post();
        // Reached only if the post succeeded; a failing post ends in the handler below and no move
        // is tried.
        outcome = moveDepartment(m_ctx.dm.db(), id, targetId);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"移动部门失败，没有保存任何内容。"_s);
        return;
    }
    if (outcome == MoveOutcome::IntoOwnSubtree) {
        showRefusal(u"不能把部门移到它自己或它的下级部门之下！"_s);
        return;
    }
    if (outcome == MoveOutcome::NameTaken) {
        showRefusal(u"目标部门下已经有同名的部门，不能移到那里！"_s);
        return;
    }
    if (outcome == MoveOutcome::Missing) {
        showRefusal(u"部门已不存在，请重新打开组织机构图！"_s);
        return;
    }
    // A try block of its own, because the move has already been carried out: a failure from here
    // on concerns the reading, and the message must not say that the move failed.
    try {
        m_rows.open(kSelect);
        m_bindings->loadAll();
        rebuildChart();
        // Reopening loses the position, so the moved department is made current again.
        m_rows.locate(kId, id);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"重新读取组织结构图失败，图中的部门可能不是最新的。"_s);
    }
    // Also runs after a failed reread; it returns at once when the rows are closed or empty.
    DataSource1DataChange();
}

// The two windows find each other by these names: openSettings() asks for the dialog, and the
// dialog asks for the chart window.
void registerOrgChart(WindowRegistry &windows)
{
    windows.add(u"TfrmZzjgt"_s, [](ShellContext &ctx) { return new TfrmZzjgt(ctx); });
    windows.add(u"TfrmZzjgtSet"_s, [](ShellContext &ctx) { return new TfrmZzjgtSet(ctx); });
}
