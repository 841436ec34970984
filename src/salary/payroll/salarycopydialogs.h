#pragma once

// The two dialogs of the salary sheet's 读取数据. The sheet prepares one with
// its set and month, shows it modally and, when isOk, copies with the
// dialog's choice (SalaryCopy) and reopens its month. Neither dialog writes:
// 读取数据 checks the choice, asks, and on Yes accepts; 取消关闭 closes with
// isOk false.

#include "salarycopy.h"

#include "frame/pickercall.h"

class Db;
class QComboBox;
class QLabel;
class QTreeWidget;
class WindowRegistry;

// TfrmGongziRead (caption "读取本帐套其他月份工资数据"): the ticked items of
// the set from another month. Label2 shows the set; at every showing
// ComboBox1 lists the set's months newest first except the month copied
// into, none chosen, and ListView1 one unticked row per item of the set in
// 序号 order (标题名 the item, 列名 hidden: 工资<序号>). Buttons: 全选
// (BitBtn3), 反选 (BitBtn4), 读取数据 (BitBtn1, default), 取消关闭 (BitBtn2).
class TfrmGongziRead : public PickerCall {
    Q_OBJECT
public:
    explicit TfrmGongziRead(Db &db, QWidget *parent = nullptr);

    // The set and the month copied into; set before every showing.
    void prepare(const QString &set, const QString &month);

    // The accepted choice: the source month and the ticked columns 工资<序号>.
    QString sourceMonth() const;
    QStringList columns() const;
    // The ticked items with the columns they were listed with.
    QList<SalaryCopy::ShownItem> items() const;

    QComboBox *ComboBox1() const { return m_months; }
    QTreeWidget *ListView1() const { return m_items; }

public Q_SLOTS:
    void readItems();
    void cancel();
    void checkAll();
    void invertChecks();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();

    Db &m_db;
    QString m_set;
    QString m_month;
    QLabel *m_setLabel;
    QComboBox *m_months;
    QTreeWidget *m_items;
};

// TfrmGongziReadElse (caption "读取其他帐套工资数据"): one item of another
// set's month into one item of the set. Group "其他帐套信息": ComboBox1 the
// source set (every other set), ComboBox2 its months newest first, ComboBox3
// its items in 序号 order, both filled when a set is chosen (the focus then
// on ComboBox2). Group "当前帐套信息": Label7 the set, Label8 the month,
// ComboBox4 the set's items. Every showing empties the boxes and focuses
// ComboBox1. Buttons: 读取数据 (BitBtn1, default), 取消关闭 (BitBtn2).
class TfrmGongziReadElse : public PickerCall {
    Q_OBJECT
public:
    explicit TfrmGongziReadElse(Db &db, QWidget *parent = nullptr);

    // The set and the month copied into; set before every showing.
    void prepare(const QString &set, const QString &month);

    // The accepted choice.
    QString sourceSet() const;
    QString sourceMonth() const;
    // 工资<序号> of the chosen source item and of the chosen target item.
    QString sourceColumn() const;
    QString targetColumn() const;
    // The chosen source and target items with the columns they were listed with.
    SalaryCopy::ShownItem sourceItem() const;
    SalaryCopy::ShownItem targetItem() const;

    QComboBox *ComboBox1() const { return m_sourceSet; }
    QComboBox *ComboBox2() const { return m_sourceMonth; }
    QComboBox *ComboBox3() const { return m_sourceItem; }
    QComboBox *ComboBox4() const { return m_targetItem; }

public Q_SLOTS:
    void readItem();
    void cancel();
    void ComboBox1Change();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();

    Db &m_db;
    QString m_set;
    QString m_month;
    QLabel *m_setLabel;
    QLabel *m_monthLabel;
    QComboBox *m_sourceSet;
    QComboBox *m_sourceMonth;
    QComboBox *m_sourceItem;
    QComboBox *m_targetItem;
};

// Registers TfrmGongziRead and TfrmGongziReadElse.
void registerSalaryCopy(WindowRegistry &windows);
