#pragma once

#include "core/PasswordPrompt.h"

#include <QPointer>

// Asks for the administrator password before the message templates may be changed. The templates
// window listens: editAllowed() after the right password (the prompt has closed by then),
// editRefused() on Cancel (before the prompt closes).
class winTemplatePassword : public PasswordPrompt
{
    Q_OBJECT

public:
    [[nodiscard]] static winTemplatePassword& instance(App& app);
    [[nodiscard]] static winTemplatePassword* existing();
    ~winTemplatePassword() override;

signals:
    void editAllowed();
    void editRefused();

private:
    explicit winTemplatePassword(App& app);

    [[nodiscard]] QString storedPassword() const override;
    void rightPasswordEntered() override;
    void promptCancelled() override;

    static QPointer<winTemplatePassword> s_instance;
};
