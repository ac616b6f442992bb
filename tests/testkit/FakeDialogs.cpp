/*
 * Records messages and questions without showing a box. Both kinds of question go through
 * nextAnswer(), which takes the oldest queued answer.
 */
#include "testkit/FakeDialogs.h"

#include <gtest/gtest.h>

FakeDialogs::~FakeDialogs()
{
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " queued answer(s) were never asked for";
}

void FakeDialogs::message(const QString& text)
{
    m_messages.append(text);
}

void FakeDialogs::information(const QString& text)
{
    m_messages.append(text);
    m_informations.append(text);
}

bool FakeDialogs::askOkCancel(const QString& text, const QString& title)
{
    return nextAnswer(text, title);
}

bool FakeDialogs::askYesNo(const QString& text)
{
    return nextAnswer(text, QString());
}

void FakeDialogs::beep()
{
    ++m_beeps;
}

// Queued answers stay, so they must still be asked for before the destructor runs.
void FakeDialogs::clear()
{
    m_messages.clear();
    m_informations.clear();
    m_questions.clear();
    m_questionTitles.clear();
    m_beeps = 0;
}

bool FakeDialogs::nextAnswer(const QString& text, const QString& title)
{
    m_questions.append(text);
    m_questionTitles.append(title);
    // The question is already recorded here; false, as for Cancel or No, lets the caller go on
    // after the failure.
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}
