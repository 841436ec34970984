#pragma once

// The batch modify dialog of a monthly sheet (TfrmUpdateKq for attendance,
// caption set by the caller): the operator picks items and their new
// values, each a number or a formula over the sheet's item columns (考勤2*8),
// one row per item, and accepts the list. The dialog changes no data; the
// caller runs SheetBatch with setStr. It follows PickerCall and clears isOk
// when shown; it has no close icon; Esc cancels.

#include "sheetquery.h"

#include "frame/pickercall.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;
class TDataModule1;

class SheetUpdateDialog : public PickerCall {
    Q_OBJECT
public:
    explicit SheetUpdateDialog(TDataModule1 &dm, QWidget *parent = nullptr);

    // The caller's preparation: the sheet, its items by 序号 in ComboBox3, and
    // the caption. Throws DbError.
    void prepare(const SheetQuerySpec &spec, const QString &caption);

    // The SET list accepted last ("考勤1=[考勤2] * 8,考勤5=0"); kept until the
    // next 确定修改.
    QString setStr;
    // The rows accepted last, which the caller runs.
    SheetBatch::Assignments accepted;
    // The column of the item chosen last.
    QString updField;

    const SheetAssignments &pending() const { return m_rows; }

public Q_SLOTS:
    // An item chosen in ComboBox3.
    void chooseItem();
    // 添加内容(&A) (also Enter in Edit2).
    void addAssignment();
    // 删除当前(&D) (also a double-click on the list) and 删除全部(&F).
    void deleteAssignment();
    void deleteAllAssignments();
    // 确定修改 and 取消返回.
    void confirm();
    void cancel();

    // Esc: isOk cleared, the result fields kept.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showRows();
    void refuse(const QString &message, QWidget *focus);

    TDataModule1 &m_dm;
    SheetQuerySpec m_spec;
    SheetAssignments m_rows;
    QComboBox *m_item;
    QLineEdit *m_value;
    QTreeWidget *m_list;
};
