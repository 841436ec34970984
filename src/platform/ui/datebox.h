#pragma once

#include <QLineEdit>
#include <QMouseEvent>

#include <functional>

// A date box: 'yyyy-mm-dd' typed by hand, or chosen in the date dialog that
// a click opens (the caller's `onClick` shows it and fills the box).
class DateBox : public QLineEdit {
public:
    DateBox(std::function<void(QLineEdit *box)> onClick, QWidget *parent)
        : QLineEdit(parent)
        , m_onClick(std::move(onClick))
    {
        setToolTip(QStringLiteral("单击更换日期输入方法"));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        QLineEdit::mousePressEvent(event);
        if (event->button() == Qt::LeftButton)
            m_onClick(this);
    }

private:
    std::function<void(QLineEdit *box)> m_onClick;
};
