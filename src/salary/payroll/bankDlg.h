#pragma once

#include "bankpayroll.h"

#include "platform/db/recordset.h"
#include "platform/ui/gridexport.h"

#include <QDialog>

class DataGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class WindowRegistry;
struct ShellContext;

// The bank payroll list TfrmBank ("银行代发"): the set (ComboBox11), month
// (ComboBox12) and salary item (ComboBox13) the bank pays, 单位信息 (Edit1),
// the output items ComboBox1 .. ComboBox7, the amount combo ComboBox9, its
// decimals (Edit2), the separator (ComboBox10), the end character (Edit3)
// and 显示标题名 (CheckBox1). 预览格式 (SpeedButton1, also on choosing an
// entry of an output combo or the amount combo) composes the operator's
// lines (BankList::compose) and shows them in DBGridEh1; 导出到Excel
// (SpeedButton7), 导出到文本 (SpeedButton2) and 导出到Word (SpeedButton3)
// export the grid, composing it first when no list is shown; 关闭窗口
// (SpeedButton8) closes. Choosing another set, month or item empties the grid.
class TfrmBank : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBank(ShellContext &ctx, QWidget *parent = nullptr);
    ~TfrmBank() override;

    DataGrid *grid() const { return m_grid; }
    RecordSet &list() { return m_list; }
    // The boxes as they stand.
    BankListSettings settings() const;

public Q_SLOTS:
    // The sets afresh, the choices and outputs emptied, an empty grid;
    // the decimals, end character and 显示标题名 keep their values.
    void FormShow();
    // A set chosen: its months (newest first) and items (序号 order).
    void chooseSet();
    void chooseMonth();
    void chooseItem();
    // 预览格式.
    void refreshPreview();
    // 导出到Excel, 导出到文本, 导出到Word.
    void exportExcel();
    void exportText();
    void exportWord();
    // 关闭窗口.
    void closeWindow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildBoxes(QWidget *panel);
    QWidget *buildButtons();
    // Runs the preview; false when it was refused or failed.
    bool preview();
    void showRefusal(const BankRefusal &refusal);
    void closeList();
    void exportList(ExportFormat format);

    ShellContext &m_ctx;
    RecordSet m_list;
    QComboBox *m_set;
    QComboBox *m_month;
    QComboBox *m_item;
    QLineEdit *m_company;
    QList<QComboBox *> m_outputs;
    QComboBox *m_amount;
    QLineEdit *m_decimals;
    QComboBox *m_separator;
    QLineEdit *m_ending;
    QCheckBox *m_titles;
    DataGrid *m_grid;
};

// Registers TfrmBank.
void registerBankList(WindowRegistry &windows);
