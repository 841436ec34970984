#include "staffmoves.h"

#include "affairs/contracts/contractactions.h"
#include "archive/employeelinks.h"
#include "transfercascade.h"
#include "frame/archiveemployees.h"
#include "frame/scope.h"
#include "platform/db/db.h"
#include "platform/db/sqlliteral.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

const QString kArchive = u"人事档案"_s;
const QString kLeavers = u"员工离职"_s;
const QString kRehires = u"员工复职"_s;
// Employees moved by one statement: well within every engine's limit of bound values.
constexpr qsizetype kMoveSlice = 1000;

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isRowKey(const QString &column)
{
    return sameName(column, u"id"_s) || sameName(column, u"sid"_s);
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
    return db.scalar(u"select [编号] from [人事档案] where [编号]=?"_s, {number},
                     u"look the number up in the archive"_s)
        .isValid();
}

int resign(Db &db, const QString &scope, const QStringList &employees, const ResignInput &input,
           const std::function<void(int index)> &step)
{
    // One transaction (a savepoint in the caller's): a refusal below leaves
    // nothing written.
    Transaction tx(db);
    // Every employee held for this resignation alone, in the number order;
    // one no longer in the archive refuses the whole resignation.
    const ArchiveEmployees current = ArchiveEmployees::read(db, scope, employees, {u"员工姓名"_s},
                                                            u"不能办理离职"_s, Db::RowLock::Update);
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
            db.exec(u"insert into [员工离职] (%1,[离职类型],[离职时间],[备注]) select %1,?,?,? from [人事档案] "
                                   "where [编号] in (%2) order by [编号]"_s
                        .arg(sqlColumnList(columns), in),
                    QVariantList{input.kind, input.date, input.remark} + keys, u"copy the employees into the leavers"_s);
            if (input.endContracts)
                endContracts(db, keys);
            if (input.endInsurance)
                endInsurance(db, keys);
            // Another workstation may have resigned an employee since he was
            // read: then the delete misses him and the resignation is refused.
            if (db.exec(u"delete from [人事档案] where [编号] in (%1)"_s.arg(in), keys,
                        u"take the employees out of the archive"_s)
                == part.size()) {
                slice.commit();
                continue;
            }
        }
        // The slice undone, the archive tells who is gone.
        QSet<QString> still;
        for (const QVariantList &r : db.query(u"select [编号] from [人事档案] where [编号] in (%1)"_s.arg(in), keys,
                                              u"look the numbers up in the archive"_s)
                                         .data)
            still.insert(r.at(0).toString());
        QStringList gone;
        for (const QString &number : part) {
            if (!still.contains(number))
                gone << number;
        }
        throw DbError(u"resign the picked employees"_s,
                      u"以下员工已不在人事档案中，不能办理离职：%1"_s.arg(gone.join(u"、"_s)));
    }
    tx.commit();
    return int(picked.size());
}

namespace {

// The contracts and insurance rows of the employees `keys` (archive numbers)
// whose name is the archive row's.
QString ofArchiveEmployees(const QString &table, qsizetype count)
{
    return u" where [员工编号] in (%2) and exists (select 1 from [人事档案] a "
                          "where a.[编号]=[%1].[员工编号] and a.[姓名]=[%1].[员工姓名])"_s
        .arg(table, sqlPlaceholders(count));
}

} // namespace

int endContracts(Db &db, const QVariantList &keys)
{
    return db.exec(u"update [合同管理] set [合同状态]='解除'"_s + ofArchiveEmployees(u"合同管理"_s, keys.size()),
                   keys, u"terminate the employees' contracts"_s);
}

int endInsurance(Db &db, const QVariantList &keys)
{
    return db.exec(u"update [保险管理] set [保险状态]='退保中'"_s + ofArchiveEmployees(u"保险管理"_s, keys.size()),
                   keys, u"withdraw the employees' insurance"_s);
}

