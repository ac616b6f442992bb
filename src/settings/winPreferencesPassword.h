#pragma once

#include "controls/OneWindow.h"
#include "controls/PasswordPrompt.h"

#include <functional>

// Asks for the administrator password before something that rewrites the settings: the preferences
// window by default, a restore or the setup assistant when they ask for it.
class winPreferencesPassword : public PasswordPrompt, public OneWindow<winPreferencesPassword>
{
    Q_OBJECT
    friend class OneWindow<winPreferencesPassword>;

public:
    ~winPreferencesPassword() override;

    // Runs the action at once when no administrator password is set; otherwise shows the prompt,
    // which runs it after the right password, once the prompt has closed.
    static void guard(App& app, std::function<void()> action);

    // What the right password leads to; by default the preferences window opens.
    void setOnRightPassword(std::function<void()> action);

private:
    explicit winPreferencesPassword(App& app);

    [[nodiscard]] QString storedPassword() const override;
    void rightPasswordEntered() override;
    void promptCancelled() override;

    std::function<void()> m_onRightPassword;
};
