#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
struct ShellContext;

// 用户自定义高级分类统计: the operator picks the row dimension (ComboBox1) and
// the category column (ComboBox2), and 统计 opens the cross-tab window named
// `crossTab` with the caption "按<row>|<column>统计". The picker stays open
// behind it and keeps its choices; it resets nothing when shown.
class CrossTabPicker : public QDialog {
    Q_OBJECT
public:
    CrossTabPicker(ShellContext &ctx, const QString &name, const QString &crossTab, const QStringList &rows,
                   const QStringList &categories, QWidget *parent = nullptr);

    QComboBox *rowBox() const { return m_rows; }
    QComboBox *categoryBox() const { return m_categories; }
    // The module windows offer their own category columns: ComboBox2 refilled.
    void setCategories(const QStringList &categories);

public Q_SLOTS:
    // 统计: an empty choice focuses its box; equal choices are refused with
    // "行列和竖列不能相同！"; otherwise the cross-tab opens modally.
    void runCrossTab();

private:
    ShellContext &m_ctx;
    QString m_crossTab;
    QComboBox *m_rows;
    QComboBox *m_categories;
};

// The archive's picker and the modules' picker.
QWidget *newFenxiZdy(ShellContext &ctx);
QWidget *newFenxiZdyElse(ShellContext &ctx);
