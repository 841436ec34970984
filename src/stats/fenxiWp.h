#pragma once

#include "statform.h"

// 物品分类统计: per office-item type the stock on hand (数量合计) and the
// amount (金额合计) of the register, in a read-only grid with footer sums,
// printed under a blue header and exported in the four formats: the
// statistics frame with neither tree nor charts. Each opening runs the
// grouping query again.
class TfrmFenxiWp : public StatForm {
    Q_OBJECT
public:
    explicit TfrmFenxiWp(ShellContext &ctx, QWidget *parent = nullptr);

public Q_SLOTS:
    // Closes the list and runs the grouping query again.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;
};
