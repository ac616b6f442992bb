#pragma once

#include <QObject>
#include <QRadioButton>

// Handlers of radio buttons run when a button becomes the chosen one of its group. Qt signals toggled() for both
// buttons of a change, the one chosen and the one left; the handler of the one left must not run.
namespace RadioSelection {

template <typename Window> void onSelected(QRadioButton* button, Window* window, void (Window::*handler)())
{
    QObject::connect(button, &QRadioButton::toggled, window, [window, handler](bool selected) {
        if (selected)
            (window->*handler)();
    });
}

} // namespace RadioSelection
