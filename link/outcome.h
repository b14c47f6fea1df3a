// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a transfer ended, from the exchange up to the programs: one LinkResult (Ok,
// Cancelled, Busy or the failure), the detail that goes with a failure (why a port could
// not be opened, an exception's text) and the blocks whose write command went out (a write
// that failed or was stopped: the receiver may hold part new, part old data there).

#include "link/linkresult.h"

#include <QList>
#include <QString>

namespace tqm4 {

struct TransferOutcome {
    LinkResult result = LinkResult::Ok;
    QString detail;
    QList<int> written;
    bool ok() const { return result == LinkResult::Ok; }
    explicit operator bool() const { return ok(); }
    // Ended by a stop or a cancel (no message is due), or refused as busy.
    bool stopped() const { return result == LinkResult::Cancelled; }
};

} // namespace tqm4
