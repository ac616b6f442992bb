#pragma once

#include <QDialog>
#include <QString>

class App;
class QLabel;
class QLineEdit;
class QPushButton;

// The password prompt that the start, the templates and the preferences share: a modal window with a
// prompt text, a password field, Cancel and a default OK. A wrong entry beeps and empties the field,
// with no limit on tries. Each prompt supplies its texts, the password it compares with and what its
// buttons do. Closing the window by its frame or with Escape is Cancel.
class PasswordPrompt : public QDialog
{
    Q_OBJECT

public:
    ~PasswordPrompt() override;

protected:
    // The names and texts that tell the three prompts apart.
    struct Design
    {
        QString objectName;
        QString title;
        QString textLabelName;
        QString text;
        QString fieldLabelName;
        QString fieldLabel;
    };

    PasswordPrompt(App& app, const Design& design);

    // The stored password (or its digest) the entry is checked against.
    [[nodiscard]] virtual QString storedPassword() const = 0;
    // The right password was entered. The prompt stays open, taking entries, until setAnswered().
    virtual void rightPasswordEntered() = 0;
    // Cancel, Escape or the frame's close button; the prompt closes afterwards.
    virtual void promptCancelled() = 0;

    // The prompt has done its work: from now on no close counts as Cancel and OK does nothing.
    void setAnswered() { m_answered = true; }
    // setAnswered(), then closes the prompt.
    void closeAnswered();

    void reject() override;

    App& m_app;

private:
    void buildControls(const Design& design);
    void btnOK_Action();
    void btnCancel_Action();

    bool m_answered = false;

    // Named after the prompt's own labels (lblPasswordText and lblPassword in the start prompt).
    QLabel* lblText = nullptr;
    QLabel* lblField = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
