#include "first_present_watch.h"

#include <X11/Xatom.h>
#include <X11/Xlibint.h>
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

std::optional<std::chrono::steady_clock::time_point> FirstPresentWatch::wait_for_first_present(
    pid_t process, std::chrono::steady_clock::time_point deadline, std::string& why) {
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
            } else if (event.type == damage_event_ + XDamageNotify && owned_by(event.xany.window, process)) {
                return std::chrono::steady_clock::now();
            }
        }
        if (process_ended(process)) {
            why = "the program ended before it presented a frame";
            return std::nullopt;
        }
        pollfd readable{connection, POLLIN, 0};
        poll(&readable, 1, 1);
    }
    why = "the program presented no frame in time";
    return std::nullopt;
}

}  // namespace startup_bench
