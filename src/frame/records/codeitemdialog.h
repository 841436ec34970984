#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class FieldBindings;
class QComboBox;
class RecordSet;

// One box of a code item dialog, bound to a column of the editor's row.
struct CodeItemField {
    QString column;     // "奖惩项目"
    QString label;      // "奖惩项目："; empty beside the box before it
    QString objectName; // "DBEdit1"
    // A combo box offering only these items; empty: a line edit.
    QStringList items = {};
    // Text after the box: "%  +  ", "元", "(0表示一次性投保)".
    QString suffix = {};
    // Shown when the trimmed text is empty on 保存; empty: not required.
    QString requiredMessage = {};
    // A combo's choice moves the focus to this column's box.
    QString focusAfterChoice = {};
    // The box stands on the row of the box before it.
    bool besidePrevious = false;
};

// How a code item dialog looks and checks.
struct CodeItemDialogSpec {
    QString name; // objectName: "TfrmAddjctype"
    QList<CodeItemField> fields;
    // The columns whose required messages 保存 checks, in this order;
    // empty: the fields' order.
    QStringList checkOrder;
    QString saveName = QStringLiteral("BitBtn1");
    QString cancelName = QStringLiteral("BitBtn2");
};

// The dialog a list-and-dialog code table edits one row in: its boxes edit
// the editor's pending row. 保存 (Enter) checks the required texts in the
// member's order (the first empty one is named, takes the focus, and the
// dialog stays), stores the row, says "保存成功！" and closes; a value the
// column cannot hold or a refusal of the database is shown and the dialog
// stays with the row pending. 取消 (Esc) gives the row up and closes.
class CodeItemDialog : public QDialog {
    Q_OBJECT
public:
    CodeItemDialog(const CodeItemDialogSpec &spec, RecordSet &rows, QWidget *parent = nullptr);
    ~CodeItemDialog() override;

    QWidget *box(const QString &column) const { return m_boxes.value(column); }

public Q_SLOTS:
    void save();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QString text(const QString &column) const;

    CodeItemDialogSpec m_spec;
    RecordSet &m_rows;
    FieldBindings *m_bindings;
    QHash<QString, QWidget *> m_boxes;
};
