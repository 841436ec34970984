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

class Parser {
public:
    Parser(const QString &text, const Options &options)
        : m_length(static_cast<int>(text.size()))
        , m_options(options)
        , m_toks(detail::tokenize(text))
    {
    }

    NodePtr parseAll()
    {
        for (const Tok &t : m_toks) {
            if (t.fatal)
                fail(t.value, t.pos);
        }
        if (peek().kind == Tok::End)
            fail(QStringLiteral("内容为空"), -1);
        NodePtr root = parseOr();
        const Tok &rest = peek();
        if (rest.isPunct(")"))
            fail(QStringLiteral("括号不配对，多了一个右括号“)”"), rest.pos);
        if (rest.kind != Tok::End)
            failExtra(rest);
        if (m_options.result == Type::Condition && root->type != Type::Condition)
            fail(QStringLiteral("不是一个完整的条件（如 性别='男'）"), root->position);
        if (m_options.result == Type::Value && root->type != Type::Value)
            fail(QStringLiteral("应为一个数值或文字，而不是条件"), root->position);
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
                m_parser.fail(QStringLiteral("嵌套层数过多，括号、函数、not 和正负号最多嵌套%1层").arg(kMaxNesting),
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
            fail(QStringLiteral("不允许出现子查询或其他语句") + quoted(t.text), t.pos);
        if (oneOf(t, kOtherKeywords, std::size(kOtherKeywords)))
            fail(QStringLiteral("不支持关键字") + quoted(t.text), t.pos);
        if (isComparison(t))
            fail(QStringLiteral("比较不能连写，请用 and 连接两个比较"), t.pos);
        fail(QStringLiteral("多余的内容") + quoted(t.text) + QStringLiteral("，两个条件之间请用 and 或 or 连接"), t.pos);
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
            fail(where + QStringLiteral("必须是条件（如 性别='男'），不能是数值或文字"), n->position);
    }
    void requireValue(const NodePtr &n, const QString &where) const
    {
        if (n->type != Type::Value)
            fail(where + QStringLiteral("必须是字段、数值或文字，不能是条件"), n->position);
    }

    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        while (peek().is("or")) {
            take();
            NodePtr right = parseAnd();
            requireCondition(left, QStringLiteral("“or”的左边"));
            requireCondition(right, QStringLiteral("“or”的右边"));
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
            requireCondition(left, QStringLiteral("“and”的左边"));
            requireCondition(right, QStringLiteral("“and”的右边"));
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
            requireCondition(operand, QStringLiteral("“not”后面"));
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
            requireValue(left, QStringLiteral("比较“") + op.text + QStringLiteral("”的左边"));
            requireValue(right, QStringLiteral("比较“") + op.text + QStringLiteral("”的右边"));
            const QString norm = op.text == QLatin1String("!=") ? QStringLiteral("<>") : op.text;
            return makeNode(Node::Kind::Compare, Type::Condition, left->position, {left, right}, norm);
        }
        if (peek().is("like")) {
            take();
            NodePtr pattern = parseAdditive();
            requireValue(left, QStringLiteral("“like”的左边"));
            requireValue(pattern, QStringLiteral("“like”的右边"));
            return makeNode(Node::Kind::Like, Type::Condition, left->position, {left, pattern}, {}, negated);
        }
        if (peek().is("in")) {
            take();
            requireValue(left, QStringLiteral("“in”的左边"));
            return parseInList(left, negated);
        }
        if (peek().is("is")) {
            take();
            requireValue(left, QStringLiteral("“is”的左边"));
            const bool isNot = peek().is("not");
            if (isNot)
                take();
            if (!peek().is("null"))
                fail(QStringLiteral("“is”后面只能是 null 或 not null"), peek().pos);
            take();
            return makeNode(Node::Kind::IsNull, Type::Condition, left->position, {left}, {}, isNot);
        }
        return left;
    }

    NodePtr parseInList(const NodePtr &left, bool negated)
    {
        expectPunct("(", QStringLiteral("“in”后面应是括号中的值，如 in ('男','女')"));
        std::vector<NodePtr> args{left};
        for (;;) {
            const Tok &t = peek();
            if (t.is("select"))
                fail(QStringLiteral("不允许出现子查询或其他语句") + quoted(t.text), t.pos);
            const bool minus = t.isPunct("-");
            const Tok lit = minus ? peek(1) : t;
            if (lit.kind == Tok::String && !minus) {
                checkText(lit);
                take();
                args.push_back(makeNode(Node::Kind::String, Type::Value, lit.pos, {}, lit.value));
            } else if (lit.kind == Tok::Number) {
                if (minus)
                    take();
                take();
                args.push_back(makeNode(Node::Kind::Number, Type::Value, t.pos, {}, minus ? QLatin1Char('-') + lit.text : lit.text));
            } else {
                fail(QStringLiteral("“in”的括号中只能是文字或数字"), t.pos);
            }
            if (peek().isPunct(",")) {
                take();
                continue;
            }
            expectPunct(")", QStringLiteral("“in”的值之间请用逗号分隔，并以右括号“)”结束"));
            break;
        }
        return makeNode(Node::Kind::In, Type::Condition, left->position, std::move(args), {}, negated);
    }

    NodePtr parseAdditive()
    {
        NodePtr left = parseTerm();
        while (peek().isPunct("+") || peek().isPunct("-")) {
            const Tok op = take();
            NodePtr right = parseTerm();
            requireValue(left, quoted(op.text) + QStringLiteral("的左边"));
            requireValue(right, quoted(op.text) + QStringLiteral("的右边"));
            left = makeNode(Node::Kind::Arith, Type::Value, left->position, {left, right}, op.text);
        }
        return left;
    }

