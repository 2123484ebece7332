#include "first_present_watch.h"

// Before Xlib's own header, whose min and max macros would spoil it.
#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/extensions/damageproto.h>
#include <poll.h>
#include <sys/wait.h>

namespace startup_bench {
namespace {

// Windows of other processes come and go under the watch; one gone before its damage object is
// made is no fault of the run.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// Xlib drops an extension's events it has no converter for: this one keeps the damaged drawable.
Bool damage_notify_to_event(Display* display, XEvent* event, xEvent* wire) {
    const auto* notify = reinterpret_cast<const xDamageNotifyEvent*>(wire);
    event->xany.type = notify->type & 0x7F;
    event->xany.serial = _XSetLastRequestRead(display, reinterpret_cast<xGenericReply*>(wire));
    event->xany.send_event = (notify->type & 0x80) != 0;
    event->xany.display = display;
    event->xany.window = notify->drawable;
    return True;
}

// The protocol asks a client to agree a version before its first request of the extension. Xlib's
// request macros name the display `dpy`.
bool query_damage_version(Display* dpy, int opcode) {
    LockDisplay(dpy);
    xDamageQueryVersionReq* request = nullptr;
    GetReq(DamageQueryVersion, request);
    request->reqType = static_cast<CARD8>(opcode);
    request->damageReqType = X_DamageQueryVersion;
    request->majorVersion = 1;
    request->minorVersion = 1;
    xDamageQueryVersionReply reply{};
    const bool answered = _XReply(dpy, reinterpret_cast<xReply*>(&reply), 0, xTrue) != 0;
    UnlockDisplay(dpy);
    SyncHandle();
    return answered && reply.majorVersion >= 1;
}

XID create_damage(Display* dpy, int opcode, Window window) {
    LockDisplay(dpy);
    xDamageCreateReq* request = nullptr;
    GetReq(DamageCreate, request);
    const XID damage = XAllocID(dpy);
    request->reqType = static_cast<CARD8>(opcode);
    request->damageReqType = X_DamageCreate;
    request->damage = static_cast<CARD32>(damage);
    request->drawable = static_cast<CARD32>(window);
    request->level = XDamageReportNonEmpty;
    UnlockDisplay(dpy);
    SyncHandle();
    return damage;
}

// Empties the damage object, so that the next damage is reported again.
void clear_damage(Display* dpy, int opcode, XID damage) {
    LockDisplay(dpy);
    xDamageSubtractReq* request = nullptr;
    GetReq(DamageSubtract, request);
    request->reqType = static_cast<CARD8>(opcode);
    request->damageReqType = X_DamageSubtract;
    request->damage = static_cast<CARD32>(damage);
    request->repair = None;
    request->parts = None;
    UnlockDisplay(dpy);
    SyncHandle();
}

bool process_ended(pid_t process) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(process), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == process;
}

}  // namespace

FirstPresentWatch::FirstPresentWatch() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        problem_ = "no X display";
        return;
    }
    int first_error = 0;
    if (!XQueryExtension(display_, "DAMAGE", &damage_opcode_, &damage_event_, &first_error) ||
        !query_damage_version(display_, damage_opcode_)) {
        problem_ = "the X server has no DAMAGE extension";
        return;
    }
    XSetErrorHandler(ignore_x_error);
    XESetWireToEvent(display_, damage_event_ + XDamageNotify, damage_notify_to_event);
    wm_pid_ = XInternAtom(display_, "_NET_WM_PID", False);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

FirstPresentWatch::~FirstPresentWatch() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

bool FirstPresentWatch::owned_by(Window window, pid_t process) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display_, window, wm_pid_, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                         &after, &data) == Success;
    const bool owned = read && type == XA_CARDINAL && format == 32 && items == 1 &&
                       *reinterpret_cast<const unsigned long*>(data) == static_cast<unsigned long>(process);
    if (data != nullptr) {
        XFree(data);
    }
    return owned;
}

