#pragma once

#include <QMenu>

class DWSearchFieldSupportInterface;

// The search field's pop-up menu: reports the text of the chosen row to the field.
class DWSearchFieldSupportContextualMenu : public QMenu
{
    Q_OBJECT

public:
    DWSearchFieldSupportContextualMenu(DWSearchFieldSupportInterface& caller, QWidget* parent);
    ~DWSearchFieldSupportContextualMenu() override;

    // Adds a row showing text as it is: an "&" in it is no mnemonic.
    void AddRow(const QString& text);

private:
    void Action(QAction* row);

    DWSearchFieldSupportInterface& m_caller;
};