    NodePtr parseTerm()
    {
        NodePtr left = parseUnary();
        while (peek().isPunct("*") || peek().isPunct("/")) {
            const Tok op = take();
            NodePtr right = parseUnary();
            requireValue(left, quoted(op.text) + QStringLiteral("的左边"));
            requireValue(right, quoted(op.text) + QStringLiteral("的右边"));
            left = makeNode(Node::Kind::Arith, Type::Value, left->position, {left, right}, op.text);
        }
        return left;
    }

    NodePtr parseUnary()
    {
        if (peek().isPunct("-") || peek().isPunct("+")) {
            const Tok op = take();
            const Level level(*this, op.pos);
            NodePtr operand = parseUnary();
            requireValue(operand, QStringLiteral("正负号") + quoted(op.text) + QStringLiteral("后面"));
            if (op.text == QLatin1String("+"))
                return operand;
            return makeNode(Node::Kind::Negate, Type::Value, op.pos, {operand});
        }
        return parsePrimary();
    }

    NodePtr parsePrimary()
    {
        const Tok t = peek();
        switch (t.kind) {
        case Tok::End:
            fail(QStringLiteral("内容不完整，缺少字段、数值或条件"), t.pos);
        case Tok::Number:
            take();
            return makeNode(Node::Kind::Number, Type::Value, t.pos, {}, t.text);
        case Tok::String:
            checkText(t);
            take();
            return makeNode(Node::Kind::String, Type::Value, t.pos, {}, t.value);
        case Tok::Bracket:
            take();
            return nameNode(t.value, t.pos);
        case Tok::Qualified:
            take();
            // Without a resolver the grammar knows no tables, and a name
            // stands for itself: the "." is refused as any other symbol.
            if (!m_options.resolveName)
                fail(QStringLiteral("不允许使用符号“.”"), t.dot);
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
                fail(QStringLiteral("括号中没有内容"), peek().pos);
            NodePtr inner = parseOr();
            if (peek().kind == Tok::End)
                fail(QStringLiteral("括号不配对，缺少右括号“)”"), peek().pos);
            if (!peek().isPunct(")"))
                failExtra(peek());
            take();
            return makeNode(Node::Kind::Group, inner->type, t.pos, {inner});
        }
        if (t.isPunct(")"))
            fail(QStringLiteral("括号不配对，多了一个右括号“)”"), t.pos);
        fail(QStringLiteral("此处缺少字段、数值或条件，却是") + quoted(t.text), t.pos);
    }

    NodePtr parseWord()
    {
        const Tok t = take();
        if (oneOf(t, kStatementWords, std::size(kStatementWords)))
            fail(QStringLiteral("不允许出现子查询或其他语句") + quoted(t.text), t.pos);
        if (t.is("null"))
            fail(QStringLiteral("null 只能写在 is null 或 is not null 中"), t.pos);
        for (const char *kw : {"and", "or", "not", "like", "in", "is"}) {
            if (t.is(kw))
                fail(QStringLiteral("关键字") + quoted(t.text) + QStringLiteral("前面缺少字段、数值或条件"), t.pos);
        }
        if (oneOf(t, kOtherKeywords, std::size(kOtherKeywords)))
            fail(QStringLiteral("不支持关键字") + quoted(t.text), t.pos);
        if (peek().isPunct("("))
            return parseCall(t);
        return nameNode(t.text, t.pos);
    }

    NodePtr parseCall(const Tok &name)
    {
        const detail::FunctionSpec *spec = detail::findFunction(name.text);
        if (!spec || !m_options.functions.contains(QString::fromLatin1(spec->name), Qt::CaseInsensitive))
            fail(QStringLiteral("不支持的函数") + quoted(name.text), name.pos);
        const QString fname = QString::fromLatin1(spec->name);
        const QString usage = QStringLiteral("，应写成 ") + QString::fromUtf8(spec->usage);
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
                fail(QStringLiteral("函数") + quoted(fname) + QStringLiteral("缺少右括号“)”"), peek().pos);
            fail(QStringLiteral("函数") + quoted(fname) + QStringLiteral("的参数写法不对") + usage, peek().pos);
        }
        take();
        if (args.size() != spec->args.size())
            fail(QStringLiteral("函数") + quoted(fname) + QStringLiteral("的参数个数不对") + usage, name.pos);
        for (size_t i = 0; i < args.size(); ++i) {
            const QString which = QStringLiteral("函数“%1”的第%2个参数").arg(fname, QString::number(i + 1));
            if (spec->args[i] == Type::Condition)
                requireCondition(args[i], which);
            else
                requireValue(args[i], which);
        }
        return makeNode(Node::Kind::Call, Type::Value, name.pos, std::move(args), fname);
    }

    // A literal where the caller allows none.
    void checkText(const Tok &t) const
    {
        if (!m_options.allowText)
            fail(QStringLiteral("公式中不能使用文字") + quoted(t.text), t.pos);
    }

    NodePtr nameNode(const QString &name, int position, bool qualified = false)
    {
        QString column = name;
        if (m_options.resolveName) {
            const std::optional<QString> resolved = m_options.resolveName(name);
            if (!resolved)
                fail(QStringLiteral("未知的字段") + quoted(name), position);
            column = *resolved;
        }
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Name;
        n->position = position;
        n->text = column;
        n->qualified = qualified;
        return n;
    }

    int m_length;
    const Options &m_options;
    QList<Tok> m_toks;
    qsizetype m_at = 0;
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
                     QStringLiteral("内容过长，共%1个字符，最多允许%2个字符").arg(characters).arg(kMaxTextLength), -1,
                     static_cast<int>(text.size()));
    Parser parser(text, options);
    return Expression(parser.parseAll(), options);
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
