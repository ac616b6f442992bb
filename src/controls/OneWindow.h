#pragma once

#include <QPointer>

class App;

// A window the program keeps at most one of. instance() makes it on first use and returns the same
// window until it closes; the window deletes itself on close (WA_DeleteOnClose), so anything that may
// outlive it holds a QPointer. The window's constructor takes the App and may stay private when the
// window befriends this class.
template <class Window> class OneWindow
{
public:
    [[nodiscard]] static Window& instance(App& app)
    {
        if (s_instance.isNull())
            s_instance = new Window(app);
        return *s_instance;
    }
    // The open window, or nullptr.
    [[nodiscard]] static Window* existing() { return s_instance.data(); }

    // Shows the window, or brings it to the front when it is open already.
    void Show()
    {
        auto& window = static_cast<Window&>(*this);
        window.show();
        window.raise();
        window.activateWindow();
    }

private:
    static inline QPointer<Window> s_instance;
};
