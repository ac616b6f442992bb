#pragma once

#include "platform/Dialogs.h"

// Shows real message boxes. Text is always plain: it may come from the gateway, a file or the database.
class QtDialogs : public Dialogs
{
public:
    QtDialogs() = default;
    ~QtDialogs() override;

    void message(const QString& text) override;
    void information(const QString& text) override;
    [[nodiscard]] bool askOkCancel(const QString& text, const QString& title) override;
    [[nodiscard]] bool askYesNo(const QString& text) override;
    void beep() override;
};
