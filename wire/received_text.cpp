// SPDX-License-Identifier: MIT
#include "wire/received_text.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr auto Whole = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

// Null when the bytes are not valid in that encoding, or the encoding is not available.
QString decodedStrictly(QStringDecoder decoder, QByteArrayView raw)
{
    if (!decoder.isValid())
        return {};
    QString text = decoder.decode(raw);
    return decoder.hasError() ? QString() : text;
}

} // namespace

bool IsAsciiBytes(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QString ReceivedText(const char *bytes, int count)
{
    if (!bytes || count <= 0)
        return {};
    const QByteArrayView raw(bytes, count);
    // Nearly every reply is plain ASCII and needs no converter.
    if (IsAsciiBytes(raw))
        return QString::fromLatin1(raw);
    QString text = decodedStrictly(QStringDecoder(QStringConverter::Utf8, Whole), raw);
    if (text.isNull())
        text = decodedStrictly(QStringDecoder("GB18030", Whole), raw);
    return text.isNull() ? QString::fromLatin1(raw) : text;
}
