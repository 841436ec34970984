#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;

// The month range of the grouped statistics: four texts (year from, month
// from, year to, month to) checked in this order and made 'yyyy-mm'.
namespace MonthRange {

enum class Box { YearFrom, MonthFrom, YearTo, MonthTo };

// 'yyyy-mm' of a typed year and month ('2024' and '3' give '2024-03'); none
// when the trimmed year is no 4-digit number or the month no number 1..12.
std::optional<QString> normalise(const QString &year, const QString &month);
// A trimmed year of four digits.
bool isYear(const QString &year);
// A trimmed month from 1 to 12, with or without a leading zero.
bool isMonth(const QString &month);

struct Verdict {
    // The first box that fails, none when the range is whole.
    std::optional<Box> failing;
    // "请选择年！" or "请选择月！" for the failing box.
    QString message;
    QString fromMonth;
    QString toMonth;
};
// The four texts checked in order; a range whose start lies after its end
// is whole and simply lists nothing.
Verdict check(const QString &yearFrom, const QString &monthFrom, const QString &yearTo, const QString &monthTo);

} // namespace MonthRange

// The range's controls: "统计月份：" ComboBox1 "年" ComboBox2 "至" ComboBox3
// "年" ComboBox4, editable combos listing "2006".."2030" and "01".."12";
// with `monthLabels` a "月" after each month box.
class MonthRangeBar : public QWidget {
    Q_OBJECT
public:
    explicit MonthRangeBar(QWidget *parent = nullptr, const QString &caption = QStringLiteral("统计月份："),
                           bool monthLabels = false);

    QComboBox *box(MonthRange::Box which) const;
    // The four combos := today's year and month (Clock).
    void presetToday();
    // Checks the texts; a failing box gets its message (caption 提示, the
    // information icon) and the focus, and the result is none.
    std::optional<std::pair<QString, QString>> checkedRange();

private:
    QComboBox *m_boxes[4];
};
