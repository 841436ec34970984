#pragma once

#include "groupstatform.h"

class QComboBox;
class QRadioButton;
class QTreeWidget;

// 相同工资项目帐套合并统计 TfrmFenxiGzhb: the sheet rows of the chosen sets
// (ListView2, in list order) totalled or averaged together per group, every
// item column under the name of the first chosen set's item of that number.
class TfrmFenxiGzhb : public GroupStatForm {
    Q_OBJECT
public:
    explicit TfrmFenxiGzhb(ShellContext &ctx, QWidget *parent = nullptr);

    QTreeWidget *ListView1() const { return m_available; }
    QTreeWidget *ListView2() const { return m_chosen; }
    QStringList chosenSets() const;

public Q_SLOTS:
    // ">": the selected available set joins the chosen ones; nothing selected does nothing.
    void addItems();
    // "<": the selected chosen set goes back.
    void removeItems();

private:
    static GroupStatMember describe(TfrmFenxiGzhb *self);

    QTreeWidget *m_available;
    QTreeWidget *m_chosen;
    QRadioButton *m_sum;
};

// 不同工资项目帐套合并统计 TfrmfenxiGzhbUn: one item of each listed set piled
// into 金额 of the operator's rows of [工资汇总表] and totalled or averaged per
// group, the amount named after the first listed item.
class TfrmfenxiGzhbUn : public GroupStatForm {
    Q_OBJECT
public:
    explicit TfrmfenxiGzhbUn(ShellContext &ctx, QWidget *parent = nullptr);

    QComboBox *ComboBox5() const { return m_sets; }
    QComboBox *ComboBox6() const { return m_items; }
    QTreeWidget *ListView1() const { return m_list; }

public Q_SLOTS:
    void chooseSet();
    // "↓添加": the chosen set and item as a list row (the same pair may come twice).
    void addItem();
    // "↑删除": the selected list row goes.
    void removeItem();

private:
    static GroupStatMember describe(ShellContext &ctx, TfrmfenxiGzhbUn *self);

    QComboBox *m_sets;
    QComboBox *m_items;
    QTreeWidget *m_list;
    QRadioButton *m_sum;
};
