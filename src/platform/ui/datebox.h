#pragma once

#include <QLineEdit>

#include <functional>

class QKeyEvent;
class QMouseEvent;

// A date box: 'yyyy-mm-dd' typed by hand, or chosen in the date dialog that
// a click opens (the caller's `onClick` shows it and fills the box; without
// one a click only places the cursor). Typing is made to give whole dates:
// eight digits typed in a row ("19900307") become "1990-03-07", and a digit
// typed into a box that holds a whole date starts a new date in place of the
// old one, year included. Every change reaches the box as typed (textEdited),
// so a bound field follows it.
class DateBox : public QLineEdit {
public:
    explicit DateBox(std::function<void(QLineEdit *box)> onClick = {}, QWidget *parent = nullptr);

    void setOnClick(std::function<void(QLineEdit *box)> onClick);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void(QLineEdit *box)> m_onClick;
};
