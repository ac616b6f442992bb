#pragma once

#include <QString>

// Message boxes and the beep: every one the program shows goes through here, so that tests can read
// the exact text and answer questions.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A message box with one OK button, no icon and no title; returns when it is closed.
    virtual void message(const QString& text) = 0;
    // The same with the information icon.
    virtual void information(const QString& text) = 0;
    // OK and Cancel with the question icon and the given title; true for OK.
    [[nodiscard]] virtual bool askOkCancel(const QString& text, const QString& title) = 0;
    // Yes and No with the question icon and no title; true for Yes.
    [[nodiscard]] virtual bool askYesNo(const QString& text) = 0;
    virtual void beep() = 0;
};
