// SPDX-License-Identifier: GPL-3.0-or-later
// Write changes: five changed channels written and read back against the virtual
// receiver paced like a 9600 bit/s line, whose memory differs from the baseline elsewhere.
//
// Prints the wall time of the whole write (budget 2 s) and the exchanges it needed.

#include "link/seriallink.h"
#include "link/transfers.h"
#include "receiver/virtualreceiverdevice.h"
#include "link/writechanges.h"
#include "model/codecs.h"
#include "settings/defaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace tqm4;

namespace {
class QuietObserver : public TransferObserver {
public:
    QStringList errors;
    void transferFailed(LinkResult result, const QString &) override { errors << LinkResultMessage(result); }
};

void setChannel(CloneImage &image, int slot, double mhz)
{
    image.MemValue[slot][FieldFrequency] = mhz;
    image.MemText[slot][FieldFrequency] = FormatMHz(mhz);
    image.MemValue[slot][FieldStep] = 1;
    image.MemText[slot][FieldStep] = StepLabels().at(1);
    image.MemEnable[slot] = true;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    CloneImage baseline = StartupImage();
    for (int s = 0; s < 400; ++s)
        setChannel(baseline, s, 140.0 + s * 0.025);
    VirtualReceiver receiver;
    receiver.loadImage(baseline);
    // The receiver moved on since the baseline, outside the changes.
    CloneImage moved = baseline;
    setChannel(moved, 600, 162.55);
    VirtualReceiver other;
    other.loadImage(moved);
    for (int j = 0; j < 10; ++j)
        receiver.setBlock(0x01C0 + 16 * j, other.block(0x01C0 + 16 * j));

    CloneImage image = baseline;
    for (int slot : {3, 50, 51, 220, 777})
        setChannel(image, slot, 433.0 + slot * 0.0125);

    receiver.setBaud(9600);
    VirtualReceiverDevice device(&receiver);
    SerialLink link;
    link.setDevice(&device);
    QuietObserver observer;

    QElapsedTimer clock;
    clock.start();
    const WriteChangesResult r = WriteChanges(image, baseline, link, observer);
    const double wall = clock.nsecsElapsed() / 1e9;
    const bool ok = r.written();
    out << "writechanges.five wall=" << QString::number(wall, 'f', 3) << "s exchanges=" << link.exchangeCount()
        << " written=" << r.blocksWritten << " verified=" << r.blocksVerified << " (budget <= 2 s)"
        << (ok ? "" : " FAILED") << Qt::endl;
    return ok && wall <= 2.0 ? 0 : 1;
}
