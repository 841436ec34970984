#pragma once

// The salary sheet's print window TfrmselPrintGz: the column print window
// over the sheet's rows, listing 所属月份 .. 身份证号, the set's items, 备注
// and 签名. 打印工资表 prints the grid's ticked columns into the grid preview
// ("预览"); the two pay-slip buttons print one block per row (PaySlip).

#include "payslip.h"

#include "frame/columnprint/columnPrintDlg.h"
#include "platform/report/preparedreport.h"

class Db;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class WindowRegistry;

enum class SalaryPrintKind { Slips, Table };

namespace SalaryPrint {

// The list's columns for `set`: the nine fixed columns (所属部门 210 and
// 身份证号 120 wide, the others 70), the items of [工资帐套项目] by 序号 with
// 显示宽度 and 小数位数, naming 工资<序号>, then 备注 and 签名.
SelPrint::SheetColumns columns(const QString &set);

// "【<set>】<month>工资条" or "【<set>】<month>工资表".
QString title(SalaryPrintKind kind, const QString &set, const QString &month);

// The bands of the salary table: the title centred, " ", the print date and
// " " at the right of every page, "Page. <n>" at the foot.
GridBands tableBands(const QString &title);

} // namespace SalaryPrint

class TfrmselPrintGz : public TfrmSelPrint {
    Q_OBJECT
public:
    explicit TfrmselPrintGz(ShellContext &ctx, QWidget *parent = nullptr);

    // The sheet's preparation: the set whose items are listed, the title,
    // the caption and the buttons of `kind`.
    void prepare(SalaryPrintKind kind, const QString &set, const QString &month);
    const QString &set() const { return m_set; }

    QLineEdit *Edit1() const { return m_title; }
    QRadioButton *RadioButton1() const { return m_landscape; }
    QRadioButton *RadioButton2() const { return m_portrait; }
    QCheckBox *CheckBox1() const { return m_yuan; }

    // The ticked rows as pay-slip columns.
    QList<PaySlip::Column> slipColumns() const;
    // The pay-slip pages of the data set's rows as they would print now:
    // report/gongzi.json's paper and margins, the chosen orientation.
    ReportDocument slipDocument(PaySlip::Layout layout) const;

public Q_SLOTS:
    // 打印工资表.
    void preview() override;
    // 打印工资条（分行显示） and 打印工资条（单行显示）.
    void printMultiRowSlips();
    void printSingleRowSlips();

private:
    // The list's rows for the set; the grid's item columns take the items' decimals.
    QList<SelPrint::ListRow> listRows(Db &db);
    PageSetup slipPage() const;

    QString m_set;
    QLineEdit *m_title;
    QRadioButton *m_landscape;
    QRadioButton *m_portrait;
    QCheckBox *m_yuan;
    QWidget *m_slipOptions;
};

// Registers "TfrmselPrintGz".
void registerSalaryPrint(WindowRegistry &windows);

// 打印工资条 and 打印工资表 of the salary sheet: the window prepared for
// `kind` over the sheet's rows (`rows`, in their order) and shown modally.
void printSalary(ShellContext &ctx, RecordSet &rows, const QString &set, const QString &month, SalaryPrintKind kind);
