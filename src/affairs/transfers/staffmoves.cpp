#include "staffmoves.h"

#include "affairs/contracts/contractactions.h"
#include "archive/employeelinks.h"
#include "transfercascade.h"
#include "frame/archiveemployees.h"
#include "platform/db/db.h"
#include "platform/db/sqlliteral.h"

#include <QSet>

namespace {

const QString kArchive = QStringLiteral("人事档案");
const QString kLeavers = QStringLiteral("员工离职");
const QString kRehires = QStringLiteral("员工复职");
// Employees moved by one statement: well within every engine's limit of bound values.
constexpr qsizetype kMoveSlice = 1000;

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isRowKey(const QString &column)
{
    return sameName(column, QStringLiteral("id")) || sameName(column, QStringLiteral("sid"));
}

bool listed(const QStringList &names, const QString &name)
{
    for (const QString &n : names) {
        if (sameName(n, name))
            return true;
    }
    return false;
}

} // namespace

QVariant RehireRow::value(const QString &field) const
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (sameName(fields.at(i), field))
            return values.at(i);
    }
    return {};
}

namespace StaffMoves {

QStringList sharedColumns(Db &db, const QString &from, const QString &to)
{
    const QStringList target = db.columns(to);
    QStringList out;
    for (const QString &c : db.columns(from)) {
        if (!isRowKey(c) && listed(target, c))
            out << c;
    }
    return out;
}

bool inArchive(Db &db, const QString &number)
{
    return db.scalar(QStringLiteral("select [编号] from [人事档案] where [编号]=?"), {number},
                     QStringLiteral("look the number up in the archive"))
        .isValid();
}

int resign(Db &db, const QStringList &employees, const ResignInput &input, const std::function<void(int index)> &step)
{
    // One transaction (a savepoint in the caller's): a refusal below leaves
    // nothing written.
    Transaction tx(db);
    // Every employee held for this resignation alone, in the number order;
    // one no longer in the archive refuses the whole resignation.
    const ArchiveEmployees current = ArchiveEmployees::read(db, employees, {QStringLiteral("员工姓名")},
                                                            QStringLiteral("不能办理离职"), Db::RowLock::Update);
    const QStringList &picked = current.numbers();

    // Every archive column the leavers keep, the photo among them, moved by
    // name; the resignation's own three columns are written after them.
    const QStringList columns = sharedColumns(db, kArchive, kLeavers);
    // The employees move a slice at a time, each slice by one statement per
    // table: copied in the number order, their contracts and insurance rows
    // matched by number and the archive's name (read before the archive rows
    // go), then taken out of the archive.
    for (qsizetype from = 0; from < picked.size(); from += kMoveSlice) {
        if (step)
            step(int(from));
        const QStringList part = picked.mid(from, kMoveSlice);
        QVariantList keys;
        for (const QString &number : part)
            keys << number;
        const QString in = sqlPlaceholders(part.size());
        {
            Transaction slice(db);
            db.exec(QStringLiteral("insert into [员工离职] (%1,[离职类型],[离职时间],[备注]) select %1,?,?,? from [人事档案] "
                                   "where [编号] in (%2) order by [编号]")
                        .arg(sqlColumnList(columns), in),
                    QVariantList{input.kind, input.date, input.remark} + keys, QStringLiteral("copy the employees into the leavers"));
            if (input.endContracts)
                endContracts(db, keys);
            if (input.endInsurance)
                endInsurance(db, keys);
            // Another workstation may have resigned an employee since he was
            // read: then the delete misses him and the resignation is refused.
            if (db.exec(QStringLiteral("delete from [人事档案] where [编号] in (%1)").arg(in), keys,
                        QStringLiteral("take the employees out of the archive"))
                == part.size()) {
                slice.commit();
                continue;
            }
        }
        // The slice undone, the archive tells who is gone.
        QSet<QString> still;
        for (const QVariantList &r : db.query(QStringLiteral("select [编号] from [人事档案] where [编号] in (%1)").arg(in), keys,
                                              QStringLiteral("look the numbers up in the archive"))
                                         .data)
            still.insert(r.at(0).toString());
        QStringList gone;
        for (const QString &number : part) {
            if (!still.contains(number))
                gone << number;
        }
        throw DbError(QStringLiteral("resign the picked employees"),
                      QStringLiteral("以下员工已不在人事档案中，不能办理离职：%1").arg(gone.join(QStringLiteral("、"))));
    }
    tx.commit();
    return int(picked.size());
}

namespace {

// The contracts and insurance rows of the employees `keys` (archive numbers)
// whose name is the archive row's.
QString ofArchiveEmployees(const QString &table, qsizetype count)
{
    return QStringLiteral(" where [员工编号] in (%2) and exists (select 1 from [人事档案] a "
                          "where a.[编号]=[%1].[员工编号] and a.[姓名]=[%1].[员工姓名])")
        .arg(table, sqlPlaceholders(count));
}

} // namespace

int endContracts(Db &db, const QVariantList &keys)
{
    return db.exec(QStringLiteral("update [合同管理] set [合同状态]='解除'") + ofArchiveEmployees(QStringLiteral("合同管理"), keys.size()),
                   keys, QStringLiteral("terminate the employees' contracts"));
}

int endInsurance(Db &db, const QVariantList &keys)
{
    return db.exec(QStringLiteral("update [保险管理] set [保险状态]='退保中'") + ofArchiveEmployees(QStringLiteral("保险管理"), keys.size()),
                   keys, QStringLiteral("withdraw the employees' insurance"));
}

int endContracts(Db &db, const QString &number, const QString &name)
{
    return db.exec(QStringLiteral("update [合同管理] set [合同状态]='解除' where [员工编号]=? and [员工姓名]=?"), {number, name},
                   QStringLiteral("terminate the employee's contracts"));
}

int endInsurance(Db &db, const QString &number, const QString &name)
{
    return db.exec(QStringLiteral("update [保险管理] set [保险状态]='退保中' where [员工编号]=? and [员工姓名]=?"), {number, name},
                   QStringLiteral("withdraw the employee's insurance"));
}

int restoreContracts(Db &db, const QString &number, const QString &name)
{
    return db.exec(QStringLiteral("update [合同管理] set [合同状态]=%1 where [员工编号]=? and [员工姓名]=? and [合同状态]='解除'")
                       .arg(Contracts::restoredStateSql()),
                   {number, name}, QStringLiteral("restore the employee's contracts"));
}

int restoreInsurance(Db &db, const QString &number, const QString &name)
{
    return db.exec(QStringLiteral("update [保险管理] set [保险状态]='投保中' "
                                  "where [员工编号]=? and [员工姓名]=? and ([保险状态] is null or [保险状态]<>'投保中')"),
                   {number, name}, QStringLiteral("restore the employee's insurance"));
}

RehireRow rehire(Db &db, qint64 leaverId, const RehireInput &input)
{
    const QString purpose = QStringLiteral("re-hire the employee");
    const QString gone = QStringLiteral("该离职记录已不存在！");
    const QString taken = QStringLiteral("此编号已经被其他人所使用！");
    Transaction tx(db);
    // The key is a number, written into the text: one round trip, nothing to prepare.
    const Rows rows = db.query(QStringLiteral("select * from [员工离职] where [id]=%1").arg(leaverId),
                               {}, QStringLiteral("read the leaver row"));
    if (rows.isEmpty())
        throw DbError(purpose, gone);
    const QVariantList &leaver = rows.data.first();
    const QString oldNumber = rows.value(0, QStringLiteral("编号")).toString();
    const QVariant name = rows.value(0, QStringLiteral("姓名"));
    const QString newNumber = input.newNumber.trimmed();
    const QString number = newNumber.isEmpty() ? oldNumber : newNumber;
    // The leaver row is taken first: of two workstations re-hiring it, the
    // second finds it gone.
    if (db.exec(QStringLiteral("delete from [员工离职] where [id]=?"), {leaverId}, QStringLiteral("remove the leaver row")) == 0)
        throw DbError(purpose, gone);

    // The archive row: the leaver's archive columns, the resignation's own
    // three left behind.
    const QStringList archive = db.columns(kArchive);
    QStringList fields;
    QVariantList values;
    for (int i = 0; i < rows.columns.size(); ++i) {
        const QString &c = rows.columns.at(i);
        if (isRowKey(c) || !listed(archive, c))
            continue;
        fields << c;
        values << (sameName(c, QStringLiteral("编号")) ? QVariant(number) : leaver.at(i));
    }
    try {
        // A number in the archive already (another workstation's too) is
        // said as such: the archive takes every number once.
        Transaction insert(db);
        db.exec(QStringLiteral("insert into [人事档案] (%1) values (%2)").arg(sqlColumnList(fields), sqlPlaceholders(fields.size())),
                values, QStringLiteral("bring the employee back into the archive"));
        insert.commit();
    } catch (const DbError &) {
        if (inArchive(db, number))
            throw DbError(purpose, taken);
        throw;
    }
    // Back under his own number, his rows are carried to his department and
    // post as re-hired, as a transfer carries them: rows written while he
    // was away (a salary month's row without a department) follow the
    // archive again.
    if (number == oldNumber) {
        // The archive row holds the leaver row's department and post as they are.
        const auto text = [&](const QString &column) {
            const QVariant v = rows.value(0, column);
            return v.isNull() ? QString() : v.toString();
        };
        Transfers::upDep(db, number, TransferChange{text(QStringLiteral("所属部门")), text(QStringLiteral("职务")), std::nullopt});
    }
    if (input.restoreContracts)
        restoreContracts(db, oldNumber, name.toString());
    if (input.restoreInsurance)
        restoreInsurance(db, oldNumber, name.toString());

    // The re-hire row: the leaver row but its key and remark, under the old number.
    const QStringList rehires = db.columns(kRehires);
    RehireRow row;
    for (int i = 0; i < rows.columns.size(); ++i) {
        const QString &c = rows.columns.at(i);
        if (isRowKey(c) || sameName(c, QStringLiteral("备注")) || !listed(rehires, c))
            continue;
        row.fields << c;
        row.values << leaver.at(i);
    }
    row.fields << QStringLiteral("复职类型") << QStringLiteral("复职时间") << QStringLiteral("备注");
    row.values << input.kind << input.date << input.remark;
    tx.commit();
    return row;
}

void insertRehireRow(Db &db, const RehireRow &row)
{
    db.exec(QStringLiteral("insert into [员工复职] (%1) values (%2)").arg(sqlColumnList(row.fields), sqlPlaceholders(row.fields.size())),
            row.values, QStringLiteral("file the re-hire"));
}

} // namespace StaffMoves
