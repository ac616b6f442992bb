#pragma once

#include <QObject>
#include <QRadioButton>

#include <type_traits>

// Handlers of radio buttons run when a button becomes the chosen one of its group. Qt signals toggled() for both
// buttons of a change, the one chosen and the one left; the handler of the one left must not run.
namespace RadioSelection {

// handler is a member function of window, or anything callable without arguments; window is the connection's
// context either way.
template <typename Window, typename Handler> void onSelected(QRadioButton* button, Window* window, Handler handler)
{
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
