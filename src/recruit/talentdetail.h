#pragma once

#include "platform/db/recordset.h"

#include <QDialog>
#include <QPointer>

class FieldBindings;
struct ShellContext;

// The talent detail window TfrmRenCai ("人才详细信息"): the talent's pages
// 基本资料, 个人简历 and 备注信息 with the photo, read-only, over the row a
// caller's record set stands on; "关闭" (and Esc) closes it. It reads and
// writes nothing itself.
class TfrmRenCai : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRenCai(ShellContext &ctx, QWidget *parent = nullptr);

    // Shows the current row of `rows` (a row of [人才储备]); the window stays
    // bound to it until the next caller.
    void setRows(RecordSet *rows);
    RecordSet *rows() const { return m_rows; }

private:
    QWidget *buildPage(const QString &page, QWidget *parent);

    QPointer<RecordSet> m_rows;
    FieldBindings *m_bindings = nullptr;
    // The boxes by field, bound again for every caller.
    QList<std::pair<QWidget *, QString>> m_boxes;
};
