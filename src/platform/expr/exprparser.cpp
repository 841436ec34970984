// The recursive-descent parser of the grammar (see expr.h). Precedence from
// loose to tight: or, and, not, predicates (comparison, like, in, is null),
// + -, * /, unary -, primaries. Comparisons do not chain.
//
// The parser recurses only where one construct holds another (parentheses,
// function arguments, not, signs); chains such as a+b+c or x and y and z are
// read in loops. Each of those levels counts against kMaxNesting, and the
// text is at most kMaxTextLength characters, so the tree is at most a few
// thousand nodes deep: the parser, the emitter and the tree's destruction
// stay well inside any thread's stack.
#include "expr.h"
#include "exprfunctions.h"
#include "exprlexer.h"

#include "platform/db/schema.h"
#include "platform/db/sqliteparser.h"
#include "platform/text/textutil.h"

#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace expr {

using detail::Tok;
using detail::quoted;

namespace {

// Words that start another statement or a subquery.
const char *const kStatementWords[] = {"select", "union", "intersect", "except", "exists", "insert", "update",
                                       "delete", "drop", "alter", "create", "exec", "execute", "truncate",
                                       "grant", "revoke", "declare", "pragma", "attach", "detach", "vacuum",
                                       "copy", "with", "into", "from", "where", "values", "merge", "call",
                                       "begin", "commit", "rollback", "set", "returning", "lateral"};
// Other SQL words the grammar does not take as names.
const char *const kOtherKeywords[] = {"between", "case", "when", "then", "else", "end", "escape", "cast",
                                      "collate", "as", "distinct", "all", "any", "some", "join", "on",
                                      "group", "order", "by", "having", "limit", "offset", "true", "false",
                                      "glob", "regexp", "similar", "ilike", "match", "isnull", "notnull",
                                      "to", "top", "asc", "desc", "using"};

bool oneOf(const Tok &t, const char *const *words, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (t.is(words[i]))
            return true;
    }
    return false;
}

// Characters as the operator counts them: a character outside the basic
// plane is one, not two.
qsizetype characterCount(const QString &text)
{
    qsizetype count = 0;
    for (QChar c : text) {
        if (!c.isLowSurrogate())
            ++count;
    }
    return count;
}

bool isComparison(const Tok &t)
{
    for (const char *op : {"=", "<>", "!=", "<", "<=", ">", ">="}) {
        if (t.isPunct(op))
            return true;
    }
    return false;
}

// Gives a node just made its kind of value. Every node is made mutable by
// makeNode and shared as const once the parser has finished it.
NodePtr withKind(NodePtr n, ValueKind kind)
{
    const_cast<Node &>(*n).value = kind;
    return n;
}

NodePtr makeNode(Node::Kind kind, Type type, int position, std::vector<NodePtr> args = {}, QString text = {},
                 bool negated = false)
{
    auto n = std::make_shared<Node>();
    n->kind = kind;
    n->type = type;
    n->position = position;
    n->args = std::move(args);
    n->text = std::move(text);
    n->negated = negated;
    return n;
}

QString kindWord(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Number:
        return u"数值"_s;
    case ValueKind::Text:
        return u"文字"_s;
    case ValueKind::Date:
        return u"日期"_s;
    case ValueKind::Any:
        break;
    }
    return {};
}

// What a value is, as the messages name it: "字段“人事档案.职务”是文字",
// "“5”是数值", or with `side` for anything else: "左边的结果是数值".
QString described(const Node &n, const QString &side = QString())
{
    const QString kind = kindWord(n.value);
    switch (n.kind) {
    case Node::Kind::Name:
        return u"字段"_s + quoted(n.written) + u"是"_s + kind;
    case Node::Kind::Number:
        return quoted(n.text) + u"是"_s + kind;
    case Node::Kind::String:
        return quoted(QLatin1Char('\'') + QString(n.text).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\''))
            + u"是"_s + kind;
    case Node::Kind::Group:
        return described(*n.args[0], side);
    default:
        return side + u"的结果是"_s + kind;
    }
}

