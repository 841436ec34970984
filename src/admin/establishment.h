#pragma once

// The establishment of a department: the posts it has ([部门编制]) and how
// many people each post is planned for, read and replaced as a whole.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Db;

// One post as the establishment dialog lists it: the position (a value of
// [职务]) and its planned headcount as shown (the digits of a whole number;
// empty for a Null count).
struct EstablishmentPost {
    QString post;
    QString count;

    bool operator==(const EstablishmentPost &) const = default;
};
using Establishment = QList<EstablishmentPost>;

// The positions of [职务], in row order.
QStringList readPositions(Db &db);

// The posts of department `departmentId` ([部门编制].bmid), in row order.
Establishment readEstablishment(Db &db, int departmentId);

// What a save stores when the dialog showed `shown` and the operator left
// `typed`, the department's rows being `stored` now: the stored posts in
// their order, less those the operator deleted, each post he added or whose
// count he changed with his count (an added post after the others, in his
// order); a post he left as shown keeps what is stored, another
// workstation's change or delete of it included, and a post another
// workstation added stays.
Establishment mergeEstablishment(const Establishment &shown, const Establishment &typed, const Establishment &stored);

// Replaces the rows of department `departmentId` by `posts`, in their order:
// bmid = the department, 部门名 = `path` (the department as the dialog shows
// it), 岗位名称 and 编制人数 from each post. With `shown` (the posts the
// dialog read), `posts` is what the operator made of them, and the rows
// become mergeEstablishment of the rows as stored at the write. The read,
// the delete and the inserts are one transaction, after any other
// workstation's save of the department's establishment: a refused row
// leaves the department's old rows in place. Returns the posts stored.
// Throws DbError.
Establishment saveEstablishment(Db &db, int departmentId, const QString &path, const Establishment &posts,
                                const std::optional<Establishment> &shown = std::nullopt);

// The [部门设置].ID of the department at `path` (names joined by "\"),
// found by walking the names from the root department ([父号] 0) down through
// each child of that name; nullopt when no department lies at that path.
// Siblings of the same name are tried in the tree's order (顺序号, then ID).
std::optional<int> resolveDepartmentPath(Db &db, const QString &path);

// A typed count as a whole number the 编制人数 column holds: an optional sign
// and the digits 0-9, blanks around allowed; nullopt for anything else,
// numbers beyond the column's range included.
std::optional<int> wholeNumber(const QString &text);

// Adding the chosen position with the count of the 编制人数 box: the checks
// in their order and what was done.
enum class AddPostStep {
    NoPositions,  // [职务] is empty
    NoCount,      // the count box is empty
    NoPost,       // no position chosen
    BadCount,     // the count, or the sum, is no whole number of the column
    Summed,       // the post was listed already: its count grew by the count
    Appended,     // a new post at the end of the list
};
AddPostStep addPost(Establishment &posts, bool havePositions, const QString &chosen, const QString &count);

// The message of a refused addition; empty for Summed and Appended.
QString addPostMessage(AddPostStep step);
