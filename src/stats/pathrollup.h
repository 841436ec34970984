#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

// Counts grouped by a department path, summed for every path that covers
// them: a group of 总公司\生产部\一车间 counts for 总公司\生产部\一车间,
// 总公司\生产部 and 总公司, never for 总公司\生产部二 (a department row covers
// its own path and what lies below it, the one rule of isWithinScope).
class PathRollup {
public:
    // `rows` as a grouping query returns them: the path first, then `width`
    // numbers (a Null path counts only in the total).
    PathRollup(const QList<QVariantList> &rows, int width);

    // The sums of `path` and everything below it; zeros when none.
    QList<double> sums(const QString &path) const;
    double sum(const QString &path, int column = 0) const { return sums(path).at(column); }
    // The sums of every group, whatever its path.
    const QList<double> &total() const { return m_total; }
    double total(int column) const { return m_total.at(column); }

private:
    int m_width;
    QHash<QString, QList<double>> m_byPath;
    QList<double> m_total;
};