// Whether two values may meet in a comparison or as the two values of iif:
// a kind not known goes with every kind, and a date with a text literal
// ('2024-01-31'), which is how dates are written.
bool sameKind(const Node &a, const Node &b)
{
    if (a.value == ValueKind::Any || b.value == ValueKind::Any || a.value == b.value)
        return true;
    const auto dateAndLiteral = [](const Node &date, const Node &other) {
        return date.value == ValueKind::Date && other.kind == Node::Kind::String;
    };
    return dateAndLiteral(a, b) || dateAndLiteral(b, a);
}

// Digits before the point of a plain number literal, leading zeros not counted.
int integerDigits(const QString &literal)
{
    const qsizetype point = literal.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? literal : literal.left(point);
    qsizetype first = 0;
    while (first < whole.size() && whole.at(first) == QLatin1Char('0'))
        ++first;
    return int(whole.size() - first);
}

static_assert(kNumberPrecision == kDecimalPrecision, "the grammar bounds numbers as the schema's decimal columns hold them");

// Whether a plain number literal, rounded half away from zero to `scale`
// decimals as a numeric(19,scale) column stores it, keeps at most `digits`
// digits before the point. Decided on the digits as written, exactly: only
// a whole part of `digits` nines can carry into one digit more.
bool literalFits(const QString &literal, int scale, int digits)
{
    const int whole = integerDigits(literal);
    if (whole != digits)
        return whole < digits;
    const qsizetype point = literal.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? literal : literal.left(point);
    const QString fraction = point < 0 ? QString() : literal.mid(point + 1);
    for (QChar c : QStringView(integer).right(digits)) {
        if (c != QLatin1Char('9'))
            return true;
    }
    for (qsizetype i = 0; i < scale; ++i) {
        if (i >= fraction.size() || fraction.at(i) != QLatin1Char('9'))
            return true;
    }
    return fraction.size() <= scale || fraction.at(scale) < QLatin1Char('5');
}

// `value` rounded half away from zero to `decimals` digits, as a column of
// that scale and round() of both engines round it.
long double roundedTo(long double value, int decimals)
{
    const long double factor = std::pow(10.0L, decimals);
    return std::round(value * factor) / factor;
}

// The depth and the length of the SQL a tree becomes, measured without
// writing it: a safe division writes its divisor twice. A name is as
// `nameSize` gives it, or one level and its bracketed column. Walked with a
// stack of its own, as deep as the tree is.
SqlSize measured(const Node &root, const Options &o,
                 const std::function<SqlSize(const QString &column)> &nameSize = {})
{
    struct Frame {
        const Node *node;
        size_t next = 0;
        std::vector<SqlSize> args;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{&root, 0, {}});
    SqlSize result;
    while (!stack.empty()) {
        Frame &f = stack.back();
        if (f.next < f.node->args.size()) {
            const Node *child = f.node->args[f.next++].get();
            stack.push_back(Frame{child, 0, {}});
            continue;
        }
        SqlSize m;
        if (f.node->kind == Node::Kind::Name && nameSize) {
            m = nameSize(f.node->text);
        } else {
            m.length = f.node->text.size() + 4;
            for (const SqlSize &a : f.args) {
                m.depth = std::max(m.depth, a.depth);
                m.length += a.length;
            }
            if (f.node->kind == Node::Kind::Arith && f.node->text == QLatin1String("/") && o.emitDivision) {
                m.length += f.args.at(1).length + 40;
                m.depth += 2;
            }
            m.depth += 1;
            // As SQLite's parser builds them: "not like" and "not in" are a
            // like or an in under a not, an in of one value a comparison
            // with that value under a sign, and a negative number of an in
            // list a sign over the number.
            const Node::Kind kind = f.node->kind;
            if ((kind == Node::Kind::Like || kind == Node::Kind::In) && f.node->negated)
                m.depth += 1;
            if (kind == Node::Kind::In && f.args.size() == 2)
                m.depth = std::max(m.depth, f.args.at(1).depth + 2 + (f.node->negated ? 1 : 0));
            if (kind == Node::Kind::Number && f.node->text.startsWith(QLatin1Char('-')))
                m.depth += 1;
        }
        // Far beyond either bound: stop adding before the count overflows.
        m.length = std::min<qint64>(m.length, qint64(kMaxSqlLength) * 4);
        stack.pop_back();
        if (stack.empty())
            result = m;
        else
            stack.back().args.push_back(m);
    }
    return result;
}

