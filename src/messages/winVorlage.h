#pragma once

#include "controls/OneWindow.h"

#include <QDialog>

class App;
class DesignLayout;
class ListBox;
class QPushButton;
class QToolButton;
class TemplateListModel;

// The message templates: a list of stored texts, one of which the user puts into the standard
// message. The list is changed in an edit mode that the toggle switches on and off; leaving edit mode
// stores the whole list. When the settings reserve templates to the administrator, edit mode opens
// only after the administrator password. One instance, made on first use.
class winVorlage : public QDialog, public OneWindow<winVorlage>
{
    Q_OBJECT
    friend class OneWindow<winVorlage>;

public:
    ~winVorlage() override;

    [[nodiscard]] bool isEditing() const { return m_editing; }

private:
    explicit winVorlage(App& app);

    void buildControls();
    void Event_Open();
    void listboxVorlage_DoubleClick();
    void bevelAdd_Action();
    void bevelDelete_Action();
    void bevelEditAdressbook_Action(bool pressed);
    void btnOK_Action();
    void btnCancel_Action();

    void askForPassword();
    void enterEditMode();
    void leaveEditMode();
    // Closes the window, then puts the selected template, if any, into the standard message.
    void chooseSelected();

    App& m_app;
    TemplateListModel* m_templates = nullptr;
    DesignLayout* m_layout = nullptr;
    bool m_editing = false;

    ListBox* listboxVorlage = nullptr;
    QToolButton* bevelAdd = nullptr;
    QToolButton* bevelDelete = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOK = nullptr;
    QToolButton* bevelEditAdressbook = nullptr;
};
