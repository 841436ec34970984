/*
 * Plays the user's part in prompts: each call first appends a Shown record, and the calls that
 * want a reply then look at the head of one shared answer queue. Answers must therefore be queued
 * before the prompting code runs, in the order its prompts come. An answer is taken when its
 * stored type fits the prompt; otherwise it stays at the head and the prompt returns its
 * cancelling result.
 */
#include "scriptedprompt.h"

namespace {
Prompt *g_previous = nullptr;
}

ScriptedPrompt::ScriptedPrompt()
{
    g_previous = &Prompt::current();
    Prompt::install(this);
}

ScriptedPrompt::~ScriptedPrompt()
{
    // The dialog-showing prompt is the default; restore it rather than a
    // scripted prompt that may already be gone.
    Prompt::install(nullptr);
}

QStringList ScriptedPrompt::texts() const
{
    QStringList out;
    for (const auto &s : m_shown)
        out.append(s.text);
    return out;
}

QString ScriptedPrompt::nextText()
{
    // A head of another type stays queued: a colour queued ahead of a text makes text prompts
    // return a null string until chooseColor takes it.
    if (m_answers.isEmpty() || m_answers.head().typeId() != QMetaType::QString)
        return {};
    return m_answers.dequeue().toString();
}

void ScriptedPrompt::message(const QString &text, const QString &caption, Icon icon)
{
    m_shown.append({Kind::Message, caption, text, icon, Buttons::Ok});
}

Prompt::Answer ScriptedPrompt::ask(const QString &text, const QString &caption, Buttons buttons, Icon icon)
{
    m_shown.append({Kind::Question, caption, text, icon, buttons});
    // answer() stores an int, hence the type test.
    if (m_answers.isEmpty() || m_answers.head().typeId() != QMetaType::Int)
        return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No;
    return static_cast<Answer>(m_answers.dequeue().toInt());
}

QString ScriptedPrompt::input(const QString &caption, const QString &label, const QString &)
{
    m_shown.append({Kind::Input, caption, label, Icon::None, Buttons::OkCancel});
    return nextText();
}

QString ScriptedPrompt::chooseFileToOpen(const QString &caption, const QString &folder, const QString &filter)
{
    m_shown.append({Kind::OpenFile, caption, filter, Icon::None, Buttons::OkCancel, folder});
    return nextText();
}

QString ScriptedPrompt::chooseFileToSave(const QString &caption, const QString &folder, const QString &filter)
{
    m_shown.append({Kind::SaveFile, caption, filter, Icon::None, Buttons::OkCancel, folder});
    return nextText();
}

QColor ScriptedPrompt::chooseColor(const QColor &initial)
{
    m_shown.append({Kind::Color, QString(), initial.name(), Icon::None, Buttons::OkCancel});
    if (m_answers.isEmpty() || m_answers.head().typeId() != QMetaType::QColor)
        return {};
    // A queued invalid colour is used up here, though the caller sees the same result as with an
    // empty queue.
    return m_answers.dequeue().value<QColor>();
}
