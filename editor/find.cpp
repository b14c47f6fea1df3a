// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/find.h"

#include "model/memoryview.h"
#include "model/numbers.h"

#include <QRegularExpression>
#include <cmath>
#include <utility>

namespace tqm4 {

namespace {
// Turns the text of the find box into a query and tests channel slots against it. ParseFindQuery()
// tries a plain number, then a range, and takes what is left as note text; FindSlots() runs
// SlotMatches() over the slots in ascending order. Frequencies are typed in MHz but compared in
// whole Hz. ViewHoldingSlot() then picks the view in which a slot found can be shown.
bool parseMHz(const QString &text, double *value)
{
    const std::optional<double> v = ReadNumber(text, NumberForm::Whole);
    if (!v || *v < 0)
        return false;
    *value = *v;
    return true;
}

// Rounding to whole Hz makes 145.5 and a stored value a tiny binary fraction away from it both
// 145500000, so they compare equal.
qint64 hz(double mhz)
{
    return std::llround(mhz * 1e6);
}
} // namespace

FindQuery ParseFindQuery(const QString &query)
{
    FindQuery q;
    const QString t = query.trimmed();
    if (t.isEmpty())
        return q;
    double low = 0, high = 0;
    if (parseMHz(t, &low)) {
        q.kind = FindQuery::Kind::Frequency;
        q.low = q.high = low;
        return q;
    }
    static const QRegularExpression range(QStringLiteral("^([0-9.]+)\\s*(?:-|\\.\\.|–)\\s*([0-9.]+)$"));
    const QRegularExpressionMatch m = range.match(t);
    // The pattern also lets through runs of digits and dots that are no number, so both ends must
    // parse as well; if one does not, the query falls through to note text.
    if (m.hasMatch() && parseMHz(m.captured(1), &low) && parseMHz(m.captured(2), &high)) {
        if (low > high)
            std::swap(low, high);
        q.kind = FindQuery::Kind::Range;
        q.low = low;
        q.high = high;
        return q;
    }
    q.kind = FindQuery::Kind::Text;
    q.text = t;
    return q;
}

bool SlotMatches(const CloneImage &image, int slot, const FindQuery &query)
{
    if (slot < 0 || slot >= RadioSlotCount)
        return false;
    const double f = image.MemValue[slot][FieldFrequency];
    // Only the two frequency kinds ask for this; a note search also finds a slot that holds no
    // frequency.
    const bool programmed = f > 0 && !image.MemText[slot][FieldFrequency].isEmpty();
    switch (query.kind) {
    case FindQuery::Kind::Empty: return false;
    case FindQuery::Kind::Frequency: return programmed && hz(f) == hz(query.low);
    case FindQuery::Kind::Range: return programmed && hz(f) >= hz(query.low) && hz(f) <= hz(query.high);
    case FindQuery::Kind::Text: return image.MemText[slot][FieldNote].contains(query.text, Qt::CaseInsensitive);
    }
    return false;
}

QList<int> FindSlots(const CloneImage &image, const FindQuery &query)
{
    QList<int> found;
    for (int s = 0; s < RadioSlotCount; ++s)
        if (SlotMatches(image, s, query))
            found << s;
    return found;
}

int ViewHoldingSlot(const CloneImage &image, int slot, int currentView)
{
    if (ViewRange(image, currentView).contains(slot))
        return currentView;
    // The slot groups are tested from the highest first slot downwards, so each test needs just a
    // lower bound. Changing the order would give priority slots to an earlier, wider test.
    if (slot >= FirstPrioritySlot)
        return ViewPriority;
    if (slot >= FirstSearchPassSlot)
        return ViewSearchPass;
    if (slot >= FirstScanEdgeSlot)
        return ViewProgramScan;
    for (int bank = 0; bank < BankCount; ++bank)
        if (ViewRange(image, bank).contains(slot))
            return bank;
    return ViewAll;
}

} // namespace tqm4
