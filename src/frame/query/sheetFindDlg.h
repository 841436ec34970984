#pragma once

// The query builder of a monthly sheet (TfrmFindkaoqin for attendance,
// caption from the sheet's description): text conditions on the sheet's
// text fields, number conditions on its items, the condition list, and the
// month range. It follows PickerCall and clears isOk when shown; it has no
// close icon; Esc cancels. The caller reads whereStr when isOk.

#include "conditionlist.h"
#include "sheetquery.h"

#include "frame/pickercall.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class TDataModule1;

class SheetFindDialog : public PickerCall {
    Q_OBJECT
public:
    explicit SheetFindDialog(TDataModule1 &dm, QWidget *parent = nullptr);

    // The department picker TfrmDepart with 选中当前部门 shown: its accepted
    // path, or nullopt when cancelled. Unset behaves as a cancel.
    std::function<std::optional<QString>()> pickDepartment;

    // The caller's preparation: the sheet, its text fields in ComboBox1 and
    // its items by 序号 in ComboBox3, and the caption. Throws DbError.
    void prepare(const SheetQuerySpec &spec);

    // The where clause of the query accepted last, for "select * from
    // [<table>] "; kept when the builder is cancelled or shown again.
    QString whereStr;
    // The month range of the query accepted last, 'yyyy-mm'.
    QString fromMonth;
    QString toMonth;
    // The column of the condition being built.
    QString findField;

    const ConditionList &conditions() const { return m_conditions; }

public Q_SLOTS:
    // A text field chosen (ComboBox1), an item chosen (ComboBox3).
    void chooseTextField();
    void chooseNumberField();
    // 添加条件(&A) and 添加条件(&B).
    void addTextCondition();
    void addNumberCondition();
    // 删除条件(&D) (also a double-click on the list) and 删除全部(&F).
    void deleteCondition();
    void deleteAllConditions();
    // 确定查询 and 取消返回.
    void confirm();
    void cancel();

    // Esc: isOk cleared, the result fields kept.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formShow();
    void fillValueBox();
    void add(FieldKind kind);
    void showRows();
    void clearFieldChoices();
    void refuse(const QString &message, Prompt::Icon icon, QWidget *focus);

    TDataModule1 &m_dm;
    SheetQuerySpec m_spec;
    ConditionList m_conditions;
    QComboBox *m_textField;
    QComboBox *m_textOp;
    QComboBox *m_valueBox;
    QComboBox *m_textJoin;
    QComboBox *m_numberField;
    QComboBox *m_numberOp;
    QLineEdit *m_numberValue;
    QComboBox *m_numberJoin;
    QTreeWidget *m_list;
    QLabel *m_monthLabel;
    QComboBox *m_fromYear;
    QComboBox *m_fromMonth;
    QComboBox *m_toYear;
    QComboBox *m_toMonth;
};
