// SPDX-License-Identifier: MIT
#include "wire/reply_parser.h"

#include "wire/received_text.h"
#include "wire/reply_handler.h"

#include <QByteArrayView>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

using Number = std::optional<int>;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Leading blanks, an optional sign, decimal digits and nothing else; an empty
// field, a trailing blank or a value outside 32 bits does not convert.
Number ToNumber(std::string_view field)
{
    size_t p = 0;
    while (p < field.size() && field[p] == ' ')
        ++p;
    bool negative = false;
    if (p < field.size() && (field[p] == '+' || field[p] == '-'))
        negative = field[p++] == '-';
    if (p == field.size())
        return {};
    // Up to nine digits cannot overflow: the usual three-digit field takes this way.
    if (field.size() - p <= 9) {
        int digits = 0;
        for (; p < field.size(); ++p) {
            // Unsigned subtraction wraps bytes below '0' round to large values, so one test
            // rejects anything outside '0' to '9', a trailing blank included.
            const unsigned digit = static_cast<unsigned char>(field[p]) - unsigned('0');
            if (digit > 9)
                return {};
            digits = digits * 10 + static_cast<int>(digit);
        }
        // At most nine digits make 999999999, so neither the sum nor the negation leaves an int.
        return negative ? -digits : digits;
    }
    long long value = 0;
    for (; p < field.size(); ++p) {
        if (!IsDigit(field[p]))
            return {};
        value = value * 10 + (field[p] - '0');
        // Stopping just past INT_MAX + 1 keeps "-2147483648" convertible, ends a long digit run
        // before overflow, and leaves "2147483648" for the check below to reject.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return {};
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        return {};
    return static_cast<int>(value);
}

// A status reading such as "4.98" or "00.0": like a number, with an optional
// fraction. Converted without the locale, which may use a decimal comma.
std::optional<float> ToReading(std::string_view field)
{
    size_t p = 0;
    while (p < field.size() && field[p] == ' ')
        ++p;
    // A plus sign is stepped over before start, since from_chars accepts none; a minus stays
    // inside the converted text.
    if (p < field.size() && field[p] == '+')
        ++p;
    const size_t start = p;
    if (p < field.size() && field[p] == '-')
        ++p;
    // Digits on both sides of the point count together, so a lone ".", "-" or an empty field
    // fails.
    size_t digits = 0;
    for (; p < field.size() && IsDigit(field[p]); ++p)
        ++digits;
    if (p < field.size() && field[p] == '.')
        for (++p; p < field.size() && IsDigit(field[p]); ++p)
            ++digits;
    if (digits == 0 || p != field.size())
        return {};
    float value = 0;
    // from_chars must consume the whole field from start; a conversion stopping short or out of
    // float range gives nothing.
    const auto [end, error] =
        std::from_chars(field.data() + start, field.data() + field.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != field.data() + field.size())
        return {};
    return value;
}

// Exactly five comma-separated readings, R, G, B, H and V case in that order.
std::optional<CaseReadings> ToReadings(std::string_view body)
{
    CaseReadings readings{};
    // The first four readings each need a comma after them and the fifth none: "1,2,3,4" fails at
    // the fourth, "1,2,3,4,5,6" at the fifth.
    for (int k = 0; k < 5; ++k) {
        const bool last = k == 4;
        const size_t comma = body.find(',');
        if (last != (comma == std::string_view::npos))
            return {};
        const std::optional<float> value = ToReading(last ? body : body.substr(0, comma));
        if (!value)
            return {};
        readings.values[k] = *value;
        if (!last)
            body.remove_prefix(comma + 1);
    }
    return readings;
}

// The switcher's "+60*C!" and the emulator's "+ 60*C!" both mean 60: the
// degrees are the digits after the sign and any blanks.
Number CeilingDegrees(std::string_view rest)
{
    // Digits stop at the first other byte, so "+60*C!" gives "60" to ToNumber; a minus sign or no
    // digit at all leaves an empty field, which gives nothing.
    size_t p = 0;
    while (p < rest.size() && rest[p] == ' ')
        ++p;
    if (p < rest.size() && rest[p] == '+')
        ++p;
    while (p < rest.size() && rest[p] == ' ')
        ++p;
    const size_t start = p;
    while (p < rest.size() && IsDigit(rest[p]))
        ++p;
    return ToNumber(rest.substr(start, p - start));
}

// A reply line read by columns counted from 1. Columns past the end read as
// nothing: a comparison reaching past the end fails, a field is cut short.
class ReplyLine {
public:
    // A null line or a negative count reads as an empty line: every comparison fails and every
    // field is empty.
    ReplyLine(const char *bytes, int n) : bytes(bytes), n(bytes ? std::max(n, 0) : 0) {}

    int length() const { return n; }

    bool is(int i, std::string_view text) const
    {
        // Column 0 or below fails, so a test such as is(n - 5, ...) on a line shorter than six
        // bytes is simply false.
        return i >= 1 && i - 1 + static_cast<int>(text.size()) <= n &&
               std::memcmp(bytes + i - 1, text.data(), text.size()) == 0;
    }

    bool isDigit(int i) const { return i >= 1 && i <= n && IsDigit(bytes[i - 1]); }

    std::string_view field(int i, int j) const
    {
        // Ends are clamped to the line; a reversed range, such as columns 5 to n - 3 on a six-byte
        // line, is empty and converts to nothing.
        i = std::max(i, 1);
        j = std::min(j, n);
        if (j < i)
            return {};
        return {bytes + i - 1, static_cast<size_t>(j - i + 1)};
    }

    Number num(int i, int j) const { return ToNumber(field(i, j)); }

    QByteArrayView text(int i, int j) const
    {
        // The view points into the caller's line bytes and is valid only while they are.
        const std::string_view f = field(i, j);
        return QByteArrayView(f.data(), static_cast<qsizetype>(f.size()));
    }

private:
    const char *bytes;
    int n;
};

// A fitting rule ends the parse as recognised, whether or not its numbers
// converted; the reply is handed on only when they all did.
template <typename... Parameters, typename... Values>
bool Report(ReplyHandler &handler, void (ReplyHandler::*kind)(Parameters...), const Values &...values)
{
    // One unconverted number skips the call, e.g. an audio route whose output columns hold
    // letters, yet the line still counts as recognised, so no later rule sees it.
    if ((values.has_value() && ...))
        (handler.*kind)(*values...);
    return true;
}

bool ReportText(ReplyHandler &handler, void (ReplyHandler::*kind)(int, QByteArrayView), Number number,
                QByteArrayView text)
{
    if (number)
        (handler.*kind)(*number, text);
    return true;
}

bool ParseAudioAndAv(ReplyHandler &handler, const ReplyLine &L)
{
    if (!L.is(1, "A"))
        return false;
    // Closing and routing differ only at column 3; either way the output is read from columns 8 to
    // 10.
    if (L.is(2, ":") && L.is(3, "OFF"))
        return Report(handler, &ReplyHandler::closeAudio, L.num(8, 10));
    if (L.is(2, ":") && L.isDigit(3))
        return Report(handler, &ReplyHandler::routeAudio, L.num(3, 5), L.num(8, 10));
    // With a blank in column 4 the input is read from columns 5 and 6, otherwise from 4 to 6; the
    // output comes from 9 to 11.
    if (L.is(2, "V:") && L.is(4, " ") && L.isDigit(5))
        return Report(handler, &ReplyHandler::routeAV, L.num(5, 6), L.num(9, 11));
    if (L.is(2, "V:") && L.isDigit(4))
        return Report(handler, &ReplyHandler::routeAV, L.num(4, 6), L.num(9, 11));
    return false;
}

bool ParseBoth(ReplyHandler &handler, const ReplyLine &L)
{
    if (!L.is(1, "B"))
        return false;
    const int n = L.length();
    if (L.is(2, ":") && L.is(3, "OFF"))
        return Report(handler, &ReplyHandler::closeAV, L.num(8, 10));
    if (L.is(2, ":") && L.isDigit(3))
        return Report(handler, &ReplyHandler::routeAV, L.num(3, 5), L.num(8, 10));
    if (L.is(2, "acklight Time is:"))
        return Report(handler, &ReplyHandler::backlightTime, L.num(19, 21));
    // The rate runs from column 10 up to three bytes before the end, the same cut the text replies
    // use.
    if (L.is(2, "audrate:"))
        return Report(handler, &ReplyHandler::baudRate, L.num(10, n - 3));
    // Trace: "B12:text!\r\n" has n = 11, so the number is "12" and the text columns 5 to 8,
    // "text".
    if (L.isDigit(2))
        return ReportText(handler, &ReplyHandler::numberedText, L.num(2, 3), L.text(5, n - 3));
    return false;
}

// Preset numbers have one digit exactly when the line has its shortest length.
Number PresetNumber(const ReplyLine &L, int column, int shortestLength)
{
    // With shortest length 10, a 10-byte line reads column 8 alone and any longer one columns 8
    // and 9.
    return L.length() == shortestLength ? L.num(column, column) : L.num(column, column + 1);
}

bool ParseByLeadingWord(ReplyHandler &handler, const ReplyLine &L)
{
    const int n = L.length();
    if (L.is(1, "Clear F"))
        return Report(handler, &ReplyHandler::presetCleared, PresetNumber(L, 8, 10));
    if (L.is(1, "Date:")) {
        // Year, month and day sit at fixed columns; the separators in 6, 11 and 14 are not
        // checked, and a date missing any field is recognised without a call.
        const Number year = L.num(7, 10), month = L.num(12, 13), day = L.num(15, 16);
        if (year && month && day)
            handler.date(DateFields{*year, *month, *day});
        return true;
    }
    if (L.is(1, "Erase Block "))
        return Report(handler, &ReplyHandler::blockErased, L.num(13, 14));
    // Every line opening with "F" ends here, whether or not columns 2 and 3 hold a number.
    if (L.is(1, "F")) {
        if (const Number preset = L.num(2, 3)) {
            const std::string_view name = L.field(5, n - 3);
            // Only the name is decoded for display; an empty field has a null pointer and zero
            // size, which ReceivedText turns into an empty name.
            const QString text = ReceivedText(name.data(), static_cast<int>(name.size()));
            handler.presetName(*preset, text);
        }
        return true;
    }
    if (L.is(1, "I"))
        return ReportText(handler, &ReplyHandler::inputText, L.num(2, 4), L.text(6, n - 3));
    // The degrees are read from everything after the colon, column 15 to the end.
    if (L.is(1, "Limited Temp.:"))
        return Report(handler, &ReplyHandler::limitTemperature, CeilingDegrees(L.field(15, n)));
    // Recognised so that they end here; nothing in the console shows them.
    if (L.is(1, "Matrix Name:") || L.is(1, "New Password:"))
        return true;
    if (L.is(1, "O") && L.is(2, "D"))
        return Report(handler, &ReplyHandler::odValues, L.num(3, 5), L.num(7, 8));
    if (L.is(1, "O") && L.is(2, "utput"))
        return Report(handler, &ReplyHandler::outputLevel, L.num(7, 9), L.num(17, 18));
    if (L.is(1, "O") && L.isDigit(2))
        return ReportText(handler, &ReplyHandler::outputText, L.num(2, 4), L.text(6, n - 3));
    if (L.is(1, "Recall From F"))
        return Report(handler, &ReplyHandler::presetRecalled, PresetNumber(L, 14, 16));
    if (L.is(1, "Save To F"))
        return Report(handler, &ReplyHandler::presetSaved, PresetNumber(L, 10, 12));
    if (L.is(1, "Time:")) {
        const Number hour = L.num(7, 8), minute = L.num(10, 11), second = L.num(13, 14);
        if (hour && minute && second)
            handler.time(TimeFields{*hour, *minute, *second});
        return true;
    }
    // Any "O" in column 3 closes the output in columns 8 to 10, not only "OFF".
    if (L.is(1, "V:") && L.is(3, "O"))
        return Report(handler, &ReplyHandler::closeVideo, L.num(8, 10));
    if (L.is(1, "V:") && L.isDigit(3))
        return Report(handler, &ReplyHandler::routeVideo, L.num(3, 5), L.num(8, 10));
    return false;
}

// The same replies with one leading blank, and the all-outputs replies.
bool ParseLeadingBlank(ReplyHandler &handler, const ReplyLine &L)
{
    if (!L.is(1, " "))
        return false;
    if (L.is(2, "V:") && L.is(4, "OFF"))
        return Report(handler, &ReplyHandler::closeVideo, L.num(9, 11));
    if (L.is(2, "V:") && L.is(4, " "))
        return Report(handler, &ReplyHandler::routeVideo, L.num(5, 6), L.num(9, 11));
    if (L.is(2, "V:") && L.isDigit(4))
        return Report(handler, &ReplyHandler::routeVideo, L.num(4, 6), L.num(9, 11));
    // Columns 1 to 3 include the opening blank, which ToNumber skips: " 12  To All" gives input
    // 12.
    if (L.isDigit(2) && L.is(4, "  To All"))
        return Report(handler, &ReplyHandler::routeAVToAll, L.num(1, 3));
    if (L.isDigit(2) && L.is(4, "  Through.\r\n"))
        return Report(handler, &ReplyHandler::inputThrough, L.num(1, 3));
    if (L.isDigit(2) && L.is(4, "  Closed. \r\n"))
        return Report(handler, &ReplyHandler::closeAV, L.num(1, 3));
    if (L.is(2, "A:") && L.is(4, "OFF"))
        return Report(handler, &ReplyHandler::closeAudio, L.num(9, 11));
    if (L.is(2, "A:") && L.is(4, " "))
        return Report(handler, &ReplyHandler::routeAudio, L.num(5, 6), L.num(9, 11));
    if (L.is(2, "A:") && L.isDigit(4))
        return Report(handler, &ReplyHandler::routeAudio, L.num(4, 6), L.num(9, 11));
    return false;
}

// The status and per-kind "to all" replies in the forms the emulator gives.
bool ParseStatusForms(ReplyHandler &handler, const ReplyLine &L)
{
    const int n = L.length();
    if (L.is(1, "Vol.: ")) {
        std::optional<CaseReadings> readings;
        // Readings lie between "Vol.: " and the closing "V!\r\n"; without that ending readings
        // stays empty and the line is recognised with no call.
        if (L.is(n - 3, "V!\r\n"))
            readings = ToReadings(L.field(7, n - 4));
        return Report(handler, &ReplyHandler::voltages, readings);
    }
    if (L.is(1, "Temp.: ")) {
        // The degree sign comes as code page 936 bytes, as UTF-8 or as "*".
        int last = 0;
        // The two-byte degree forms end at n - 4 and leave readings up to n - 6; the "*" form
        // leaves them up to n - 5.
        if (L.is(n - 3, "C!\r\n")) {
            if (L.is(n - 5, "\xA1\xE3") || L.is(n - 5, "\xC2\xB0"))
                last = n - 6;
            else if (L.is(n - 4, "*"))
                last = n - 5;
        }
        std::optional<CaseReadings> readings;
        if (last >= 8)
            readings = ToReadings(L.field(8, last));
        return Report(handler, &ReplyHandler::temperatures, readings);
    }
    // Three digits in columns 1 to 3, then the kind; the A/V form reaches the same method as " 12
    // To All".
    if (L.isDigit(1) && L.isDigit(2) && L.isDigit(3)) {
        if (L.is(4, " Video To All!\r\n"))
            return Report(handler, &ReplyHandler::routeVideoToAll, L.num(1, 3));
        if (L.is(4, " Audio To All!\r\n"))
            return Report(handler, &ReplyHandler::routeAudioToAll, L.num(1, 3));
        if (L.is(4, " A/V To All!\r\n"))
            return Report(handler, &ReplyHandler::routeAVToAll, L.num(1, 3));
    }
    return false;
}

} // namespace

bool ParseReply(ReplyHandler &handler, const char *line, int n)
{
    // Parsers are tried in this order and the first that recognises the line ends the search;
    // false means no rule fitted, not that a number failed.
    const ReplyLine L(line, n);
    return ParseAudioAndAv(handler, L) || ParseBoth(handler, L) || ParseByLeadingWord(handler, L) ||
           ParseLeadingBlank(handler, L) || ParseStatusForms(handler, L);
}