int endContracts(Db &db, const QString &number, const QString &name)
{
    return db.exec(u"update [合同管理] set [合同状态]='解除' where [员工编号]=? and [员工姓名]=?"_s, {number, name},
                   u"terminate the employee's contracts"_s);
}

int endInsurance(Db &db, const QString &number, const QString &name)
{
    return db.exec(u"update [保险管理] set [保险状态]='退保中' where [员工编号]=? and [员工姓名]=?"_s, {number, name},
                   u"withdraw the employee's insurance"_s);
}

int restoreContracts(Db &db, const QString &number, const QString &name)
{
    return db.exec(u"update [合同管理] set [合同状态]=%1 where [员工编号]=? and [员工姓名]=? and [合同状态]='解除'"_s
                       .arg(Contracts::restoredStateSql()),
                   {number, name}, u"restore the employee's contracts"_s);
}

int restoreInsurance(Db &db, const QString &number, const QString &name)
{
    return db.exec(u"update [保险管理] set [保险状态]='投保中' "
                                  "where [员工编号]=? and [员工姓名]=? and ([保险状态] is null or [保险状态]<>'投保中')"_s,
                   {number, name}, u"restore the employee's insurance"_s);
}

RehireRow rehire(Db &db, const QString &scope, qint64 leaverId, const RehireInput &input)
{
    const QString purpose = u"re-hire the employee"_s;
    const QString gone = u"该离职记录已不存在！"_s;
    const QString taken = u"此编号已经被其他人所使用！"_s;
    Transaction tx(db);
    // The key is a number, written into the text: one round trip, nothing to prepare.
    const Rows rows = db.query(u"select * from [员工离职] where [id]=%1"_s.arg(leaverId),
                               {}, u"read the leaver row"_s);
    if (rows.isEmpty())
        throw DbError(purpose, gone);
    const QVariantList &leaver = rows.data.first();
    const QString oldNumber = rows.value(0, u"编号"_s).toString();
    const QVariant name = rows.value(0, u"姓名"_s);
    const QString newNumber = input.newNumber.trimmed();
    const QString number = newNumber.isEmpty() ? oldNumber : newNumber;
    // A leaver is re-hired by the operator of his department as the leaver
    // row holds it now.
    const QString department = rows.value(0, u"所属部门"_s).toString();
    if (!scopeCovers(scope, department))
        throw RowRefused(outsideScopeMessage({outsideScopeEntry(oldNumber, name.toString(), department)}, u"不能复职"_s));
    // The leaver row is taken first: of two workstations re-hiring it, the
    // second finds it gone.
    if (db.exec(u"delete from [员工离职] where [id]=?"_s, {leaverId}, u"remove the leaver row"_s) == 0)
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
        values << (sameName(c, u"编号"_s) ? QVariant(number) : leaver.at(i));
    }
    try {
        // A number in the archive already (another workstation's too) is
        // said as such: the archive takes every number once. Any other
        // failure (a busy file, a lost connection) is told as it is.
        db.exec(u"insert into [人事档案] (%1) values (%2)"_s.arg(sqlColumnList(fields), sqlPlaceholders(fields.size())),
                values, u"bring the employee back into the archive"_s);
    } catch (const DuplicateKey &) {
        throw DbError(purpose, taken);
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
        Transfers::upDep(db, number, TransferChange{text(u"所属部门"_s), text(u"职务"_s), std::nullopt});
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
        if (isRowKey(c) || sameName(c, u"备注"_s) || !listed(rehires, c))
            continue;
        row.fields << c;
        row.values << leaver.at(i);
    }
    row.fields << u"复职类型"_s << u"复职时间"_s << u"备注"_s;
    row.values << input.kind << input.date << input.remark;
    tx.commit();
    return row;
}

void insertRehireRow(Db &db, const RehireRow &row)
{
    db.exec(u"insert into [员工复职] (%1) values (%2)"_s.arg(sqlColumnList(row.fields), sqlPlaceholders(row.fields.size())),
            row.values, u"file the re-hire"_s);
}

} // namespace StaffMoves
