#pragma once

#include "fieldeditor.h"
#include "recordmodule.h"

class FieldBindings;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class RecordSet;
class WindowRegistry;

// The box of a field of the kind `f.kind` (Grid: none, it edits nothing),
// named as `f` says (its objectName, else its field; its buttons after it),
// holding `f.items` and the texts of a picture. The window adds the rest:
// hint, colours, read-only rule, binding and hooks.
FieldEditor *createFieldEditor(const EditField &f, QWidget *parent);

// A line of text (Text, Number).
class LineEditor : public FieldEditor {
    Q_OBJECT
public:
    explicit LineEditor(QWidget *parent);

    QLineEdit *box() const { return m_box; }
    QString text() const override;
    void setText(const QString &text) override;
    void setReadOnly(bool readOnly) override;

protected:
    explicit LineEditor(QLineEdit *box);
    void followChanges() override;

private:
    QLineEdit *m_box;
};

// A date box (platform/ui/datebox.h): 'yyyy-mm-dd' typed, or picked by a
// click when the window gives it a pick. Without typing (PickedDate) the
// date comes only from the pick.
class DateEditor : public LineEditor {
    Q_OBJECT
public:
    explicit DateEditor(QWidget *parent);

    void setOnPick(std::function<void()> pick) override;
};

// A combo box: typed text allowed (Combo) or its items only (List).
class ComboEditor : public FieldEditor {
    Q_OBJECT
public:
    ComboEditor(bool editable, QWidget *parent);

    QComboBox *box() const { return m_box; }
    QString text() const override;
    // An editable box shows the text as typed; a fixed one the item of that
    // text, none when it has no such item.
    void setText(const QString &text) override;
    void setReadOnly(bool readOnly) override;

protected:
    void followChanges() override;

private:
    QComboBox *m_box;
};

// Several lines.
class MemoEditor : public FieldEditor {
    Q_OBJECT
public:
    explicit MemoEditor(QWidget *parent);

    QPlainTextEdit *box() const { return m_box; }
    QString text() const override;
    void setText(const QString &text) override;
    void setReadOnly(bool readOnly) override;

protected:
    void followChanges() override;

private:
    QPlainTextEdit *m_box;
};

// A tick box over a yes/no column, captioned by the window. Its text is
// "1" ticked and "0" not.
class CheckEditor : public FieldEditor {
    Q_OBJECT
public:
    CheckEditor(const QString &caption, QWidget *parent);

    QCheckBox *box() const { return m_box; }
    QString text() const override;
    void setText(const QString &text) override;
    void setReadOnly(bool readOnly) override;

protected:
    void followChanges() override;

private:
    QCheckBox *m_box;
};

// A department path and its 选择部门 button, which runs the pick.
class DepartmentEditor : public FieldEditor {
    Q_OBJECT
public:
    explicit DepartmentEditor(QWidget *parent);

    QWidget *input() const override;
    QLineEdit *box() const { return m_box; }
    QPushButton *button() const { return m_choose; }
    QString text() const override;
    void setText(const QString &text) override;
    // Neither typed into nor picked.
    void setReadOnly(bool readOnly) override;

protected:
    void followChanges() override;

private:
    QLineEdit *m_box;
    QPushButton *m_choose;
};

// A file's full path: 浏览 runs the pick, 打开 hands the path to the desktop.
class FileEditor : public FieldEditor {
    Q_OBJECT
public:
    explicit FileEditor(QWidget *parent);

    QWidget *input() const override;
    QLineEdit *box() const { return m_box; }
    QPushButton *browseButton() const { return m_browse; }
    QPushButton *openButton() const { return m_open; }
    QString text() const override;
    void setText(const QString &text) override;
    void setReadOnly(bool readOnly) override;

protected:
    void followChanges() override;

private:
    QLineEdit *m_box;
    QPushButton *m_browse;
    QPushButton *m_open;
};

// The JPEG picture of a blob column in a label, with 选择图片, 放大图片,
// 取消图片 and 打开图片 beside it (the captions and objectNames of
// EditField's picture members). The box has no text.
class PictureEditor : public FieldEditor {
    Q_OBJECT
public:
    PictureEditor(const EditField &f, QWidget *parent);

    QLabel *picture() const { return m_picture; }
    QString text() const override { return {}; }
    void setText(const QString &) override {}
    // The buttons that change the picture disabled.
    void setReadOnly(bool readOnly) override;
    // Where the buttons act: the row whose column 选择图片 and 取消图片 change
    // through `bindings`, the row whose picture 放大图片 shows and the
    // windows the viewer comes from.
    void attach(RecordSet &rows, FieldBindings &bindings, RecordSet &shownRows, WindowRegistry &windows);
    // A button of the window's own under the four.
    void addButton(QWidget *button);

    // 选择图片: a picture file, stored as JPEG, into the row (put into edit).
    void choose();
    // 放大图片: the picture viewer.
    void zoom();
    // 取消图片: the column Null when it holds a picture.
    void clear();
    // 打开图片: the picture opened by the desktop.
    void open();

protected:
    // Only 选择图片 and 取消图片 change the picture.
    void followChanges() override {}

private:
    QString m_field;
    QString m_column;
    QString m_filter;
    bool m_jpegOnly;
    QLabel *m_picture;
    QVBoxLayout *m_buttons;
    QList<QPushButton *> m_changing;
    RecordSet *m_rows = nullptr;
    FieldBindings *m_bindings = nullptr;
    RecordSet *m_shownRows = nullptr;
    WindowRegistry *m_windows = nullptr;
};
