// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <io.h>
#endif

namespace tqm4::cli {

namespace {
// True while a redrawn bar has the cursor at the end of its line.
bool g_lineOpen = false;
// Cells in the bar: 605 steps of 1210 fill 605 * 30 / 1210 = 15 of them.
constexpr int BarWidth = 30;

// Rounds up to whole seconds, so time that remains never shows as 0:00: 1 ms gives "0:01" and
// 11001 ms gives "0:12". Minutes are not split into hours.
QString timeText(qint64 ms)
{
    const qint64 seconds = (ms + 999) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

// Any command other than "write" and "verify" is worded as a read.
QString ProgressBar::actionText(const QString &command, bool settings)
{
    if (command == QLatin1String("write"))
        return settings ? QCoreApplication::translate("tqm4::cli", "Writing settings")
                        : QCoreApplication::translate("tqm4::cli", "Writing channels");
    if (command == QLatin1String("verify"))
        return settings ? QCoreApplication::translate("tqm4::cli", "Comparing settings")
                        : QCoreApplication::translate("tqm4::cli", "Comparing channels");
    return settings ? QCoreApplication::translate("tqm4::cli", "Reading settings")
                    : QCoreApplication::translate("tqm4::cli", "Reading channels");
}

// Does nothing unless a redrawn bar holds the line, so it can be called before every message
// without leaving blank lines.
void endProgressLine()
{
    if (!g_lineOpen)
        return;
    std::fputc('\n', stderr);
    std::fflush(stderr);
    g_lineOpen = false;
}

// An unset TERM counts as a capable terminal; only the exact value "dumb" selects plain lines.
ProgressBar::Style ProgressBar::styleForStandardError()
{
#ifdef Q_OS_UNIX
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
#else
    const bool terminal = ::_isatty(::_fileno(stderr)) != 0;
#endif
    if (!terminal)
        return Style::None;
    const char *term = std::getenv("TERM");
    return term && std::strcmp(term, "dumb") == 0 ? Style::Plain : Style::Redrawn;
}

ProgressBar::ProgressBar(Style style) : m_style(style) {}

// A bar that goes out of scope in mid-run still ends its line.
ProgressBar::~ProgressBar()
{
    finish();
}

QString ProgressBar::lineText(const QString &action, int done, int total, qint64 elapsedMs)
{
    // Keeps the divisions below from dividing by zero, and the clamp on done keeps both bar parts
    // at zero cells or more.
    total = std::max(total, 1);
    done = std::clamp(done, 0, total);
    const int filled = done * BarWidth / total;
    const int percent = done * 100 / total;
    const QString width = QString::number(total);
    QString text = QStringLiteral("%1 [%2%3] %4/%5 %6%")
                       .arg(action, QString(filled, QLatin1Char('#')), QString(BarWidth - filled, QLatin1Char('.')))
                       .arg(done, int(width.size()))
                       .arg(total)
                       .arg(percent, 3);
    // The time left at the pace so far, once there is a pace to go by.
    if (done == total)
        text += QStringLiteral("  ") + QCoreApplication::translate("tqm4::cli", "%1 in all").arg(timeText(elapsedMs));
    else if (done > 0 && elapsedMs >= 500)
        text += QStringLiteral("  ")
            + QCoreApplication::translate("tqm4::cli", "%1 left").arg(timeText(elapsedMs * (total - done) / done));
    return text;
}

void ProgressBar::write(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

// Ends a run still in progress first. The -1 values mean "nothing shown yet": the first update
// always draws, and finish draws nothing if no update came.
void ProgressBar::start(const QString &action, int total)
{
    finish();
    m_action = action;
    m_total = std::max(total, 1);
    m_done = -1;
    m_lastQuarter = -1;
    m_drawn.clear();
    m_drawnPercent = -1;
    m_drawnAt = 0;
    m_running = true;
    m_clock.start();
}

void ProgressBar::update(int done, qint64 elapsedMs)
{
    if (!m_running || m_style == Style::None)
        return;
    m_done = std::clamp(done, 0, m_total);
    const qint64 elapsed = elapsedMs >= 0 ? elapsedMs : m_clock.elapsed();
    if (m_style == Style::Plain) {
        // A line at the start and at each quarter.
        const int quarter = m_done * 4 / m_total;
        if (quarter == m_lastQuarter)
            return;
        m_lastQuarter = quarter;
        write((lineText(m_action, m_done, m_total, elapsed) + QLatin1Char('\n')).toLocal8Bit());
        return;
    }
    // Redrawn when the percentage moves, else at most ten times a second.
    const int percent = m_done * 100 / m_total;
    // A closed line means a message came in between, so the bar is drawn again at once, whatever
    // the percentage or the time.
    if (g_lineOpen && percent == m_drawnPercent && elapsed - m_drawnAt < 100)
        return;
    const QString text = lineText(m_action, m_done, m_total, elapsed);
    if (text == m_drawn && g_lineOpen)
        return;
    m_drawn = text;
    m_drawnPercent = percent;
    m_drawnAt = elapsed;
    // The carriage return goes back to the start of the line, and the escape sequence erases what
    // a longer earlier text left behind the new one.
    write("\r" + text.toLocal8Bit() + "\033[K");
    g_lineOpen = true;
}

void ProgressBar::finish()
{
    if (!m_running)
        return;
    // Cleared before drawing, which makes a second call, such as the destructor's, do nothing.
    m_running = false;
    if (m_style == Style::Redrawn && m_done >= 0) {
        // The last state stays on the screen, on a line of its own.
        const QString text = lineText(m_action, m_done, m_total, m_clock.elapsed());
        // The time is taken from the clock again here, so the text can differ from the last
        // drawing even when the count does not.
        if (text != m_drawn || !g_lineOpen)
            write("\r" + text.toLocal8Bit() + "\033[K");
        // endProgressLine writes its line break only while this flag is set.
        g_lineOpen = true;
        endProgressLine();
    }
}

} // namespace tqm4::cli
