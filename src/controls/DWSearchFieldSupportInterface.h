#pragma once

#include <QString>

// How the search field's caret timer and pop-up menu call back into the field.
class DWSearchFieldSupportInterface
{
public:
    virtual ~DWSearchFieldSupportInterface() = default;

    // A row of the pop-up menu was chosen; item is the row's text as it was added.
    virtual void MenuAction(const QString& item) = 0;
    // The caret's blink phase changes.
    virtual void ToggleChariot() = 0;
};
