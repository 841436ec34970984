#pragma once

// The expression grammar of everything an operator writes that becomes SQL:
// the editable conditions of the query builders, saved conditions, and later
// the attendance, salary and turnover formulas. A text is parsed into a tree,
// checked (kinds of operands, known names and functions) and emitted again as
// SQL in one canonical form; anything outside the grammar is refused with a
// Chinese message that names the text and the place of the problem.
//
// The language:
//   names           性别, [所属部门]            (emitted as [name])
//                   人事档案.职务, [人事档案].[职务] (emitted as [表].[字段]; only
//                   when the caller resolves the name, see Options::resolveName)
//   literals        'text' with '' for a quote, 12, 3.5  (dates are text: '2024-01-31')
//   arithmetic      + - * / and unary -, parentheses
//   comparisons     = <> != < <= > >=           (!= is emitted as <>)
//   predicates      x like 'p%', x not like .., x in ('a', 'b', 3), x not in (..),
//                   x is null, x is not null
//   logic           and, or, not, parentheses
//   functions       left(x,n) right(x,n) len(x) year(x) month(x) day(x)
//                   round(x,n) abs(x) iif(condition,a,b) getdate()
// Refused: characters the text rule of the boxes refuses (storabletext.h;
// in literals too, named by their code), ';', comments, "double quotes",
// subqueries and other statements
// (select, union, exists ...), ? parameters, unterminated literals,
// unbalanced parentheses (text that closes the parentheses early such as
// "1=1) or (1=1"), unknown names when the caller knows its names, and any
// symbol or keyword not listed above; text literals where the caller
// allows none (formulas: see formulaOptions).
// Bounded: a text longer than kMaxTextLength characters, or with more than
// kMaxNesting constructs inside one another (parentheses, function calls,
// not, signs), is refused before it is read any further, so no text can
// exhaust the stack of the parser or of what walks the tree it builds; a
// text whose SQL the local file's parser could not read inside the program's
// statements (Options::statementEntries) is refused as well. A
// text whose SQL would be deeper than kMaxDepth operations (a chain of 600
// additions) or longer than kMaxSqlLength characters (divisions inside
// divisors, each written twice) is refused too: one engine would run it and
// the other not.
// Typed, where the caller gives its fields' kinds (Options::kindOf): a text
// or date in arithmetic, a comparison of a number with a text, like on a
// number, a formula whose result is no number are refused, naming the field.
// The same holds for literals everywhere: a number is plain decimal notation
// (12, 3.5, .5; no exponent) and round's digits are an integer literal from
// 0 to 10.
// Bounded by the column the value is stored in (Options::scale, a
// numeric(19,scale) column holds 19-scale digits before the point): a number
// literal, and an operation on literals alone (99999999999*99999999999,
// -(1000000*1000000), abs(..), round(..)), whose value rounded to the
// column's scale has more digits before the point is refused, naming it.
// The grammar decides this for both engines alike: the server would compute
// such a constant while planning the statement (and refuse it, or overflow
// its integer types) even where no row is written, the local file only for
// a row.

#include "exprnode.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace expr {

// The longest text the grammar reads, in characters (code points): far more
// than any real condition or formula.
inline constexpr int kMaxTextLength = 4000;
// The deepest nesting it reads: parentheses, function calls, not and signs
// inside one another, counted before anything is built. Far deeper than any
// real formula.
inline constexpr int kMaxNesting = 25;
// What a text's SQL leaves of the local file's parser stack (a fixed 100
// entries, of which a nested call takes three to five, a parenthesis one to
// three, a division seven) to the statement the program builds around it:
// a condition's deepest statement (the query windows' lists, inside a
// subquery) takes 15 entries, a formula's (the income tax of a salary run, a
// value of a level of the salary or attendance run) 24. A text whose SQL leaves less
// is refused on both engines alike, so that every text the grammar takes
// runs on both (Options::statementEntries).
inline constexpr int kConditionStatementEntries = 15;
inline constexpr int kFormulaStatementEntries = 24;
// The deepest tree of operations the SQL of a text may hold, chains counted
// link by link: well inside SQLite's limit of 1000 for one expression, with
// room for the statement around it.
inline constexpr int kMaxDepth = 400;
// The longest SQL a text may become, in UTF-16 units.
inline constexpr int kMaxSqlLength = 100000;
// The deepest tree of operations one value of a statement may hold where a
// run writes values into one another (an earlier formula's value in place
// of the column it is stored in, inside a later formula's), with what the
// statement wraps around it: well inside SQLite's limit of 1000 for one
// expression ("Expression tree is too large"), which holds on the local file
// whatever each text is on its own. A run starts a new statement rather than
// write a value deeper (Expression::size).
inline constexpr int kMaxWrittenOutDepth = 800;
static_assert(kMaxWrittenOutDepth - kMaxDepth >= 100, "one text, with the statement around it, is never too deep to run alone");
// The digits a decimal column holds (numeric(19,scale)), and the scale a
// text's value is bounded by when its caller names none.
inline constexpr int kNumberPrecision = 19;
inline constexpr int kDefaultScale = 4;
// The most digits before the point of a number at the default scale: what
// the decimal columns hold (numeric(19,4)).
inline constexpr int kMaxIntegerDigits = kNumberPrecision - kDefaultScale;
// The most significant digits of a number literal in a text computed as
// decimals on the server (Options::decimalLiterals): what the local file's
// binary floating numbers hold exactly.
inline constexpr int kMaxSignificantDigits = 15;

