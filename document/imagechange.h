// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one step of the edit history keeps: the parts of the clone image that an edit
// changed, as they were before and after it, and nothing else. The channel slots are
// kept as the smallest run of slots that holds every changed one, packed and compressed
// (a Clear All of a full image keeps tens of kilobytes, not a copy of the image); the
// bank table, the VFO bands, the settings and the flag blocks are kept only when they
// changed. Putting either side back gives that side's image exactly, every byte a save
// would write included.

#include "model/cloneimage.h"

#include <QByteArray>
#include <memory>
#include <utility>

namespace tqm4 {

class ImageChange {
public:
    // The difference between two images (screen state and file state left out).
    static ImageChange between(const CloneImage &before, const CloneImage &after);

    bool isEmpty() const;
    // Puts the earlier (undo) or the later side back into `image`.
    void apply(CloneImage &image, bool undo) const;

    // What it touches, for the announcements.
    int firstSlot() const { return m_slotFirst; }
    int slotCount() const { return m_slotCount; }
    bool touchesVfo() const { return bool(m_vfo); }
    bool touchesBanks() const { return bool(m_banks); }
    bool touchesSettings() const { return bool(m_settings); }
    bool touchesFlags() const { return bool(m_flags); }
    // The memory it holds, about.
    qsizetype byteSize() const;

private:
    struct Banks {
        std::array<qint16, BankCount + 1> sizes{};
        std::array<QString, BankCount + 1> texts;
        std::array<bool, LinkFlagCount> flags{};
        QString linkBlock;
        std::array<QString, 7> blocks;
        bool operator==(const Banks &) const = default;
    };
    struct Settings {
        RadioSettings settings;
        QString block1;
        QString block2;
        int modelIndex = 0;
        bool operator==(const Settings &) const = default;
    };
    struct Vfo {
        std::array<FieldTexts, BandCount> texts;
        std::array<FieldValues, BandCount> values{};
        bool operator==(const Vfo &) const = default;
    };
    struct Flags {
        std::array<QString, 10> flagBlocks;
        std::array<bool, SlotCount> enableBackup{};
        std::array<QString, 7> orderBlocks;
        bool operator==(const Flags &) const = default;
    };
    // Held only when the part changed (on the heap, so that an unchanged part costs a pointer).
    template <typename Part>
    using Sides = std::unique_ptr<const std::pair<Part, Part>>;

    static Banks banksOf(const CloneImage &image);
    static Settings settingsOf(const CloneImage &image);
    static Vfo vfoOf(const CloneImage &image);
    static Flags flagsOf(const CloneImage &image);
    static void put(CloneImage &image, const Banks &part);
    static void put(CloneImage &image, const Settings &part);
    static void put(CloneImage &image, const Vfo &part);
    static void put(CloneImage &image, const Flags &part);
    static QByteArray packSlots(const CloneImage &image, int first, int count);
    static void unpackSlots(CloneImage &image, int first, int count, const QByteArray &packed);

    int m_slotFirst = 0;
    int m_slotCount = 0;
    QByteArray m_slotsBefore;
    QByteArray m_slotsAfter;
    Sides<Banks> m_banks;
    Sides<Settings> m_settings;
    Sides<Vfo> m_vfo;
    Sides<Flags> m_flags;
};

} // namespace tqm4