class Parser {
public:
    Parser(const QString &text, const Options &options)
        : m_text(text)
        , m_length(static_cast<int>(text.size()))
        , m_options(options)
        , m_toks(detail::tokenize(text))
    {
    }

    NodePtr parseAll()
    {
        for (const Tok &t : m_toks) {
            if (t.fatal)
                detail::fail(m_options, t.value, t.pos, m_length, t.reason);
        }
        if (peek().kind == Tok::End)
            fail(u"内容为空"_s, -1);
        NodePtr root = parseOr();
        const Tok &rest = peek();
        if (rest.isPunct(")"))
            fail(u"括号不配对，多了一个右括号“)”"_s, rest.pos);
        if (rest.kind != Tok::End)
            failExtra(rest);
        if (m_options.result == Type::Condition && root->type != Type::Condition)
            fail(u"不是一个完整的条件（如 性别='男'）"_s, root->position);
        if (m_options.result == Type::Value && root->type != Type::Value)
            fail(u"应为一个数值或文字，而不是条件"_s, root->position);
        if (!m_options.allowText && (root->value == ValueKind::Text || root->value == ValueKind::Date))
            fail(u"公式的结果必须是数值，"_s + described(*root, u"公式"_s), root->position);
        const SqlSize m = measured(*root, m_options);
        if (m.depth > kMaxDepth || m.length > kMaxSqlLength)
            fail(u"内容过于复杂，运算的层数或数量超出了允许的范围，请简化"_s, -1);
        return root;
    }

private:
    [[noreturn]] void fail(const QString &detail, int position) const
    {
        detail::fail(m_options, detail, position, m_length);
    }

    // One level of nesting while it lives: a construct opened at `position`
    // that holds another expression. Opening one level too many refuses the
    // text there.
    class Level {
    public:
        Level(Parser &parser, int position)
            : m_parser(parser)
        {
            if (m_parser.m_depth >= kMaxNesting)
                m_parser.fail(u"嵌套层数过多，括号、函数、not 和正负号最多嵌套%1层"_s.arg(kMaxNesting),
                              position);
            ++m_parser.m_depth;
        }
        ~Level() { --m_parser.m_depth; }
        Level(const Level &) = delete;
        Level &operator=(const Level &) = delete;

    private:
        Parser &m_parser;
    };

    // Something left over where an expression could have ended.
    [[noreturn]] void failExtra(const Tok &t) const
    {
        if (oneOf(t, kStatementWords, std::size(kStatementWords)))
            fail(u"不允许出现子查询或其他语句"_s + quoted(t.text), t.pos);
        if (oneOf(t, kOtherKeywords, std::size(kOtherKeywords)))
            fail(u"不支持关键字"_s + quoted(t.text), t.pos);
        if (isComparison(t))
            fail(u"比较不能连写，请用 and 连接两个比较"_s, t.pos);
        fail(u"多余的内容"_s + quoted(t.text) + u"，两个条件之间请用 and 或 or 连接"_s, t.pos);
    }

    // The token `ahead` places on; reaching a Bad token reports it.
    const Tok &peek(int ahead = 0) const
    {
        for (qsizetype i = m_at; i <= std::min<qsizetype>(m_at + ahead, m_toks.size() - 1); ++i) {
            if (m_toks.at(i).kind == Tok::Bad)
                fail(m_toks.at(i).value, m_toks.at(i).pos);
        }
        return m_toks.at(std::min<qsizetype>(m_at + ahead, m_toks.size() - 1));
    }
    Tok take()
    {
        Tok t = peek();
        if (m_at < m_toks.size() - 1)
            ++m_at;
        if (t.kind != Tok::End)
            m_lastEnd = t.pos + int(t.text.size());
        return t;
    }
    void expectPunct(const char *p, const QString &missing)
    {
        if (!peek().isPunct(p))
            fail(missing, peek().pos);
        take();
    }

