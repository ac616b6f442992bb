#pragma once

#include "core/PasswordPrompt.h"

#include <QPointer>

// The start password prompt: asks for the user password before the rest of the start-up runs. The
// right password runs it and closes the prompt; Cancel ends the program.
class winMainPassword : public PasswordPrompt
{
    Q_OBJECT

public:
    [[nodiscard]] static winMainPassword& instance(App& app);
    [[nodiscard]] static winMainPassword* existing();
    ~winMainPassword() override;

private:
    explicit winMainPassword(App& app);

    [[nodiscard]] QString storedPassword() const override;
    void rightPasswordEntered() override;
    void promptCancelled() override;

    static QPointer<winMainPassword> s_instance;
};
