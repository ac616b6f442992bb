#pragma once

#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>

#include <deque>

// Records every message and question; answers questions from a queue. A question without a queued
// answer, or an answer left over at the end, fails the test.
class FakeDialogs : public Dialogs
{
public:
    FakeDialogs() = default;
    ~FakeDialogs() override;

    void message(const QString& text) override;
    void information(const QString& text) override;
    [[nodiscard]] bool askOkCancel(const QString& text, const QString& title) override;
    [[nodiscard]] bool askYesNo(const QString& text) override;
    void beep() override;

    // Queues the answer to the next question (OK or Yes for true).
    void answer(bool yes) { m_answers.push_back(yes); }

    // Every message box's text, information boxes included, in order.
    [[nodiscard]] const QStringList& messages() const { return m_messages; }
    // The texts of the information boxes alone.
    [[nodiscard]] const QStringList& informations() const { return m_informations; }
    [[nodiscard]] const QStringList& questions() const { return m_questions; }
    // The title of each question, "" where it has none.
    [[nodiscard]] const QStringList& questionTitles() const { return m_questionTitles; }
    [[nodiscard]] int beeps() const { return m_beeps; }
    [[nodiscard]] QString lastMessage() const { return m_messages.isEmpty() ? QString() : m_messages.last(); }
    void clear();

private:
    [[nodiscard]] bool nextAnswer(const QString& text, const QString& title);

    QStringList m_messages;
    QStringList m_informations;
    QStringList m_questions;
    QStringList m_questionTitles;
    std::deque<bool> m_answers;
    int m_beeps = 0;
};
