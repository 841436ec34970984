#pragma once

#include "groupstatform.h"

class QComboBox;

// A grouped statistic over one salary set and one of its items: the set
// combo ComboBox5 fills the item combo ComboBox6, captioned by `itemLabel`.
class SetItemStatForm : public GroupStatForm {
    Q_OBJECT
public:
    QComboBox *ComboBox5() const { return m_sets; }
    QComboBox *ComboBox6() const { return m_items; }

public Q_SLOTS:
    // A set chosen: its items in ComboBox6, grid and chart emptied.
    void chooseSet();

protected:
    SetItemStatForm(ShellContext &ctx, GroupStatMember member, const QString &itemLabel, QWidget *parent);
    // At every show: the sets listed again, no item chosen.
    void listSets();

    QComboBox *m_sets;
    QComboBox *m_items;
};

// 工资构成分析 TfrmfenxiGzGc: every item of the chosen set totalled over the
// range with its share of the base item (ComboBox6) in per cent, written to
// the operator's rows of [工资构成] and shown as rows and as one bar per item.
class TfrmfenxiGzGc : public SetItemStatForm {
    Q_OBJECT
public:
    explicit TfrmfenxiGzGc(ShellContext &ctx, QWidget *parent = nullptr);

private:
    static GroupStatMember describe(ShellContext &ctx, TfrmfenxiGzGc *self);
};

// 工资增长分析 TfrmfenxiGzZz: one item of the chosen set totalled per month of
// the range with the number of sheet rows, in month order, with one bar per month.
class TfrmfenxiGzZz : public SetItemStatForm {
    Q_OBJECT
public:
    explicit TfrmfenxiGzZz(ShellContext &ctx, QWidget *parent = nullptr);

private:
    static GroupStatMember describe(ShellContext &ctx, TfrmfenxiGzZz *self);
};

// The items of `set` in [序号] order in `items`, none selected.
void fillSalaryItems(Db &db, const QString &set, QComboBox *items);
