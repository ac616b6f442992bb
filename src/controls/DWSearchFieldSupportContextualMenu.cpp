#include "controls/DWSearchFieldSupportContextualMenu.h"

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
    QAction* row = addAction(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
    row->setData(text);
}

void DWSearchFieldSupportContextualMenu::Action(QAction* row)
{
    m_caller.MenuAction(row->data().toString());
}
