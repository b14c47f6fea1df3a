// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/imagechange.h"

#include <QDataStream>
#include <QIODevice>

namespace tqm4 {

namespace {
// Fast compression: a step is taken while the user waits for the grid.
constexpr int CompressionLevel = 1;

// QString's == treats a null text and an empty one as equal, so this test alone would miss such a
// change; between() pairs it with sameNullness().
bool sameSlot(const CloneImage &a, const CloneImage &b, int slot)
{
    return a.MemEnable[slot] == b.MemEnable[slot] && a.MemValue[slot] == b.MemValue[slot]
           && a.MemText[slot] == b.MemText[slot];
}

// Looks just at whether each text is null, not at its content: null against "" gives false, "A"
// against "B" gives true.
bool sameNullness(const FieldTexts &a, const FieldTexts &b)
{
    for (int f = 0; f < FieldCount; ++f)
        if (a[f].isNull() != b[f].isNull())
            return false;
    return true;
}
} // namespace

// The values are listed in the member order of Banks. A field added here also needs its line in
// the matching put(), or a change to it would be recorded but not restored.
ImageChange::Banks ImageChange::banksOf(const CloneImage &i)
{
    return {i.BankSizes, i.BankText, i.LinkFlags, i.LinkBlock, i.BankBlocks};
}

// ModelIndex travels with the settings, so one undo brings back both together.
ImageChange::Settings ImageChange::settingsOf(const CloneImage &i)
{
    return {i.Settings, i.SettingsBlock1, i.SettingsBlock2, i.ModelIndex};
}

ImageChange::Vfo ImageChange::vfoOf(const CloneImage &i)
{
    return {i.VfoText, i.VfoValue};
}

// The per-slot MemEnable flags are not part of this; they are packed with their slots.
ImageChange::Flags ImageChange::flagsOf(const CloneImage &i)
{
    return {i.FlagBlocks, i.EnableBackup, i.OrderBlocks};
}

void ImageChange::put(CloneImage &i, const Banks &p)
{
    i.BankSizes = p.sizes;
    i.BankText = p.texts;
    i.LinkFlags = p.flags;
    i.LinkBlock = p.linkBlock;
    i.BankBlocks = p.blocks;
}

void ImageChange::put(CloneImage &i, const Settings &p)
{
    i.Settings = p.settings;
    i.SettingsBlock1 = p.block1;
    i.SettingsBlock2 = p.block2;
    i.ModelIndex = p.modelIndex;
}

void ImageChange::put(CloneImage &i, const Vfo &p)
{
    i.VfoText = p.texts;
    i.VfoValue = p.values;
}

void ImageChange::put(CloneImage &i, const Flags &p)
{
    i.FlagBlocks = p.flagBlocks;
    i.EnableBackup = p.enableBackup;
    i.OrderBlocks = p.orderBlocks;
}

// Each slot as its ten texts (a null text stays null), its ten values and its flag.
QByteArray ImageChange::packSlots(const CloneImage &image, int first, int count)
{
    QByteArray raw;
    {
        QDataStream out(&raw, QIODevice::WriteOnly);
        // unpackSlots() must set the same version and precision, since the stream itself records
        // neither.
        out.setVersion(QDataStream::Qt_6_0);
        out.setFloatingPointPrecision(QDataStream::DoublePrecision);
        for (int s = first; s < first + count; ++s) {
            for (const QString &text : image.MemText[s])
                out << text;
            for (double value : image.MemValue[s])
                out << value;
            out << image.MemEnable[s];
        }
    }
    QByteArray packed = qCompress(raw, CompressionLevel);
    packed.squeeze();   // the compressor's buffer is as large as the input: keep only the output
    return packed;
}

// Reads in exactly the order packSlots() wrote, and needs the same first and count: the packed
// bytes hold no slot numbers, so a different range would put the data into the wrong slots.
void ImageChange::unpackSlots(CloneImage &image, int first, int count, const QByteArray &packed)
{
    const QByteArray raw = qUncompress(packed);
    QDataStream in(raw);
    in.setVersion(QDataStream::Qt_6_0);
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);
    for (int s = first; s < first + count; ++s) {
        for (QString &text : image.MemText[s])
            in >> text;
        for (double &value : image.MemValue[s])
            in >> value;
        in >> image.MemEnable[s];
    }
}

// Slots are kept as one unbroken range from the first to the last that differs. With changes in
// slots 3 and 7, low is 3, high is 7 and the count is 5; slots 4 to 6 are stored too, with equal
// content on both sides.
ImageChange ImageChange::between(const CloneImage &before, const CloneImage &after)
{
    ImageChange change;
    int low = -1;
    int high = -1;
    for (int s = 0; s < SlotCount; ++s) {
        // A text that went from null to empty is a change too: the step gives back exactly.
        if (!sameSlot(before, after, s) || !sameNullness(before.MemText[s], after.MemText[s])) {
            if (low < 0)
                low = s;
            high = s;
        }
    }
    if (low >= 0) {
        change.m_slotFirst = low;
        change.m_slotCount = high - low + 1;
        change.m_slotsBefore = packSlots(before, low, change.m_slotCount);
        change.m_slotsAfter = packSlots(after, low, change.m_slotCount);
    }
    // A part that differs anywhere is stored whole, as a pair of before and after; an equal part
    // leaves its pointer null, which isEmpty() and apply() read as unchanged.
    auto side = [](auto &sides, const auto &a, const auto &b) {
        using Part = std::decay_t<decltype(a)>;
        if (!(a == b))
            sides = std::make_unique<const std::pair<Part, Part>>(a, b);
    };
    side(change.m_banks, banksOf(before), banksOf(after));
    side(change.m_settings, settingsOf(before), settingsOf(after));
    side(change.m_vfo, vfoOf(before), vfoOf(after));
    side(change.m_flags, flagsOf(before), flagsOf(after));
    return change;
}

bool ImageChange::isEmpty() const
{
    return m_slotCount == 0 && !m_banks && !m_settings && !m_vfo && !m_flags;
}

// Writes stored contents rather than differences, and leaves the parts without a record as they
// are. The image is therefore exact only if it stands at the other side of this step: the after
// state for undo, the before state for redo.
void ImageChange::apply(CloneImage &image, bool undo) const
{
    if (m_slotCount > 0)
        unpackSlots(image, m_slotFirst, m_slotCount, undo ? m_slotsBefore : m_slotsAfter);
    if (m_banks)
        put(image, undo ? m_banks->first : m_banks->second);
    if (m_settings)
        put(image, undo ? m_settings->first : m_settings->second);
    if (m_vfo)
        put(image, undo ? m_vfo->first : m_vfo->second);
    if (m_flags)
        put(image, undo ? m_flags->first : m_flags->second);
}

// Capacity counts what the packed arrays really occupy. Each stored part counts twice, for before
// and after, but by sizeof alone, so heap memory its members own is left out and the total is an
// estimate.
qsizetype ImageChange::byteSize() const
{
    qsizetype size = sizeof(*this) + m_slotsBefore.capacity() + m_slotsAfter.capacity();
    if (m_banks)
        size += 2 * qsizetype(sizeof(Banks));
    if (m_settings)
        size += 2 * qsizetype(sizeof(Settings));
    if (m_vfo)
        size += 2 * qsizetype(sizeof(Vfo));
    if (m_flags)
        size += 2 * qsizetype(sizeof(Flags));
    return size;
}

} // namespace tqm4
