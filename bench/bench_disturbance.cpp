// SPDX-License-Identifier: GPL-3.0-or-later
// What one disturbed step costs over a clean run, per kind of disturbance: a memory read
// of the Priority view (28 steps) from the virtual receiver paced like a 9600 bit/s line,
// with the 500 ms time-out, once clean and once with the disturbance on one block in the
// middle. Each figure is the median of three runs; every run must also end with the data
// of the clean run.
//
// Budgets: a disturbed step at most 2 s more than a clean run; characters that cannot be
// an answer (a stray byte, XOFF/XON, a lost echo character) nothing measurable (0.1 s);
// a step that never gets through no more than its ten attempts (5 s and the quiet after).
//
//   bench_disturbance

#include "link/seriallink.h"
#include "link/transfers.h"
#include "receiver/virtualreceiver.h"
#include "receiver/virtualreceiverdevice.h"
#include "model/codecs.h"
#include "model/memoryview.h"
#include "settings/defaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tqm4;

namespace {

class QuietObserver : public TransferObserver {
public:
    void transferFailed(LinkResult result, const QString &) override { errors << LinkResultMessage(result); }
    QStringList errors;
};

struct Run {
    double seconds = 0;
    bool ok = false;
    QStringList read;
};

QStringList readResult(const CloneImage &image)
{
    QStringList out;
    for (int s = FirstPrioritySlot; s < RadioSlotCount; ++s)
        out << EncodeChannelRecord(image, s);
    for (const QString &b : image.FlagBlocks)
        out << b;
    for (const QString &b : image.BankBlocks)
        out << b;
    out << image.LinkBlock;
    return out;
}

void waitIdle(VirtualReceiver &rx)
{
    QElapsedTimer clock;
    clock.start();
    while ((rx.isBusy() || rx.pendingOutput() > 0) && clock.elapsed() < 20000) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

Run runOnce(const std::function<void(VirtualReceiver &, int address)> &disturb)
{
    VirtualReceiver rx;
    rx.setBaud(9600);
    CloneImage content = StartupImage();
    for (int s = FirstPrioritySlot; s < RadioSlotCount; ++s) {
        content.MemText[s][0] = QStringLiteral("%1").arg(430.0 + (s - FirstPrioritySlot) * 0.125, 0, 'f', 6);
        content.MemValue[s][0] = 430.0 + (s - FirstPrioritySlot) * 0.125;
        content.MemEnable[s] = true;
    }
    rx.loadImage(content);
    VirtualReceiverDevice device(&rx);
    SerialLink link;
    link.setDevice(&device);
    // The disturbance on a priority channel in the middle of the run.
    if (disturb)
        disturb(rx, ChannelAddress(FirstPrioritySlot + 5));
    CloneImage image = StartupImage();
    QuietObserver observer;
    QElapsedTimer clock;
    clock.start();
    Run run;
    run.ok = MemoryRead(image, ViewPriority, link, observer).ok();
    run.seconds = clock.elapsed() / 1000.0;
    run.read = readResult(image);
    rx.setStrayBytes(0);
    waitIdle(rx);
    return run;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    using Fault = VirtualReceiver::Fault;
    using WB = VirtualReceiver::WhileBusy;
    std::vector<double> cleanTimes;
    Run clean;
    for (int i = 0; i < 3; ++i) {
        clean = runOnce({});
        cleanTimes.push_back(clean.seconds);
    }
    const double cleanSeconds = median(cleanTimes);
    std::printf("link.disturbed.clean wall=%.3fs (28 steps at 9600 bit/s)\n", cleanSeconds);

    struct Kind {
        const char *name;
        double budget;
        bool mayFail;
        std::function<void(VirtualReceiver &, int)> disturb;
    };
    const std::vector<Kind> kinds = {
        {"no-answer", 2.0, false, [](VirtualReceiver &rx, int a) { rx.injectFault(Fault::NoReply, a, 1); }},
        {"garbled", 2.0, false, [](VirtualReceiver &rx, int a) { rx.injectFault(Fault::Garbled, a, 1); }},
        {"700ms-late", 2.0, false, [](VirtualReceiver &rx, int a) { rx.injectLateReply(700, a, 1, WB::Answer); }},
        {"700ms-late-holding-up", 2.0, false, [](VirtualReceiver &rx, int a) { rx.injectLateReply(700, a, 1, WB::Queue); }},
        {"noise-before-answer", 2.0, false, [](VirtualReceiver &rx, int a) { rx.injectFault(Fault::Noise, a, 1); }},
        {"answer-twice", 2.0, false, [](VirtualReceiver &rx, int a) { rx.injectFault(Fault::Twice, a, 1); }},
        {"stale-held-answer", 2.0, false, [](VirtualReceiver &rx, int a) { rx.injectFault(Fault::Stale, a, 1); }},
        {"lost-echo-character", 0.1, false,
         [](VirtualReceiver &rx, int a) { rx.injectFault(Fault::LostEchoCharacter, a, 1); }},
        {"lost-echo-every-7th", 0.1, false, [](VirtualReceiver &rx, int) { rx.injectFaultEvery(Fault::LostEchoCharacter, 7); }},
        {"xoff-xon-every-5th", 0.1, false, [](VirtualReceiver &rx, int) { rx.setXonXoffEvery(5); }},
        {"stray-byte-every-0.3s", 0.1, false, [](VirtualReceiver &rx, int) { rx.setStrayBytes(300); }},
        {"extra-line-end", 0.1, false, [](VirtualReceiver &rx, int) { rx.setAnswerSuffix("\r\n"); }},
        {"never-answered", 5.0 + 1.5, true, [](VirtualReceiver &rx, int a) { rx.injectFault(Fault::NoReply, a, 10); }},
    };
    bool allOk = true;
    for (const Kind &kind : kinds) {
        std::vector<double> times;
        bool right = true;
        for (int i = 0; i < 3; ++i) {
            const Run run = runOnce(kind.disturb);
            times.push_back(run.seconds);
            if (run.ok ? run.read != clean.read : !kind.mayFail)
                right = false;
        }
        const double extra = median(times) - cleanSeconds;
        const bool within = extra <= kind.budget && right;
        allOk = allOk && within;
        std::printf("link.disturbed.%s extra=%.3fs (budget <= %.1f s)%s%s\n", kind.name, extra, kind.budget,
                    right ? "" : " WRONG DATA OR FAILURE", within ? "" : "  OVER");
    }
    return allOk ? 0 : 1;
}
