#pragma once

// The leaver picker TfrmSelLzyg (caption "选择已经离职的员工"): the operator
// finds one resigned employee of the departments in scope by number or name
// and accepts it for a re-hire. On isOk the caller reads the current row of
// ADOQuery1() (pickedId() is its [id]). The picker clears isOk and the
// search box each time it is shown.

#include "frame/pickercall.h"

#include "platform/db/recordset.h"

#include <optional>

class DataGrid;
class QLineEdit;
class TDataModule1;

// The grid hint of one leaver: number, name, a line of dashes as long as the
// department's GBK bytes plus seven, department and position.
QString leaverHint(const QString &number, const QString &name, const QString &department, const QString &post);

// The leavers of the scope `depRight` in number order.
void listLeavers(RecordSet &rs, const QString &depRight);
// The leavers of the scope whose number contains `text` (trimmed); when none,
// those whose name contains it. The text is bound, never part of the SQL.
void searchLeavers(RecordSet &rs, const QString &depRight, const QString &text);
// Why `text` cannot be searched for (longer than the number or name column,
// control characters); nullopt when it can.
std::optional<QString> leaverSearchProblem(const QString &text);

class TfrmSelLzyg : public PickerCall {
    Q_OBJECT
public:
    static constexpr int kWidth = 460;
    static constexpr int kHeight = 400;

    explicit TfrmSelLzyg(TDataModule1 &dm, QWidget *parent = nullptr);

    // The found leavers; the current row is the dialog's result.
    RecordSet &ADOQuery1() { return m_rs; }
    // [id] of the current row, 0 when the list is empty.
    qint64 pickedId() const;

public Q_SLOTS:
    void Edit1Change();
    // 选中跳转 (also Enter in the search box and a double-click on the grid).
    void chooseEmployee();
    // 关闭窗口.
    void closeWindow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formShow();
    void showHint();

    TDataModule1 &m_dm;
    RecordSet m_rs;
    QLineEdit *m_search;
    DataGrid *m_grid;
};
