/*
 * Lays out and drives the read-only archive browser: a button bar over a splitter, with the trees
 * on the left and the grid above a band of basic data and photo on the right. Rows come in through
 * openQuery, run by the caller before the window is shown; the show event then reads only layout
 * and trees, so those rows survive. Printing and exporting pass through slots that test the print
 * right before popping up a menu built once with the toolbar. askQuery runs the shared query
 * builder for a caller that wants a condition first.
 */
#include "renshiFindDlg.h"

#include "frame/dm.h"
#include "frame/query/findDlg.h"
#include "frame/shell/modules.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmRenshiFind::TfrmRenshiFind(ShellContext &ctx, QWidget *parent)
    : ArchiveWindowBase(ctx, u"TfrmRenshiFind"_s, parent)
{
    setWindowTitle(u"人事档案查询"_s);
    m_grid->setReadOnly(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolbar());

    auto *right = new QWidget;
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(m_grid, 1);
    auto *band = new QWidget;
    // With the band fixed at 150 pixels and the grid given the stretch, extra window height goes
    // to the grid.
    band->setFixedHeight(150);
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(0, 0, 0, 0);
    bandRow->addWidget(buildBasicPanel(false), 1);
    bandRow->addWidget(buildPhotoPanel());
    rightColumn->addWidget(band);

    // The trees and the grid share the width through a splitter.
    auto *split = new QSplitter(Qt::Horizontal, this);
    // The splitter obeys the width limits of its children: the lifted maximum lets the operator
    // drag the trees as wide as needed, while 120 keeps them readable when narrowed.
    treePages()->setMinimumWidth(120);
    treePages()->setMaximumWidth(QWIDGETSIZE_MAX);
    split->addWidget(treePages());
    split->addWidget(right);
    // Only the right side has a stretch factor, so widening the window widens the grid and leaves
    // the trees alone. The 200 and 800 are starting shares, about one fifth to the trees.
    split->setStretchFactor(1, 1);
    split->setSizes({200, 800});
    column->addWidget(split, 1);
}

QWidget *TfrmRenshiFind::buildToolbar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"Image1"_s);
    bar->setLayout(new QHBoxLayout);
    addMenuButton(bar, u"SpeedButton4"_s, u"员工查询"_s, buildQueryMenu());
    connect(addBarButton(bar, u"SpeedButton14"_s, u"显示全部"_s), &QToolButton::clicked, this,
            &TfrmRenshiFind::showAllRows);
    // Kept in a member instead of being attached to the button, so that a click reaches
    // showPrintMenu and its right check first. The export menu works the same way.
    m_printMenu = buildPrintMenu();
    m_printButton = addBarButton(bar, u"SpeedButton10"_s, u"报表打印"_s);
    connect(m_printButton, &QToolButton::clicked, this, &TfrmRenshiFind::showPrintMenu);
    m_exportMenu = buildExportMenu();
    m_exportButton = addBarButton(bar, u"SpeedButton7"_s, u"导出数据"_s);
    m_exportButton->setToolTip(u"导出数据到文本文件(.TXT)｜网页文件(.HTML)｜ＥＸＣＥＬ(.XLS)｜ＷＯＲＤ（.RTF）"_s);
    connect(m_exportButton, &QToolButton::clicked, this, &TfrmRenshiFind::showExportMenu);
    QToolButton *toggle = addBarButton(bar, u"SpeedButton11"_s, u"隐藏部门"_s);
    connect(toggle, &QToolButton::clicked, this, &TfrmRenshiFind::toggleDepTree);
    setTreeToggle(toggle);
    connect(addBarButton(bar, u"SpeedButton8"_s, u"关闭窗口"_s), &QToolButton::clicked, this,
            &QDialog::accept);
    static_cast<QHBoxLayout *>(bar->layout())->addStretch();
    return bar;
}

QMenu *TfrmRenshiFind::buildPrintMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(u"PopupMenu2"_s);
    menu->addAction(u"直接打印员工报表"_s, this, &TfrmRenshiFind::printGridReport)->setObjectName(u"N7"_s);
    menu->addAction(u"选择项目打印报表"_s, this, &TfrmRenshiFind::printChosenColumns)->setObjectName(u"N2"_s);
    menu->addSeparator();
    for (const ArchiveReport &report : archiveReports()) {
        // A report without a browser caption is not offered here; the jump also skips its trailing
        // separator.
        if (report.browserCaption.isEmpty())
            continue;
        // The action holds a reference to the report, not a copy, so the list behind
        // archiveReports() must outlive this menu.
        QAction *print = menu->addAction(report.browserCaption, this,
                                         [this, &report] { printTemplate(report, report.browserCaption); });
        print->setObjectName(report.printItem);
        print->setToolTip(report.printHint);
        if (report.separatorAfter)
            menu->addSeparator();
    }
    menu->setToolTipsVisible(true);
    return menu;
}

void TfrmRenshiFind::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window,
    // and need no second read.
    if (event->spontaneous())
        return;
    // The layout and the trees are read again; the caller's rows stay.
    try {
        loadUnlessPreloaded();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取查询窗口的设置失败。"_s);
    }
}

void TfrmRenshiFind::openQuery(const QString &sql, const QVariantList &binds)
{
    m_rs.open(sql, binds);
}

std::optional<QString> TfrmRenshiFind::askQuery(const QString &)
{
    auto *builder = m_ctx.windows.as<Tfrmfind>(u"Tfrmfind"_s);
    if (!builder) {
        sayNotAvailable(u"高级查询"_s);
        return std::nullopt;
    }
    builder->prepareArchive();
    builder->exec();
    // Dismissing the builder gives nullopt, while an accepted query is a value even if its text is
    // empty: callers must test the optional, not the string.
    return builder->isOk ? std::optional<QString>(builder->whereStr) : std::nullopt;
}

void TfrmRenshiFind::showPrintMenu()
{
    if (checkPrintRight(m_ctx.dm.op))
        popupUnder(m_printButton, m_printMenu);
}

void TfrmRenshiFind::showExportMenu()
{
    if (checkPrintRight(m_ctx.dm.op))
        popupUnder(m_exportButton, m_exportMenu);
}

void registerArchiveBrowser(WindowRegistry &windows)
{
    windows.add(u"TfrmRenshiFind"_s, [](ShellContext &ctx) { return new TfrmRenshiFind(ctx); });
}