// Before the window is mapped (SDL sets it up in several round trips first), so that no exposure
// of it is painted.
void FirstPresentWatch::watch(Window window) {
    XSetWindowBackgroundPixmap(display_, window, None);
    damage_of_[window] = create_damage(display_, damage_opcode_, window);
}

// The server moves a window within the request that moves it, before any later request of the
// program: once a round trip after the move's notice has brought in every event up to then, the
// window's damage events queued so far are the move's.
void FirstPresentWatch::forget_move_damage(Window window) {
    const auto damage = damage_of_.find(window);
    if (damage == damage_of_.end()) {
        return;
    }
    XSync(display_, False);
    XEvent moved{};
    while (XCheckTypedWindowEvent(display_, window, damage_event_ + XDamageNotify, &moved)) {
    }
    clear_damage(display_, damage_opcode_, damage->second);
}

template <class Accept>
std::optional<std::chrono::steady_clock::time_point> FirstPresentWatch::wait_for_damage(
    pid_t process, std::chrono::steady_clock::time_point deadline, std::string& why, Accept accept) {
    const int connection = ConnectionNumber(display_);
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display_) > 0) {
            XEvent event{};
            XNextEvent(display_, &event);
            if (event.type == CreateNotify) {
                watch(event.xcreatewindow.window);
            } else if (event.type == ConfigureNotify) {
                forget_move_damage(event.xconfigure.window);
            } else if (event.type == DestroyNotify) {
                damage_of_.erase(event.xdestroywindow.window);
            } else if (event.type == damage_event_ + XDamageNotify && accept(event.xany.window)) {
                return std::chrono::steady_clock::now();
            }
        }
        if (process_ended(process)) {
            why = "the program ended before it showed what was waited for";
            return std::nullopt;
        }
        pollfd readable{connection, POLLIN, 0};
        poll(&readable, 1, 1);
    }
    why = "the program did not show what was waited for in time";
    return std::nullopt;
}

std::optional<std::chrono::steady_clock::time_point> FirstPresentWatch::wait_for_first_present(
    pid_t process, std::chrono::steady_clock::time_point deadline, std::string& why) {
    presented_ = None;
    return wait_for_damage(process, deadline, why, [&](Window window) {
        if (!owned_by(window, process)) {
            return false;
        }
        presented_ = window;
        return true;
    });
}

std::optional<std::chrono::steady_clock::time_point> FirstPresentWatch::wait_for_first_picture(
    pid_t process, std::chrono::steady_clock::time_point deadline, std::string& why) {
    const auto damage = damage_of_.find(presented_);
    if (damage == damage_of_.end()) {
        why = "no window of the program has presented";
        return std::nullopt;
    }
    // The damage is emptied before each look, so that whatever the program draws after it is
    // reported again.
    const XID presented_damage = damage->second;
    clear_damage(display_, damage_opcode_, presented_damage);
    if (shows_picture(presented_)) {
        return std::chrono::steady_clock::now();
    }
    return wait_for_damage(process, deadline, why, [&](Window window) {
        if (window != presented_) {
            return false;
        }
        clear_damage(display_, damage_opcode_, presented_damage);
        return shows_picture(window);
    });
}

// The part of the window on the screen holds a pixel that is not black.
bool FirstPresentWatch::shows_picture(Window window) {
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    Window child = None;
    if (!XGetWindowAttributes(display_, window, &attributes) ||
        !XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child)) {
        return false;
    }
    const int left = (std::max)(0, -x);
    const int top = (std::max)(0, -y);
    const int right = (std::min)(attributes.width, DisplayWidth(display_, DefaultScreen(display_)) - x);
    const int bottom = (std::min)(attributes.height, DisplayHeight(display_, DefaultScreen(display_)) - y);
    if (right <= left || bottom <= top) {
        return false;
    }
    XImage* image = XGetImage(display_, window, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    bool lit = false;
    for (int row = 0; row < bottom - top && !lit; ++row) {
        for (int column = 0; column < right - left && !lit; ++column) {
            lit = (XGetPixel(image, column, row) & 0xFFFFFF) != 0;
        }
    }
    XDestroyImage(image);
    return lit;
}

}  // namespace startup_bench
