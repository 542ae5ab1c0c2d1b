#pragma once

// The desktop session's message bus, settled before the toolkit starts.
//
// The toolkit connects to the session's bus on the main thread: its
// accessibility bridge as soon as a widget is named, and the call that brings
// a running copy to the front. That connection waits for ever on a bus that
// accepts and never answers (a stopped daemon, a stale socket someone
// listens on). Where the session names no bus at all, the message library
// launches one of its own for want of one (dbus-launch on the X display),
// which outlives the game. So before the application object is made, the bus
// the session names is asked for its greeting, on a thread of its own and
// for at most BusAnswerWait; where there is none, or it does not answer, the
// toolkit is told that there is none.

#include <chrono>
#include <optional>
#include <string>

namespace vorlo {

inline constexpr std::chrono::milliseconds BusAnswerWait{2000};

// The address DBUS_SESSION_BUS_ADDRESS is set to where there is no bus to
// connect to: libdbus then connects to none and launches none.
inline constexpr char NoBusAddress[] = "disabled:";

// The bus the session names: DBUS_SESSION_BUS_ADDRESS, else the socket
// $XDG_RUNTIME_DIR/bus, as the message library looks for it. Nothing where
// neither names one, where the address is NoBusAddress, or where it has the
// library launch a bus (an autolaunch: entry).
std::optional<std::string> SessionBusAddress();

enum class SessionBus {
    Answers, // DBUS_SESSION_BUS_ADDRESS now names it
    None,    // the session names none
    Silent,  // it named one that cannot be reached, or does not answer in time
};

struct SettledBus {
    SessionBus state;
    // For Silent, the line for standard error that says which bus and why.
    std::string problem;
};

// Asks the session's bus whether it answers, and sets DBUS_SESSION_BUS_ADDRESS
// to its address where it does, else to NoBusAddress. Call it in main before
// the application object is made, and before any other thread runs.
SettledBus SettleSessionBus();

} // namespace vorlo
