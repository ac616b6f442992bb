#pragma once

#include <QObject>
#include <QRadioButton>

#include <type_traits>

// Handlers of radio buttons run when a button becomes the chosen one of its group. Qt signals toggled() for both
// buttons of a change, the one chosen and the one left; the handler of the one left must not run.
//
// Every button of a group stays a stop of the Tab key, in the window's focus order: Qt takes Tab away from all
// buttons of a group but the one that had the focus last, so that a group is one stop.
namespace RadioSelection {

// Keeps the buttons of button's group (its siblings) Tab stops whenever one of them takes the focus.
void keepTabStops(QRadioButton* button);

// handler is a member function of window, or anything callable without arguments; window is the connection's
// context either way.
template <typename Window, typename Handler> void onSelected(QRadioButton* button, Window* window, Handler handler)
{
    keepTabStops(button);
    QObject::connect(button, &QRadioButton::toggled, window, [window, handler](bool selected) {
        if (!selected)
            return;
        if constexpr (std::is_member_function_pointer_v<Handler>)
            (window->*handler)();
        else
            handler();
    });
}

} // namespace RadioSelection