    void requireCondition(const NodePtr &n, const QString &where) const
    {
        if (n->type != Type::Condition)
            fail(where + u"必须是条件（如 性别='男'），不能是数值或文字"_s, n->position);
    }
    void requireValue(const NodePtr &n, const QString &where) const
    {
        if (n->type != Type::Value)
            fail(where + u"必须是字段、数值或文字，不能是条件"_s, n->position);
    }

    // A value that takes part in arithmetic: no text, no date.
    void requireNumber(const NodePtr &n, const QString &side) const
    {
        if (n->value == ValueKind::Text || n->value == ValueKind::Date)
            fail(described(*n, side) + u"，不能参与计算"_s, n->position);
    }

    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        while (peek().is("or")) {
            take();
            NodePtr right = parseAnd();
            requireCondition(left, u"“or”的左边"_s);
            requireCondition(right, u"“or”的右边"_s);
            left = makeNode(Node::Kind::Or, Type::Condition, left->position, {left, right});
        }
        return left;
    }

    NodePtr parseAnd()
    {
        NodePtr left = parseNot();
        while (peek().is("and")) {
            take();
            NodePtr right = parseNot();
            requireCondition(left, u"“and”的左边"_s);
            requireCondition(right, u"“and”的右边"_s);
            left = makeNode(Node::Kind::And, Type::Condition, left->position, {left, right});
        }
        return left;
    }

    NodePtr parseNot()
    {
        if (peek().is("not")) {
            const Tok op = take();
            const Level level(*this, op.pos);
            NodePtr operand = parseNot();
            requireCondition(operand, u"“not”后面"_s);
            return makeNode(Node::Kind::Not, Type::Condition, op.pos, {operand});
        }
        return parsePredicate();
    }

    NodePtr parsePredicate()
    {
        NodePtr left = parseAdditive();
        const Tok &t = peek();
        const bool negated = t.is("not") && (peek(1).is("like") || peek(1).is("in"));
        if (negated)
            take();
        if (!negated && isComparison(peek())) {
            const Tok op = take();
            NodePtr right = parseAdditive();
            requireValue(left, u"比较“"_s + op.text + u"”的左边"_s);
            requireValue(right, u"比较“"_s + op.text + u"”的右边"_s);
            if (!sameKind(*left, *right))
                fail(u"比较“"_s + op.text + u"”两边的类型不同："_s + described(*left, u"左边"_s)
                         + u"，"_s + described(*right, u"右边"_s),
                     op.pos);
            const QString norm = op.text == QLatin1String("!=") ? u"<>"_s : op.text;
            return makeNode(Node::Kind::Compare, Type::Condition, left->position, {left, right}, norm);
        }
        if (peek().is("like")) {
            take();
            NodePtr pattern = parseAdditive();
            requireValue(left, u"“like”的左边"_s);
            requireValue(pattern, u"“like”的右边"_s);
            for (const NodePtr &side : {left, pattern}) {
                if (side->value == ValueKind::Number || side->value == ValueKind::Date)
                    fail(u"“like”只能用于文字，"_s + described(*side, u"“like”的一边"_s), side->position);
            }
            return makeNode(Node::Kind::Like, Type::Condition, left->position, {left, pattern}, {}, negated);
        }
        if (peek().is("in")) {
            take();
            requireValue(left, u"“in”的左边"_s);
            return parseInList(left, negated);
        }
        if (peek().is("is")) {
            take();
            requireValue(left, u"“is”的左边"_s);
            const bool isNot = peek().is("not");
            if (isNot)
                take();
            if (!peek().is("null"))
                fail(u"“is”后面只能是 null 或 not null"_s, peek().pos);
            take();
            return makeNode(Node::Kind::IsNull, Type::Condition, left->position, {left}, {}, isNot);
        }
        return left;
    }

    NodePtr parseInList(const NodePtr &left, bool negated)
    {
        expectPunct("(", u"“in”后面应是括号中的值，如 in ('男','女')"_s);
        std::vector<NodePtr> args{left};
        for (;;) {
            const Tok &t = peek();
            if (t.is("select"))
                fail(u"不允许出现子查询或其他语句"_s + quoted(t.text), t.pos);
            const bool minus = t.isPunct("-");
            const Tok lit = minus ? peek(1) : t;
            if (lit.kind == Tok::String && !minus) {
                checkText(lit);
                take();
                args.push_back(literal(Node::Kind::String, lit.pos, lit.value));
            } else if (lit.kind == Tok::Number) {
                if (minus)
                    take();
                take();
                checkNumber(lit);
                args.push_back(literal(Node::Kind::Number, t.pos, minus ? QLatin1Char('-') + lit.text : lit.text));
            } else {
                fail(u"“in”的括号中只能是文字或数字"_s, t.pos);
            }
            if (peek().isPunct(",")) {
                take();
                continue;
            }
            expectPunct(")", u"“in”的值之间请用逗号分隔，并以右括号“)”结束"_s);
            break;
        }
        for (size_t i = 1; i < args.size(); ++i) {
            if (!sameKind(*left, *args[i]))
                fail(u"“in”两边的类型不同："_s + described(*left, u"左边"_s) + u"，"_s
                         + described(*args[i]),
                     args[i]->position);
        }
        return makeNode(Node::Kind::In, Type::Condition, left->position, std::move(args), {}, negated);
    }

    NodePtr parseAdditive()
    {
        NodePtr left = parseTerm();
        while (peek().isPunct("+") || peek().isPunct("-")) {
            const Tok op = take();
            NodePtr right = parseTerm();
            requireValue(left, quoted(op.text) + u"的左边"_s);
            requireValue(right, quoted(op.text) + u"的右边"_s);
            requireNumber(left, quoted(op.text) + u"的左边"_s);
            requireNumber(right, quoted(op.text) + u"的右边"_s);
            left = folded(number(makeNode(Node::Kind::Arith, Type::Value, left->position, {left, right}, op.text)));
        }
        return left;
    }

    NodePtr parseTerm()
    {
        NodePtr left = parseUnary();
        while (peek().isPunct("*") || peek().isPunct("/")) {
            const Tok op = take();
            NodePtr right = parseUnary();
            requireValue(left, quoted(op.text) + u"的左边"_s);
            requireValue(right, quoted(op.text) + u"的右边"_s);
            requireNumber(left, quoted(op.text) + u"的左边"_s);
            requireNumber(right, quoted(op.text) + u"的右边"_s);
            left = folded(number(makeNode(Node::Kind::Arith, Type::Value, left->position, {left, right}, op.text)));
        }
        return left;
    }

    NodePtr parseUnary()
    {
        if (peek().isPunct("-") || peek().isPunct("+")) {
            const Tok op = take();
            const Level level(*this, op.pos);
            NodePtr operand = parseUnary();
            requireValue(operand, u"正负号"_s + quoted(op.text) + u"后面"_s);
            requireNumber(operand, u"正负号"_s + quoted(op.text) + u"后面"_s);
            if (op.text == QLatin1String("+"))
                return operand;
            return folded(number(makeNode(Node::Kind::Negate, Type::Value, op.pos, {operand})));
        }
        return parsePrimary();
    }

    NodePtr parsePrimary()
    {
        const Tok t = peek();
        switch (t.kind) {
        case Tok::End:
            fail(u"内容不完整，缺少字段、数值或条件"_s, t.pos);
        case Tok::Number:
            checkNumber(t);
            take();
            return literal(Node::Kind::Number, t.pos, t.text);
        case Tok::String:
            checkText(t);
            take();
            return literal(Node::Kind::String, t.pos, t.value);
        case Tok::Bracket:
            take();
            return nameNode(t.value, t.pos);
        case Tok::Qualified:
            take();
            // Without a resolver the grammar knows no tables, and a name
            // stands for itself: the "." is refused as any other symbol.
            if (!m_options.resolveName)
                fail(u"不允许使用符号“.”"_s, t.dot);
            return nameNode(t.value, t.pos, true);
        case Tok::Ident:
            return parseWord();
        case Tok::Punct:
        case Tok::Bad:
            break;
        }
        if (t.isPunct("(")) {
            take();
            const Level level(*this, t.pos);
            if (peek().isPunct(")"))
                fail(u"括号中没有内容"_s, peek().pos);
            NodePtr inner = parseOr();
            if (peek().kind == Tok::End)
                fail(u"括号不配对，缺少右括号“)”"_s, peek().pos);
            if (!peek().isPunct(")"))
                failExtra(peek());
            take();
            return folded(withKind(makeNode(Node::Kind::Group, inner->type, t.pos, {inner}), inner->value));
        }
        if (t.isPunct(")"))
            fail(u"括号不配对，多了一个右括号“)”"_s, t.pos);
        fail(u"此处缺少字段、数值或条件，却是"_s + quoted(t.text), t.pos);
    }

    NodePtr parseWord()
    {
        const Tok t = take();
        if (oneOf(t, kStatementWords, std::size(kStatementWords)))
            fail(u"不允许出现子查询或其他语句"_s + quoted(t.text), t.pos);
        if (t.is("null"))
            fail(u"null 只能写在 is null 或 is not null 中"_s, t.pos);
        for (const char *kw : {"and", "or", "not", "like", "in", "is"}) {
            if (t.is(kw))
                fail(u"关键字"_s + quoted(t.text) + u"前面缺少字段、数值或条件"_s, t.pos);
        }
        if (oneOf(t, kOtherKeywords, std::size(kOtherKeywords)))
            fail(u"不支持关键字"_s + quoted(t.text), t.pos);
        if (peek().isPunct("("))
            return parseCall(t);
        return nameNode(t.text, t.pos);
    }

    NodePtr parseCall(const Tok &name)
    {
        const detail::FunctionSpec *spec = detail::findFunction(name.text);
        if (!spec || !m_options.functions.contains(QString::fromLatin1(spec->name), Qt::CaseInsensitive))
            fail(u"不支持的函数"_s + quoted(name.text), name.pos);
        const QString fname = QString::fromLatin1(spec->name);
        const QString usage = u"，应写成 "_s + QString::fromUtf8(spec->usage);
        take(); // (
        const Level level(*this, name.pos);
        std::vector<NodePtr> args;
        if (!peek().isPunct(")")) {
            for (;;) {
                args.push_back(parseOr());
                if (!peek().isPunct(","))
                    break;
                take();
            }
        }
        if (!peek().isPunct(")")) {
            if (peek().kind == Tok::End)
                fail(u"函数"_s + quoted(fname) + u"缺少右括号“)”"_s, peek().pos);
            fail(u"函数"_s + quoted(fname) + u"的参数写法不对"_s + usage, peek().pos);
        }
        take();
        if (args.size() != spec->args.size())
            fail(u"函数"_s + quoted(fname) + u"的参数个数不对"_s + usage, name.pos);
        for (size_t i = 0; i < args.size(); ++i) {
            const QString which = u"函数"_s + quoted(fname) + u"的第"_s + QString::number(i + 1)
                + u"个参数"_s;
            if (spec->args[i] == Type::Condition)
                requireCondition(args[i], which);
            else
                requireValue(args[i], which);
        }
        NodePtr call = makeNode(Node::Kind::Call, Type::Value, name.pos, std::move(args), fname);
        return folded(withKind(call, callKind(*call, usage)));
    }

    // The kind of a call's value, once its arguments are checked against
    // what the function takes.
    ValueKind callKind(const Node &call, const QString &usage) const
    {
        const QString &f = call.text;
        const auto which = [&](size_t i) {
            return u"函数"_s + quoted(f) + u"的第"_s + QString::number(i + 1) + u"个参数"_s;
        };
        const auto refuse = [&](size_t i, ValueKind a, ValueKind b) {
            const ValueKind k = call.args[i]->value;
            if (k == a || k == b)
                fail(which(i) + u"不能是"_s + kindWord(k) + u"（"_s + described(*call.args[i], which(i))
                         + u"）"_s + usage,
                     call.args[i]->position);
        };
        if (f == QLatin1String("round") || f == QLatin1String("abs")) {
            refuse(0, ValueKind::Text, ValueKind::Date);
            if (f == QLatin1String("round")) {
                const Node &digits = *call.args[1];
                bool ok = false;
                const int n = digits.text.toInt(&ok);
                if (digits.kind != Node::Kind::Number || !ok || n > 10 || digits.text.contains(QLatin1Char('.')))
                    fail(which(1) + u"必须是0到10之间的整数（保留的小数位数）"_s + usage, digits.position);
            }
            return ValueKind::Number;
        }
        if (f == QLatin1String("left") || f == QLatin1String("right") || f == QLatin1String("len")) {
            refuse(0, ValueKind::Number, ValueKind::Number);
            if (call.args.size() > 1)
                refuse(1, ValueKind::Text, ValueKind::Date);
            return f == QLatin1String("len") ? ValueKind::Number : ValueKind::Text;
        }
        if (f == QLatin1String("year") || f == QLatin1String("month") || f == QLatin1String("day")) {
            refuse(0, ValueKind::Number, ValueKind::Number);
            return ValueKind::Number;
        }
        if (f == QLatin1String("getdate"))
            return ValueKind::Date;
        if (f == QLatin1String("iif")) {
            const Node &a = *call.args[1];
            const Node &b = *call.args[2];
            if (!sameKind(a, b))
                fail(u"函数“iif”的两个值类型不同："_s + described(a, which(1)) + u"，"_s + described(b, which(2)),
                     b.position);
            return a.value != ValueKind::Any ? a.value : b.value;
        }
        return ValueKind::Any;
    }

    // The digits before the point the column of the text's value holds.
    int integerDigitsAllowed() const { return kNumberPrecision - m_options.scale; }

    QString rangeLimit() const
    {
        return u"超出允许的范围（整数部分最多"_s + QString::number(integerDigitsAllowed()) + u"位）"_s;
    }

    // A number literal: plain decimal notation within what the column holds.
    void checkNumber(const Tok &t) const
    {
        if (t.text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
            fail(u"数字"_s + quoted(t.text) + u"不能写成指数形式，请写成普通数字，如 1000 或 0.5"_s, t.pos);
        if (!literalFits(t.text, m_options.scale, integerDigitsAllowed()))
            detail::fail(m_options, u"数字"_s + quoted(t.text) + rangeLimit(), t.pos, m_length,
                         ExprError::Reason::NumberRange);
        // The server computes such a text in decimals, the local file in
        // binary floating numbers, which hold 15 significant digits exactly:
        // a longer number (9999999999999.995, 0.49999999999999994) would
        // round one way on one engine and the other way on the other.
        if (m_options.decimalLiterals && significantDigits(t.text) > kMaxSignificantDigits)
            detail::fail(m_options,
                         u"数字"_s + quoted(t.text) + u"的有效数字多于%1位，两种数据库不能同样精确地计算"_s.arg(kMaxSignificantDigits),
                         t.pos, m_length, ExprError::Reason::NumberRange);
    }

    static NodePtr literal(Node::Kind kind, int position, const QString &text)
    {
        NodePtr n = withKind(makeNode(kind, Type::Value, position, {}, text),
                             kind == Node::Kind::Number ? ValueKind::Number : ValueKind::Text);
        if (kind == Node::Kind::Number) {
            auto &m = const_cast<Node &>(*n);
            m.constant = true;
            m.constantValue = std::strtold(text.toLatin1().constData(), nullptr);
        }
        return n;
    }

    // The value of an operation whose operands are all constants, as both
    // engines compute it; nullopt for anything else (a name, iif, a
    // division by zero the caller's division does not define).
    std::optional<long double> constantOf(const Node &n) const
    {
        for (const NodePtr &a : n.args) {
            if (!a->constant)
                return std::nullopt;
        }
        const auto arg = [&n](size_t i) { return n.args[i]->constantValue; };
        switch (n.kind) {
        case Node::Kind::Group:
            return arg(0);
        case Node::Kind::Negate:
            return -arg(0);
        case Node::Kind::Arith:
            if (n.text == QLatin1String("+"))
                return arg(0) + arg(1);
            if (n.text == QLatin1String("-"))
                return arg(0) - arg(1);
            if (n.text == QLatin1String("*"))
                return arg(0) * arg(1);
            if (arg(1) != 0)
                return arg(0) / arg(1);
            // A safe division gives 0; a plain one is the engine's to refuse.
            return m_options.emitDivision ? std::optional<long double>(0) : std::nullopt;
        case Node::Kind::Call:
            if (n.text == QLatin1String("abs"))
                return std::fabs(arg(0));
            if (n.text == QLatin1String("round"))
                return roundedTo(arg(0), int(arg(1)));
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }

    // An operation just read, from its first character to the last token
    // taken: computed when it is made of literals alone, and refused when
    // the column of the text's value could not hold that value.
    NodePtr folded(NodePtr n) const
    {
        const std::optional<long double> value = constantOf(*n);
        if (!value)
            return n;
        auto &m = const_cast<Node &>(*n);
        m.constant = true;
        m.constantValue = *value;
        const long double stored = roundedTo(*value, m_options.scale);
        if (!std::isfinite(stored) || std::fabs(stored) >= std::pow(10.0L, integerDigitsAllowed()))
            detail::fail(m_options,
                         u"运算"_s + quoted(m_text.mid(n->position, m_lastEnd - n->position)) + u"的结果"_s + rangeLimit(),
                         n->position, m_length, ExprError::Reason::NumberRange);
        return n;
    }

    static NodePtr number(NodePtr n) { return withKind(std::move(n), ValueKind::Number); }

    // A literal where the caller allows none.
    void checkText(const Tok &t) const
    {
        if (!m_options.allowText)
            fail(u"公式中不能使用文字"_s + quoted(t.text), t.pos);
    }

    NodePtr nameNode(const QString &name, int position, bool qualified = false)
    {
        QString column = name;
        if (m_options.resolveName) {
            const std::optional<QString> resolved = m_options.resolveName(name);
            if (!resolved)
                fail(u"未知的字段"_s + quoted(name), position);
            column = *resolved;
        }
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Name;
        n->position = position;
        n->text = column;
        n->written = name;
        n->qualified = qualified;
        if (m_options.kindOf)
            n->value = m_options.kindOf(column);
        return n;
    }

    QString m_text;
    int m_length;
    const Options &m_options;
    QList<Tok> m_toks;
    qsizetype m_at = 0;
    // Where the last token taken ends: the end of what was just read.
    int m_lastEnd = 0;
    int m_depth = 0;
};

} // namespace

Expression parse(const QString &text, const Options &options)
{
    // Measured before anything is read: a pasted text of any size costs no
    // more than counting it.
    const qsizetype characters = characterCount(text);
    if (characters > kMaxTextLength)
        detail::fail(options,
                     u"内容过长，共%1个字符，最多允许%2个字符"_s.arg(characters).arg(kMaxTextLength), -1,
                     static_cast<int>(text.size()));
    Parser parser(text, options);
    Expression parsed(parser.parseAll(), options);
    // The same bound on both engines: what the local file's parser reads
    // inside the statements the program builds around a text.
    if (!SqliteParser::fits(parsed.sql(), options.statementEntries))
        detail::fail(options, u"括号、函数和除法嵌套过深，请简化"_s, -1, static_cast<int>(text.size()));
    return parsed;
}

SqlSize Expression::size(const std::function<SqlSize(const QString &column)> &nameSize) const
{
    return measured(*m_root, m_options, nameSize);
}

QString conditionSql(const QString &text, Options options)
{
    options.result = Type::Condition;
    return parse(text, options).sql();
}

QString refusal(const QString &text, const Options &options)
{
    try {
        parse(text, options);
    } catch (const ExprError &e) {
        return e.message();
    }
    return {};
}

} // namespace expr
