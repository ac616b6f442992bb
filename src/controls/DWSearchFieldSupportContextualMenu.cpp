/*
 * Fills the search menu and reports a chosen row, which arrives through QMenu's triggered signal,
 * to the caller by its stored text.
 */
#include "controls/DWSearchFieldSupportContextualMenu.h"

#include "controls/ControlText.h"
#include "controls/DWSearchFieldSupportInterface.h"

DWSearchFieldSupportContextualMenu::DWSearchFieldSupportContextualMenu(DWSearchFieldSupportInterface& caller,
                                                                       QWidget* parent)
    : QMenu(parent), m_caller(caller)
{
    setObjectName(QStringLiteral("SearchMenu"));
    connect(this, &QMenu::triggered, this, &DWSearchFieldSupportContextualMenu::Action);
}

DWSearchFieldSupportContextualMenu::~DWSearchFieldSupportContextualMenu() = default;

void DWSearchFieldSupportContextualMenu::AddRow(const QString& text)
{
    QAction* row = addAction(ControlText::literalCaption(text));
    // The raw text is kept as data because literalCaption may have altered the caption, and
    // MenuAction needs the text as added.
    row->setData(text);
}

void DWSearchFieldSupportContextualMenu::Action(QAction* row)
{
    m_caller.MenuAction(row->data().toString());
}
