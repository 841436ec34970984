#pragma once

#include "frame/pickercall.h"

#include <QStringList>

class QComboBox;
class QListWidget;

// The field picker TfrmfenxiJczdy ("选择自定义统计字段", centred, no title-bar
// buttons): the caller fills ComboBox11 with the candidate fields; 添加
// (SpeedButton6, also picking an entry) appends the combo's field to
// ListBox1, bare when the list is empty, else with a leading ","; the same
// field may come twice. 删除 (SpeedButton7) empties the list. 确定 (BitBtn1)
// with an empty list says "请先添加要统计的字段！" and stays; else isOk with
// fieldList (the entries joined) and firstField. 取消 (BitBtn2) and Esc
// clear isOk.
class TfrmfenxiJczdy : public PickerCall {
    Q_OBJECT
public:
    explicit TfrmfenxiJczdy(QWidget *parent = nullptr);

    // Empties ComboBox11 and lists `fields` in it.
    void setCandidates(const QStringList &fields);

    // "员工编号,所属部门" after picking those two; empty until 确定.
    QString fieldList() const { return m_fieldList; }
    QString firstField() const { return m_firstField; }
    // The fields of fieldList, in order.
    QStringList fields() const { return m_fields; }

    QComboBox *ComboBox11() const { return m_combo; }
    QListWidget *ListBox1() const { return m_list; }

    void reject() override;

public Q_SLOTS:
    void addField();
    void clearFields();
    void confirm();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QComboBox *m_combo;
    QListWidget *m_list;
    QString m_fieldList;
    QString m_firstField;
    QStringList m_fields;
};
