// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading comma-separated files field by field, as both CSV formats of the program need:
// the program's own CSV of VFO bands and slots (one stream of fields, where a quoted
// field runs to the next double quote) and the channel lists other radio programs keep
// (records ended by line ends, a doubled double quote inside a quoted field standing for
// one). The file is read in chunks, so a huge file costs no more memory than its fields.

#include <QByteArray>
#include <QString>
#include <QStringView>

class QIODevice;

namespace tqm4 {

// The decimal value of a text: leading blanks skipped, an optional sign, digits with an
// optional decimal point and an optional exponent (E or D); whatever follows is ignored
// ("300HZ" gives 300, "" and "ABC" give 0). Never NaN; a number too large for a double
// gives an infinity.
double CsvDecimalValue(QStringView text);
// Whether a text starts with a number at all (after blanks, an optional sign and point).
bool CsvHasLeadingNumber(QStringView text);
// Bytes of a field as text: UTF-8 when they are valid UTF-8, else byte for byte (Latin-1).
QString CsvTextFromBytes(QByteArrayView bytes);

struct CsvField {
    QString text;
    bool quoted = false;     // it started with a double quote
    qint64 line = 1;         // 1-based line where it starts
    bool endsRecord = false; // a line end (or the end of the data) follows it
};

class CsvFieldReader {
public:
    enum Status { Ok, End, Failed };
    enum Error { NoError, ReadFailed, UnclosedQuote, TooLarge };
    enum QuoteStyle {
        // A quoted field runs to the next double quote, which is dropped; anything after
        // it up to the next separator is dropped too. Unquoted fields lose their
        // surrounding blanks. Line ends count as separators like commas.
        ToNextQuote,
        // A doubled double quote inside a quoted field stands for one; text between the
        // closing quote and the separator is kept. Unquoted fields keep their blanks.
        DoubledQuotes
    };
    // Far beyond any file either format makes; more than this is not read to its end.
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

    CsvFieldReader(QIODevice &device, QuoteStyle style);

    // The next field; End when the data has ended, Failed on a read error, a quoted field
    // that runs to the end of the data, or more than MaxBytes.
    Status next(CsvField &field);
    Error error() const { return m_error; }
    // The line where the last field began.
    qint64 fieldLine() const { return m_fieldLine; }

private:
    char current() const { return m_buffer.at(m_pos); }
    bool atEnd();
    bool readQuoted();
    void readUnquoted();
    void skipToSeparator();
    // Consumes the comma or line end after a field; true when it ended a record.
    bool consumeSeparator();

    QIODevice &m_device;
    QuoteStyle m_style;
    QByteArray m_buffer;
    QByteArray m_bytes;
    qsizetype m_pos = 0;
    qint64 m_total = 0;
    qint64 m_line = 1;
    qint64 m_fieldLine = 1;
    bool m_eof = false;
    Error m_error = NoError;
};

} // namespace tqm4
