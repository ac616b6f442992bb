/*
 * Asks for a window to be activated. On X11 it sends a _NET_ACTIVE_WINDOW client message to the
 * root window, where the window manager picks it up; where there is no X11 connection, atom or
 * root, it falls back to Qt's requestActivate(). The helpers each wait for one reply of the X
 * server and turn a failed one into the protocol's none value, which activate() tests.
 */
#include "platform/WindowActivation.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace WindowActivation {

namespace {

// The EWMH source indications of a _NET_ACTIVE_WINDOW request.
constexpr quint32 sourcePager = 2;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // The 0 lets the server create an unknown name, so none comes back only when the request
    // fails.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<quint16>(qstrlen(name)), name);
    // xcb allocates replies with malloc and leaves them to the caller, hence free as the deleter.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The root window of the screen that shows window.
xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_get_geometry_cookie_t cookie = xcb_get_geometry(connection, window);
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
        xcb_get_geometry_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

} // namespace

void activate(QWindow* window)
{
    if (window == nullptr)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        window->requestActivate();
        return;
    }
    xcb_connection_t* connection = x11->connection();
    // winId() creates the native window if there is none yet.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t activeWindow = atom(connection, "_NET_ACTIVE_WINDOW");
    const xcb_window_t root = rootOf(connection, id);
    if (activeWindow == XCB_ATOM_NONE || root == XCB_WINDOW_NONE) {
        window->requestActivate();
        return;
    }
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = activeWindow;
    request.data.data32[0] = sourcePager;
    request.data.data32[1] = XCB_CURRENT_TIME;
    request.data.data32[2] = XCB_WINDOW_NONE;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    // xcb buffers requests: without the flush the message could wait for a later one.
    xcb_flush(connection);
}

} // namespace WindowActivation
