#pragma once

#include "prompt.h"

#include <QQueue>

// A Prompt for tests: records everything shown and answers from a queue.
// Installs itself on construction and restores the previous prompt when
// destroyed. An empty queue answers No / Cancel / nothing.
class ScriptedPrompt : public Prompt {
public:
    enum class Kind { Message, Question, Input, OpenFile, SaveFile, Color };
    struct Shown {
        Kind kind;
        QString caption;
        QString text;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        // File dialogs: the folder they start in.
        QString folder = {};
    };

    ScriptedPrompt();
    ~ScriptedPrompt() override;

    // Queued answers: Answer values for questions, QString for inputs and files,
    // QColor for colours.
    void answer(Answer a) { m_answers.enqueue(QVariant::fromValue(static_cast<int>(a))); }
    void answerText(const QString &text) { m_answers.enqueue(text); }
    // A colour for the next colour choice; an invalid one cancels it.
    void answerColor(const QColor &color) { m_answers.enqueue(color); }

    const QList<Shown> &shown() const { return m_shown; }
    // The texts shown, in order.
    QStringList texts() const;
    const Shown &last() const { return m_shown.last(); }
    void clear() { m_shown.clear(); }
    qsizetype pendingAnswers() const { return m_answers.size(); }

    void message(const QString &text, const QString &caption, Icon icon) override;
    Answer ask(const QString &text, const QString &caption, Buttons buttons, Icon icon) override;
    QString input(const QString &caption, const QString &label, const QString &value) override;
    QColor chooseColor(const QColor &initial) override;

protected:
    QString chooseFileToOpen(const QString &caption, const QString &folder, const QString &filter) override;
    QString chooseFileToSave(const QString &caption, const QString &folder, const QString &filter) override;

private:
    QString nextText();

    QList<Shown> m_shown;
    QQueue<QVariant> m_answers;
};
