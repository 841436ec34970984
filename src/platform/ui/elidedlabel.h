#pragma once

#include <QLabel>

// A one-line text that never asks for more width than its layout gives it:
// a text too long for the label is painted cut short with "…", and the whole
// text is its tooltip. text() is always the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // Sets the whole text and its tooltip.
    void setFullText(const QString &text);
    // The text as painted at the label's present width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
