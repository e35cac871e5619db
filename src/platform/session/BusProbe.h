// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a D-Bus daemon answers at all, asked without libdbus: connecting to a bus that accepts and
// never speaks (a stopped or hung daemon) blocks libdbus for ever, and Qt D-Bus with it, up to the
// program's exit.

#include <QString>

namespace dayscape {

enum class BusState {
    Answers,
    Absent,  // no daemon listens there
    Silent,  // a daemon took the connection and did not answer in time
    Unknown, // an address kind not probed here (tcp, launchd, ...): left to libdbus
};

// The session bus's address: DBUS_SESSION_BUS_ADDRESS, else the bus socket of XDG_RUNTIME_DIR that
// systemd sessions provide; "" when there is neither.
QString SessionBusAddress();

// Opens the first unix socket of a D-Bus address and starts the handshake; a daemon answers an AUTH
// without mechanism at once with the mechanisms it offers.
BusState ProbeBus(const QString& address, int timeoutMs);

} // namespace dayscape
