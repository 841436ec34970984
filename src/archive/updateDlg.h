#pragma once

#include "batchmodify.h"

#include "frame/pickercall.h"

class QComboBox;
class DateBox;
class QLineEdit;
class QTreeWidget;
class TfrmDepart;
class TfrmInputDate;
class WindowRegistry;
struct ShellContext;

// The batch modify builder (caption "人事档案_批量修改", which the caller
// replaces): the operator picks text, number and date fields of the archive
// and their new values, one pending row each, and accepts the list. The
// dialog changes no data; the caller runs BatchModify::apply with
// `assignments` and its own where clause. It follows PickerCall and clears
// isOk when shown; it has no close icon; F3 accepts, Esc cancels.
class TfrmUpdate : public PickerCall {
    Q_OBJECT
public:
    explicit TfrmUpdate(ShellContext &ctx, QWidget *parent = nullptr);

    // The caller's preparation: the caption and the items of the three field
    // lists (BatchModify::fieldLists gives them from the database). Showing
    // the dialog keeps the items and only clears the lists' selection.
    void prepare(const QString &caption, const QStringList &text, const QStringList &number, const QStringList &date);

    // Valid when isOk, built by 确定 and kept until the next 确定: the
    // pending rows as data, and as the SET text ("性别='男',基本工资=3000").
    QList<BatchModify::Assignment> assignments;
    QString setList;

    // The column of the field chosen last in any of the three field lists.
    QString curColName;

    // The pending rows as they stand.
    const QList<BatchModify::Assignment> &pending() const { return m_pending; }

public Q_SLOTS:
    // A field chosen in the text, number or date list.
    void chooseTextField();
    void chooseNumberField();
    void chooseDateField();
    // 添加内容(&A), (&B) and (&C): a text, number and date assignment.
    void addTextAssignment();
    void addNumberAssignment();
    void addDateAssignment();
    // A click on the date picker: the date dialog, then the date assignment.
    void chooseDate();
    // 删除当前(&D) (also a double-click on the pending list) and 删除全部(&F).
    void deleteAssignment();
    void deleteAllAssignments();
    // 确定【F3】 (also F3) and 取消返回 (also Esc).
    void confirm();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void formShow();
    void chooseField(QComboBox *list);
    void fillValueBox();
    void addRow(const BatchModify::Assignment &row);
    void showRows();
    void clearFieldLists();
    // A message with caption "提示" and the exclamation icon; then `focus`.
    void refuse(const QString &message, QWidget *focus);

    ShellContext &m_ctx;
    QList<BatchModify::Assignment> m_pending;
    QComboBox *m_textField;
    QComboBox *m_valueBox;
    QComboBox *m_numberField;
    QLineEdit *m_numberValue;
    QComboBox *m_dateField;
    DateBox *m_datePicker;
    QTreeWidget *m_list;
};

// Registers "TfrmUpdate".
void registerBatchModifyBuilder(WindowRegistry &windows);
