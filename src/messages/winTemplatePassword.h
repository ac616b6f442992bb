#pragma once

#include "controls/OneWindow.h"
#include "controls/PasswordPrompt.h"

// Asks for the administrator password before the message templates may be changed. The templates
// window listens: editAllowed() after the right password (the prompt has closed by then),
// editRefused() on Cancel (before the prompt closes).
class winTemplatePassword : public PasswordPrompt, public OneWindow<winTemplatePassword>
{
    Q_OBJECT
    friend class OneWindow<winTemplatePassword>;

public:
    ~winTemplatePassword() override;

signals:
    void editAllowed();
    void editRefused();

private:
    explicit winTemplatePassword(App& app);

    [[nodiscard]] QString storedPassword() const override;
    void rightPasswordEntered() override;
    void promptCancelled() override;
};
