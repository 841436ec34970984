/*
 * Reads, merges and rewrites the posts of one department. A save takes the rows the dialog read
 * and what the operator made of them, merges both with the rows stored by then, and replaces the
 * department's rows with the result in one transaction. Counts travel as text and become numbers
 * through wholeNumber, both when a post is added and when it is written. Department paths are
 * resolved separately, from one read of the whole department table.
 */
#include "establishment.h"

#include "platform/db/db.h"

#include <QHash>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

QStringList readPositions(Db &db)
{
    const Rows rows = db.query(u"select [职务] from [职务] order by [sid]"_s, {},
                               u"读取岗位职务"_s);
    QStringList positions;
    for (const QVariantList &row : rows.data)
        positions.append(row.value(0).toString());
    return positions;
}

// Counts are turned into plain digits, the form addPost produces too, so mergeEstablishment can
// compare them as text.
Establishment readEstablishment(Db &db, int departmentId)
{
    const Rows rows = db.query(u"select [岗位名称],[编制人数] from [部门编制] where [bmid]=? order by [sid]"_s,
                               {departmentId}, u"读取部门编制"_s);
    Establishment posts;
    for (const QVariantList &row : rows.data) {
        const QVariant count = row.value(1);
        posts.append({row.value(0).toString(), count.isNull() ? QString() : QString::number(count.toLongLong())});
    }
    return posts;
}

// Three-way merge keyed by post name. Shown A 3, B 2; typed A 5; stored A 4, B 2, C 1: A was
// recounted and takes 5, B is in shown but not in typed and drops out, C is in neither and stays,
// giving A 5, C 1.
Establishment mergeEstablishment(const Establishment &shown, const Establishment &typed, const Establishment &stored)
{
    const auto find = [](const Establishment &posts, const QString &post) {
        return std::find_if(posts.cbegin(), posts.cend(), [&](const EstablishmentPost &p) { return p.post == post; });
    };
    Establishment merged;
    for (const EstablishmentPost &post : stored) {
        const auto asShown = find(shown, post.post);
        const auto asTyped = find(typed, post.post);
        if (asShown != shown.cend() && asTyped == typed.cend())
            continue; // deleted by the operator
        if (asTyped != typed.cend() && (asShown == shown.cend() || asShown->count != asTyped->count))
            merged.append(*asTyped); // added or recounted by the operator
        else
            merged.append(post);
    }
    // Adds changed posts that have no stored row: a new one, or one recounted here while another
    // workstation deleted it. A post left as shown is not brought back.
    for (const EstablishmentPost &post : typed) {
        const auto asShown = find(shown, post.post);
        const bool changed = asShown == shown.cend() || asShown->count != post.count;
        if (changed && find(merged, post.post) == merged.cend())
            merged.append(post);
    }
    return merged;
}

Establishment saveEstablishment(Db &db, int departmentId, const QString &path, const Establishment &posts,
                                const std::optional<Establishment> &shown)
{
    const QString purpose = u"保存部门编制"_s;
    Transaction tx(db);
    // Two workstations saving one department's establishment: the second
    // reads what the first stored.
    db.serialize(u"establishment|%1"_s.arg(departmentId));
    // The read has to follow db.serialize, or the merge could work from rows another save is
    // replacing. Without shown, posts is stored as it stands.
    const Establishment stored = shown ? mergeEstablishment(*shown, posts, readEstablishment(db, departmentId)) : posts;
    db.exec(u"delete from [部门编制] where [bmid]=?"_s, {departmentId}, purpose);
    for (const EstablishmentPost &post : stored) {
        // An empty count, which is how a Null was read, yields no number and is written back as a
        // Null of integer type.
        const std::optional<int> count = wholeNumber(post.count);
        db.exec(u"insert into [部门编制] ([bmid],[部门名],[岗位名称],[编制人数]) values (?,?,?,?)"_s,
                {departmentId, path, post.post, count ? QVariant(*count) : QVariant(QMetaType(QMetaType::Int))},
                purpose);
    }
    tx.commit();
    return stored;
}

