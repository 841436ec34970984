#pragma once

#include "fieldstatform.h"

#include <QHash>

class DateBox;

// 离职人员分析: the leavers of [员工离职] whose 离职时间 lies in the range
// ("离职时间段从" .. "到", both inclusive, bound), counted per value of one
// archive field chosen under "离职分析" (the query fields of [人事档案界面],
// 所属部门 included); the grid prints as "离职人员分析". Every leaver counts,
// whatever the operator's scope.
class TfrmfenxiLizhi : public FieldStatForm {
    Q_OBJECT
public:
    explicit TfrmfenxiLizhi(ShellContext &ctx, QWidget *parent = nullptr);

    DateBox *fromDate() const { return m_from; }
    DateBox *toDate() const { return m_to; }

public Q_SLOTS:
    // The range from the first day of this month to today, then as every
    // field statistics window.
    void FormShow() override;

protected:
    // The tree's 标题名 of the query fields, in 编号 order, without 编号,
    // 姓名, 性别, 曾用名, 英文名 and 身份证号.
    QStringList simpleItems() override;
    // The 列名 of a 标题名, through [人事档案界面]; any other item names
    // its column of [员工离职] itself.
    QString columnOf(const QString &item) override;
    std::optional<std::pair<QDate, QDate>> range() override;

private:
    DateBox *m_from;
    DateBox *m_to;
    QHash<QString, QString> m_columns;
};

// The member description of the leaver analysis.
FieldStatMember leaverStatMember();
