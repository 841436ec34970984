#pragma once

#include <QDate>
#include <QLineEdit>

#include <functional>
#include <optional>
#include <utility>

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

    // The date the box holds; nullopt when it is empty or holds no calendar
    // date.
    std::optional<QDate> date() const;
    // Shows `date` as 'yyyy-MM-dd'; an invalid date empties the box.
    void setDate(const QDate &date);
    // The date for an action that needs one. When the box holds none,
    // "【<label>】不是正确的日期！" (caption "提示", exclamation icon) is said,
    // the box takes the focus with its text selected, and nullopt comes back.
    std::optional<QDate> requireDate(const QString &label);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void(QLineEdit *box)> m_onClick;
};

// The two dates of a range for an action that needs both, each taken from
// its box as requireDate does: the first box holding no date is said, takes
// the focus, and nullopt comes back.
std::optional<std::pair<QDate, QDate>> requireDateRange(DateBox *from, const QString &fromLabel, DateBox *to,
                                                        const QString &toLabel);
