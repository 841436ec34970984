#pragma once

#include "platform/db/db.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/db/dberror.h"

// The refusal of a write whose employees are no longer in the archive,
// naming them: "以下员工已不在人事档案中，<refusal>：<numbers>".
class EmployeesGone : public RowRefused {
public:
    EmployeesGone(const QString &refusal, const QStringList &numbers);
    const QStringList &numbers() const { return m_numbers; }

private:
    QStringList m_numbers;
};

// Employees as a write copies them from the archive: read inside the write's
// transaction and held until it ends, so that the rows written carry the
// employee's number, name and department as they are at the commit, never
// as a pick list read earlier had them.
class ArchiveEmployees {
public:
    // The archive rows of `numbers`, with the columns `columns` named as a
    // pick list names them (员工编号 and 员工姓名 for the archive's 编号 and
    // 姓名; every other name is the archive's own). Inside a transaction the
    // rows are held (for share, or for this writer alone with
    // Db::RowLock::Update, what a write that changes them needs) until it
    // ends. A number no longer in the archive is refused with EmployeesGone:
    // "以下员工已不在人事档案中，<refusal>：<numbers>", and nothing is read;
    // so is an employee whose department lies outside the operator's
    // `scope` now (requireEmployeesInScope), however he was picked.
    static ArchiveEmployees read(Db &db, const QString &scope, const QStringList &numbers, const QStringList &columns,
                                 const QString &refusal = QStringLiteral("不能保存"),
                                 Db::RowLock lock = Db::RowLock::Share);

    // The numbers `operatorName` picked ([选择员工] in the order picked).
    static QStringList picked(Db &db, const QString &operatorName);
    // Takes `numbers` out of what `operatorName` picked, all or none.
    static void unpick(Db &db, const QString &operatorName, const QStringList &numbers);

    // The archive column a pick list's column stands for.
    static QString archiveColumn(const QString &pickedColumn);

    // The numbers read, each once, in the order given.
    const QStringList &numbers() const { return m_numbers; }
    bool contains(const QString &number) const { return m_rows.contains(number); }
    // The value of `column` (one of the columns read) for `number`; invalid
    // for an unknown number or column.
    QVariant value(const QString &number, const QString &column) const;

private:
    QStringList m_numbers;
    QStringList m_columns;
    QHash<QString, QVariantList> m_rows;
};
