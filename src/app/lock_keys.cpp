/*
 * Reads the Caps, Num and Scroll Lock lights on X11. It loads libX11 at run time and asks XKB for
 * each named indicator. When Qt is not running on X11, or the library or its functions are
 * missing, it returns the keys as default-constructed.
 */
#include "app/lock_keys.h"

#include <dlfcn.h>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

namespace quorvel::app {

namespace {

using Atom = unsigned long;
using InternAtomFn = Atom (*)(Display*, const char*, int);
using NamedIndicatorFn = int (*)(Display*, Atom, int*, int*, void*, int*);

// Either pointer stays null when the library or that symbol cannot be found.
struct XLibrary {
    InternAtomFn intern_atom = nullptr;
    NamedIndicatorFn named_indicator = nullptr;

    XLibrary() {
        void* handle = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (handle == nullptr) return;
        intern_atom = reinterpret_cast<InternAtomFn>(::dlsym(handle, "XInternAtom"));
        named_indicator = reinterpret_cast<NamedIndicatorFn>(::dlsym(handle, "XkbGetNamedIndicator"));
    }
};

bool indicator_on(const XLibrary& x, Display* display, const char* name, bool& known) {
    // The third argument asks only for an atom that already exists, so none is created, and 0
    // means the display has no indicator of that name.
    const Atom atom = x.intern_atom(display, name, 1);
    if (atom == 0) return false;
    int on = 0;
    // A zero return is a failed read: the key counts as off, and `known` is left as it was.
    if (!x.named_indicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
    known = true;
    return on != 0;
}

}  // namespace

LockKeys read_lock_keys() {
    LockKeys keys;
#if QT_CONFIG(xcb)
    // Builds without xcb skip this part and return the default keys.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->display() == nullptr) return keys;
    // The function-local static loads the library only on the first call. Later calls reuse that
    // result, including a failed load.
    static const XLibrary x;
    if (x.intern_atom == nullptr || x.named_indicator == nullptr) return keys;
    Display* display = x11->display();
    keys.caps = indicator_on(x, display, "Caps Lock", keys.known);
    keys.num = indicator_on(x, display, "Num Lock", keys.known);
    keys.scroll = indicator_on(x, display, "Scroll Lock", keys.known);
#endif
    return keys;
}

}  // namespace quorvel::app
