// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How many characters a serial line collects before it reports the port readable, set
// with the platform's own serial calls on the port's public native handle. On Linux the
// line's minimum read count (termios VMIN, no inter-character timer); elsewhere nothing is
// set and every character wakes the wait, which then costs a little more CPU (the
// portable path). The link sets it while a reply comes in and sets it back to 0 between
// exchanges and when its reply timer ends the wait.

class QSerialPort;

namespace tqm4 {

// True when the open port now waits for `characters` (clamped to 0..255; 0: every
// character is reported at once).
bool SetLineWakeThreshold(QSerialPort &port, int characters);

} // namespace tqm4
