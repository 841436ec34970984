#pragma once

#include "platform/chart/statchart.h"
#include "platform/db/recordset.h"
#include "platform/ui/gridexport.h"

#include <QDialog>
#include <QList>
#include <QSize>

class DataGrid;
class QHBoxLayout;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
struct ShellContext;

// What a statistics window shows besides its grid.
struct StatFormConfig {
    QString caption;
    // The page header of the grid print ("打印报表").
    QString printHeader;
    // "开始统计" (SpeedButton1) in the run-button windows.
    bool runButton = false;
    // The analysis tree TreeView1 on the left.
    bool tree = false;
    // The chart pages in PageControl1, each with its print item in PopupMenu1.
    struct Chart {
        QString page;      // "柱形图统计"
        QString name;      // "Chart2"
        StatChart::Kind kind = StatChart::Kind::Bar;
        QString title;     // "柱形图统计人数"
        QString printItem; // "打印圆柱形"
        // A line chart in this one colour; invalid: a colour per point.
        QColor lineColor = {};
    };
    QList<Chart> charts = {};
    // "打印图形" (SpeedButton2) with the charts' print items; off where the
    // window's charts are shown only.
    bool chartPrintButton = true;
    // The caption of the grid print button SpeedButton10.
    QString printButton = QStringLiteral("打印报表");
    // The name of the export menu under 导出数据.
    QString exportMenu = QStringLiteral("PopupMenu5");
    // The background of odd rows (a Windows colour value, blue in the high byte).
    int oddRowColour = 0xFEFEEF;
    // Off: no row shading at all, so the columns' own backgrounds show.
    bool shadeRows = true;
    // A window of this fixed size; empty: resizable, 900 x 640.
    QSize fixedSize = {};
};

// The format every statistics grid shows its amounts in (sums of money
// columns, money values, columns marked GridColumn::amount) unless a column
// has a format of its own: always two decimals, so that "-311819.90",
// "35922170.00" and "-4435801.97" read alike. Prints show the same; the
// values themselves go to prints and exports unchanged.
inline const QString kStatAmountFormat = QStringLiteral("0.00");

struct ReportTemplate;
// Fits a statistics template to the grouping of the last run: the card item
// named "Memo6" or the table column captioned "Memo6" shows `title` (the
// caption of grid column 0); the card item named "Memo12" or the table column
// bound to "Memo12" prints the field `field` (the field grid column 0 shows),
// so one template prints whichever field the run grouped by.
void setStatMemo(ReportTemplate &tpl, const QString &title, const QString &field);

// The frame of every statistics window: the banner with 打印图形 (when there
// are charts), 打印报表, 导出数据, 关闭窗口 (and 开始统计), the analysis tree, the read-only grid
// without row numbers over the scratch rows with its one footer row (its
// amounts in kStatAmountFormat, its columns of figures widened to their
// longest figure and its first column, the items or department paths, to
// its longest text where the window has room, a cell still cut marked "…"
// with the whole in its tooltip), the
// chart pages, the chart prints, the grid print under a blue header, the
// exports, the title sort and the row shading. Each window configures it.
class StatForm : public QDialog {
    Q_OBJECT
public:
    StatForm(ShellContext &ctx, const StatFormConfig &config, QWidget *parent = nullptr);
    ~StatForm() override;

    DataGrid *grid() const { return m_grid; }
    RecordSet &recordSet() { return m_rs; }
    QTreeWidget *tree() const { return m_tree; }
    StatChart *chart(int index) const { return m_charts.value(index); }
    QTabWidget *chartPages() const { return m_pages; }
    // The banner's heading (Image1): the window's caption, renamed with it.
    QString heading() const;

    // The footer after a run: "合计" under column 0 and sums under the
    // count columns, none when the rows are expanded departments.
    void setStatFooter(bool visible);
    bool statFooterShown() const { return m_footerShown; }
    // The background shadeStatRows gives a row: odd record numbers
    // 0xFEFEEF, or in the "展开部门" view the first-level rows 0xC7FCF8.
    QColor shadeStatRows(int row) const;

public Q_SLOTS:
    // 打印图形: the chart print menu under the button.
    void printChartMenu();
    // 打印报表: the grid as shown under the window's page header.
    void printGrid();
    // 打印报表 of the windows that print a template: report/<name>.json over
    // the rows, its memos fitted by setStatMemo (without the file, the grid
    // as shown under the window's page header).
    void printReport(const QString &name);
    // 导出数据: the export menu under the button.
    void exportMenuUnder();

protected:
    void changeEvent(QEvent *event) override;

    ShellContext &m_ctx;
    // The banner's layout, for buttons a window adds after the frame's.
    QHBoxLayout *banner() const { return m_bannerRow; }
    QWidget *bannerWidget() const { return m_banner; }
    // The column under the grid (labels).
    QVBoxLayout *gridColumn() const { return m_gridColumn; }
    // "开始统计"; the window connects its run.
    QToolButton *runButton() const { return m_runButton; }
    QToolButton *addButton(const QString &name, const QString &caption);

private:
    void exportTo(ExportFormat format);

    StatFormConfig m_config;
    RecordSet m_rs;
    DataGrid *m_grid;
    QTreeWidget *m_tree = nullptr;
    QTabWidget *m_pages = nullptr;
    QList<StatChart *> m_charts;
    QWidget *m_banner = nullptr;
    QLabel *m_heading = nullptr;
    QHBoxLayout *m_bannerRow = nullptr;
    QVBoxLayout *m_gridColumn = nullptr;
    QToolButton *m_runButton = nullptr;
    QToolButton *m_chartButton = nullptr;
    QToolButton *m_exportButton = nullptr;
    QMenu *m_chartMenu = nullptr;
    QMenu *m_exportMenu = nullptr;
    bool m_footerShown = false;
};