// A text the grammar refuses. message() is the whole sentence shown to the
// operator, e.g. "查询条件有误：不允许出现分号“;”（第12个字符）".
class ExprError : public std::runtime_error {
public:
    // Why the text is refused: anything outside the grammar, a number (a
    // literal, or an operation on literals alone) beyond what the column it
    // feeds holds (Options::scale), or a character the text rule refuses
    // (a control character, half of a character, a noncharacter), which the
    // text as shown may not let the operator see.
    enum class Reason { Grammar, NumberRange, Character };

    ExprError(const QString &message, const QString &detail, int position, Reason reason = Reason::Grammar);

    const QString &message() const { return m_message; }
    // The problem alone, without the subject and the place.
    const QString &detail() const { return m_detail; }
    // 0-based character offset of the problem in the text.
    int position() const { return m_position; }
    Reason reason() const { return m_reason; }

private:
    QString m_message;
    QString m_detail;
    int m_position;
    Reason m_reason;
};

// The functions of the grammar, lower-case names.
QStringList allFunctions();

struct Options {
    // What the text is, as the messages name it: "查询条件", "公式【应发工资】".
    QString subject = QStringLiteral("查询条件");
    // What the whole text must be: a condition (true/false) or a value.
    Type result = Type::Condition;
    // Maps a name as written (without brackets) to the column it stands for;
    // nullopt refuses it as unknown. Unset: every name stands for itself.
    // A name qualified by its table is asked for as "表.字段" and must come
    // back as "表.字段"; unset, the grammar takes no qualified names.
    std::function<std::optional<QString>(const QString &name)> resolveName;
    // Whether text literals ('男') may appear; a formula computes numbers.
    bool allowText = true;
    // The functions allowed, lower-case; a subset of allFunctions().
    QStringList functions = allFunctions();
    // Emits a division; unset gives "a / b". Formulas may make x/0 give 0.
    std::function<QString(const QString &dividend, const QString &divisor)> emitDivision;
    // Emits a name from the column it stands for; unset gives [字段] or
    // [表].[字段]. See Expression::sql(nameSql).
    std::function<QString(const QString &column)> nameSql;
    // The kind of value of a column resolveName gave. Unset, or Any for a
    // column: the grammar checks no kinds of fields.
    std::function<ValueKind(const QString &column)> kindOf;
    // The digits after the point of the column the text's value is stored in
    // (numeric(kNumberPrecision, scale)): a number literal or an operation on
    // literals alone that the column cannot hold is refused (see above).
    int scale = kDefaultScale;
    // Whether whole-number literals are written as decimals (2 -> 2.0, the
    // digits of round excepted): the server then computes every operation
    // with a literal in numeric, which never overflows its integer types
    // ([年龄]*100000*100000 or 100000*100000 would overflow integer), and the
    // local file with floating numbers, as it stores them. For texts over
    // number columns only: the local file would compare 2.0 with a text
    // column as '2.0'. Such a text's number literals are held to
    // kMaxSignificantDigits.
    bool decimalLiterals = false;
    // The parser entries of the local file that the statements the text is
    // run in take around it (see kConditionStatementEntries).
    int statementEntries = kConditionStatementEntries;
};

// The size of the SQL a text becomes, measured on its tree without writing
// it: the depth of its tree of operations (each operation, call, sign and
// pair of parentheses one level, a safe division three, a name one), never
// less than the depth SQLite's parser gives the SQL; and about its length,
// in UTF-16 units.
struct SqlSize {
    int depth = 0;
    qint64 length = 0;
};

