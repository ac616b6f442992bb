#pragma once

#include <QString>
#include <QStringList>

// What the search field's rules tell its owner. The widget turns each call into the owner's event of the
// same name; tests record them. An event with a Boolean answer counts as False when nobody answers it.
class SearchFieldEvents
{
public:
    virtual ~SearchFieldEvents() = default;

    virtual void raiseTextChanged(const QString& text) { Q_UNUSED(text); }
    virtual void raiseSelChanged() {}
    [[nodiscard]] virtual bool raiseBeginSearch(const QString& text)
    {
        Q_UNUSED(text);
        return false;
    }
    virtual void raiseSearchAborted() {}
    [[nodiscard]] virtual bool raiseSearchMenuOpened() { return false; }
    virtual void raiseAction(const QString& item) { Q_UNUSED(item); }
    virtual void raiseKeyDown(const QString& key) { Q_UNUSED(key); }
    // The rows are final: "-" stands for a separator. The choice comes back through MenuAction.
    virtual void popUpSearchMenu(const QStringList& rows) { Q_UNUSED(rows); }
};
