// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/csvreader.h"

#include "model/numbers.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace tqm4 {

namespace {
// Splits a byte stream into text fields and reads numbers from the start of such texts. next()
// skips blanks, takes a quoted or unquoted field, decodes it and consumes the separator behind it.
// The methods share one buffer and position, and atEnd() refills that buffer, so each look at the
// current byte must follow an atEnd() that returned false, and pointers into the buffer do not
// outlive the next call. Fields that lie whole in the buffer are decoded in place; others are
// gathered in m_bytes.
constexpr qint64 ChunkSize = 256 * 1024;
} // namespace

double CsvDecimalValue(QStringView text)
{
    return ReadNumber(text, NumberForm::LeadingExponent).value_or(0.0);
}

bool CsvHasLeadingNumber(QStringView text)
{
    return StartsWithNumber(text);
}

QString CsvTextFromBytes(QByteArrayView bytes)
{
    // ASCII bytes mean the same in both encodings, so the decoder is not needed for them.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Latin-1 gives every byte a character and so cannot fail. The choice is made for each field
    // by itself, so one file may mix both encodings.
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// ---- The field reader ------------------------------------------------------------------

CsvFieldReader::CsvFieldReader(QIODevice &device, QuoteStyle style) : m_device(device), m_style(style) {}

namespace {
bool isSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
} // namespace

CsvFieldReader::Status CsvFieldReader::next(CsvField &field)
{
    m_bytes.clear();
    // Blanks before a field: dropped before a quote (and always in the own format), kept
    // at the start of an unquoted field of a channel list.
    QByteArray blanks;
    while (!atEnd() && isBlank(current())) {
        blanks += current();
        ++m_pos;
    }
    // atEnd() also returns true after a read error, so the error is tested before the end is
    // believed.
    if (m_error != NoError)
        return Failed;
    if (atEnd()) {
        if (m_error != NoError)
            return Failed;
        if (blanks.isEmpty() || m_style == ToNextQuote)
            return End;
        // Blanks alone at the very end: the last field of a channel list.
        field.line = m_line;
        m_fieldLine = m_line;
        field.quoted = false;
        field.text = QString::fromLatin1(blanks);
        field.endsRecord = true;
        return Ok;
    }
    field.line = m_line;
    m_fieldLine = m_line;
    if (current() == '"') {
        ++m_pos;
        field.quoted = true;
        // Only the own format may take the next quote as the closing one; with doubled quotes it
        // could be the first half of a pair, which readQuoted sorts out.
        const qsizetype close = m_style == ToNextQuote ? m_buffer.indexOf('"', m_pos) : -1;
        if (close >= 0) {
            // The whole field in the buffer.
            const char *begin = m_buffer.constData() + m_pos;
            // Line breaks inside the quotes move the count on for later fields, while field.line
            // keeps the line where this one began.
            m_line += std::count(begin, m_buffer.constData() + close, '\n');
            // Decoded before skipToSeparator, which may refill the buffer that begin points into.
            field.text = CsvTextFromBytes(QByteArrayView(begin, close - m_pos));
            m_pos = close + 1;
            skipToSeparator();
        } else {
            if (!readQuoted())
                return Failed;
            // For "ab"cd the own format gives ab, a channel list abcd.
            if (m_style == ToNextQuote)
                skipToSeparator();
            else
                readUnquoted();   // text between the closing quote and the separator
            field.text = CsvTextFromBytes(m_bytes);
        }
    } else {
        field.quoted = false;
        if (m_style == DoubledQuotes)
            m_bytes = blanks;
        // Most fields lie whole in the buffer: read them from there, else piece by piece.
        const char *data = m_buffer.constData();
        qsizetype end = m_pos;
        while (end < m_buffer.size() && !isSeparator(data[end]))
            ++end;
        // A field that touches the end of the buffer may go on in the next chunk, so it is taken
        // from here only when a separator was found or the data has ended. Kept blanks also need
        // the slower way, to be joined with the text.
        if (m_bytes.isEmpty() && (end < m_buffer.size() || m_eof)) {
            field.text = CsvTextFromBytes(QByteArrayView(data + m_pos, end - m_pos));
            m_pos = end;
        } else {
            readUnquoted();
            field.text = CsvTextFromBytes(m_bytes);
        }
        if (m_style == ToNextQuote)
            field.text = field.text.trimmed();
    }
    field.endsRecord = consumeSeparator();
    // Looking past the separator can itself trigger a read, so an error there fails this field
    // although its text is complete.
    return m_error != NoError ? Failed : Ok;
}

// True at the end of the data (or after a read error); refills the buffer otherwise.
bool CsvFieldReader::atEnd()
{
    if (m_pos < m_buffer.size())
        return false;
    if (m_eof)
        return true;
    // Tested when the buffer runs dry, against the bytes read so far, which also limits devices
    // that cannot tell their size beforehand.
    if (m_total >= MaxBytes) {
        m_error = TooLarge;
        m_eof = true;
        return true;
    }
    m_buffer.resize(ChunkSize);
    const qint64 got = m_device.read(m_buffer.data(), ChunkSize);
    if (got < 0) {
        m_error = ReadFailed;
        // Setting the end flag along with the error keeps later calls from reading the device
        // again.
        m_eof = true;
        m_buffer.clear();
        m_pos = 0;
        return true;
    }
    m_buffer.resize(got);
    m_pos = 0;
    m_total += got;
    if (got == 0) {
        m_eof = true;
        return true;
    }
    return false;
}

// After the opening quote: the field's bytes into m_bytes, up to its closing quote.
bool CsvFieldReader::readQuoted()
{
    for (;;) {
        if (atEnd()) {
            if (m_error == NoError)
                m_error = UnclosedQuote;
            return false;
        }
        const qsizetype close = m_buffer.indexOf('"', m_pos);
        const qsizetype end = close < 0 ? m_buffer.size() : close;
        const char *begin = m_buffer.constData() + m_pos;
        m_line += std::count(begin, m_buffer.constData() + end, '\n');
        // Copies the run up to the quote or the buffer's end before the next atEnd() replaces the
        // buffer.
        m_bytes.append(begin, end - m_pos);
        m_pos = end;
        if (close < 0)
            continue;
        ++m_pos;
        if (m_style == ToNextQuote)
            return true;
        // A doubled quote stands for one and the field goes on.
        if (atEnd())
            return m_error == NoError;
        if (current() != '"')
            return true;
        m_bytes += '"';
        ++m_pos;
    }
}

// Appends to m_bytes without clearing it, because next() may have put leading blanks or a quoted
// part there. The separator is left for consumeSeparator, and a quote in the middle is ordinary
// text.
void CsvFieldReader::readUnquoted()
{
    while (!atEnd()) {
        const char *data = m_buffer.constData();
        qsizetype end = m_pos;
        while (end < m_buffer.size() && !isSeparator(data[end]))
            ++end;
        m_bytes.append(data + m_pos, end - m_pos);
        m_pos = end;
        if (end < m_buffer.size())
            return;
    }
}

void CsvFieldReader::skipToSeparator()
{
    while (!atEnd()) {
        if (isSeparator(current()))
            return;
        ++m_pos;
    }
}

// Returns whether the field was the last of its record; the end of the data counts as a record
// end.
bool CsvFieldReader::consumeSeparator()
{
    if (atEnd())
        return true;
    const char c = current();
    if (c == ',') {
        ++m_pos;
        return false;
    }
    if (c == '\n') {
        ++m_pos;
        ++m_line;
    } else if (c == '\r') {
        ++m_pos;
        ++m_line;
        // CR LF is one line end, even when a chunk boundary falls between the two; without this
        // the LF would give an extra empty field.
        if (!atEnd() && current() == '\n')
            ++m_pos;
    }
    return true;
}

} // namespace tqm4
