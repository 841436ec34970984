#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// One box of a record window, whatever its kind: a line, a date, a
// department with its 选择部门 button, a file with 浏览 and 打开, a picture
// with its buttons, a combo, a memo or a tick box. The window places
// widget(), binds input() to its column and reads and sets the text through
// the editor without asking which kind of box it holds. An editor lives as
// long as its widget; its hooks are plain calls rather than signals, so that
// the window decides when they join the box's own (after its binding).
class FieldEditor : public QObject {
    Q_OBJECT
public:
    explicit FieldEditor(QWidget *widget);

    // What stands in the form: the box itself, or a row of the box and its buttons.
    QWidget *widget() const { return m_widget; }
    // The box: what a binding shows the column in, what takes the focus and
    // what a tick box enables.
    virtual QWidget *input() const { return m_widget; }
    // The text the box shows (a picture: none).
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    // Shown, never changed by the operator.
    virtual void setReadOnly(bool readOnly) = 0;
    // What the box's own picking does: a click on a date box, 选择部门,
    // 浏览. Without one the click does nothing more than a click on a line.
    virtual void setOnPick(std::function<void()> pick) { m_onPick = std::move(pick); }
    // What runs after the operator changed the text: typed into a line or an
    // editable combo, ticked a tick box, changed a picture; a memo reports
    // every change. It follows the box from the first call on, so whatever
    // the box was tied to before (its binding) has seen the change first.
    void setOnChanged(std::function<void()> changed);

protected:
    // Ties the box's own change signals to changed(); run once.
    virtual void followChanges() = 0;
    void pick() const;
    void changed() const;

private:
    QWidget *m_widget;
    std::function<void()> m_onPick;
    std::function<void()> m_onChanged;
};
