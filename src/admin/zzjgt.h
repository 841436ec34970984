#pragma once

#include "frame/shell/modules.h"
#include "platform/db/recordset.h"
#include "platform/orgchart/orgprint.h"

#include <QDialog>

#include <memory>

class DataGrid;
class FieldBindings;
class OrgChartView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QWidget;
class WindowRegistry;
struct ShellContext;

// The organisation chart ("组织机构图", opened maximized): every department
// of [部门设置] as a box, whatever the operator's scope. The side panel edits
// the current box's width, height, shape and colour; the top strip hides the
// panel, prints, saves the visible chart as a bitmap and sets the chart's
// indents, line width, buttons and dragging.
class TfrmZzjgt : public QDialog, public LoadedWindow {
    Q_OBJECT
public:
    explicit TfrmZzjgt(ShellContext &ctx, QWidget *parent = nullptr);
    ~TfrmZzjgt() override;

    void loadWindowData() override;

    OrgChartView *chart() const { return m_chart; }
    RecordSet &recordSet() { return m_rows; }
    // The page setup and print design kept for the next print.
    const PageSetup &pageSetup() const { return m_pageSetup; }
    void applyPageSetup(const PageSetup &page);
    const OrgPrintOptions &printOptions() const { return m_printOptions; }
    void applyPrintOptions(const OrgPrintOptions &options, QPageLayout::Orientation orientation);
    // The chart as the printer gets it: every box expanded, on the kept paper.
    PreparedReport chartReport() const;
    // Prints the chart on `printer` (the print dialog's outcome).
    bool printTo(QPrinter &printer);

public Q_SLOTS:
    void chooseColour(); // 修改颜色
    void saveColour(); // 保存(&S)
    void toggleEditPanel(); // 隐藏编辑 / 显示编辑
    void showPrintMenu(); // 打印选项
    void saveAsBitmap(); // 另存为
    void openSettings(); // 参数设置
    void closeWindow(); // 关闭
    void printDirect(); // 【直接打印】
    void previewChart(); // 【打印预览】
    void setUpPage(); // 【打印设置】
    void designPrint(); // 【打印设计】

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildStrip();
    QWidget *buildSidePanel();
    void buildPrintMenu();
    // The chart built again from the rows, keeping what is expanded.
    void rebuildChart();
    // The current row's colour in the swatch, its box chosen in the chart.
    void DataSource1DataChange();
    void chooseBox(int id);
    void dropBox(int id, int targetId);
    void setSwatch(const QColor &color);
    void showRefusal(const QString &message);
    QPrinter &printer();

    ShellContext &m_ctx;
    RecordSet m_rows;
    FieldBindings *m_bindings;
    OrgChartView *m_chart;
    QWidget *m_sidePanel = nullptr;
    QLineEdit *m_swatch = nullptr;
    QColor m_swatchColor = Qt::white;
    DataGrid *m_grid = nullptr;
    QPushButton *m_hideButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QCheckBox *m_threeD = nullptr;
    QCheckBox *m_rotate = nullptr;
    QCheckBox *m_zoom = nullptr;
    QCheckBox *m_expand = nullptr;
    QMenu *m_printMenu = nullptr;
    PageSetup m_pageSetup;
    OrgPrintOptions m_printOptions;
    std::unique_ptr<QPrinter> m_printer;
};

// Registers "TfrmZzjgt" and its parameter dialog "TfrmZzjgtSet".
void registerOrgChart(WindowRegistry &windows);
