// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A consistency check of a clone image: what a receiver owner would want to know before
// writing it (one finding per problem, with its place).

#include "model/cloneimage.h"
#include <QList>
#include <QStringList>

namespace tqm4 {

struct ConsistencyFinding {
    enum class Rule {
        SearchPassDuplicate,   // two search-pass channels with one frequency
        OutsideCoverage,       // an enabled channel outside the model's bands
        CellularRange,         // an enabled channel in a refused cellular range
        StepNotOffered,        // a step the model does not offer
        ScanEdgesReversed,     // a program-scan pair whose A edge lies above its B edge
        BanksOverfull,         // bank sizes adding up to more than 1000
        LinkOnEmptyBank        // a link on a bank of size 0
    };
    Rule rule;
    int slot = -1;     // the slot the finding is about, -1 for none
    int bank = -1;     // the bank, -1 for none
    QString place;     // "Bank 3 row 5", "Seach Pass 12", "Program Scan pair 4", "Bank 7"
    QString text;      // what is wrong
};

// Checks against the model group ModelIndex (and the refused ranges of "TQ-M4 T").
QList<ConsistencyFinding> CheckConsistency(const CloneImage &image);
// One line per finding: "place: text"; "No problems found." when there is none.
QStringList ConsistencyLines(const QList<ConsistencyFinding> &findings);

} // namespace tqm4
