/*
 * Lays out a fixed-size password dialog and checks the entry against the password that the derived
 * prompt supplies. OK leads to rightPasswordEntered() on a match, while Cancel, Escape and the
 * frame's close button all end in reject(). The flag m_answered links the two paths: once it is
 * set, OK is ignored and closing no longer reports a cancel.
 */
#include "controls/PasswordPrompt.h"

#include "controls/DesignLayout.h"
#include "core/App.h"
#include "core/PasswordHash.h"
#include "core/Translations.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

PasswordPrompt::PasswordPrompt(App& app, const Design& design)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_app(app)
{
    // The dialog is deleted once it closes, so it has to be created with new, and a pointer kept
    // beyond that must be a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(design.objectName);
    setWindowTitle(design.title);
    // While a prompt is open the other windows take no input, but the event loop goes on.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(330, 171);
    buildControls(design);
}

PasswordPrompt::~PasswordPrompt() = default;

void PasswordPrompt::buildControls(const Design& design)
{
    lblText = new QLabel(design.text, this);
    lblText->setObjectName(design.textLabelName);
    lblText->setGeometry(20, 14, 290, 71);
    lblText->setTextFormat(Qt::PlainText);
    lblText->setWordWrap(true);
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lblField = new QLabel(design.fieldLabel, this);
    lblField->setObjectName(design.fieldLabelName);
    lblField->setGeometry(20, 99, 100, 20);
    lblField->setTextFormat(Qt::PlainText);
    lblField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setGeometry(138, 97, 172, 22);
    txtPassword->setEchoMode(QLineEdit::Password);
    lblField->setBuddy(txtPassword);

    btnOK = new QPushButton(Translations::btnOK(), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(138, 131, 80, 20);
    btnOK->setDefault(true);

    btnCancel = new QPushButton(Translations::btnCancel(), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(230, 131, 80, 20);
    // Otherwise Cancel would become the default button on gaining the focus. This way Enter still
    // means OK there, and the space bar presses Cancel.
    btnCancel->setAutoDefault(false);

    DesignLayout::setTabChain({txtPassword, btnCancel, btnOK});
    txtPassword->setFocus();

    connect(btnOK, &QPushButton::clicked, this, &PasswordPrompt::btnOK_Action);
    connect(btnCancel, &QPushButton::clicked, this, &PasswordPrompt::btnCancel_Action);
}

void PasswordPrompt::btnOK_Action()
{
    if (m_answered)
        return;
    if (!PasswordHash::matches(txtPassword->text(), storedPassword())) {
        m_app.platform().dialogs.beep();
        txtPassword->clear();
        txtPassword->setFocus();
        return;
    }
    rightPasswordEntered();
}

void PasswordPrompt::btnCancel_Action()
{
    reject();
}

void PasswordPrompt::closeAnswered()
{
    // The flag must be set before closing, so that a close event on the way cannot be taken for a
    // cancel.
    setAnswered();
    accept();
}

// QDialog sends Escape and the frame's close button here too. After setAnswered() the dialog just
// closes, without calling promptCancelled().
void PasswordPrompt::reject()
{
    if (!m_answered) {
        // Set before the call below, so that a second reject() arriving during promptCancelled()
        // does not report the cancel again.
        m_answered = true;
        QPointer<PasswordPrompt> self(this);
        promptCancelled();
        // promptCancelled() may have led to this dialog being deleted; touching any member after
        // that would be use of freed memory.
        if (self.isNull())
            return;
    }
    QDialog::reject();
}
