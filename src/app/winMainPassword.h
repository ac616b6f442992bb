#pragma once

#include "controls/OneWindow.h"
#include "controls/PasswordPrompt.h"

// The start password prompt: asks for the user password before the rest of the start-up runs. The
// right password runs it and closes the prompt; Cancel ends the program.
class winMainPassword : public PasswordPrompt, public OneWindow<winMainPassword>
{
    Q_OBJECT
    friend class OneWindow<winMainPassword>;

public:
    ~winMainPassword() override;

private:
    explicit winMainPassword(App& app);

    [[nodiscard]] QString storedPassword() const override;
    void rightPasswordEntered() override;
    void promptCancelled() override;
};
