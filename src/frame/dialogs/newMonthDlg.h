#pragma once

#include "frame/pickercall.h"

#include <QString>

class QComboBox;
class QPushButton;

// The checks of the month picker as plain functions.
namespace MonthEntry {

enum class Step { Ok, NoYear, NoMonth };

struct Verdict {
    Step step = Step::Ok;
    QString month; // 'yyyy-mm' when step is Ok
};

// Checks the texts of the year and month boxes (trimmed here): the year must
// be four digits, the month a whole number 1..12 of one or two digits; the
// month key is written 'yyyy-mm' whatever was typed ("2024" and "5" give
// "2024-05"), as every window compares month keys.
Verdict check(const QString &year, const QString &month);

// "请选择年！", "请选择月！"; empty for Ok. Caption "提示", information icon.
QString message(Step step);

} // namespace MonthEntry

// The month picker TfrmNewMonth (caption "新建月份", no close icon), with
// which the attendance and the salary months name a new month: the year
// (ComboBox1, editable, the list 2006 … 2030) and the month (ComboBox2,
// editable, the list 01 … 12), 确定 (BitBtn1, the default button) and 取消
// (BitBtn2, also Esc). Every showing presets the boxes with the year and
// month of today and clears isOk; 确定 with a valid year and month sets isOk
// and selMonth and closes, otherwise says what is missing, focuses that box
// and stays open.
class TfrmNewMonth : public PickerCall {
    Q_OBJECT
public:
    explicit TfrmNewMonth(QWidget *parent = nullptr);

    // The month accepted last, 'yyyy-mm'; valid when isOk is true.
    QString selMonth() const { return m_selMonth; }

    QComboBox *ComboBox1() const { return m_year; }
    QComboBox *ComboBox2() const { return m_month; }

public Q_SLOTS:
    // 确定.
    void confirm();
    // 取消.
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    QComboBox *m_year;
    QComboBox *m_month;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QString m_selMonth;
};
