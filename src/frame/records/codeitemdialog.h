#pragma once

#include "distincttext.h"

#include "platform/ui/typedstate.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QVariant>

#include <functional>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

class CodeItemDialog;
class FieldBindings;
class FieldEditor;
class QComboBox;
class QLabel;
class QPushButton;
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
    // The combo also takes typed text, kept as typed.
    bool editable = false;
    // A check box over a yes/no column, captioned with the label.
    bool checkBox = false;
    // Said instead of requiredMessage on 保存退出 of the continue variant.
    QString requiredExitMessage = {};
    // The box and its label are shown only while a new row is added.
    bool addOnly = false;
    // The box and its label are never shown; the box still holds its column.
    bool hidden = false;
    bool readOnly = false;
    // A line edit showing '*' for every character.
    bool password = false;
    // A memo with a vertical scroll bar.
    bool memo = false;
    // The box's own background; invalid: the style's.
    QColor color = {};
    // A combo's items read again at every showing (they follow the database);
    // they replace `items`. Throws DbError.
    std::function<QStringList(const CodeItemDialog &dialog)> fill = {};
    // A whole number the operator gives each row (序号): a new row is shown
    // with the next one (nextNumber) up to this limit; 0: nothing proposed.
    int proposeUpTo = 0;
};

// The number a new row of `rows` is proposed in `column`: one above the
// largest the other rows hold, or, when that is above `upTo`, the smallest
// of 1..upTo that no row holds; none when every one is taken.
std::optional<qint64> nextNumber(const RecordSet &rows, const QString &column, int upTo);

// A check of 保存 beyond emptiness (a number's limit, a look-up): the
// refusal for the dialog as it stands, or an empty text when it passes.
struct CodeItemCheck {
    QString column; // whose box takes the focus
    std::function<QString(const CodeItemDialog &dialog)> refusal;
};

// A button of the member's own, under the boxes ("计算公式").
struct CodeItemButton {
    QString objectName;
    QString caption;
    std::function<void(CodeItemDialog &dialog)> run;
};

// How a code item dialog looks and checks.
struct CodeItemDialogSpec {
    QString name; // objectName: "TfrmAddjctype"
    QList<CodeItemField> fields;
    // The columns whose required messages 保存 checks, in this order;
    // empty: the fields' order.
    QStringList checkOrder;
    // Checked after the required texts and the values' kinds, in this order.
    QList<CodeItemCheck> checks;
    // Texts no other row may hold (an item's name), looked up after the
    // checks, inside the save's transaction (distinctTextTaken): the first
    // one taken is refused with its message, its box taking the focus.
    QList<DistinctText> distinct;
    // Checks of what the row derives from other rows, run after the distinct
    // texts inside the save's transaction, right before the row is written,
    // so that they read those rows as they stand then (an item's formula
    // naming other items): the first refusal is said, its box taking the
    // focus, and nothing is written. A check may set the pending row's
    // values it derives from them.
    QList<CodeItemCheck> heldChecks;
    // Said instead of the database's message when the post is refused, the
    // focus on `refusedFocus`: "序号已经存在！".
    QString refusedMessage;
    QString refusedFocus;
    // The refused box's whole text is selected as well, ready to be retyped.
    bool refusedSelects = false;
    // Said after a save; empty: nothing.
    QString successMessage = QStringLiteral("保存成功！");
    QList<CodeItemButton> buttons;
    // Run when the row is shown and whenever a box changes, to enable the
    // member's buttons by the row's values.
    std::function<void(CodeItemDialog &dialog)> update;
    // The continue variant: 保存继续 (saveName) stores the row and starts a
    // new one with the list's new-row values, 保存退出 (saveExitName) stores
    // it and closes, 取消退出 (cancelName) gives it up.
    bool continueVariant = false;
    QString saveName = QStringLiteral("BitBtn1");
    QString cancelName = QStringLiteral("BitBtn2");
    QString saveExitName = QStringLiteral("BitBtn3");
    // Columns whose texts are remembered when an existing row is shown, so
    // that a check can ask whether the operator changed them (changed()).
    QStringList remembered;
};

// The dialog a list-and-dialog code table edits one row in: its boxes edit
// the editor's pending row, each line edit taking the length of its column. 保存 (Enter) checks the required texts in the
// member's order, then the values against their columns (a number that is
// none), then the member's own checks (the first refusal is said, its box
// takes the focus, and the dialog stays), then, in the save's transaction,
// the member's distinct texts and held checks (refused alike); it stores the row, says the
// member's success message and closes. A refusal of the database is said
// (the member's message, or the database's own) and the dialog stays with
// the row pending. 取消 gives the row up and closes; Esc does too, after
// asking when something was typed since the row showed. In the continue
// variant 保存继续 starts a new row after storing instead of closing.
class CodeItemDialog : public QDialog {
    Q_OBJECT
public:
    CodeItemDialog(const CodeItemDialogSpec &spec, RecordSet &rows, QWidget *parent = nullptr);
    ~CodeItemDialog() override;

    QWidget *box(const QString &column) const { return m_boxes.value(column); }
    QPushButton *button(const QString &objectName) const;
    // The text a box shows (a check box: empty).
    QString text(const QString &column) const;
    RecordSet &rows() const { return m_rows; }
    // Whether the box of a remembered column holds a value to check: always
    // on a new row, else when its trimmed text differs from the text the row
    // had when the dialog was shown.
    bool changed(const QString &column) const;
    // How the continue variant starts the next row (the editor's 添加).
    void setAppendRow(std::function<void()> appendRow) { m_appendRow = std::move(appendRow); }

public Q_SLOTS:
    // 保存, and 保存继续 in the continue variant.
    void save();
    // 保存退出 of the continue variant.
    void saveAndExit();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    // Escape and the title bar's close ask before dropping what was typed.
    void reject() override;

private:
    // Runs the checks and posts; false when something was refused and said.
    // `exiting`: 保存退出, whose required messages may differ.
    bool store(bool exiting);
    // Refills the combos that follow the database, then shows the row.
    void loadRow();
    // The focus on the first box, its text selected.
    void focusFirstBox();
    // A new row's numbered boxes start with the next free number.
    void proposeNumbers();
    // Shows the boxes of the row's mode (adding or changing).
    void showMode();
    bool refuse(const QString &message, const QString &column);
    void runUpdate();

    CodeItemDialogSpec m_spec;
    RecordSet &m_rows;
    FieldBindings *m_bindings;
    QHash<QString, QWidget *> m_boxes;
    QHash<QString, FieldEditor *> m_editors;
    QHash<QString, QLabel *> m_labels;
    QHash<QString, QString> m_oldTexts;
    std::function<void()> m_appendRow;
    // The boxes as the row showed them.
    TypedState m_shown;
};
