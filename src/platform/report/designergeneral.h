#pragma once

#include "reporttemplate.h"

#include <QWidget>

class FontEditor;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

// The designer's page of what the whole report shares: title, page header
// and footer, the rows printed, table or card layout, paper and margins.
class DesignerGeneralPanel : public QWidget {
    Q_OBJECT
public:
    explicit DesignerGeneralPanel(QWidget *parent = nullptr);

    void load(const ReportTemplate &tpl);
    // Writes what this page edits into `tpl`, leaving the rest.
    void store(ReportTemplate &tpl) const;

Q_SIGNALS:
    void layoutKindChanged(LayoutKind kind);

private:
    struct Band {
        QLineEdit *left;
        QLineEdit *center;
        QLineEdit *right;
        FontEditor *font;
    };
    Band addBand(class QFormLayout *form, const QString &label, const QString &prefix);
    void loadBand(const Band &band, const BandText &text);
    BandText bandText(const Band &band) const;

    QLineEdit *m_title;
    FontEditor *m_titleFont;
    Band m_header;
    Band m_footer;
    QComboBox *m_rows;
    QComboBox *m_layout;
    QComboBox *m_paper;
    QComboBox *m_orientation;
    QDoubleSpinBox *m_margins[4];
};
