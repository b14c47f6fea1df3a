// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress of a transfer on standard error. On a terminal, one line redrawn in place:
// what is being done, a bar, the count, the percentage and the time left
// ("Reading channels [#####...]  605/1210  50%  0:12 left"). A message while the bar is on
// its line first ends that line, so the message stands on a line of its own. With TERM=dumb,
// plain lines at each quarter instead; when standard error is no terminal, nothing at all
// (a script or a log gets the messages only).

#include <QElapsedTimer>
#include <QString>

namespace tqm4::cli {

class ProgressBar {
public:
    enum class Style { None, Plain, Redrawn };
    // The style standard error calls for.
    static Style styleForStandardError();

    explicit ProgressBar(Style style = styleForStandardError());
    ~ProgressBar();
    ProgressBar(const ProgressBar &) = delete;
    ProgressBar &operator=(const ProgressBar &) = delete;

    // A new run of `total` steps, told as `action` ("Reading channels").
    void start(const QString &action, int total);
    // `done` of the steps are done; `elapsedMs` since the start (for the tests; -1: the clock).
    void update(int done, qint64 elapsedMs = -1);
    // The run is over: the last drawing is left on its line, and the line ended.
    void finish();

    // What a command ("read", "write", "verify") is doing to the settings or the channels:
    // "Reading channels".
    static QString actionText(const QString &command, bool settings);
    // The line a text of the given state shows (without control characters), for the tests.
    static QString lineText(const QString &action, int done, int total, qint64 elapsedMs);

private:
    void write(const QByteArray &text);

    Style m_style;
    QString m_action;
    int m_total = 0;
    int m_done = -1;
    int m_lastQuarter = -1;
    QString m_drawn;
    int m_drawnPercent = -1;
    qint64 m_drawnAt = 0;
    bool m_running = false;
    QElapsedTimer m_clock;
};

// Ends the line of a bar drawn on standard error, if one is there; called before every
// message.
void endProgressLine();

} // namespace tqm4::cli
