// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a step, a block reader or writer and a transfer come to, in meanings, from the
// exchange up: the transfers, verify and the observers work with this one value, and the
// message texts are made where they are shown (LinkResultMessage gives the system's own).

#include <QString>

namespace tqm4 {

enum class LinkResult {
    Ok,
    PortFailure,          // the port failed: "COM Port Error"
    CommunicationFailure, // a step failed ten times, or could not be confirmed: "Communication Error"
    InternalError,        // a fault of the program itself (an exception): "Internal Error"
    NoEcho,               // a write on a cable that does not echo: nothing is written
    Cancelled,            // stopped or cancelled on request: no message
    Busy,                 // a transfer holds the link already: no message, nothing sent
};

// "COM Port Error", "Communication Error", "Internal Error", the cable without echo; empty
// for Ok, Cancelled and Busy.
QString LinkResultMessage(LinkResult result);

} // namespace tqm4
