/*
 * Plays the owner of a search field in tests: the overrides append one string per call to a shared
 * list, so a test can compare the order of notifications as one value. Optional callbacks let a
 * test look at the model or change it while a notification is still running.
 */
#pragma once

#include "controls/SearchFieldEvents.h"
#include "controls/SearchFieldModel.h"

#include <functional>

// Records what the search field's rules raise, in order, as "Name" or "Name:argument"; control keys are
// written as their code ("KeyDown:#8"). Answers the Boolean events as told.
class SearchFieldRecorder : public SearchFieldEvents
{
public:
    QStringList events;
    QStringList poppedUp;
    bool beginSearchAnswer = false;
    bool menuOpenedAnswer = false;
    std::function<void()> onMenuOpened;
    std::function<void()> onSearchAborted;

    void raiseTextChanged(const QString& text) override { events << QStringLiteral("TextChanged:") + text; }
    void raiseSelChanged() override { events << QStringLiteral("SelChanged"); }
    bool raiseBeginSearch(const QString& text) override
    {
        events << QStringLiteral("BeginSearch:") + text;
        return beginSearchAnswer;
    }
    void raiseSearchAborted() override
    {
        events << QStringLiteral("SearchAborted");
        // The entry is already in the list here, so events raised from inside the callback follow
        // it.
        if (onSearchAborted)
            onSearchAborted();
    }
    bool raiseSearchMenuOpened() override
    {
        events << QStringLiteral("SearchMenuOpened");
        if (onMenuOpened)
            onMenuOpened();
        return menuOpenedAnswer;
    }
    void raiseAction(const QString& item) override { events << QStringLiteral("Action:") + item; }
    void raiseKeyDown(const QString& key) override
    {
        // An empty key counts as code 0 and is written as "KeyDown:#0"; Escape, "\x1b", becomes
        // "KeyDown:#27".
        const uint code = key.isEmpty() ? 0 : key.toUcs4().value(0);
        events << (code < 32 || code == 127 ? QStringLiteral("KeyDown:#%1").arg(code)
                                            : QStringLiteral("KeyDown:") + key);
    }
    void popUpSearchMenu(const QStringList& rows) override
    {
        events << QStringLiteral("PopUp");
        poppedUp = rows;
    }
};
