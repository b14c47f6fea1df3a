// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual receiver's command parser on arbitrary bytes from the host.
//
// Byte 0: bit 0 echo off, bit 1 fault mode; byte 1: the piece size for the second
// receiver. In fault mode the next bytes inject faults (a late reply among them: answered
// on a later turn, the commands meanwhile kept and answered in order) and a hang-up. The
// rest is what the host sends.
//
// Checks: the bytes fed whole or in pieces give the same output and memory; without
// faults the output and memory are exactly those of the protocol (each line ended by CR
// echoed, a read answered with CR LF, the block's 32 hex digits and CR LF, a write stored
// and answered CR LF "OK" CR LF, anything else only echoed); with faults, every block that
// changed holds the data of a write line for it.

#include "fuzz_support.h"

#include "receiver/virtualreceiver.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tqm4;
using namespace tqm4::fuzz;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_receiver: %s\n", what);
    std::abort();
}

bool upperHex(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// The protocol, written out plainly.
struct Protocol {
    QByteArray memory;
    bool echo = true;
    QByteArray out;
    QByteArray line;
    QHash<int, QList<QByteArray>> writes; // every write line's data per address

    QByteArray cable; // the line as it goes down the loop-back cable, echoed whole

    void feed(QByteArrayView bytes, bool answer)
    {
        for (char c : bytes) {
            // The cable echoes every byte, a line at a time (or 256 bytes of one).
            cable += c;
            if (c == '\r' || cable.size() >= 256) {
                if (echo && answer)
                    out += cable;
                cable.clear();
            }
            if (c == '\r') {
                handle(line, answer);
                line.clear();
            } else if (c == '\n' && line.isEmpty()) {
            } else if (line.size() < 128) {
                line += c;
            } else {
                line.clear();
            }
        }
    }
    void handle(const QByteArray &l, bool answer)
    {
        const bool framed = l.size() >= 8 && l.startsWith("AL~F") && upperHex(QByteArrayView(l).sliced(4, 4))
            && l.at(7) == '0';
        const bool read = framed && l.size() == 9 && l.at(8) == 'R';
        const bool write = framed && l.size() == 41 && l.at(8) == 'W' && upperHex(QByteArrayView(l).sliced(9));
        const int address = framed ? l.mid(4, 4).toInt(nullptr, 16) : -1;
        if (write)
            writes[address] << QByteArray::fromHex(l.mid(9, 32));
        if (!answer)
            return;
        if (write) {
            memory.replace(address, 16, QByteArray::fromHex(l.mid(9, 32)));
            out += "\r\nOK\r\n";
        } else if (read) {
            out += "\r\n" + memory.mid(address, 16).toHex().toUpper() + "\r\n";
        }
    }
};

// A receiver that lives across inputs (building one costs more than most inputs): each
// input starts from a factory-fresh memory, no faults, no half line, no output waiting.
struct Run {
    std::unique_ptr<VirtualReceiver> receiver;
    QByteArray out;
    QByteArray fresh;

    void settle()
    {
        // Output still to leave, or a late reply with the commands kept meanwhile.
        for (int i = 0; i < 100000 && (receiver->pendingOutput() > 0 || receiver->isBusy()); ++i)
            QCoreApplication::processEvents(receiver->isBusy() ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
        QCoreApplication::processEvents();
        if (receiver->pendingOutput() > 0 || receiver->isBusy())
            fail("output never left");
    }
    void reset(bool echo)
    {
        if (!receiver || receiver->hasHungUp()) {
            receiver = std::make_unique<VirtualReceiver>();
            QObject::connect(receiver.get(), &VirtualReceiver::output, [this](const QByteArray &b) { out += b; });
            fresh = receiver->memory();
        }
        receiver->clearFaults();
        receiver->setEcho(false);
        receiver->receive("\r"); // ends a half line left by the last input
        settle();
        const QByteArray memory = receiver->memory();
        for (int a = 0; a < memory.size(); a += 16)
            if (memory.mid(a, 16) != fresh.mid(a, 16))
                receiver->setBlock(a, QString::fromLatin1(fresh.mid(a, 16).toHex().toUpper()));
        receiver->setEcho(echo);
        receiver->setRecording(false);
        out.clear();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const quint8 *data, size_t size)
{
    if (size < 2)
        return 0;
    EnsureApplication();
    const bool echo = (data[0] & 1) == 0;
    const bool faults = (data[0] & 2) != 0;
    const qsizetype piece = 1 + data[1] % 64;
    size_t at = 2;

    // Without faults one receiver, fed in pieces, is held to the protocol exactly; with
    // faults two receivers (whole and in pieces) must agree and every changed block must
    // hold a write line's data.
    static Run runs[2];
    Run &pieces = runs[0];
    Run *whole = faults ? &runs[1] : nullptr;
    pieces.reset(echo);
    if (whole)
        whole->reset(echo);
    auto both = [&](auto apply) {
        apply(*pieces.receiver);
        if (whole)
            apply(*whole->receiver);
    };
    if (faults && at + 1 < size) {
        const int count = data[at++] % 4;
        for (int f = 0; f < count && at + 4 <= size; ++f, at += 4) {
            const auto kind = VirtualReceiver::Fault(data[at] % 7); // Late: answered on the next turn
            const int address = data[at + 1] & 1 ? VirtualReceiver::AnyAddress : (data[at + 2] << 8 | (data[at + 1] & 0xF0));
            const int times = 1 + data[at + 3] % 4;
            both([&](VirtualReceiver &r) { r.injectFault(kind, address, times, QByteArray("\r\nXX\r\n")); });
        }
        if (at < size) {
            const int hangUp = data[at++];
            if (hangUp < 64)
                both([&](VirtualReceiver &r) { r.setHangUpAfter(hangUp); });
        }
    }
    const QByteArray input(reinterpret_cast<const char *>(data + at), qsizetype(size - at));
    const QByteArray initial = pieces.fresh;
    if (pieces.receiver->memory() != initial)
        fail("the receiver did not start fresh");

    for (qsizetype p = 0; p < input.size(); p += piece)
        pieces.receiver->receive(input.mid(p, piece));
    pieces.settle();
    if (pieces.receiver->memory().size() != initial.size())
        fail("memory changed size");

    Protocol model;
    model.memory = initial;
    model.echo = echo;
    model.feed(input, !faults);
    if (!faults) {
        if (pieces.out != model.out)
            fail("output differs from the protocol");
        if (pieces.receiver->memory() != model.memory)
            fail("memory differs from the protocol");
        return 0;
    }
    whole->receiver->receive(input);
    whole->settle();
    if (whole->out != pieces.out || whole->receiver->memory() != pieces.receiver->memory())
        fail("bytes in pieces gave another result");
    const QByteArray memory = pieces.receiver->memory();
    for (int address = 0; address < memory.size(); address += 16) {
        const QByteArray now = memory.mid(address, 16);
        if (now != initial.mid(address, 16) && !model.writes.value(address).contains(now))
            fail("a block changed that no write line named");
    }
    return 0;
}
