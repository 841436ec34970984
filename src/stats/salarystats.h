#pragma once

#include "groupstatform.h"

class Db;
class QComboBox;
class QLabel;

// What the salary statistics share: the source [工资管理], the nine pages
// (人数 on the department, month, position, title, work type, grade and
// custom pages), the candidates of the field picker and getGrid's money
// format on every item column.
GroupStatMember salaryStatMember(const QString &caption);

// 工资汇总统计 / 平均工资统计 TfrmFenxiGz: every item of the chosen set summed or
// averaged (round(avg,2)) per group over the month range. The navigator
// sets the caption and Label2 ("工资汇总" or "平均工资") before each showing;
// the set is chosen again after every opening (ComboBox5, kept in Label4).
class TfrmFenxiGz : public GroupStatForm {
    Q_OBJECT
public:
    explicit TfrmFenxiGz(ShellContext &ctx, QWidget *parent = nullptr);

    QComboBox *ComboBox5() const { return m_sets; }
    QLabel *Label2() const { return m_type; }
    // The aggregated columns of the chosen set (itemSelect).
    const QList<StatAggregate> &itemSelect() const { return m_items; }

public Q_SLOTS:
    // A set chosen: Label4, itemSelect by the type in Label2, the grid emptied.
    void chooseSet();

private:
    static GroupStatMember describe(TfrmFenxiGz *self);
    void fillSets();

    QLabel *m_type;
    QLabel *m_chosenSet;
    QComboBox *m_sets;
    QList<StatAggregate> m_items;
};

// 工资项目统计 TfrmfenxiGzXm: one item of the chosen set (ComboBox6), summed or
// averaged by the type in ComboBox7 ("汇总统计", "平均统计"); the item is looked
// up at every run, and the print title names the item and type of the run.
class TfrmfenxiGzXm : public GroupStatForm {
    Q_OBJECT
public:
    explicit TfrmfenxiGzXm(ShellContext &ctx, QWidget *parent = nullptr);

    QComboBox *ComboBox5() const { return m_sets; }
    QComboBox *ComboBox6() const { return m_items; }
    QComboBox *ComboBox7() const { return m_kinds; }

public Q_SLOTS:
    // A set chosen: its items in ComboBox6, the grid emptied, the focus on the item.
    void chooseSet();

private:
    static GroupStatMember describe(TfrmfenxiGzXm *self);

    QComboBox *m_sets;
    QComboBox *m_items;
    QComboBox *m_kinds;
};

// The sets of [工资帐套] in `sets`, none selected; a database error is shown
// and leaves the list empty.
void fillSalarySets(Db &db, QComboBox *sets);
