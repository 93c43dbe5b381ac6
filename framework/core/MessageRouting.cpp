/*
 * Carries one message through a window's maps, an optional reflection to a child, and default
 * processing. The owner and the child run the same RouteWindowMessage, the child's call nested
 * inside the owner's Send. A thread-local record links the two calls: the owner fills it before
 * sending, the child clears pending on arrival and clears taken if its maps refuse. The owner then
 * either returns the child's result or goes on to its own default processing.
 */
#include "MessageRouting.h"

namespace {

// The reflection an owner is sending right now on this thread: the child
// marks whether its maps took it. Saved and restored around each send, so
// nested reflections keep their own.
struct Reflection {
    HWND child;
    UINT message;
    bool pending;  // not yet seen by the child
    bool taken;
};
// With pending false no reflection is awaiting its child, so a reflected message that arrives now
// counts as sent directly.
thread_local Reflection t_reflection = {nullptr, 0, false, true};

}  // namespace

bool IsReflectableMessage(UINT message) {
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_COMPAREITEM:
        case WM_DELETEITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_PARENTNOTIFY:
            return true;
        default:
            return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    }
}

bool IsReflectedMessage(UINT message) {
    // The first test keeps the unsigned subtraction from wrapping. 0x2111 - 0x2000 gives 0x0111,
    // WM_COMMAND, so 0x2111 is a reflected message.
    return message >= OCM__BASE && IsReflectableMessage(message - OCM__BASE);
}

HWND ReflectionTarget(HWND owner, UINT message, WPARAM wParam, LPARAM lParam, IWindowSystem& system) {
    HWND child = nullptr;
    switch (message) {
        case WM_COMMAND:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_HSCROLL:
        case WM_VSCROLL:
            child = reinterpret_cast<HWND>(lParam);
            break;
        case WM_NOTIFY:
            if (lParam) child = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
            break;
        case WM_DRAWITEM:
            if (lParam) {
                const DRAWITEMSTRUCT* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                // For a menu item hwndItem holds a menu handle, not a window, so it must not
                // become a send target.
                if (d->CtlType != ODT_MENU) child = d->hwndItem;
            }
            break;
        case WM_MEASUREITEM:
            // Sent while the control is being made: found by its id.
            if (lParam) {
                const MEASUREITEMSTRUCT* m = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
                if (m->CtlType != ODT_MENU) child = system.ChildFromId(owner, static_cast<int>(m->CtlID));
            }
            break;
        case WM_COMPAREITEM:
            if (lParam) child = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam)->hwndItem;
            break;
        case WM_DELETEITEM:
            if (lParam) child = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->hwndItem;
            break;
        case WM_PARENTNOTIFY:
            // For these two events lParam is the child's handle; for the others it packs client
            // coordinates, signed in each half.
            if (LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY)
                child = reinterpret_cast<HWND>(lParam);
            else  // a mouse button went down over a child
                child = system.ChildFromPoint(owner, static_cast<short>(LOWORD(lParam)),
                                              static_cast<short>(HIWORD(lParam)));
            break;
        default:
            if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) child = reinterpret_cast<HWND>(lParam);
            break;
    }
    return child == owner ? nullptr : child;
}

LRESULT RouteWindowMessage(IRoutedWindow& window, UINT message, WPARAM wParam, LPARAM lParam,
                           IWindowSystem& system) {
    HWND self = window.RoutedHandle();
    bool viaOwner = false;
    if (t_reflection.pending && t_reflection.child == self && t_reflection.message == message) {
        // Cleared before the maps run, so the same message sent again from inside a handler is
        // treated as a direct one.
        t_reflection.pending = false;
        viaOwner = true;
    }

    LRESULT result = 0;
    if (window.RouteToMaps(message, wParam, lParam, &result)) return result;

    if (IsReflectedMessage(message)) {
        if (viaOwner) {
            // The 0 returned here is only a filler: with taken false the owner drops it and
            // processes the original message itself.
            t_reflection.taken = false;
            return 0;
        }
        // No owner is waiting, so the child handles the original: 0x2111 reaches its class
        // procedure as 0x0111.
        return window.RouteToDefault(message - OCM__BASE, wParam, lParam);
    }

    if (IsReflectableMessage(message)) {
        HWND child = ReflectionTarget(self, message, wParam, lParam, system);
        if (child && system.IsWindowObject(child)) {
            Reflection saved = t_reflection;
            // Taken starts out true because a child whose maps accept the message returns early
            // without touching the record.
            t_reflection = {child, message + OCM__BASE, true, true};
            result = system.Send(child, message + OCM__BASE, wParam, lParam);
            // A child that never saw it (destroyed, or a subclass above ours
            // kept it) did not take it either.
            bool taken = t_reflection.taken && !t_reflection.pending;
            t_reflection = saved;
            if (taken) return result;
        }
    }
    return window.RouteToDefault(message, wParam, lParam);
}
