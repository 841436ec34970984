#pragma once

// Pieces the record form's layout and behaviour share.
#include <QLineEdit>
#include <QMouseEvent>

#include <functional>

namespace AddRenShi {

// How a column is edited on the form.
enum FieldKind {
    Edit,       // a line edit
    Combo,      // an editable drop-down filled from its dictionary
    FixedCombo, // a drop-down of fixed items
    Date,       // a date edit; a click opens the date dialog
    PlainDate,  // a date edit without the dialog (the custom dates)
    Department, // read-only, filled through the department picker
};

// The dynamic property holding a combo box's dictionary table.
inline const char *const kDictionary = "dictionary";

// A date edit that runs `onClick` after a left click.
class DateBox : public QLineEdit {
public:
    explicit DateBox(QWidget *parent = nullptr)
        : QLineEdit(parent)
    {
        setToolTip(QStringLiteral("单击更换日期输入方法"));
    }
    void setOnClick(std::function<void()> onClick) { m_onClick = std::move(onClick); }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        QLineEdit::mousePressEvent(event);
        if (event->button() == Qt::LeftButton && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace AddRenShi
