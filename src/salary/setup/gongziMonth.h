#pragma once

#include "frame/records/monthswindow.h"

class QComboBox;

// The salary months window TfrmGongziMonth (caption "工资月份管理"): the set
// (ComboBox1 "选择工资帐套：", refilled with nothing chosen at every showing;
// a protected set is chosen only with its password, a cancel leaving no set
// and no months) and its months in [工资管理]. BitBtn1 新建工资月份 (the
// month picker, then one row per member), BitBtn2 删除月份工资, BitBtn3
// 打开月份工资 (also a double-click), BitBtn4 锁定月份工资, BitBtn5
// 解锁月份工资, BitBtn6 关闭当前操作. Every month button needs a set.
class TfrmGongziMonth : public MonthsWindow {
    Q_OBJECT
public:
    explicit TfrmGongziMonth(ShellContext &ctx, QWidget *parent = nullptr);

    QComboBox *ComboBox1() const { return m_sets; }
    // The chosen set; empty for none.
    QString chosenSet() const;

    // Chooses the set at `index` of the combo as the operator does.
    void chooseSet(int index);

protected:
    void showEvent(QShowEvent *event) override;
    std::optional<MonthTable> months() const override;
    std::optional<int> createMonth(const QString &month) override;
    void showSheet(const QString &month) override;
    bool ready() override;

private:
    QComboBox *m_sets;
};