std::optional<int> resolveDepartmentPath(Db &db, const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QStringList names = path.split(QLatin1Char('\\'));

    struct Department {
        int id;
        QString name;
        QVariant order;
    };
    const Rows rows = db.query(u"select [ID],[父号],[分类名称],[顺序号] from [部门设置] order by [ID]"_s, {},
                               u"查找部门"_s);
    QHash<int, QList<Department>> children; // by [父号]
    for (const QVariantList &row : rows.data)
        children[row.value(1).toInt()].append({row.value(0).toInt(), row.value(2).toString(), row.value(3)});
    // Siblings as the tree shows them: by [顺序号], a Null one first, then by [ID].
    for (QList<Department> &siblings : children) {
        // Rows arrive by [ID] and the sort is stable, so equal or Null numbers keep that order.
        std::stable_sort(siblings.begin(), siblings.end(), [](const Department &a, const Department &b) {
            if (a.order.isNull() || b.order.isNull())
                return a.order.isNull() && !b.order.isNull();
            return a.order.toLongLong() < b.order.toLongLong();
        });
    }

    // Depth first: a name shared by siblings is followed into each of them
    // until the rest of the path is found below one.
    const auto walk = [&](const auto &self, int parentId, qsizetype level) -> std::optional<int> {
        // Recursion goes no deeper than the path has names, so a loop in [父号] cannot run on
        // endlessly. With siblings A (ID 1) and A (ID 4), and B (ID 9) only below 4, the path A\B
        // fails below 1, moves on to 4 and returns 9.
        for (const Department &department : children.value(parentId)) {
            if (department.name != names.at(level))
                continue;
            if (level + 1 == names.size())
                return department.id;
            if (const std::optional<int> found = self(self, department.id, level + 1))
                return found;
        }
        return std::nullopt;
    };
    return walk(walk, 0, 0);
}

std::optional<int> wholeNumber(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype digitsFrom = (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) ? 1 : 0;
    if (t.size() == digitsFrom)
        return std::nullopt;
    // "3.5" and full-width digits are refused here; "2147483648" passes this loop and fails in
    // toInt, which guards the range.
    for (qsizetype i = digitsFrom; i < t.size(); ++i) {
        if (t.at(i) < QLatin1Char('0') || t.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = t.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

AddPostStep addPost(Establishment &posts, bool havePositions, const QString &chosen, const QString &count)
{
    if (!havePositions)
        return AddPostStep::NoPositions;
    if (count.isEmpty())
        return AddPostStep::NoCount;
    if (chosen.isEmpty())
        return AddPostStep::NoPost;
    const std::optional<int> added = wholeNumber(count);
    if (!added)
        return AddPostStep::BadCount;

    const auto listed =
        std::find_if(posts.begin(), posts.end(), [&](const EstablishmentPost &post) { return post.post == chosen; });
    if (listed == posts.end()) {
        posts.append({chosen, QString::number(*added)});
        return AddPostStep::Appended;
    }
    // A listed count that is no number (a Null stored) counts as 0.
    const qint64 sum = qint64(wholeNumber(listed->count).value_or(0)) + *added;
    // The 64-bit sum cannot overflow: 2147483647 plus 1 gives 2147483648, which is refused and
    // leaves the listed count alone. A negative count lowers the listed one, 5 and -2 giving 3.
    if (sum > std::numeric_limits<int>::max() || sum < std::numeric_limits<int>::min())
        return AddPostStep::BadCount;
    listed->count = QString::number(sum);
    return AddPostStep::Summed;
}

QString addPostMessage(AddPostStep step)
{
    // No default, so a compiler can point out a step added to the enum but not here.
    switch (step) {
    case AddPostStep::NoPositions:
        return u"请先进行岗位职务设置！"_s;
    case AddPostStep::NoCount:
        return u"编制人数必须填写！没有填０"_s;
    case AddPostStep::NoPost:
        return u"请先选中岗位！"_s;
    case AddPostStep::BadCount:
        return u"输入错误！"_s;
    case AddPostStep::Summed:
    case AddPostStep::Appended:
        break;
    }
    return {};
}