// A parsed and checked text.
class Expression {
public:
    Expression(NodePtr root, Options options);

    const Node &root() const { return *m_root; }
    Type type() const { return m_root->type; }
    // The text as SQL in the canonical form: names in brackets, literals
    // quoted by the one literal helper, keywords in lower case, the
    // operator's parentheses kept.
    QString sql() const;
    // The same with every name written as `nameSql` gives it for the column
    // the name stands for: the expression over other sources of the same
    // values (a derived table's columns).
    QString sql(const std::function<QString(const QString &column)> &nameSql) const;
    // The columns the text refers to, in order of first appearance.
    QStringList columns() const;
    // The size of sql(nameSql), measured without writing it: `nameSize`
    // gives the size of what is written for the column a name stands for
    // (the depth of its tree, counted as the name's level, and its length).
    SqlSize size(const std::function<SqlSize(const QString &column)> &nameSize) const;

private:
    NodePtr m_root;
    Options m_options;
};

// Parses `text`; throws ExprError for anything outside the grammar.
Expression parse(const QString &text, const Options &options = {});

// parse(text, options).sql() for a condition; throws ExprError.
QString conditionSql(const QString &text, Options options = {});

// The refusal message for `text`, or an empty text when the grammar accepts it.
QString refusal(const QString &text, const Options &options = {});

// A division that gives 0 where the divisor is 0 (a formula over an empty
// attendance item must not fail the whole sheet), Null where it is Null,
// and the true quotient otherwise: never integer division, the same value
// on both engines.
QString safeDivision(const QString &dividend, const QString &divisor);

// The options of an attendance or salary formula: a value of numbers only,
// with round, abs and iif, safe division, the names `resolveName` knows,
// bounded by a column of `scale` decimals.
// `subject` names the formula in messages, e.g. "公式【迟到】".
Options formulaOptions(const QString &subject, std::function<std::optional<QString>(const QString &)> resolveName,
                       int scale = kDefaultScale);

// How the refusals of an item's formula or condition name the text: `what`
// with the item, "公式【迟到】", "计算条件【绩效奖金】"; `unnamed` without an
// item ("考勤公式", "工资公式").
QString itemSubject(const QString &what, const QString &itemName, const QString &unnamed);

// A formula editor's refusal with its reason (the grammar's message) on the
// line under its sentence: "公式错误：原因为\r\n公式【迟到】有误：…",
// "计算公式错误！\r\n公式【基本工资】有误：…"; the sentence alone without a
// reason.
QString withReason(const QString &sentence, const QString &reason);

// Replaces, in one pass from left to right, the names an operator writes in
// a formula (items such as 迟到) by their tokens (columns such as 考勤1).
// Names are whole tokens: a name starts where no word (letters, digits, '_')
// runs on into it, and ends where none runs on after it. At each place the
// longest such name is replaced (between names of equal length, the earlier
// in `names`) and the pass goes on after it, so a token is never searched
// again; a word no name covers whole is copied as it is (夜班2 with an item
// 夜班 stays 夜班2, which the grammar then refuses as unknown). Literals in
// single quotes are copied unchanged, as is every other character; empty
// names are ignored. Each pair is (name, token).
using NameTokens = QList<std::pair<QString, QString>>;
QString translateNames(const QString &text, const NameTokens &names);

// A translation with the place of each of its characters in the typed text:
// typedAt[i] is where character i of `text` came from (typedAt has one more
// entry, the end of the typed text).
struct Translation {
    QString text;
    QList<int> typedAt;
};
Translation translateTyped(const QString &typed, const NameTokens &names);

// Parses what an operator typed after translating its names: a refusal
// names the place in the typed text, never in the translated one. The
// translated text is left in `translated` when given.
Expression parseTyped(const QString &typed, const NameTokens &names, const Options &options,
                      QString *translated = nullptr);

// One assignment of an UPDATE: the column it sets and the columns its
// expression reads (Expression::columns()).
struct Assignment {
    QString target;
    QStringList reads;
};

// Groups an ordered list of assignments into consecutive statements. Every
// expression of one UPDATE sees the row as it was before the statement, so
// an assignment that reads a column an earlier assignment of the same group
// writes, or that writes a column the group writes already, starts a new
// group; reading its own target (考勤5 = 考勤5+1) does not. Running the
// groups in order, each as one statement, gives what running every
// assignment as its own statement gives. Column names compare without
// regard to the case of Latin letters. Returns the groups as lists of
// indexes into `assignments`, in order.
QList<QList<int>> statementGroups(const QList<Assignment> &assignments);

} // namespace expr
